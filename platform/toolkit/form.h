// Forms: top-level windows holding controls, with focus and tab order, the key pipeline, Alt+letter
// accelerators, default and cancel buttons, modal showing, and a visible shape.
//
// Key pipeline (each step may consume the key; a consumed key-down makes no character):
//   1. shortcuts: OnShortCut, then the pop-up menu nearest the focused control;
//   2. dialog keys (Tab, Enter, Esc) that the focused control does not want: DialogKey;
//   3. key preview: the form's OnKeyDown when KeyPreview is on;
//   4. the focused control: its OnKeyDown, then its own processing.
// Characters: the form's OnKeyPress (with KeyPreview), the control's OnKeyPress, its own
// processing. System characters (Alt+letter): SysChar, which searches the accelerators. Only the
// focused control's form takes part, so a modal form is a boundary the shortcuts beneath do not
// cross. Derived forms override the virtual steps. UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/toolkit/control.h"

namespace pp::toolkit {

class tButton;

enum class tBorderStyle { kNone, kSingle, kSizeable, kDialog, kToolWindow };

// Result codes of modal forms.
inline constexpr std::int32_t kMrNone = 0;
inline constexpr std::int32_t kMrOk = 1;
inline constexpr std::int32_t kMrCancel = 2;

// The outcome of an accelerator search: the control whose caption matched, the control that gets
// the focus (or none), and whether the matched control is pressed (a button).
struct tAcceleratorMatch {
  tControl *matched = nullptr;
  tControl *target = nullptr;
  bool press = false;
};

class tForm : public tControl {
 public:
  explicit tForm(tComponent *owner, std::string name = {});
  ~tForm() override;
  std::string_view ClassName() const override { return "TForm"; }

  tBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(tBorderStyle style);
  // Frame width and caption bar height of the border style.
  int FrameWidth() const;
  int CaptionHeight() const;
  os::tPoint ClientOrigin() const override;
  os::tRect ClientRect() const override;
  int ClientWidth() const { return ClientRect().width; }
  int ClientHeight() const { return ClientRect().height; }
  void SetClientSize(int width, int height);
  // Places the form in the middle of the screen.
  void CentreOnScreen();

  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool value) { keyPreview_ = value; }
  // The control that has, or gets when the form is shown, the focus.
  tControl *ActiveControl() const { return activeControl_; }
  void SetActiveControl(tControl *control);

  // The visible shape as a union of rectangles in window coordinates; empty: the whole window.
  const std::vector<os::tRect> &Shape() const { return shape_; }
  void SetShape(std::vector<os::tRect> shape) { shape_ = std::move(shape); }

  void SetVisible(bool visible) override;
  // Shows the form on top and focuses its active control, or the first control in tab order.
  void Show();
  void Hide();
  // Shows the form modally and answers its modal result; the focus goes back where it was.
  std::int32_t ShowModal();
  std::int32_t ModalResult() const { return modalResult_; }
  // A non-zero result ends the modal loop of the form.
  void SetModalResult(std::int32_t result);
  // OnCloseQuery may refuse; a modal form then ends with kMrCancel, another form hides.
  void Close();

  // The one answer to "which control is next": walks the windowed controls in tab order (each
  // container's tab list, depth first) from `from` in the direction, wrapping around, skipping
  // controls that cannot take the focus and, with checkTabStop, those without a tab stop. nullptr
  // when none, or when the walk comes back to `from`.
  tControl *FindNextControl(tControl *from, bool forward, bool checkTabStop) const;
  void SelectNext(tControl *from, bool forward, bool checkTabStop);
  // Depth-first search of the accelerator `ch` in the order each container lists its children.
  tAcceleratorMatch FindAccelerator(char ch) const;
  tButton *DefaultButton() const;
  tButton *CancelButton() const;

  // The pipeline, called by the windows of the form's controls. A control that is not effectively
  // enabled (itself or a container disabled) gets no key or character; the form still previews them.
  bool RouteKeyDown(tControl &target, std::uint16_t key, std::uint32_t shift);
  bool RouteKeyUp(tControl &target, std::uint16_t key, std::uint32_t shift);
  bool RouteChar(tControl &target, char ch);
  bool RouteSysChar(tControl &target, char ch);
  // Called when a control of the form got the focus.
  void ControlFocused(tControl &control);
  // Called by a control that is being destroyed.
  void ForgetControl(tControl *control);

  std::function<bool(std::uint16_t key, std::uint32_t shift)> OnShortCut;
  std::function<void(tControl &, std::uint16_t &key, std::uint32_t shift)> OnKeyUp;
  std::function<void(tForm &)> OnShow;
  std::function<void(tForm &)> OnHide;
  std::function<void(tForm &, bool &canClose)> OnCloseQuery;

  // The close box on the caption bar, in window coordinates; empty without a caption bar.
  os::tRect CloseBox() const;
  // A click on the close box closes the form.
  void MouseDown(os::tMouseButton button, std::uint32_t shift, os::tPoint point) override;
  void Paint(tCanvas &canvas) const override;
  bool SetProperty(std::string_view name, std::string_view value) override;
  std::optional<std::string> GetProperty(std::string_view name) const override;

 protected:
  std::int64_t HandleMessage(const os::tMessage &message) override;
  virtual bool IsShortCut(std::uint16_t key, std::uint32_t shift);
  // Tab moves the focus (backward with Shift); Enter presses the focused button or the default
  // button; Esc presses the cancel button.
  virtual bool DialogKey(std::uint16_t key, std::uint32_t shift);
  virtual bool SysChar(char ch);
  // Presses the matched button, then focuses the target.
  virtual void AcceleratorMatched(const tAcceleratorMatch &match);
  // After the focus moved from `previous` (its OnExit has run) to the active control.
  virtual void ActiveControlChanged(tControl *previous);

 private:
  // Answers kWmPrintSvg (os/messages.h): the document's length, written to `buffer` when it fits.
  std::int64_t PrintSvg(std::uint32_t capacity, void *buffer) const;

  tBorderStyle borderStyle_ = tBorderStyle::kSizeable;
  bool keyPreview_ = false;
  tControl *activeControl_ = nullptr;
  std::vector<os::tRect> shape_;
  std::int32_t modalResult_ = kMrNone;
};

}  // namespace pp::toolkit
