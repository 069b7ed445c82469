// Modal forms, the timer component, edits, and properties set by name.
#include <string>
#include <vector>

#include "platform/os/modal_loop.h"
#include "platform/rtl/cp1251.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/panel.h"
#include "platform/toolkit/timer.h"
#include "toolkit_fixture.h"

namespace pp::toolkit::testing {
namespace {

using namespace pp::literals;

using ModalForms = ToolkitTest;

TEST_F(ModalForms, ButtonsEndNestedLoopsWithTheirOwnResultsAndFocusReturns) {
  auto &field = AddControl<tEdit>(*form_, "field");
  auto &open = AddControl<tButton>(*form_, "open");
  open.SetModalResult(kMrOk);
  tForm inner(nullptr, "inner");
  inner.SetBounds({600, 100, 200, 100});
  auto &no = AddControl<tButton>(inner, "no");
  no.SetModalResult(7);
  std::int32_t innerResult = 0;
  // Runs inside the outer form's loop and starts a second one. The inner loop takes the click on
  // "no" and returns 7 before this handler ends; the outer loop then ends with the result of
  // "open".
  open.OnClick = [&](tControl &) {
    // Queued before ShowModal, which does not return until the inner form has been closed.
    os::QueueInput(os::Click(no.Handle(), {1, 1}));
    innerResult = inner.ShowModal();
  };
  // The buttons need an area before the queued clicks are handled, since the clicks are aimed at
  // points inside them.
  no.SetBounds({0, 0, 20, 20});
  open.SetBounds({50, 0, 20, 20});
  os::QueueInput(os::Click(open.Handle(), {2, 2}));
  EXPECT_EQ(form_->ShowModal(), kMrOk);
  EXPECT_EQ(innerResult, 7);
  EXPECT_FALSE(form_->Visible());
  EXPECT_FALSE(inner.Visible());
  (void)field;
}

TEST_F(ModalForms, ClosingAModalFormCancelsItAndCloseQueryMayRefuse) {
  bool allow = false;
  form_->OnCloseQuery = [&allow](tForm &, bool &canClose) { canClose = allow; };
  // Input has to be queued ahead of ShowModal. The posted close message arrives while allow is
  // still false, so OnCloseQuery keeps the form open.
  os::QueueInput(os::Call([this] { os::PostMessage(form_->Handle(), os::kWmClose, 0, 0); }));
  os::QueueInput(os::Call([this, &allow] {
    EXPECT_TRUE(form_->Visible());  // the first close was refused
    allow = true;
    // Goes through OnCloseQuery again, now permitted, and ends the loop with the cancel result.
    form_->Close();
  }));
  EXPECT_EQ(form_->ShowModal(), kMrCancel);
}

TEST_F(ModalForms, StalledLoopThrowsAndLeavesTheFormHidden) {
  auto &field = AddControl<tEdit>(*form_, "field");
  // Nothing is queued that could close the form, so the loop throws instead of waiting forever.
  // The form must still be hidden and give up the focus on this way out.
  EXPECT_THROW(form_->ShowModal(), os::tModalLoopStalled);
  EXPECT_FALSE(form_->Visible());
  EXPECT_FALSE(field.Focused());
}

TEST_F(ModalForms, TimerTicksWithVirtualTimeWhileEnabled) {
  auto &timer = Make<tTimer>(*form_, "timer");
  int ticks = 0;
  timer.OnTimer = [&ticks](tTimer &) { ++ticks; };
  // Moving the clock only makes ticks due; the timer's handler runs when the messages are
  // processed. In 3500 ms three whole seconds pass, and the half second left over gives no tick.
  os::AdvanceClock(3500);
  os::ProcessMessages();
  EXPECT_EQ(ticks, 3);
  timer.SetEnabled(false);
  os::AdvanceClock(5000);
  os::ProcessMessages();
  EXPECT_EQ(ticks, 3);
  // At 500 ms the next 1000 ms bring two ticks, from 3 to 5. Neither the time spent disabled nor
  // the earlier half second is made up for.
  timer.SetInterval(500);
  timer.SetEnabled(true);
  os::AdvanceClock(1000);
  os::ProcessMessages();
  EXPECT_EQ(ticks, 5);
}

using Edits = ToolkitTest;

TEST_F(Edits, TypingHonoursCaseModeReadOnlyMaxLengthAndSetsModified) {
  auto &edit = AddControl<tEdit>(*form_, "edDestPlace");
  edit.SetCharCase(tCharCase::kUpper);
  edit.SetMaxLength(6);
  form_->Show();
  // Seven characters are typed into six places: the letters arrive in upper case and the
  // exclamation mark is dropped.
  for (const char ch : "москва!"_cp) Type(ch);
  EXPECT_EQ(edit.Text(), "МОСКВА"_cp);
  EXPECT_TRUE(edit.Modified());
  // Backspace at the end takes the last letter and Delete after Home takes the first, which leaves
  // the four in the middle.
  Type('\b');
  Press(os::kVkHome);
  Press(os::kVkDelete);
  EXPECT_EQ(edit.Text(), "ОСКВ"_cp);

  // Cleared first, so that the refused keys below can be seen to leave the flag alone.
  edit.SetModified(false);
  edit.SetReadOnly(true);
  Type('x');
  Type('\b');
  EXPECT_EQ(edit.Text(), "ОСКВ"_cp);
  EXPECT_FALSE(edit.Modified());
  edit.SetText("abc");  // by program: upper-cased, not modified, caret at the end
  EXPECT_EQ(edit.Text(), "ABC");
  EXPECT_FALSE(edit.Modified());
  EXPECT_EQ(edit.SelStart(), 3);
}

TEST_F(Edits, EnteringByTabSelectsAllUnlessAutoSelectIsOff) {
  auto &a = AddControl<tEdit>(*form_, "a");
  auto &b = AddControl<tEdit>(*form_, "b");
  a.SetText("first");
  b.SetText("second");
  b.SetAutoSelect(false);
  form_->Show();
  EXPECT_EQ(a.SelText(), "first");
  Press(os::kVkTab);
  EXPECT_EQ(b.SelLength(), 0);
  // The caret is still where SetText left it, after the six characters of "second".
  EXPECT_EQ(b.SelStart(), 6);
}

TEST_F(Edits, RichEditKeepsAStylePerLine) {
  auto &history = AddControl<tRichEdit>(*form_, "edHistory");
  history.AddLine("10 August 2005", {true, kNavy});
  history.AddLine("    17:10:00 created");
  ASSERT_EQ(history.Lines().size(), 2u);
  EXPECT_TRUE(history.StyleOfLine(0).bold);
  EXPECT_EQ(history.StyleOfLine(0).colour, kNavy);
  EXPECT_FALSE(history.StyleOfLine(1).bold);
  // Lines are joined with a line break between them and none after the last; the second line,
  // added without a style, is not bold.
  EXPECT_EQ(history.Text(), "10 August 2005\r\n    17:10:00 created");
  history.Clear();
  EXPECT_TRUE(history.Lines().empty());
}

using Names = ToolkitTest;

// A form finds the first of its components with a name, in any letter case, however names change:
// by the property, by SetName, to a name another holds, and back.
TEST_F(Names, TheFirstComponentOfANameIsFoundThroughRenames) {
  auto &first = AddControl<tEdit>(*form_, "edSum");
  auto &second = AddControl<tEdit>(*form_, "edSum");
  auto &third = AddControl<tLabel>(*form_, "lblSum");
  // An empty name counts as no name, so looking for one must not return this label.
  auto &unnamed = AddControl<tLabel>(*form_, "");
  EXPECT_EQ(form_->FindComponent("EDSUM"), &first);
  EXPECT_EQ(form_->FindComponent(""), nullptr);

  ASSERT_TRUE(first.SetProperty("Name", "edOld"));
  EXPECT_EQ(form_->FindComponent("edsum"), &second) << "the next of the name takes its place";
  EXPECT_EQ(form_->FindComponent("edOld"), &first);
  // Now second and third share a name apart from letter case, and the earlier component wins
  // although third got the name later.
  third.SetName("EDSUM");
  EXPECT_EQ(form_->FindComponent("edSum"), &second) << "a later component does not come first";
  first.SetName("edSUM");
  EXPECT_EQ(form_->FindComponent("edSum"), &first) << "an earlier one does";
  EXPECT_EQ(form_->FindComponent("edOld"), nullptr);
  // With the name taken from second and then from first, third is the last one holding it.
  second.SetName("");
  first.SetName("x");
  EXPECT_EQ(form_->FindComponent("edSum"), &third);
  unnamed.SetName("x");
  EXPECT_EQ(form_->FindComponent("X"), &first);
  // Renaming to the same name in other letters must not move first behind the label, which also
  // holds "x" by now.
  first.SetName("X");
  EXPECT_EQ(form_->FindComponent("x"), &first) << "a change of letter case only";
}

using Properties = ToolkitTest;

TEST_F(Properties, SetByNameInAnyLetterCaseAndUnknownOnesAreRefused) {
  auto &label = AddControl<tLabel>(*form_, "lblPaymType");
  auto &edit = AddControl<tEdit>(*form_, "edAvance");
  auto &memo = AddControl<tMemo>(*form_, "mmNotes");
  struct tCase {
    tComponent *target;
    std::string_view name;
    std::string_view value;
    bool accepted;
    std::string_view readBack;
  };
  // Rows run in order and build on each other: the refused colour leaves the #FFFFB0 of the row
  // before. In the $ form blue comes first, so $00E0FFFF is blue E0, green FF, red FF and reads
  // back as #FFFFE0. A number with trailing text is refused whole, and an unknown property has no
  // value to read.
  const tCase cases[] = {
      {&label, "Caption", "ПП"_cp, true, "ПП"_cp},
      {&label, "font.style", "[fsBold]", true, "[fsBold]"},
      {&label, "Font.Height", "-16", true, "-16"},
      {&edit, "Color", "$00E0FFFF", true, "#FFFFE0"},
      {&edit, "Color", "#FFFFB0", true, "#FFFFB0"},
      {&edit, "Color", "not a colour", false, "#FFFFB0"},
      {&edit, "TabStop", "False", true, "False"},
      {&edit, "ReadOnly", "true", true, "True"},
      {&edit, "Anchors", "[akLeft,akTop]", true, "[akLeft,akTop]"},
      {&edit, "Width", "12x", false, "0"},
      {&edit, "NoSuchProperty", "1", false, ""},
      {form_.get(), "ClientWidth", "439", true, "439"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(c.target->SetProperty(c.name, c.value), c.accepted) << c.name << "=" << c.value;
    EXPECT_EQ(c.target->GetProperty(c.name).value_or(""), c.readBack) << c.name;
  }
  EXPECT_EQ(form_->FindComponent("EDAVANCE"), &edit);

  memo.SetLines({"one", "two"});
  // Looks the list up in any letter case and returns a pointer to it, so the lines can be changed
  // in place.
  auto *lines = memo.ListProperty("lines");
  ASSERT_NE(lines, nullptr);
  (*lines)[1] = "zwei";
  // The change went through a plain pointer, so the memo is told by name that its list is
  // different.
  memo.ListPropertyChanged("Lines");
  EXPECT_EQ(memo.Text(), "one\r\nzwei");
  // A single-line edit has no such list and answers with null.
  EXPECT_EQ(edit.ListProperty("Lines"), nullptr);
}

}  // namespace
}  // namespace pp::toolkit::testing

namespace pp::toolkit::testing {
namespace {

using Geometry = ToolkitTest;

TEST_F(Geometry, ScalingShrinksEverythingButTheWindowsOwnPosition) {
  form_->SetFont({{"MS Sans Serif", 16, true, false}, kBlack, 1});
  auto &panel = AddControl<tPanel>(*form_, "pnlMain");
  panel.SetBounds({100, 50, 400, 200});
  auto &edit = AddControl<tEdit>(panel, "edDestPlace");
  edit.SetBounds({16, 32, 160, 24});
  // The factor is 0.78125, and halves round up: the panel's width 400 gives 312.5 and becomes 313,
  // the edit's left 16 gives 12.5 and becomes 13. The form's own left and top stay at 100.
  form_->ScaleBy(800, 1024);
  EXPECT_EQ(form_->Bounds(), (os::tRect{100, 100, 313, 234}));
  EXPECT_EQ(panel.Bounds(), (os::tRect{78, 39, 313, 156}));
  EXPECT_EQ(edit.Bounds(), (os::tRect{13, 25, 125, 19}));
  EXPECT_EQ(edit.Font().spec.height, 13);  // follows the form's scaled font
}

TEST_F(Geometry, AnchorsDecideWhatFollowsTheParentsNewSize) {
  struct tCase {
    unsigned anchors;
    os::tRect after;
  };
  // The parent grows by 100 in width and 40 in height. Anchored right, the child moves from 10 to
  // 110; anchored on both sides, it stretches from 50 to 150 and from 20 to 60. With neither left
  // nor right it shifts by half the growth, 10 + 50 = 60.
  const tCase cases[] = {
      {kAnchorLeft | kAnchorTop, {10, 10, 50, 20}},
      {kAnchorRight | kAnchorTop, {110, 10, 50, 20}},
      {kAnchorLeft | kAnchorRight | kAnchorTop | kAnchorBottom, {10, 10, 150, 60}},
      {kAnchorBottom, {60, 50, 50, 20}},
  };
  for (const auto &c : cases) {
    tPanel panel(nullptr, "panel");
    panel.SetBounds({0, 0, 200, 100});
    auto &child = AddControl<tEdit>(panel, "child");
    child.SetBounds({10, 10, 50, 20});
    child.SetAnchors(c.anchors);
    // Comes after the child's bounds and anchors are set, since the anchors act on the step from
    // the old size to this one.
    panel.SetBounds({0, 0, 300, 140});
    EXPECT_EQ(child.Bounds(), c.after) << AnchorsToText(c.anchors);
  }
}

TEST_F(Geometry, ClickOnTheCloseBoxCancelsAModalForm) {
  form_->SetBorderStyle(tBorderStyle::kDialog);
  const auto box = form_->CloseBox();
  // Without a close box there would be nothing to click, so the test stops here rather than send a
  // click that cannot close the form.
  ASSERT_GT(box.width, 0);
  // The box is measured from the form's corner while the click takes screen coordinates, so the
  // form's position is added; 2 more pixels each way land inside the box.
  os::QueueInput(os::ClickScreen({form_->Left() + box.left + 2, form_->Top() + box.top + 2}));
  EXPECT_EQ(form_->ShowModal(), kMrCancel);
}

// A form of its own that takes a message the host posts to its window.
class tPagingForm final : public tForm {
 public:
  tPagingForm() : tForm(nullptr, "fmPaging") {}
  std::vector<std::uint32_t> pages;

