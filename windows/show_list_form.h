// Selection lists: the small borderless pop-up that offers choices next to the field being edited
// (places, subscribers, call offices, categories) and the check-list of services and marks.
// PopupSelect runs it for one choice, CheckListSelect for ticking several. UI thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/toolkit/form.h"

namespace pp::toolkit {
class tCheckListBox;
class tListBox;
}  // namespace pp::toolkit

namespace pp::windows {

// Width codes: a width of 0 or more is that many pixels.
inline constexpr int kListWidthOfItems = -1;   // the widest item text plus room
inline constexpr int kListWidthOfAnchor = -2;  // as wide as the anchor
// Height codes that open the list above the anchor; any other opens it at the anchor offset.
inline constexpr int kListAboveAnchor = -3;
inline constexpr int kListAboveAnchorToo = -4;

// An entry of a check-list: checked when its mark is 1.
struct tMarkedItem {
  std::string text;
  int mark = 0;
  friend bool operator==(const tMarkedItem &, const tMarkedItem &) = default;
};

// The pop-up: `lbItems` for one choice, `clbItems` (hidden unless a check-list is asked for); exactly
// one of them is shown, filling the form.
class TShowListForm : public toolkit::tForm {
 public:
  TShowListForm();
  std::string_view ClassName() const override { return "TShowListForm"; }

  toolkit::tListBox &lbItems() const { return *lbItems_; }
  toolkit::tCheckListBox &clbItems() const { return *clbItems_; }
  // The list the operator sees.
  toolkit::tListBox &VisibleList() const;
  // Switches to the check-list.
  void ShowCheckList();
  // The index chosen by Enter or a click, -1 when none.
  int ChosenIndex() const { return chosenIndex_; }

  // Places and sizes the pop-up for `count` items of `texts` (see PopupSelect for the codes).
  void Place(toolkit::tControl *anchor, int top, int left, toolkit::tControl *bounds,
             const std::vector<std::string> &texts, int heightCode, int widthCode);

 private:
  void KeyPressed(std::uint16_t &key);
  void ListClicked(os::tMouseButton button, os::tPoint point);
  void Activated();

  toolkit::tListBox *lbItems_;
  toolkit::tCheckListBox *clbItems_;
  int chosenIndex_ = -1;
};

// Builds the pop-up (scaled down on screens narrower than 1024 pixels), not yet placed or shown.
std::unique_ptr<TShowListForm> CreateShowListForm();

// Offers `items` in a pop-up whose top-left corner is the point (left, top) of the anchor's client
// area (screen coordinates without an anchor), kept inside the bounding control's client area (the
// screen without one). The list is as high as its items plus one empty row (three rows for up to two
// items); the codes choose its width and whether it opens above the anchor. Answers the chosen
// index, or -1 when the operator cancelled. `initial` is selected first when it is in the list.
int PopupSelect(toolkit::tControl *anchor, int top, int left, toolkit::tControl *bounds, int initial,
                const std::vector<std::string> &items, int heightCode, int widthCode);

// The same pop-up as a check-list: an item is ticked when its mark is 1. Confirmed with Enter it
// rewrites the marks (1 ticked, 0 not) and answers true; cancelled it answers false and leaves the
// marks as they were.
bool CheckListSelect(toolkit::tControl *anchor, int top, int left, toolkit::tControl *bounds,
                     std::vector<tMarkedItem> &items, int heightCode, int widthCode);

}  // namespace pp::windows
