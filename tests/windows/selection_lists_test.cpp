// The selection pop-ups: choosing with keys and clicks, cancelling, ticking a check-list, and where
// the pop-up opens and how large it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/input.h"
#include "platform/os/modal_loop.h"
#include "platform/os/screen.h"
#include "platform/os/window_handles.h"
#include "platform/rtl/cp1251.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/list_box.h"
#include "platform/toolkit/panel.h"
#include "tests/dialogs/dialog_fixture.h"
#include "windows/show_list_form.h"

namespace pp::windows {
namespace {

using namespace pp::literals;

// The tests rely on there being five items: the last index is 4, and the list opens six rows high.
const std::vector<std::string> kPlaces = {std::string("МОСКВА"_cp), std::string("МОСКОВСКИЙ"_cp),
                                          std::string("МОЖАЙСК"_cp), std::string("МОЗДОК"_cp),
                                          std::string("МОНЧЕГОРСК"_cp)};

// A click at a point of the pop-up, which the list fills; queued before the pop-up exists.
os::tInputEvent ClickPopup(os::tPoint point, os::tMouseButton button = os::tMouseButton::kLeft) {
  // The active modal window is looked up when the event runs, not when it is queued. Point and
  // button are captured by value because this function has returned by then.
  return os::Call([point, button] { os::DeliverInput(os::Click(os::ActiveModalWindow(), point, button)); });
}

// Notes the screen rectangle of the pop-up while it is open.
os::tInputEvent NotePlace(os::tRect &place) {
  // The rectangle is captured by reference, so it must outlive the queued event. Queue this before
  // the key that closes the pop-up, or there is no pop-up left to measure.
  return os::Call([&place] { place = os::GetWindowBounds(os::ActiveModalWindow()); });
}

// Gives each test a shown host form with one edit field, which serves as the anchor the pop-up is
// placed against.
class SelectionLists : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    form_ = std::make_unique<toolkit::tForm>(nullptr, "fmHost");
    // Without a border the client area starts at the form's own corner, so the anchor lies at 200
    // + 40, 100 + 60 on the screen. The literal rectangles expected further down depend on that.
    form_->SetBorderStyle(toolkit::tBorderStyle::kNone);
    form_->SetBounds({200, 100, 500, 400});
    anchor_ = &toolkit::AddControl<toolkit::tEdit>(*form_, "edDestPlace");
    anchor_->SetBounds({40, 60, 150, 24});
    form_->Show();
  }
  void TearDown() override {
    // The form is destroyed while the base fixture is still set up, the reverse of the order in
    // SetUp.
    form_.reset();
    DialogTest::TearDown();
  }

  std::unique_ptr<toolkit::tForm> form_;
  toolkit::tEdit *anchor_ = nullptr;
};

TEST_F(SelectionLists, SingleChoiceAnswersWhatKeysAndClicksChose) {
  struct tCase {
    const char *what;
    int initial;
    std::vector<os::tInputEvent> input;
    int expected;
  };
  // Rows are 16 pixels high, so a click at y = 21 hits item 1. At y = 85 it falls below the fifth
  // item, which ends at 80, yet still inside the 96-pixel pop-up, and the answer is -1 as for a
  // cancel.
  const std::vector<tCase> cases = {
      {"Enter at once takes the first item", -1, {os::Key(os::kVkReturn)}, 0},
      {"the initial item is selected", 3, {os::Key(os::kVkReturn)}, 3},
      {"an initial index beyond the list selects the first", 9, {os::Key(os::kVkReturn)}, 0},
      {"arrows move the selection", 0, {os::Key(os::kVkDown), os::Key(os::kVkDown), os::Key(os::kVkReturn)}, 2},
      {"End goes to the last", 0, {os::Key(os::kVkEnd), os::Key(os::kVkReturn)}, 4},
      {"Esc after moving cancels", 0, {os::Key(os::kVkDown), os::Key(os::kVkEscape)}, -1},
      {"a left click chooses the item under the mouse", 0, {ClickPopup({5, 16 + 5})}, 1},
      {"a right click does not close the list",
       0,
       {ClickPopup({5, 16 * 2 + 5}, os::tMouseButton::kRight), os::Key(os::kVkEscape)},
       -1},
      {"a click below the items chooses none", 0, {ClickPopup({5, 16 * 5 + 5})}, -1},
  };
  for (const auto &c : cases) {
    // The call below is modal and returns only once the pop-up has closed, so all its input has to
    // be waiting beforehand.
    for (const auto &event : c.input) os::QueueInput(event);
    EXPECT_EQ(PopupSelect(anchor_, anchor_->Height(), 0, nullptr, c.initial, kPlaces, -1, -2), c.expected) << c.what;
    // A leftover event means the pop-up closed too early. The right-click case needs this check:
    // closing on the click would also answer -1, but would leave the Esc in the queue.
    EXPECT_EQ(os::QueuedInputCount(), 0u) << c.what;
    // Keeps input left by a failed case from driving the next one.
    os::ClearInput();
  }
}

