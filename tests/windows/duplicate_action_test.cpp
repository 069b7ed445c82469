// The duplicate-action dialog (its answers, Esc, closing, its look) and duplicating a blank from the
// window: which question is asked and what reaches the blank's duplicate operation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "blank/pp_mtf.h"
#include "platform/os/input.h"
#include "platform/os/messages.h"
#include "platform/os/modal_loop.h"
#include "platform/os/mouse_tracking.h"
#include "platform/os/screen.h"
#include "platform/os/window_handles.h"
#include "platform/rtl/cp1251.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/list_box.h"
#include "platform/toolkit/svg_canvas.h"
#include "tests/blank/order_blank_fixture.h"
#include "tests/dialogs/dialog_fixture.h"
#include "windows/duplicate_blank.h"
#include "windows/query_duplicate_action.h"

namespace pp::windows {
namespace {

using namespace pp::literals;

// A click on a row of the dialog QueryDuplicateAction opens: it stands where any dialog without an
// owner stands, centred on the screen.
os::tInputEvent ClickRow(int row, os::tMouseButton button) {
  // The probe is a second dialog made just to read the list's geometry. The result is in screen
  // coordinates, so it also fits the dialog opened later in the same place. With 29-pixel items,
  // row 2 is pressed 29 * 2 + 10 = 68 pixels below the top of the list.
  const auto probe = CreateQueryDuplicateAction(0);
  const auto &list = probe->lbDuplicateAction();
  return os::ClickScreen(list.ClientToScreen({60, list.ItemHeight() * row + 10}), button);
}

using DuplicateAction = DialogTest;

// Input is queued before the dialog opens, because QueryDuplicateAction returns only once its
// modal loop has ended. The first item is selected from the start, so Enter alone gives
// kDuplicatePostpone, and two Downs lead to the third item.
TEST_F(DuplicateAction, AnswersTheChosenItemAndMinusOneWhenCancelled) {
  struct tCase {
    const char *what;
    std::vector<os::tInputEvent> input;
    int expected;
  };
  const std::vector<tCase> cases = {
      {"Enter at once postpones", {os::Key(os::kVkReturn)}, kDuplicatePostpone},
      {"Space on the third item annuls",
       {os::Key(os::kVkDown), os::Key(os::kVkDown), os::Key(os::kVkSpace)},
       kDuplicateAnnul},
      {"Enter on the second item archives", {os::Key(os::kVkDown), os::Key(os::kVkReturn)}, kDuplicateArchive},
      {"Esc cancels", {os::Key(os::kVkDown), os::Key(os::kVkEscape)}, kDuplicateCancelled},
      {"closing the window cancels",
       {os::Call([] { os::PostMessage(os::ActiveModalWindow(), os::kWmClose, 0, 0); })},
       kDuplicateCancelled},
      {"a double click takes the item under it", {ClickRow(2, os::tMouseButton::kLeftDouble)}, kDuplicateAnnul},
      {"a single click only selects",
       {ClickRow(1, os::tMouseButton::kLeft), os::Key(os::kVkReturn)},
       kDuplicateArchive},
  };
  // An empty queue afterwards proves that the dialog closed on the last event and not sooner. If
  // the single click had closed it, the Return behind it would still be waiting. The queue is
  // cleared so that a failing case cannot feed the next one.
  for (const auto &c : cases) {
    for (const auto &event : c.input) os::QueueInput(event);
    EXPECT_EQ(QueryDuplicateAction(), c.expected) << c.what;
    EXPECT_EQ(os::QueuedInputCount(), 0u) << c.what;
    os::ClearInput();
  }
}

// Its caption bar is cut away: the operator moves the dialog by pressing on its message and dragging;
// the list does not move it, and releasing the button ends the move.
TEST_F(DuplicateAction, TheMessageDragsTheDialogLikeACaptionBar) {
  const auto probe = CreateQueryDuplicateAction(0);
  const os::tPoint message = probe->lMsg().ClientToScreen({20, 5});
  const os::tPoint row = probe->lbDuplicateAction().ClientToScreen({60, 10});
  // The probe opens where the queried dialog will, so its bounds serve as the starting position
  // for both cases.
  const os::tRect start = probe->Bounds();
  const struct {
    const char *what;
    os::tPoint grabbed;
    os::tPoint moved;
  } cases[] = {{"the message", message, {40, 25}}, {"the list", row, {0, 0}}};
  for (const auto &c : cases) {
    std::vector<os::tRect> seen;
    // Runs inside the modal loop, when the queue reaches it, and so sees the dialog's position at
    // that moment. The reference to seen stays valid because QueryDuplicateAction returns within
    // the same pass of the loop.
    const auto where = [&seen] { seen.push_back(os::GetWindowBounds(os::ActiveModalWindow())); };
    const os::tPoint to{c.grabbed.x + 40, c.grabbed.y + 25};
    os::QueueInput(os::ClickScreen(c.grabbed));
    os::QueueInput(os::Call([to] { os::MoveMouse(to); }));
    os::QueueInput(os::Call(where));
    os::QueueInput(os::Call([to] { os::ReleaseMouse(to); }));
    // A further move of 100 pixels with the button up. If the drag were still on, the second
    // rectangle noted would differ from the first.
    os::QueueInput(os::Call([to] { os::MoveMouse({to.x + 100, to.y + 100}); }));
    os::QueueInput(os::Call(where));
    os::QueueInput(os::Key(os::kVkEscape));
    EXPECT_EQ(QueryDuplicateAction(), kDuplicateCancelled) << c.what;
    // Stops here when a position was not noted, since both elements are read below.
    ASSERT_EQ(seen.size(), 2u) << c.what;
    // The message case expects the whole pointer offset of 40 and 25, the list case none; the size
    // stays the same in both.
    const os::tRect moved{start.left + c.moved.x, start.top + c.moved.y, start.width, start.height};
    EXPECT_EQ(seen[0], moved) << c.what;
    EXPECT_EQ(seen[1], moved) << c.what << ": after the release";
  }
}

TEST_F(DuplicateAction, SelectActionKeepsTheFirstItemForIndexesOutsideTheList) {
  auto dialog = CreateQueryDuplicateAction(0);
  // The order of the pairs matters: -1 comes while item 2 is selected, so the expected 0 shows
  // that an index outside the list selects the first item and does not leave the earlier selection
  // in place.
  for (const auto &[index, selected] : std::vector<std::pair<int, int>>{{2, 2}, {-1, 0}, {3, 0}, {1, 1}}) {
    dialog->SelectAction(index);
    EXPECT_EQ(dialog->SelectedAction(), selected) << index;
  }
}

TEST_F(DuplicateAction, ShapeWithShadowItemsFillingTheListCentredOverItsOwner) {
  toolkit::tForm owner(nullptr, "fmOwner");
  owner.SetBounds({100, 50, 600, 500});
  owner.Show();
  auto dialog = CreateQueryDuplicateAction(owner.Handle());
  EXPECT_EQ(dialog->ClientWidth(), 393);
  EXPECT_EQ(dialog->ClientHeight(), 172);
  EXPECT_EQ(dialog->lbDuplicateAction().ItemHeight(), 29);
  EXPECT_EQ(dialog->lbDuplicateAction().ItemHeight() * 3, dialog->lbDuplicateAction().ClientRect().height);
  // Half of the width left over goes on the left of the dialog, counted from the owner's own left
  // edge at 100 and not from the screen's; the height is treated likewise from 50.
  EXPECT_EQ(dialog->Left(), 100 + (600 - dialog->Width()) / 2);
  EXPECT_EQ(dialog->Top(), 50 + (500 - dialog->Height()) / 2);
  EXPECT_EQ(os::GetWindowOwner(dialog->Handle()), owner.Handle());
  // The frame and caption are cut away; the second rectangle is the shadow, 4 right and 6 down.
  const int frame = dialog->FrameWidth();
  const int caption = dialog->CaptionHeight();
  ASSERT_EQ(dialog->Shape().size(), 2u);
  // The body measures 390 by 167. The shadow measures 389 by 166 and starts 4 and 6 further on, so
  // it ends at 4 + 389 = 393 and 6 + 166 = 172, exactly the client size. Both are given in window
  // coordinates, hence the frame and caption offsets.
  EXPECT_EQ(dialog->Shape()[0], (os::tRect{frame, caption + frame, 393 - 4 + 1, 172 - 6 + 1}));
  EXPECT_EQ(dialog->Shape()[1], (os::tRect{frame + 4, caption + frame + 6, 393 - 4, 172 - 6}));
  EXPECT_EQ(dialog->lMsg().Caption(), "После дублирования, текущий бланк ..."_cp);
}

TEST_F(DuplicateAction, SelectionStaysHighlightedWhenTheDialogIsInTheBackground) {
  toolkit::tForm other(nullptr, "fmOther");
  other.SetBounds({0, 0, 100, 100});
  auto dialog = CreateQueryDuplicateAction(0);
  dialog->SelectAction(1);
  // Paints the dialog afresh at each call and counts the fills in the highlight colour, so the
  // checks see what is drawn and not just which index is selected.
  auto highlighted = [&dialog] {
    const std::string svg = toolkit::PaintToSvg(*dialog);
    std::size_t count = 0;
    for (auto at = svg.find("fill=\"#0A246A\""); at != std::string::npos; at = svg.find("fill=\"#0A246A\"", at + 1))
      ++count;
    return count;
  };
  dialog->Show();
  EXPECT_EQ(highlighted(), 2u);  // the caption bar and the selected item
  // With PP_SVG_OUT set, the picture is also written to that folder for viewing; no check depends
  // on it.
  if (const char *dir = std::getenv("PP_SVG_OUT"))
    std::ofstream(std::string(dir) + "/duplicate_action.svg") << toolkit::PaintToSvg(*dialog);
  other.Show();  // the dialog goes to the background
  os::SetFocus(other.Handle());
  EXPECT_EQ(highlighted(), 2u);
  // Taking the selection away leaves one fill, the caption bar, which proves that the second fill
  // counted before was the selected item.
  dialog->lbDuplicateAction().SetItemIndex(-1);
  EXPECT_EQ(highlighted(), 1u);
  dialog->Hide();
}

// A blank whose duplicate operation records what it was asked.
class tDuplicableBlank : public blank::tPPMTF {
 public:
  tDuplicableBlank() : tPPMTF(0, 0, -1, -1) {}
  // The reason is set at the moment of refusal, so ShowLastError has this blank's own text to
  // record.
  bool CanDuplicate() override {
    if (!allow) SetLastError("refused");
    return allow;
  }
  rtl::Currency GetCurrentCost() override { return cost; }
  // Returns the blank itself instead of a new one. A result other than null therefore means that
  // the operation was reached, and the caller must not delete it, since the tests keep these
  // blanks on the stack.
  tRMTBlank *Duplicate(std::int32_t action) override {
    actions.push_back(action);
    return this;
  }
  void ShowLastError() override { shown.push_back(LastError()); }

