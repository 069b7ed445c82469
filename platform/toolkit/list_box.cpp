/*
 * Keeps a list of texts with one selected index and a first visible row, and draws and hit-tests
 * rows of equal height from them. Keys go through SelectByUser, which limits the index and reports
 * a change by Click; SetItemIndex is the silent way used by code, and both scroll the selection
 * into view. The check list adds a vector of marks beside the items, and draws its box before
 * leaving the rest of the row to the plain list.
 */
#include "platform/toolkit/list_box.h"

#include <algorithm>

#include "platform/rtl/string_list.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/text_layout.h"

namespace pp::toolkit {

tListBox::tListBox(tComponent *owner, std::string name) : tControl(owner, std::move(name)) {
  SetTabStop(true);
  SetColour(kWindowColour);
}

// New items start with nothing selected and the first row on top, since the old indexes mean
// nothing for them.
void tListBox::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  itemIndex_ = -1;
  topIndex_ = 0;
}

void tListBox::AddItem(std::string item) { items_.push_back(std::move(item)); }

void tListBox::DeleteItem(int index) {
  if (index < 0 || index >= Count()) return;
  items_.erase(items_.begin() + index);
  // With three items and the last selected, deleting it moves the selection from 2 to 1; deleting
  // the only item gives -1, none.
  if (itemIndex_ >= Count()) itemIndex_ = Count() - 1;
  // The inner max keeps the upper bound at 0 for an empty list; std::clamp is undefined when its
  // bounds are reversed.
  topIndex_ = std::clamp(topIndex_, 0, std::max(0, Count() - 1));
}

void tListBox::SetItemIndex(int index) {
  itemIndex_ = index >= 0 && index < Count() ? index : -1;
  ScrollIntoView();
}

// Counts whole rows only: a height of 100 with 16-pixel items gives 6. The minimum of 1 lets
// scrolling and paging work in a box lower than one item.
int tListBox::VisibleRows() const { return std::max(1, ClientRect().height / itemHeight_); }

// Moves the top row no further than needed. With 6 rows visible from 0, selecting item 9 sets the
// top to 4, so 9 becomes the last full row.
void tListBox::ScrollIntoView() {
  if (itemIndex_ < 0) return;
  if (itemIndex_ < topIndex_) topIndex_ = itemIndex_;
  if (itemIndex_ >= topIndex_ + VisibleRows()) topIndex_ = itemIndex_ - VisibleRows() + 1;
}

int tListBox::ItemAtPos(os::tPoint point) const {
  // The test for a negative y is needed because integer division rounds toward zero: -5 / 16 is 0
  // and would hit the top row.
  if (point.x < 0 || point.x >= Width() || point.y < 0) return -1;
  const int index = topIndex_ + point.y / itemHeight_;
  return index < Count() ? index : -1;
}

// Relative to the top row, so an item scrolled off above gets a negative top.
os::tRect tListBox::ItemRect(int index) const {
  return {0, (index - topIndex_) * itemHeight_, ClientRect().width, itemHeight_};
}

// The index may lie outside the list: Up on the first item asks for -1 and stays at 0. Click runs
// only when the selection really moved, and after it is set, so a handler reads the new index.
void tListBox::SelectByUser(int index) {
  if (Count() == 0) return;
  index = std::clamp(index, 0, Count() - 1);
  const bool changed = index != itemIndex_;
  SetItemIndex(index);
  if (changed) Click();
}

// Must name the same keys that KeyDown handles.
bool tListBox::WantsKey(std::uint16_t key, std::uint32_t) const {
  return key == os::kVkUp || key == os::kVkDown || key == os::kVkLeft || key == os::kVkRight || key == os::kVkPrior ||
         key == os::kVkNext || key == os::kVkHome || key == os::kVkEnd;
}

bool tListBox::KeyDown(std::uint16_t key, std::uint32_t) {
  // One row less than is visible, so a row of the old page stays in view: 6 rows move by 5.
  const int page = std::max(1, VisibleRows() - 1);
  switch (key) {
    case os::kVkUp:
    case os::kVkLeft:
      SelectByUser(itemIndex_ < 0 ? 0 : itemIndex_ - 1);
      return true;
    case os::kVkDown:
    case os::kVkRight:
      SelectByUser(itemIndex_ + 1);
      return true;
    case os::kVkPrior:
      SelectByUser(itemIndex_ - page);
      return true;
    case os::kVkNext:
      // Without a selection the index is -1, so adding the page to it would land one item short.
      SelectByUser(itemIndex_ < 0 ? page : itemIndex_ + page);
      return true;
    case os::kVkHome:
      SelectByUser(0);
      return true;
    case os::kVkEnd:
      SelectByUser(Count() - 1);
      return true;
    default:
      return false;
  }
}

void tListBox::MouseDown(os::tMouseButton button, std::uint32_t shift, os::tPoint point) {
  // The right button leaves the selection alone, as does a click below the last item.
  if (button != os::tMouseButton::kRight) {
    const int index = ItemAtPos(point);
    if (index >= 0) SetItemIndex(index);
  }
  tControl::MouseDown(button, shift, point);
}

