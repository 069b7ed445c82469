/*
 * Shows a pop-up menu as a modal list window and turns key combinations into shortcuts and their
 * text and back. Popup runs OnPopup, collects the visible items, hands them to a window on the
 * stack and blocks in ShowModal until a choice or Esc ends it; only then is the chosen item
 * clicked. The window holds borrowed item pointers, so the items must outlive it. Its size,
 * painting and mouse test walk the rows with the same two heights and must change together.
 * IsShortCut needs no window: it compares packed key values.
 */
#include "platform/toolkit/menu.h"

#include <array>
#include <string>
#include <unordered_map>

#include "platform/os/font_metrics.h"
#include "platform/os/input.h"
#include "platform/os/messages.h"
#include "platform/rtl/integers.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/accelerator.h"
#include "platform/toolkit/form.h"

namespace pp::toolkit {
namespace {

constexpr std::array<std::pair<std::uint16_t, std::string_view>, 16> kKeyNames = {{
    {os::kVkBack, "BkSp"},
    {os::kVkTab, "Tab"},
    {os::kVkReturn, "Enter"},
    {os::kVkEscape, "Esc"},
    {os::kVkSpace, "Space"},
    {os::kVkPrior, "PgUp"},
    {os::kVkNext, "PgDn"},
    {os::kVkEnd, "End"},
    {os::kVkHome, "Home"},
    {os::kVkLeft, "Left"},
    {os::kVkUp, "Up"},
    {os::kVkRight, "Right"},
    {os::kVkDown, "Down"},
    {os::kVkInsert, "Ins"},
    {os::kVkDelete, "Del"},
    {os::kVkPause, "Pause"},
}};

constexpr int kItemHeight = 18;
constexpr int kSeparatorHeight = 8;

// Answers an empty string for a key that has no name here, which ShortCutToText takes to mean that
// the whole shortcut has no text. The named keys come first, then F1 to F24 by their distance from
// F1 (four codes after F1 gives 4 + 1, "F5"), then capital letters and digits, whose key codes
// equal their characters.
std::string KeyName(std::uint16_t key) {
  for (const auto &[code, name] : kKeyNames)
    if (code == key) return std::string(name);
  if (key >= os::kVkF1 && key <= os::kVkF24) {
    std::string name = "F";
    rtl::AppendDecimal(name, static_cast<std::uint64_t>(key - os::kVkF1 + 1));
    return name;
  }
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, static_cast<char>(key));
  return {};
}

// The list of a pop-up menu while it is open.
class tMenuWindow final : public tForm {
 public:
  // Sizes the window to its rows and selects the first one that is not a separator. Fonts are
  // measured here, so later changes to the captions do not resize the list.
  tMenuWindow(std::vector<tMenuItem *> items, os::tPoint at) : tForm(nullptr, "PopupList"), items_(std::move(items)) {
    SetBorderStyle(tBorderStyle::kNone);
    SetColour(kWindowColour);
    int width = 60;
    int height = 4;
    for (auto *item : items_) {
      // The 48 covers the 20 pixels left of the caption, the 8 right of the shortcut and a gap of
      // 20. A caption of 50 and a shortcut of 30 need 128: the caption ends at 70 and the shortcut
      // starts at 128 - 8 - 30 = 90.
      width = std::max(width, os::TextWidth(Font().spec, StripAccelerator(item->Caption())) +
                                  os::TextWidth(Font().spec, ShortCutToText(item->ShortCutKey())) + 48);
      // The starting 4 is a margin of 2 above and below. Item, separator, item gives 4 + 18 + 8 +
      // 18 = 48, with rows starting at 2, 20 and 28.
      height += item->IsSeparator() ? kSeparatorHeight : kItemHeight;
    }
    SetBounds({at.x, at.y, width, height});
    Move(1);
  }
  std::string_view ClassName() const override { return "TPopupList"; }
  int Selected() const { return selected_; }
  tMenuItem *Chosen() const { return chosen_; }

  void Paint(tCanvas &canvas) const override {
    canvas.FillRect(ClientRect(), Colour());
    canvas.FrameRect(ClientRect(), kButtonShadow);
    int y = 2;
    for (std::size_t i = 0; i < items_.size(); ++i) {
      const auto *item = items_[i];
      if (item->IsSeparator()) {
        canvas.Line({2, y + kSeparatorHeight / 2}, {Width() - 3, y + kSeparatorHeight / 2}, kButtonShadow);
        y += kSeparatorHeight;
        continue;
      }
      const bool selected = static_cast<int>(i) == selected_;
      if (selected) canvas.FillRect({2, y, Width() - 4, kItemHeight}, kHighlight);
      // Being disabled wins over being selected, so a disabled item stays grey even on the
      // highlight.
      const tColour colour = !item->Enabled() ? kGray : selected ? kHighlightText : kWindowText;
      canvas.Text({20, y + 2}, StripAccelerator(item->Caption()), Font().spec, colour);
      const auto shortcut = ShortCutToText(item->ShortCutKey());
      canvas.Text({Width() - 8 - os::TextWidth(Font().spec, shortcut), y + 2}, shortcut, Font().spec, colour);
      y += kItemHeight;
    }
  }

