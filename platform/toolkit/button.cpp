#include "platform/toolkit/button.h"

#include "platform/rtl/text.h"
#include "platform/toolkit/accelerator.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/panel.h"

namespace pp::toolkit {

tButton::tButton(tComponent *owner, std::string name) : tControl(owner, std::move(name)) { SetTabStop(true); }

void tButton::Click() {
  auto *form = Form();
  tControl::Click();
  // The result is read after OnClick has run, so a handler can still change it, or set it to 0 to
  // leave the form's result alone.
  if (modalResult_ != 0 && form != nullptr) form->SetModalResult(modalResult_);
}

bool tButton::CharInput(char ch) {
  if (ch != ' ') return false;
  Click();
  return true;
}

void tButton::Paint(tCanvas &canvas) const {
  const auto rect = ClientRect();
  canvas.FillRect(rect, Colour());
  auto *form = Form();
  const bool active =
      Focused() || (default_ && form != nullptr && dynamic_cast<tButton *>(form->ActiveControl()) == nullptr);
  if (active) canvas.FrameRect(rect, kBlack);
  PaintBevel(canvas, active ? os::tRect{1, 1, rect.width - 2, rect.height - 2} : rect, tBevel::kRaised);
  const auto shown = StripAccelerator(Caption());
  const auto &font = Font();
  canvas.Text({(Width() - os::TextWidth(font.spec, shown)) / 2, (Height() - os::LineHeight(font.spec)) / 2}, shown,
              font.spec, TextColour(font.colour));
}

bool tButton::SetProperty(std::string_view name, std::string_view value) {
  const auto flag = ParseBool(value);
  if (rtl::SameText(name, "Default") && flag)
    default_ = *flag;
  else if (rtl::SameText(name, "Cancel") && flag)
    cancel_ = *flag;
  else if (rtl::SameText(name, "ModalResult")) {
    static constexpr std::pair<std::string_view, std::int32_t> kResults[] = {
        {"mrNone", 0}, {"mrOk", 1}, {"mrCancel", 2}, {"mrAbort", 3},   {"mrRetry", 4},    {"mrIgnore", 5},
        {"mrYes", 6},  {"mrNo", 7}, {"mrAll", 8},    {"mrNoToAll", 9}, {"mrYesToAll", 10}};
    // Names are tried before numbers: "mrYes" stores 6 and "42" stores 42, while text that is
    // neither returns false and keeps the old result.
    for (const auto &[text, result] : kResults) {
      if (rtl::SameText(text, value)) {
        modalResult_ = result;
        return true;
      }
    }
    const auto number = ParseInt(value);
    if (!number) return false;
    modalResult_ = *number;
  } else {
    return tControl::SetProperty(name, value);
  }
  return true;
}

std::optional<std::string> tButton::GetProperty(std::string_view name) const {
  if (rtl::SameText(name, "ModalResult")) return std::to_string(modalResult_);
  if (rtl::SameText(name, "Default")) return std::string(default_ ? "True" : "False");
  if (rtl::SameText(name, "Cancel")) return std::string(cancel_ ? "True" : "False");
  return tControl::GetProperty(name);
}

}  // namespace pp::toolkit