void tListBox::Paint(tCanvas &canvas) const {
  canvas.FillRect(ClientRect(), Colour());
  // One row beyond the full ones, for the item partly visible at the bottom.
  const int last = std::min(Count(), topIndex_ + VisibleRows() + 1);
  for (int index = topIndex_; index < last; ++index) {
    unsigned state = index == itemIndex_ ? kOdSelected : 0;
    if (index == itemIndex_ && Focused()) state |= kOdFocused;
    const auto rect = ItemRect(index);
    // An owner-drawn list without a handler falls back to the standard painting.
    if (style_ == tListStyle::kOwnerDrawFixed && OnDrawItem)
      OnDrawItem(*this, index, rect, state, canvas);
    else
      PaintItem(canvas, index, rect, state);
  }
}

void tListBox::PaintItem(tCanvas &canvas, int index, os::tRect rect, unsigned state) const {
  const bool selected = (state & kOdSelected) != 0;
  if (selected) canvas.FillRect(rect, kHighlight);
  const auto &font = Font();
  const auto &item = items_[static_cast<std::size_t>(index)];
  // Centres the line in the row: an item 16 high with a line of 13 starts 1 pixel down.
  canvas.Text({rect.left + 2, rect.top + (rect.height - os::LineHeight(font.spec)) / 2},
              tabExpansion_ ? ExpandTabs(font.spec, item) : item, font.spec, selected ? kHighlightText : font.colour);
}

bool tListBox::SetProperty(std::string_view name, std::string_view value) {
  // A numeric property whose value is no number matches no branch below and ends in the base
  // class.
  const auto number = ParseInt(value);
  if (rtl::SameText(name, "ItemHeight") && number)
    SetItemHeight(*number);
  else if (rtl::SameText(name, "ItemIndex") && number)
    SetItemIndex(*number);
  else if (rtl::SameText(name, "Items"))
    SetItems(rtl::SplitCommaText(value));
  else if (rtl::SameText(name, "Style")) {
    if (rtl::SameText(value, "lbStandard"))
      style_ = tListStyle::kStandard;
    else if (rtl::SameText(value, "lbOwnerDrawFixed"))
      style_ = tListStyle::kOwnerDrawFixed;
    else
      return false;
  } else {
    return tControl::SetProperty(name, value);
  }
  return true;
}

std::optional<std::string> tListBox::GetProperty(std::string_view name) const {
  if (rtl::SameText(name, "ItemHeight")) return std::to_string(itemHeight_);
  if (rtl::SameText(name, "ItemIndex")) return std::to_string(itemIndex_);
  if (rtl::SameText(name, "Items")) return rtl::JoinCommaText(items_);
  return tControl::GetProperty(name);
}

// Gives direct access to the items, past SetItems, so the selection has to be checked again
// through ListPropertyChanged.
std::vector<std::string> *tListBox::ListProperty(std::string_view name) {
  return rtl::SameText(name, "Items") ? &items_ : tControl::ListProperty(name);
}

// Setting the same index again drops it if the list has become too short: index 5 with 3 items
// left becomes -1.
void tListBox::ListPropertyChanged(std::string_view) { SetItemIndex(itemIndex_); }

tCheckListBox::tCheckListBox(tComponent *owner, std::string name) : tListBox(owner, std::move(name)) {}

// The marks may be fewer than the items, as they grow only in SetChecked; an item without one
// counts as unchecked.
bool tCheckListBox::Checked(int index) const {
  return index >= 0 && index < static_cast<int>(checked_.size()) && checked_[static_cast<std::size_t>(index)];
}

void tCheckListBox::SetChecked(int index, bool checked) {
  if (index < 0 || index >= Count()) return;
  if (checked_.size() < Items().size()) checked_.resize(Items().size());
  checked_[static_cast<std::size_t>(index)] = checked;
}

// An index of -1 is ignored, so Space with nothing selected does nothing. OnClickCheck runs only
// from here, not when code calls SetChecked.
void tCheckListBox::Toggle(int index) {
  if (index < 0 || index >= Count()) return;
  SetChecked(index, !Checked(index));
  if (OnClickCheck) OnClickCheck(*this, index);
}

bool tCheckListBox::CharInput(char ch) {
  if (ch != ' ') return tListBox::CharInput(ch);
  Toggle(ItemIndex());
  return true;
}

void tCheckListBox::MouseDown(os::tMouseButton button, std::uint32_t shift, os::tPoint point) {
  tListBox::MouseDown(button, shift, point);
  // A click on the check box itself toggles the mark.
  if (button == os::tMouseButton::kLeft && point.x < ItemHeight()) Toggle(ItemAtPos(point));
}

void tCheckListBox::PaintItem(tCanvas &canvas, int index, os::tRect rect, unsigned state) const {
  // A row 16 high gets a box of 12; low rows still get 8.
  const int box = std::max(8, rect.height - 4);
  const os::tRect square{rect.left + 2, rect.top + (rect.height - box) / 2, box, box};
  canvas.FillRect(square, kWindowColour);
  canvas.FrameRect(square, kButtonShadow);
  if (Checked(index)) {
    // The mark is two strokes, a short one down to the low point and a long one up to the right.
    canvas.Line({square.left + 2, square.top + box / 2}, {square.left + box / 2 - 1, square.Bottom() - 3}, kBlack);
    canvas.Line({square.left + box / 2 - 1, square.Bottom() - 3}, {square.Right() - 3, square.top + 2}, kBlack);
  }
  // The row is narrowed by the box, so the selection highlight starts beside it.
  tListBox::PaintItem(canvas, index, {rect.left + box + 4, rect.top, rect.width - box - 4, rect.height}, state);
}

}  // namespace pp::toolkit