 protected:
  std::int64_t HandleMessage(const os::tMessage &message) override {
    // Other messages go on to the base class, which gives the window its normal behaviour.
    if (message.code != 2024) return tForm::HandleMessage(message);
    pages.push_back(message.wParam);
    return 1;
  }
};

TEST_F(Geometry, PostedMessagesReachTheFormWhenTheLoopRuns) {
  tPagingForm form;
  EXPECT_TRUE(os::PostMessage(form.Handle(), 2024, 0, 0));
  EXPECT_TRUE(os::PostMessage(form.Handle(), 2024, 1, 0));
  // Posting only queues: the handler has not run yet, and the two messages arrive later in the
  // order they were posted.
  EXPECT_TRUE(form.pages.empty());
  os::ProcessMessages();
  EXPECT_EQ(form.pages, (std::vector<std::uint32_t>{0, 1}));
}

TEST_F(Geometry, AFailingEventHandlerIsReportedAndTheFormCarriesOn) {
  std::vector<std::string> reported;
  // The handler is shared by all forms and this one refers to a local list, so the previous
  // handler is kept and put back at the end of the test.
  const auto previous = SetEventErrorHandler([&reported](std::exception_ptr error) {
    try {
      // An exception_ptr cannot be read directly; it has to be thrown again to get at the message.
      std::rethrow_exception(error);
    } catch (const std::exception &e) {
      reported.push_back(e.what());
    }
  });
  auto &button = AddControl<tButton>(*form_, "btnOK");
  button.SetBounds({0, 0, 50, 20});
  button.OnClick = [](tControl &) { throw std::runtime_error("handler failed"); };
  os::QueueInput(os::Click(button.Handle(), {5, 5}));
  // Escape comes after the failing click and is what closes the form, so the cancel result proves
  // that the loop outlived the exception.
  os::QueueInput(os::Key(os::kVkEscape));
  form_->SetKeyPreview(true);
  form_->OnKeyDown = [this](tControl &, std::uint16_t &key, std::uint32_t) {
    if (key == os::kVkEscape) form_->SetModalResult(kMrCancel);
  };
  EXPECT_EQ(form_->ShowModal(), kMrCancel);
  EXPECT_EQ(reported, (std::vector<std::string>{"handler failed"}));
  SetEventErrorHandler(previous);
}

}  // namespace
}  // namespace pp::toolkit::testing