TEST_F(SelectionLists, AnEmptyListOpensThreeRowsHighAndEnterCancels) {
  os::tRect place;
  os::QueueInput(NotePlace(place));
  os::QueueInput(os::Key(os::kVkReturn));
  EXPECT_EQ(PopupSelect(nullptr, 300, 400, nullptr, 0, {}, -1, 120), -1);
  // The arguments give top before left, while the rectangle starts with x, hence 400 before 300.
  EXPECT_EQ(place, (os::tRect{400, 300, 120, 3 * 16}));
}

TEST_F(SelectionLists, SizeAndPlaceFollowTheCodesTheItemsAndTheBounds) {
  // The anchor's lower left corner on the screen, here 240, 184; an offset of the anchor's height
  // with left 0 lands on it.
  const os::tPoint below = anchor_->ClientToScreen({0, anchor_->Height()});
  const std::vector<std::string> two = {"A", "B"};
  struct tCase {
    const char *what;
    toolkit::tControl *anchor;
    int top, left;
    toolkit::tControl *bounds;
    const std::vector<std::string> *items;
    int heightCode, widthCode;
    os::tRect expected;
  };
  // The expected width is measured in the list's own font instead of being written as a number, so
  // it follows the platform's text metrics; the case then adds 10 pixels.
  auto widest = [](const std::vector<std::string> &items) {
    int width = 0;
    for (const auto &item : items) width = std::max(width, os::TextWidth({"Courier New", 13, false, false}, item));
    return width;
  };
  // Two items get three rows of 16 and five get six. Height code -3 puts the list above the
  // anchor: 160 - 96 - 2 gives y = 62, but without an anchor it stays at the given top. For the
  // cut at the top, 160 - 100 gives y = 60 and a bottom at 156, so the form's edge at 100 leaves
  // 56. At the right, x = 640 against the form's edge at 700 leaves 60 of the 200 asked for.
  const std::vector<tCase> cases = {
      {"two items: three rows, the anchor's width",
       anchor_,
       anchor_->Height(),
       0,
       nullptr,
       &two,
       -1,
       -2,
       {below.x, below.y, 150, 48}},
      {"five items: six rows, a width in pixels",
       anchor_,
       anchor_->Height(),
       0,
       nullptr,
       &kPlaces,
       -1,
       300,
       {below.x, below.y, 300, 96}},
      {"the width of the widest item",
       anchor_,
       anchor_->Height(),
       0,
       nullptr,
       &kPlaces,
       -1,
       -1,
       {below.x, below.y, widest(kPlaces) + 10, 96}},
      {"above the anchor, 2 pixels clear",
       anchor_,
       0,
       0,
       nullptr,
       &kPlaces,
       -3,
       -2,
       {below.x, below.y - anchor_->Height() - 96 - 2, 150, 96}},
      {"without an anchor -2 keeps the design width", nullptr, 10, 20, nullptr, &two, -3, -2, {20, 10, 269, 48}},
      {"near the bottom of the screen: shortened, not moved",
       nullptr,
       1000,
       20,
       nullptr,
       &kPlaces,
       -1,
       100,
       {20, 1000, 100, 24}},
      {"above the bounding control's top: cut there, the bottom stays",
       anchor_,
       -100,
       0,
       form_.get(),
       &kPlaces,
       -1,
       -2,
       {240, 100, 150, 56}},
      {"beyond the bounds at the right: narrowed", anchor_, 0, 400, form_.get(), &two, -1, 200, {640, 160, 60, 48}},
  };
  for (const auto &c : cases) {
    os::tRect place;
    os::QueueInput(NotePlace(place));
    os::QueueInput(os::Key(os::kVkEscape));
    // The answer is ignored because Esc ends every case; only the rectangle noted while the pop-up
    // was open counts.
    PopupSelect(c.anchor, c.top, c.left, c.bounds, -1, *c.items, c.heightCode, c.widthCode);
    EXPECT_EQ(place, c.expected) << c.what;
  }
}

