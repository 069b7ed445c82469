// List boxes: a list of code page 1251 texts with one selected item, plain or owner-drawn with a
// fixed item height, and the check-list box whose items carry a check mark. Keys move the
// selection (arrows, Page Up/Down, Home, End); a click selects the item under the mouse. UI thread
// only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/toolkit/control.h"

namespace pp::toolkit {

enum class tListStyle { kStandard, kOwnerDrawFixed };

// States of an item being drawn.
inline constexpr unsigned kOdSelected = 1;
inline constexpr unsigned kOdFocused = 2;

class tListBox : public tControl {
 public:
  tListBox(tComponent *owner, std::string name);
  std::string_view ClassName() const override { return "TListBox"; }

  const std::vector<std::string> &Items() const { return items_; }
  void SetItems(std::vector<std::string> items);
  void AddItem(std::string item);
  void DeleteItem(int index);
  void Clear() { SetItems({}); }
  int Count() const { return static_cast<int>(items_.size()); }
  // -1 for none; values outside the list select none.
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);
  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int height) { itemHeight_ = height > 0 ? height : 1; }
  int TopIndex() const { return topIndex_; }
  tListStyle Style() const { return style_; }
  void SetStyle(tListStyle style) { style_ = style; }
  // Tab characters in items are expanded when painting.
  bool TabExpansion() const { return tabExpansion_; }
  void SetTabExpansion(bool value) { tabExpansion_ = value; }
  // The item under a client point, or -1.
  int ItemAtPos(os::tPoint point) const;
  os::tRect ItemRect(int index) const;
  int VisibleRows() const;

  // Owner drawing: paints item `index` in `rect` (list coordinates) with kOd* state bits.
  std::function<void(const tListBox &, int index, os::tRect rect, unsigned state, tCanvas &)> OnDrawItem;

  bool WantsKey(std::uint16_t key, std::uint32_t shift) const override;
  bool KeyDown(std::uint16_t key, std::uint32_t shift) override;
  void MouseDown(os::tMouseButton button, std::uint32_t shift, os::tPoint point) override;
  void Paint(tCanvas &canvas) const override;
  bool SetProperty(std::string_view name, std::string_view value) override;
  std::optional<std::string> GetProperty(std::string_view name) const override;
  std::vector<std::string> *ListProperty(std::string_view name) override;
  void ListPropertyChanged(std::string_view name) override;

 protected:
  // Paints one item the standard way.
  virtual void PaintItem(tCanvas &canvas, int index, os::tRect rect, unsigned state) const;
  // Selection moved by keys or mouse: keeps the item in view and runs OnClick, as the platform does.
  void SelectByUser(int index);

 private:
  void ScrollIntoView();

  std::vector<std::string> items_;
  int itemIndex_ = -1;
  int itemHeight_ = 16;
  int topIndex_ = 0;
  tListStyle style_ = tListStyle::kStandard;
  bool tabExpansion_ = false;
};

class tCheckListBox : public tListBox {
 public:
  tCheckListBox(tComponent *owner, std::string name);
  std::string_view ClassName() const override { return "TCheckListBox"; }

  bool Checked(int index) const;
  void SetChecked(int index, bool checked);
  std::function<void(tCheckListBox &, int index)> OnClickCheck;

  bool CharInput(char ch) override;
  void MouseDown(os::tMouseButton button, std::uint32_t shift, os::tPoint point) override;

 protected:
  void PaintItem(tCanvas &canvas, int index, os::tRect rect, unsigned state) const override;

 private:
  void Toggle(int index);
  std::vector<bool> checked_;
};

}  // namespace pp::toolkit