  bool allow = true;
  rtl::Currency cost;
  std::vector<std::int32_t> actions;
  std::vector<std::string> shown;
};

class DuplicateBlank : public test::OrderBlank {
 protected:
  // Input, pending messages and focus left by a test are cleared before the base fixture is taken
  // down, so that none of them reaches the next test.
  void TearDown() override {
    os::ClearInput();
    while (os::DispatchNextMessage()) {
    }
    os::SetFocus(0);
    test::OrderBlank::TearDown();
  }
};

TEST_F(DuplicateBlank, AsksWhatBecomesOfTheBlankAndPassesTheAnswerOn) {
  const auto booked = rtl::Currency::FromRaw(10000);
  struct tCase {
    const char *what;
    rtl::Currency cost;
    std::vector<os::tInputEvent> input;
    std::vector<std::int32_t> actions;
  };
  // The cost decides the question. With nothing booked the three-item dialog opens and its answer
  // 0 or 2 is passed on; with money booked it is a Yes or No question in which Yes becomes action
  // 1. Cancelling, answering No and letting the time run out leave the list of actions empty.
  const std::vector<tCase> cases = {
      {"nothing booked: postpone", {}, {os::Key(os::kVkReturn)}, {0}},
      {"nothing booked: annul", {}, {os::Key(os::kVkUp), os::Key(os::kVkEnd), os::Key(os::kVkSpace)}, {2}},
      {"nothing booked: Esc duplicates nothing", {}, {os::Key(os::kVkEscape)}, {}},
      {"money booked: Yes archives", booked, {os::Key(os::kVkReturn)}, {1}},
      {"money booked: No duplicates nothing", booked, {os::Key(os::kVkEscape)}, {}},
      {"money booked: left alone it answers No", booked, {os::AdvanceBy(10'000'000)}, {}},
  };
  for (const auto &c : cases) {
    // A new blank for each case, so the recorded actions start empty.
    tDuplicableBlank blank;
    blank.cost = c.cost;
    for (const auto &event : c.input) os::QueueInput(event);
    // The result is null exactly when Duplicate was not called, because this blank's Duplicate
    // returns itself.
    EXPECT_EQ(DuplicateBlankAsking(blank) != nullptr, !c.actions.empty()) << c.what;
    EXPECT_EQ(blank.actions, c.actions) << c.what;
    EXPECT_EQ(os::QueuedInputCount(), 0u) << c.what;
    os::ClearInput();
  }
}

TEST_F(DuplicateBlank, ARefusalIsShownAndAReadOnlyViewIsLeftAloneWithoutAQuestion) {
  tDuplicableBlank refused;
  refused.allow = false;
  // An older error is put in place first; seeing just "refused" below shows that the text comes
  // from this refusal and not from an earlier one.
  refused.SetLastError("stale");
  EXPECT_EQ(DuplicateBlankAsking(refused), nullptr);
  EXPECT_EQ(refused.shown, std::vector<std::string>{"refused"});
  EXPECT_TRUE(refused.actions.empty());

  tDuplicableBlank view;
  // This blank would allow duplication, so the null result comes from the read-only view alone,
  // and it is given without any message.
  view.SetReadOnlyView(true);
  EXPECT_EQ(DuplicateBlankAsking(view), nullptr);
  EXPECT_TRUE(view.actions.empty());
  EXPECT_TRUE(view.shown.empty());
  EXPECT_EQ(os::ActiveModalWindow(), 0u);  // no dialog was opened: it would have stalled
}

}  // namespace
}  // namespace pp::windows
