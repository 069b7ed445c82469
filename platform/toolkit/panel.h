// Containers and plain shapes: the panel (bevels, border, centred caption), the group box (a
// captioned frame whose accelerator focuses its first usable child) and the shape (a filled
// rectangle, such as the grey line under an edit). UI thread only.
#pragma once

#include "platform/toolkit/control.h"

namespace pp::toolkit {

enum class tBevel { kNone, kLowered, kRaised };

class tPanel : public tControl {
 public:
  tPanel(tComponent *owner, std::string name);
  std::string_view ClassName() const override { return "TPanel"; }
  tBevel BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(tBevel bevel) { bevelOuter_ = bevel; }
  tBevel BevelInner() const { return bevelInner_; }
  void SetBevelInner(tBevel bevel) { bevelInner_ = bevel; }
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int width) { borderWidth_ = width; }
  // A single black line around the panel.
  bool Bordered() const { return bordered_; }
  void SetBordered(bool value) { bordered_ = value; }

  void Paint(tCanvas &canvas) const override;
  bool SetProperty(std::string_view name, std::string_view value) override;

 private:
  tBevel bevelOuter_ = tBevel::kRaised;
  tBevel bevelInner_ = tBevel::kNone;
  int borderWidth_ = 0;
  bool bordered_ = false;
};

class tGroupBox : public tControl {
 public:
  tGroupBox(tComponent *owner, std::string name);
  std::string_view ClassName() const override { return "TGroupBox"; }
  tAcceleratorRole AcceleratorRole() const override { return tAcceleratorRole::kGroup; }
  void Paint(tCanvas &canvas) const override;
};

class tShape : public tControl {
 public:
  tShape(tComponent *owner, std::string name);
  std::string_view ClassName() const override { return "TShape"; }
  bool IsWindowed() const override { return false; }
};

// Draws a bevel line pair around `rect`.
void PaintBevel(tCanvas &canvas, os::tRect rect, tBevel bevel);

}  // namespace pp::toolkit