 protected:
  // Enter is reported as handled even when Choose refuses the item, so the list then simply stays
  // open.
  bool DialogKey(std::uint16_t key, std::uint32_t) override {
    if (key == os::kVkEscape) SetModalResult(kMrCancel);
    if (key == os::kVkReturn) Choose(selected_);
    return key == os::kVkEscape || key == os::kVkReturn;
  }

  // Takes the arrow keys and left clicks before the form sees them; other messages go on to tForm.
  std::int64_t HandleMessage(const os::tMessage &message) override {
    if (message.code == os::kWmKeyDown && (message.wParam == os::kVkUp || message.wParam == os::kVkDown)) {
      Move(message.wParam == os::kVkDown ? 1 : -1);
      return 1;
    }
    if (message.code == os::kWmLButtonDown) {
      const int y = os::UnpackPoint(message.lParam).y;
      int top = 2;
      // Walks the rows from the same start and with the same heights as Paint. A click at y = 21
      // in a list of plain items passes the first row (2 to 19) and hits the second; one in the
      // margins hits nothing.
      for (std::size_t i = 0; i < items_.size(); ++i) {
        const int height = items_[i]->IsSeparator() ? kSeparatorHeight : kItemHeight;
        if (y >= top && y < top + height) Choose(static_cast<int>(i));
        top += height;
      }
      return 1;
    }
    return tForm::HandleMessage(message);
  }

 private:
  // Steps past separators and wraps at both ends, trying each row at most once. Disabled items can
  // be selected, though not chosen. If there are only separators, the selection stays as it was.
  void Move(int step) {
    const int count = static_cast<int>(items_.size());
    for (int i = 1; i <= count; ++i) {
      // Adding count before the second remainder keeps the index from going negative: from row 0
      // of 3, a step of -1 gives -1 % 3 = -1, then 2. The initial -1 with a step of 1 gives row 0.
      const int index = ((selected_ + step * i) % count + count) % count;
      if (!items_[static_cast<std::size_t>(index)]->IsSeparator()) {
        selected_ = index;
        return;
      }
    }
  }

  // Only an enabled item that is not a separator ends the modal loop. The range check also covers
  // the selection of -1.
  void Choose(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) return;
    auto *item = items_[static_cast<std::size_t>(index)];
    if (item->IsSeparator() || !item->Enabled()) return;
    chosen_ = item;
    SetModalResult(kMrOk);
  }

  std::vector<tMenuItem *> items_;
  int selected_ = -1;
  tMenuItem *chosen_ = nullptr;
};

}  // namespace

tShortCut ShortCut(std::uint16_t key, std::uint32_t shift) {
  tShortCut result = static_cast<tShortCut>(key & 0xFF);
  if ((shift & os::kShiftShift) != 0) result |= kScShift;
  if ((shift & os::kShiftCtrl) != 0) result |= kScCtrl;
  if ((shift & os::kShiftAlt) != 0) result |= kScAlt;
  return result;
}

// The modifiers are written in a fixed order, and TextToShortCut finds only names built here, so
// "Shift+Ctrl+A" is understood but "Ctrl+Shift+A" is not.
std::string ShortCutToText(tShortCut shortCut) {
  const std::string key = KeyName(shortCut & 0xFF);
  if (shortCut == 0 || key.empty()) return {};
  std::string text;
  if ((shortCut & kScShift) != 0) text += "Shift+";
  if ((shortCut & kScCtrl) != 0) text += "Ctrl+";
  if ((shortCut & kScAlt) != 0) text += "Alt+";
  return text + key;
}

