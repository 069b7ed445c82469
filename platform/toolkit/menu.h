// Pop-up menus: items with captions, shortcuts and separators, shown as a small modal list at a
// screen point. Shortcuts act through the form's key pipeline (form.h) wherever the focus is in
// the form, while their item is enabled. UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/window_handles.h"
#include "platform/toolkit/component.h"

namespace pp::toolkit {

// A key with modifiers, as the form designer writes it: the key code in the low byte, Shift
// 0x2000, Ctrl 0x4000, Alt 0x8000. 0 is no shortcut.
using tShortCut = std::uint16_t;
inline constexpr tShortCut kScShift = 0x2000;
inline constexpr tShortCut kScCtrl = 0x4000;
inline constexpr tShortCut kScAlt = 0x8000;

tShortCut ShortCut(std::uint16_t key, std::uint32_t shift);
// "Ins", "Ctrl+PgUp", "F5", "Esc" ...; "" for 0.
std::string ShortCutToText(tShortCut shortCut);
std::optional<tShortCut> TextToShortCut(std::string_view text);

class tControl;
class tPopupMenu;

class tMenuItem : public tComponent {
 public:
  tMenuItem(tComponent *owner, std::string name);
  std::string_view ClassName() const override { return "TMenuItem"; }

  const std::string &Caption() const { return caption_; }
  void SetCaption(std::string caption) { caption_ = std::move(caption); }
  bool IsSeparator() const { return caption_ == "-"; }
  tShortCut ShortCutKey() const { return shortCut_; }
  void SetShortCut(tShortCut shortCut) { shortCut_ = shortCut; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value) { enabled_ = value; }
  bool Visible() const { return visible_; }
  void SetVisible(bool value) { visible_ = value; }
  std::function<void(tMenuItem &)> OnClick;
  void Click();

  bool SetProperty(std::string_view name, std::string_view value) override;
  std::optional<std::string> GetProperty(std::string_view name) const override;
  bool IsTextProperty(std::string_view name) const override;

 private:
  std::string caption_;
  tShortCut shortCut_ = 0;
  bool enabled_ = true;
  bool visible_ = true;
};

class tPopupMenu : public tComponent {
 public:
  tPopupMenu(tComponent *owner, std::string name);
  std::string_view ClassName() const override { return "TPopupMenu"; }

  // Adds an item owned by the menu's owner (so the form finds it by name).
  tMenuItem &AddItem(std::string name, std::string caption, tShortCut shortCut = 0);
  const std::vector<tMenuItem *> &Items() const { return items_; }
  bool AutoHotkeys() const { return autoHotkeys_; }
  void SetAutoHotkeys(bool value) { autoHotkeys_ = value; }

  // Clicks the enabled item with this shortcut; false when there is none.
  bool IsShortCut(std::uint16_t key, std::uint32_t shift);
  // OnPopup, then the visible items as a modal list with its top-left corner at the screen point:
  // Up and Down move, Enter or a click chooses an enabled item, Esc closes. The chosen item is
  // clicked after the list has closed; answers it, or nullptr.
  tMenuItem *Popup(os::tPoint screen);
  std::function<void(tPopupMenu &)> OnPopup;
  // The list while it is shown (to paint or inspect it), else nullptr.
  const tControl *OpenWindow() const { return openWindow_; }

  // "AutoHotkeys": maAutomatic or maManual.
  bool SetProperty(std::string_view name, std::string_view value) override;

 private:
  std::vector<tMenuItem *> items_;
  bool autoHotkeys_ = true;
  const tControl *openWindow_ = nullptr;
};

}  // namespace pp::toolkit
