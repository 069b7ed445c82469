// Labels: a caption with an optional & accelerator and a focus control that the accelerator
// sends the focus to; alignment, word wrap and auto size. A label is not windowed: it never holds
// the focus. UI thread only.
#pragma once

#include "platform/toolkit/control.h"

namespace pp::toolkit {

class tLabel : public tControl {
 public:
  tLabel(tComponent *owner, std::string name);
  std::string_view ClassName() const override { return "TLabel"; }
  bool IsWindowed() const override { return false; }
  tAcceleratorRole AcceleratorRole() const override { return tAcceleratorRole::kLabel; }
  tControl *AcceleratorTarget() const override { return focusControl_; }

  tControl *FocusControl() const { return focusControl_; }
  void SetFocusControl(tControl *control) { focusControl_ = control; }
  tAlignment Alignment() const { return alignment_; }
  void SetAlignment(tAlignment alignment) { alignment_ = alignment; }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  // With auto size a label takes the size of its text (its width too unless it wraps).
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value) { transparent_ = value; }
  bool ShowAccelChar() const { return showAccelChar_; }
  void SetShowAccelChar(bool value) { showAccelChar_ = value; }
  void SetCaption(std::string caption) override;
  // With auto size the label keeps the size of its text whatever bounds it is given.
  void SetBounds(os::tRect bounds) override;

  // The caption as shown, laid out in the label's width when it wraps.
  std::vector<std::string> ShownLines() const;
  void Paint(tCanvas &canvas) const override;
  bool SetProperty(std::string_view name, std::string_view value) override;

 protected:
  void FontChanged() override { Fit(); }

 private:
  void Fit();

  tControl *focusControl_ = nullptr;
  tAlignment alignment_ = tAlignment::kLeft;
  bool wordWrap_ = false;
  bool autoSize_ = true;
  bool transparent_ = false;
  bool showAccelChar_ = true;
};

}  // namespace pp::toolkit