TEST_F(SelectionLists, TabsInItemsAreExpandedWhenTheWidthFollowsTheItems) {
  const std::vector<std::string> lines = {std::string("ИВАНОВ\tМОСКВА"_cp), std::string("ПЕТРОВ"_cp)};
  os::tRect place;
  os::QueueInput(NotePlace(place));
  os::QueueInput(os::Key(os::kVkEscape));
  PopupSelect(nullptr, 0, 0, nullptr, -1, lines, -1, -1);
  // Compared with the same text holding one space for the tab, the list must be wider. The exact
  // tab stop is left open, so this asks for more and not for a fixed width.
  EXPECT_GT(place.width, os::TextWidth({"Courier New", 13, false, false}, std::string("ИВАНОВ МОСКВА"_cp)) + 10);
}

TEST_F(SelectionLists, CheckListTicksWithSpaceAndOnlyEnterConfirms) {
  // Only the mark 1 shows as ticked; the 7 is there to show that another nonzero value does not.
  const std::vector<tMarkedItem> start = {
      {std::string("Срочный"_cp), 1}, {std::string("Уведомление"_cp), 0}, {std::string("Ночной"_cp), 7}};
  // A working copy, so that the starting marks remain for comparison after the cancelled round.
  auto items = start;
  // Esc after ticking leaves the marks as they were.
  os::QueueInput(os::Key(os::kVkSpace));
  os::QueueInput(os::Key(os::kVkDown));
  os::QueueInput(os::Key(os::kVkSpace));
  os::QueueInput(os::Key(os::kVkEscape));
  EXPECT_FALSE(CheckListSelect(anchor_, 0, 0, nullptr, items, -3, -2));
  EXPECT_EQ(items, start);

  // Space on the first item unticks it, the second is ticked, the third (mark 7: not ticked) stays
  // so; Enter writes the marks back as 1 and 0.
  os::QueueInput(os::Key(os::kVkSpace));
  os::QueueInput(os::Key(os::kVkDown));
  os::QueueInput(os::Key(os::kVkSpace));
  os::QueueInput(os::Key(os::kVkReturn));
  EXPECT_TRUE(CheckListSelect(anchor_, 0, 0, nullptr, items, -3, -2));
  // The third mark turns from 7 into 0 although its item was never touched: confirming rewrites
  // the marks of the whole list.
  EXPECT_EQ(items,
            (std::vector<tMarkedItem>{
                {std::string("Срочный"_cp), 0}, {std::string("Уведомление"_cp), 1}, {std::string("Ночной"_cp), 0}}));
}

TEST_F(SelectionLists, SmallScreensScaleThePopUp) {
  // The size has to be set before the form is created, since the width is checked straight after
  // creation. 269 * 800 / 1024 is 210 in integer arithmetic.
  os::SetScreenSize(800, 600);
  auto form = CreateShowListForm();
  EXPECT_EQ(form->Width(), 269 * 800 / 1024);
  EXPECT_EQ(form->lbItems().Font().spec.name, "Courier New");
  EXPECT_TRUE(form->lbItems().TabExpansion());
}

}  // namespace
}  // namespace pp::windows
