/*
 * Paints panels and group boxes from the outside in and reads their designer properties. Each
 * paint fills the background first, then draws lines, then the caption, since later drawing covers
 * earlier. A panel narrows one rectangle step by step to place its nested edges, while PaintBevel
 * draws a single edge and leaves the narrowing to its caller.
 */
#include "platform/toolkit/panel.h"

#include "platform/rtl/text.h"
#include "platform/toolkit/accelerator.h"

namespace pp::toolkit {
namespace {

std::optional<tBevel> ParseBevel(std::string_view text) {
  if (rtl::SameText(text, "bvNone")) return tBevel::kNone;
  if (rtl::SameText(text, "bvLowered")) return tBevel::kLowered;
  if (rtl::SameText(text, "bvRaised")) return tBevel::kRaised;
  return std::nullopt;
}

}  // namespace

// Light falls from the top left: a raised bevel is bright there and dark at the bottom right, a
// lowered one the reverse. An empty or negative rectangle draws nothing, which covers panels too
// small for their borders.
void PaintBevel(tCanvas &canvas, os::tRect rect, tBevel bevel) {
  if (bevel == tBevel::kNone || rect.width <= 0 || rect.height <= 0) return;
  const tColour topLeft = bevel == tBevel::kRaised ? kButtonHighlight : kButtonShadow;
  const tColour bottomRight = bevel == tBevel::kRaised ? kButtonShadow : kButtonHighlight;
  const int right = rect.Right() - 1;
  const int bottom = rect.Bottom() - 1;
  canvas.Line({rect.left, rect.top}, {right, rect.top}, topLeft);
  canvas.Line({rect.left, rect.top}, {rect.left, bottom}, topLeft);
  canvas.Line({rect.left, bottom}, {right, bottom}, bottomRight);
  canvas.Line({right, rect.top}, {right, bottom}, bottomRight);
}

tPanel::tPanel(tComponent *owner, std::string name) : tControl(owner, std::move(name)) {}

void tPanel::Paint(tCanvas &canvas) const {
  auto rect = ClientRect();
  canvas.FillRect(rect, Colour());
  if (bordered_) {
    canvas.FrameRect(rect, kBlack);
    // Each layer moves the rectangle in on both sides. A bordered panel 100 wide with an outer
    // bevel and a BorderWidth of 3 goes from 100 to 98, 96 and 90, so the inner bevel starts at x
    // = 5.
    rect = {rect.left + 1, rect.top + 1, rect.width - 2, rect.height - 2};
  }
  PaintBevel(canvas, rect, bevelOuter_);
  if (bevelOuter_ != tBevel::kNone) rect = {rect.left + 1, rect.top + 1, rect.width - 2, rect.height - 2};
  rect = {rect.left + borderWidth_, rect.top + borderWidth_, rect.width - 2 * borderWidth_,
          rect.height - 2 * borderWidth_};
  PaintBevel(canvas, rect, bevelInner_);
  if (!Caption().empty()) {
    const auto shown = StripAccelerator(Caption());
    const auto &font = Font();
    // Centred in the whole control, not in what the bevels leave. A caption wider than the panel
    // gets a negative x and runs over equally at both sides.
    canvas.Text({(Width() - os::TextWidth(font.spec, shown)) / 2, (Height() - os::LineHeight(font.spec)) / 2}, shown,
                font.spec, font.colour);
  }
}

bool tPanel::SetProperty(std::string_view name, std::string_view value) {
  if (rtl::SameText(name, "BevelOuter") || rtl::SameText(name, "BevelInner")) {
    // An unknown bevel name is refused before either field is touched.
    const auto bevel = ParseBevel(value);
    if (!bevel) return false;
    (rtl::SameText(name, "BevelOuter") ? bevelOuter_ : bevelInner_) = *bevel;
    return true;
  }
  if (rtl::SameText(name, "BorderWidth")) {
    const auto width = ParseInt(value);
    if (!width) return false;
    borderWidth_ = *width;
    return true;
  }
  if (rtl::SameText(name, "BorderStyle")) {
    bordered_ = rtl::SameText(value, "bsSingle");
    return bordered_ || rtl::SameText(value, "bsNone");
  }
  return tControl::SetProperty(name, value);
}

tGroupBox::tGroupBox(tComponent *owner, std::string name) : tControl(owner, std::move(name)) {}

void tGroupBox::Paint(tCanvas &canvas) const {
  canvas.FillRect(ClientRect(), Colour());
  const auto &font = Font();
  // The frame's top edge runs through the middle of the caption: a line height of 14 puts it at y
  // = 7 and shortens the frame by 7, keeping its bottom at the control's edge.
  const int half = os::LineHeight(font.spec) / 2;
  canvas.FrameRect({0, half, Width(), Height() - half}, kButtonShadow);
  if (!Caption().empty()) {
    const auto shown = StripAccelerator(Caption());
    // Wipes the piece of frame behind the caption, with 2 pixels to spare on each side of the text
    // that starts at x = 8. It must come after the frame and before the text.
    canvas.FillRect({6, 0, os::TextWidth(font.spec, shown) + 4, os::LineHeight(font.spec)}, Colour());
    canvas.Text({8, 0}, shown, font.spec, font.colour);
  }
}

tShape::tShape(tComponent *owner, std::string name) : tControl(owner, std::move(name)) {}

}  // namespace pp::toolkit