std::optional<tShortCut> TextToShortCut(std::string_view text) {
  text = rtl::TrimView(text);
  // Blank text is a valid "no shortcut", so setting an empty ShortCut clears it; nullopt is kept
  // for text that names no known key.
  if (text.empty()) return tShortCut{0};
  // Every name a shortcut has, in capitals, each for the first shortcut that has it; built once, as
  // each menu item of a window's description names its shortcut.
  static const auto names = [] {
    std::unordered_map<std::string, tShortCut> byName;
    for (tShortCut modifiers : {tShortCut{0}, kScShift, kScCtrl, kScAlt, tShortCut(kScShift | kScCtrl),
                                tShortCut(kScCtrl | kScAlt), tShortCut(kScShift | kScAlt)}) {
      for (std::uint16_t key = 1; key < 256; ++key) {
        const tShortCut candidate = modifiers | key;
        if (const auto name = ShortCutToText(candidate); !name.empty()) byName.emplace(rtl::UpperCase(name), candidate);
      }
    }
    return byName;
  }();
  const auto found = names.find(rtl::UpperCase(text));
  return found == names.end() ? std::nullopt : std::optional<tShortCut>(found->second);
}

tMenuItem::tMenuItem(tComponent *owner, std::string name) : tComponent(owner, std::move(name)) {}

void tMenuItem::Click() {
  if (enabled_ && OnClick) OnClick(*this);
}

bool tMenuItem::SetProperty(std::string_view name, std::string_view value) {
  // Parsed before the name is known. A value that is no boolean makes the Enabled and Visible
  // branches fail, and the property then falls through to the base class.
  const auto flag = ParseBool(value);
  if (rtl::SameText(name, "Caption"))
    caption_ = std::string(value);
  else if (rtl::SameText(name, "Enabled") && flag)
    enabled_ = *flag;
  else if (rtl::SameText(name, "Visible") && flag)
    visible_ = *flag;
  else if (rtl::SameText(name, "ShortCut")) {
    const auto shortCut = TextToShortCut(value);
    if (!shortCut) return false;
    shortCut_ = *shortCut;
  } else {
    return tComponent::SetProperty(name, value);
  }
  return true;
}

bool tMenuItem::IsTextProperty(std::string_view name) const {
  return rtl::SameText(name, "Caption") || tComponent::IsTextProperty(name);
}

std::optional<std::string> tMenuItem::GetProperty(std::string_view name) const {
  if (rtl::SameText(name, "Caption")) return caption_;
  if (rtl::SameText(name, "ShortCut")) return ShortCutToText(shortCut_);
  if (rtl::SameText(name, "Enabled")) return std::string(enabled_ ? "True" : "False");
  if (rtl::SameText(name, "Visible")) return std::string(visible_ ? "True" : "False");
  return tComponent::GetProperty(name);
}

tPopupMenu::tPopupMenu(tComponent *owner, std::string name) : tComponent(owner, std::move(name)) {}

bool tPopupMenu::SetProperty(std::string_view name, std::string_view value) {
  if (!rtl::SameText(name, "AutoHotkeys")) return tComponent::SetProperty(name, value);
  if (rtl::SameText(value, "maAutomatic"))
    autoHotkeys_ = true;
  else if (rtl::SameText(value, "maManual"))
    autoHotkeys_ = false;
  else
    return false;
  return true;
}

// The owner, or the menu itself when it has none, owns the item; items_ only refers to it, in
// display order.
tMenuItem &tPopupMenu::AddItem(std::string name, std::string caption, tShortCut shortCut) {
  tMenuItem &item = Make<tMenuItem>(Owner() != nullptr ? *Owner() : *this, std::move(name));
  item.SetCaption(std::move(caption));
  item.SetShortCut(shortCut);
  items_.push_back(&item);
  return item;
}

// Visibility is not tested, so a hidden item keeps its shortcut. A disabled item is passed over,
// letting a later enabled one with the same shortcut act. True is answered even if the item has no
// OnClick.
bool tPopupMenu::IsShortCut(std::uint16_t key, std::uint32_t shift) {
  const tShortCut wanted = ShortCut(key, shift);
  for (auto *item : items_) {
    if (item->ShortCutKey() != 0 && item->ShortCutKey() == wanted && item->Enabled()) {
      item->Click();
      return true;
    }
  }
  return false;
}

tMenuItem *tPopupMenu::Popup(os::tPoint screen) {
  // Runs before the items are gathered, so a handler can still add, show or hide items for this
  // opening.
  if (OnPopup) OnPopup(*this);
  std::vector<tMenuItem *> shown;
  for (auto *item : items_)
    if (item->Visible()) shown.push_back(item);
  if (shown.empty()) return nullptr;
  tMenuWindow window(shown, screen);
  openWindow_ = &window;
  // Clears openWindow_ on every way out, exceptions included. Being declared after the window, it
  // is destroyed first, so the pointer never refers to a destroyed window.
  struct tClosed {
    const tControl *&open;
    ~tClosed() { open = nullptr; }
  } closed{openWindow_};
  window.ShowModal();
  tMenuItem *chosen = window.Chosen();
  if (chosen != nullptr) chosen->Click();
  return chosen;
}

}  // namespace pp::toolkit
