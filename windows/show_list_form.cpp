/*
 * Shows one form as either a single-choice list or a check-list, sized and clipped to fit beside
 * an anchor. PopupSelect and CheckListSelect each build a form, fill and position it through
 * Place, set the initial selection or ticks, run it modally and translate the result. VisibleList
 * ties the two modes together: Place, the Enter key and the show handler all work on whichever
 * list it returns. For a single choice the answer travels through chosenIndex_; for a check-list
 * it is read from the ticks.
 */
#include "windows/show_list_form.h"

#include <algorithm>

#include "platform/os/font_metrics.h"
#include "platform/os/screen.h"
#include "platform/toolkit/layout.h"
#include "platform/toolkit/list_box.h"
#include "platform/toolkit/text_layout.h"
#include "resources/layouts.h"
#include "support/translation.h"

namespace pp::windows {
namespace {

// Rows of a list of `count` items: one empty row below them, and never fewer than three.
int ListRows(std::size_t count) { return count > 2 ? static_cast<int>(count) + 1 : 3; }

// Room beside the widest text of a list sized to its items.
constexpr int kTextRoom = 10;
// Between a list opened above its anchor and the anchor point.
constexpr int kGapAboveAnchor = 2;

}  // namespace

TShowListForm::TShowListForm() : tForm(nullptr, "ShowListForm") {
  toolkit::ApplyLayout(*this, resources::FindLayout("TShowListForm"));
  lbItems_ = &toolkit::LayoutComponent<toolkit::tListBox>(*this, "lbItems");
  clbItems_ = &toolkit::LayoutComponent<toolkit::tCheckListBox>(*this, "clbItems");
  support::TranslateForm(this);
  lbItems_->SetTabExpansion(true);
  OnKeyDown = [this](tControl &, std::uint16_t &key, std::uint32_t) { KeyPressed(key); };
  // Only the single-choice list closes on a click; clbItems_ gets no such handler here, so it can
  // be clicked repeatedly before Enter.
  lbItems_->OnMouseDown = [this](tControl &, os::tMouseButton button, std::uint32_t, os::tPoint point) {
    ListClicked(button, point);
  };
  OnShow = [this](tForm &) { Activated(); };
  SetActiveControl(lbItems_);
}

toolkit::tListBox &TShowListForm::VisibleList() const {
  return clbItems_->Visible() ? static_cast<toolkit::tListBox &>(*clbItems_) : *lbItems_;
}

void TShowListForm::ShowCheckList() {
  lbItems_->SetVisible(false);
  clbItems_->SetBounds({0, 0, ClientWidth(), ClientHeight()});
  clbItems_->SetVisible(true);
  SetActiveControl(clbItems_);
}

void TShowListForm::KeyPressed(std::uint16_t &key) {
  if (key == os::kVkReturn) {
    chosenIndex_ = VisibleList().ItemIndex();
    // Enter without a current row counts as a cancel, also for the check-list, so confirming an
    // empty one makes CheckListSelect return false.
    SetModalResult(chosenIndex_ >= 0 ? toolkit::kMrOk : toolkit::kMrCancel);
    key = 0;
  } else if (key == os::kVkEscape) {
    SetModalResult(toolkit::kMrCancel);
    key = 0;
  }
}

void TShowListForm::ListClicked(os::tMouseButton button, os::tPoint point) {
  if (button != os::tMouseButton::kLeft) return;
  chosenIndex_ = lbItems_->ItemAtPos(point);
  SetModalResult(toolkit::kMrOk);
}

void TShowListForm::Activated() {
  auto &list = VisibleList();
  // Gives Enter a row to act on when nothing was preselected; an existing selection is kept.
  if (list.Count() > 0 && list.ItemIndex() < 0) list.SetItemIndex(0);
}

void TShowListForm::Place(toolkit::tControl *anchor, int top, int left, toolkit::tControl *bounds,
                          const std::vector<std::string> &texts, int heightCode, int widthCode) {
  // In check-list mode ShowCheckList must have run already, or the texts would go into the hidden
  // list.
  auto &list = VisibleList();
  os::tRect place = Bounds();
  const os::tPoint corner = anchor != nullptr ? anchor->ClientToScreen({left, top}) : os::tPoint{left, top};
  place.left = corner.x;
  place.top = corner.y;
  if (widthCode >= 0)
    place.width = widthCode;
  else if (widthCode == kListWidthOfAnchor && anchor != nullptr)
    place.width = anchor->Width();

  list.SetItems(texts);
  // The height has to be known before the list can move above the anchor: five items of 16 pixels
  // give six rows, 96 pixels, and the top moves up by 98.
  place.height = list.ItemHeight() * ListRows(texts.size());
  if (anchor != nullptr && (heightCode == kListAboveAnchor || heightCode == kListAboveAnchorToo))
    place.top -= place.height + kGapAboveAnchor;
  if (widthCode == kListWidthOfItems) {
    int widest = 0;
    for (const auto &text : texts)
      widest = std::max(widest, os::TextWidth(list.Font().spec, toolkit::ExpandTabs(list.Font().spec, text)));
    place.width = widest + kTextRoom + 2 * FrameWidth();
  }

  // Inside the bounds: an edge beyond them is cut off there, never moved back in.
  const os::tRect limit = bounds != nullptr
                              ? os::tRect{bounds->ClientToScreen({0, 0}).x, bounds->ClientToScreen({0, 0}).y,
                                          bounds->ClientRect().width, bounds->ClientRect().height}
                              : os::tRect{0, 0, os::ScreenWidth(), os::ScreenHeight()};
  // A top of -20 with height 96 and a limit of 0 becomes top 0 and height 76, so the lower edge
  // stays put. The top and left are settled first because the lower and right cuts below are
  // computed from them.
  if (place.top < limit.top) {
    place.height -= limit.top - place.top;
    place.top = limit.top;
  }
  if (place.left < limit.left) {
    place.width -= limit.left - place.left;
    place.left = limit.left;
  }
  if (place.Bottom() > limit.Bottom()) place.height = limit.Bottom() - place.top;
  if (place.Right() > limit.Right()) place.width = limit.Right() - place.left;
  // A corner beyond the far limit makes the size negative, such as left 1100 against a right limit
  // of 1024 giving -76, hence the floor of 0.
  SetBounds({place.left, place.top, std::max(place.width, 0), std::max(place.height, 0)});
}

std::unique_ptr<TShowListForm> CreateShowListForm() {
  auto form = std::make_unique<TShowListForm>();
  const int screenWidth = os::ScreenWidth();
  if (screenWidth < 1024) form->ScaleBy(screenWidth, 1024);
  return form;
}

int PopupSelect(toolkit::tControl *anchor, int top, int left, toolkit::tControl *bounds, int initial,
                const std::vector<std::string> &items, int heightCode, int widthCode) {
  auto form = CreateShowListForm();
  form->Place(anchor, top, left, bounds, items, heightCode, widthCode);
  // Place has filled the list by now, so the range test sees the real count; otherwise the show
  // handler picks the first row.
  if (initial >= 0 && initial < form->lbItems().Count()) form->lbItems().SetItemIndex(initial);
  if (form->ShowModal() != toolkit::kMrOk) return -1;
  const int chosen = form->ChosenIndex();
  // A click can confirm without checking what it hit, so an index past the last item is turned
  // into -1 here, and a negative one passes through.
  return chosen < static_cast<int>(items.size()) ? chosen : -1;
}

bool CheckListSelect(toolkit::tControl *anchor, int top, int left, toolkit::tControl *bounds,
                     std::vector<tMarkedItem> &items, int heightCode, int widthCode) {
  auto form = CreateShowListForm();
  form->ShowCheckList();
  std::vector<std::string> texts;
  texts.reserve(items.size());
  for (const auto &item : items) texts.push_back(item.text);
  form->Place(anchor, top, left, bounds, texts, heightCode, widthCode);
  auto &list = form->clbItems();
  // Ticks are set after Place because that is where the rows are created. Any mark other than 1
  // starts unticked, so a mark of 2 becomes 0 on confirmation unless the operator ticks it.
  for (std::size_t i = 0; i < items.size(); ++i) list.SetChecked(static_cast<int>(i), items[i].mark == 1);
  if (form->ShowModal() != toolkit::kMrOk) return false;
  for (std::size_t i = 0; i < items.size(); ++i) items[i].mark = list.Checked(static_cast<int>(i)) ? 1 : 0;
  return true;
}

}  // namespace pp::windows
