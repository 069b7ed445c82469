/*
 * Sizes and paints a text label. Changes to caption, bounds, font, wrapping or auto size go
 * through Fit, which measures the text and adjusts the bounds; Paint then draws the lines from
 * ShownLines, laid out with the same inputs.
 */
#include "platform/toolkit/label.h"

#include "platform/rtl/text.h"
#include "platform/toolkit/accelerator.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/text_layout.h"

namespace pp::toolkit {

tLabel::tLabel(tComponent *owner, std::string name) : tControl(owner, std::move(name)) { SetParentColour(true); }

void tLabel::SetWordWrap(bool value) {
  wordWrap_ = value;
  Fit();
}

void tLabel::SetAutoSize(bool value) {
  // Turning auto size off leaves the label at its last fitted size.
  autoSize_ = value;
  Fit();
}

void tLabel::SetCaption(std::string caption) {
  tControl::SetCaption(std::move(caption));
  Fit();
}

void tLabel::SetBounds(os::tRect bounds) {
  // The new bounds go in first because Fit wraps the text to the width they give.
  tControl::SetBounds(bounds);
  Fit();
}

std::vector<std::string> tLabel::ShownLines() const {
  const std::string shown = showAccelChar_ ? StripAccelerator(Caption()) : Caption();
  return LayoutText(Font().spec, shown, wordWrap_ ? Width() : 0, true).lines;
}

void tLabel::Fit() {
  if (!autoSize_) return;
  const std::string shown = showAccelChar_ ? StripAccelerator(Caption()) : Caption();
  const auto block = LayoutText(Font().spec, shown, wordWrap_ ? Width() : 0, true);
  auto bounds = Bounds();
  // A text block of 140 by 13 turns bounds of 100 by 40 into 140 by 13. When the label wraps, the
  // width stays 100 and only the height follows the text.
  if (!wordWrap_) bounds.width = block.width;
  bounds.height = block.height;
  // The qualified call avoids tLabel::SetBounds, which would run Fit again.
  if (bounds != Bounds()) tControl::SetBounds(bounds);
}

void tLabel::Paint(tCanvas &canvas) const {
  if (!transparent_) canvas.FillRect(ClientRect(), Colour());
  const auto &font = Font();
  const int lineHeight = os::LineHeight(font.spec);
  const tColour colour = TextColour(font.colour);
  int y = 0;
  for (const auto &line : ShownLines()) {
    const int width = os::TextWidth(font.spec, line);
    // In a label 100 wide, a line of 60 starts at 40 when right-aligned and at 20 when centred. A
    // line wider than the label gets a negative x there and overhangs on the left.
    const int x = alignment_ == tAlignment::kLeft    ? 0
                  : alignment_ == tAlignment::kRight ? Width() - width
                                                     : (Width() - width) / 2;
    canvas.Text({x, y}, line, font.spec, colour);
    y += lineHeight;
  }
}

bool tLabel::SetProperty(std::string_view name, std::string_view value) {
  // A value that is no boolean leaves `flag` empty, so the first three names then fall through to
  // tControl::SetProperty.
  const auto flag = ParseBool(value);
  if (rtl::SameText(name, "WordWrap") && flag)
    SetWordWrap(*flag);
  else if (rtl::SameText(name, "AutoSize") && flag)
    SetAutoSize(*flag);
  else if (rtl::SameText(name, "Transparent") && flag)
    SetTransparent(*flag);
  else if (rtl::SameText(name, "FocusControl")) {
    auto *form = Form();
    auto *target = form == nullptr ? nullptr : dynamic_cast<tControl *>(form->FindComponent(value));
    // An empty value clears the focus control; a name that finds no control is refused, so the
    // component must exist by now.
    if (target == nullptr && !value.empty()) return false;
    SetFocusControl(target);
  } else if (rtl::SameText(name, "Alignment")) {
    if (rtl::SameText(value, "taLeftJustify"))
      SetAlignment(tAlignment::kLeft);
    else if (rtl::SameText(value, "taRightJustify"))
      SetAlignment(tAlignment::kRight);
    else if (rtl::SameText(value, "taCenter"))
      SetAlignment(tAlignment::kCentre);
    else
      return false;
  } else {
    return tControl::SetProperty(name, value);
  }
  return true;
}

}  // namespace pp::toolkit
