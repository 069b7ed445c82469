// Focus and tab order, the key pipeline, and Alt+letter accelerators of forms.
#include <string>
#include <vector>

#include "platform/rtl/cp1251.h"
#include "platform/toolkit/accelerator.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/panel.h"
#include "toolkit_fixture.h"

namespace pp::toolkit::testing {
namespace {

using namespace pp::literals;

// e1, then a panel holding e2, a hidden e3, a disabled e4 and e5 without tab stop, then button b,
// whose tab order is moved in front of the panel.
class TabOrder : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    e1 = &AddControl<tEdit>(*form_, "e1");
    panel = &AddControl<tPanel>(*form_, "panel");
    e2 = &AddControl<tEdit>(*panel, "e2");
    e3 = &AddControl<tEdit>(*panel, "e3");
    e4 = &AddControl<tEdit>(*panel, "e4");
    e5 = &AddControl<tEdit>(*panel, "e5");
    b = &AddControl<tButton>(*form_, "b");
    // Orders count among the form's direct children: e1 stays 0, b takes 1 and the panel moves to
    // 2, so b is visited before e2 although it was created last.
    b->SetTabOrder(1);
    // These three edits drop out of the tab walk for different reasons: hidden, disabled, and no
    // tab stop. The last one still counts when the tab stop rule is switched off.
    e3->SetVisible(false);
    e4->SetEnabled(false);
    e5->SetTabStop(false);
    // Shown last, because showing the form picks the first focus from the states and orders set
    // above.
    form_->Show();
  }
  tEdit *e1, *e2, *e3, *e4, *e5;
  tPanel *panel;
  tButton *b;
};

TEST_F(TabOrder, ShowingFocusesTheFirstTabStopAndTabWalksSkippingWhatCannotTakeIt) {
  EXPECT_TRUE(e1->Focused());
  std::vector<std::string> visited;
  // Three controls can be reached, so the fourth press proves that the walk wraps from e2 back to
  // e1 and goes on to b.
  for (int i = 0; i < 4; ++i) {
    Press(os::kVkTab);
    visited.push_back(form_->ActiveControl()->Name());
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"b", "e2", "e1", "b"}));
  Press(os::kVkTab, os::kShiftShift);
  EXPECT_EQ(form_->ActiveControl(), e1);
}

TEST_F(TabOrder, FindNextControlAnswersForEveryDirectionAndTabStopRule) {
  struct tCase {
    tControl *from;
    bool forward;
    bool checkTabStop;
    tControl *expected;
  };
  // Without the tab stop rule the panel itself is an answer, and so is e5; e3 and e4 stay out, so
  // the step from e2 lands on e5. Starting from nullptr gives the first control forward and the
  // last one backward, and from e1 the backward search wraps to the end.
  const tCase cases[] = {
      {nullptr, true, true, e1}, {nullptr, false, true, e2}, {e2, true, true, e1},  {e2, false, true, b},
      {b, true, false, panel},   {e2, true, false, e5},      {e5, true, false, e1}, {e1, false, false, e5},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(form_->FindNextControl(c.from, c.forward, c.checkTabStop), c.expected)
        << (c.from ? c.from->Name() : "none") << " forward=" << c.forward << " tabstop=" << c.checkTabStop;
  }
  // The only focusable control of a form finds nothing but itself, which does not count.
  for (tControl *control : {static_cast<tControl *>(e1), static_cast<tControl *>(e2), static_cast<tControl *>(b)})
    if (control != e2) control->SetEnabled(false);
  // The edit e5 is still enabled but has no tab stop, so with the rule on nothing remains besides
  // e2.
  EXPECT_EQ(form_->FindNextControl(e2, true, true), nullptr);
}

TEST_F(TabOrder, EnterAndExitRunOnceEachInOrderWhenFocusMoves) {
  std::vector<std::string> journal;
  // The handlers are set after the form was shown with e1 focused, so that first entry is not in
  // the journal.
  for (tControl *control : {static_cast<tControl *>(e1), static_cast<tControl *>(b)}) {
    control->OnEnter = [&journal](tControl &c) { journal.push_back("enter " + c.Name()); };
    control->OnExit = [&journal](tControl &c) { journal.push_back("exit " + c.Name()); };
  }
  Press(os::kVkTab);
  e1->SetFocus();
  // Focusing the control that already has the focus must run neither event; the journal ends with
  // a single "enter e1".
  e1->SetFocus();
  EXPECT_EQ(journal, (std::vector<std::string>{"exit e1", "enter b", "exit b", "enter e1"}));
}

// A container disabled while one of its edits holds the focus: the edit takes nothing more that is
// typed, the form still previews every key, and the edit takes input again once the container is
// enabled.
TEST_F(TabOrder, AnEditInADisabledContainerTakesNoKeysButTheFormStillSeesThem) {
  std::vector<std::uint16_t> previewed;
  form_->SetKeyPreview(true);
  form_->OnKeyDown = [&previewed](tControl &, std::uint16_t &key, std::uint32_t) { previewed.push_back(key); };
  ASSERT_TRUE(e2->SetFocus());
  os::DeliverInput(os::KeyWithChar('A', 'a'));
  panel->SetEnabled(false);
  os::DeliverInput(os::KeyWithChar('B', 'b'));
  EXPECT_EQ(e2->Text(), "a");
  Press(os::kVkBack);
  EXPECT_EQ(e2->Text(), "a");
  EXPECT_EQ(previewed, (std::vector<std::uint16_t>{'A', 'B', os::kVkBack}));
  panel->SetEnabled(true);
  os::DeliverInput(os::KeyWithChar('C', 'c'));
  EXPECT_EQ(e2->Text(), "ac");
}

// Every step of the pipeline writes into one journal; each case says which steps a key reaches.
class KeyPipeline : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    edit = &AddControl<tEdit>(*form_, "edit");
    memo = &AddControl<tMemo>(*form_, "memo");
    ok = &AddControl<tButton>(*form_, "ok");
    ok->SetDefault(true);
    ok->OnClick = [this](tControl &) { journal.push_back("default button"); };
    cancel = &AddControl<tButton>(*form_, "cancel");
    cancel->SetCancel(true);
    cancel->OnClick = [this](tControl &) { journal.push_back("cancel button"); };
    menu = &Make<tPopupMenu>(*form_, "menu");
    // The shortcut works because the menu is attached to the form below; the menu never has to be
    // open.
    menu->AddItem("miIns", "Insert", ShortCut(os::kVkInsert, 0)).OnClick = [this](tMenuItem &) {
      journal.push_back("menu");
    };
    disabled = &menu->AddItem("miDel", "Delete", ShortCut(os::kVkDelete, 0));
    disabled->SetEnabled(false);
    form_->SetPopupMenu(menu);
    // With preview on, the form's OnKeyDown sees a key before the focused control does.
    form_->SetKeyPreview(true);
    form_->OnKeyDown = [this](tControl &, std::uint16_t &key, std::uint32_t) {
      journal.push_back("preview " + std::to_string(key));
      // The key is passed by reference, and setting it to 0 consumes it, so the focused control
      // gets no F1.
      if (key == os::kVkF1) key = 0;
    };
    for (tControl *control : {static_cast<tControl *>(edit), static_cast<tControl *>(memo)}) {
      control->OnKeyDown = [this](tControl &c, std::uint16_t &key, std::uint32_t) {
        journal.push_back(c.Name() + " " + std::to_string(key));
      };
    }
    form_->Show();
  }
  std::vector<std::string> journal;
  tEdit *edit;
  tMemo *memo;
  tButton *ok, *cancel;
  tPopupMenu *menu;
  tMenuItem *disabled;
};

TEST_F(KeyPipeline, EachKeyStopsAtTheFirstStepThatConsumesIt) {
  struct tCase {
    // Holds the memo as well, which works because tMemo derives from tEdit.
    tEdit *focus;
    int key;
    std::vector<std::string> expected;
  };
  // The steps run in this order: menu shortcuts, dialog keys the focused control does not want,
  // the form's preview, the control's own handler. Enter in the edit therefore never reaches the
  // preview, while in the memo it passes through as "preview 13" and "memo 13".
  const std::vector<tCase> cases = {
      {edit, os::kVkInsert, {"menu"}},                   // shortcuts first, even in an edit
      {edit, os::kVkDelete, {"preview 46", "edit 46"}},  // a disabled item's shortcut passes
      {edit, os::kVkReturn, {"default button"}},         // a dialog key the edit does not want
      {memo, os::kVkReturn, {"preview 13", "memo 13"}},  // the memo wants Enter
      {edit, os::kVkEscape, {"cancel button"}},
      {edit, os::kVkF1, {"preview 112"}},  // the preview consumed it
      {edit, os::kVkF1 + 1, {"preview 113", "edit 113"}},
  };
  for (const auto &c : cases) {
    c.focus->SetFocus();
    // Cleared after the focus has moved, so the journal holds the steps of this key alone.
    journal.clear();
    Press(static_cast<std::uint16_t>(c.key));
    EXPECT_EQ(journal, c.expected) << "key " << c.key;
  }
  // All rows share one form, so the texts collect the effects of the whole table; a single row
  // sends Enter to the memo, hence one line break.
  EXPECT_EQ(memo->Text(), "\r\n");    // the memo's Enter became a line break
  EXPECT_TRUE(edit->Text().empty());  // nothing reached the edit as a character
}

// Text typed without keys, as os::QueueText types it, reaches the focused edit of a form that
// previews its keys: no step takes the missing key as one it consumed.
TEST_F(KeyPipeline, TextTypedWithoutKeysReachesTheEditOfAPreviewingForm) {
  edit->SetFocus();
  journal.clear();
  os::QueueText("\xC8\xC2 5");
  os::ProcessMessages();
  EXPECT_EQ(edit->Text(), "\xC8\xC2 5");
  EXPECT_TRUE(journal.empty());
}

// The focused button is deliberately not the default one: Enter would give "default button" if the
// default took precedence.
TEST_F(KeyPipeline, EnterPressesTheFocusedButtonRatherThanTheDefaultOne) {
  cancel->SetFocus();
  journal.clear();
  Press(os::kVkReturn);
  EXPECT_EQ(journal, (std::vector<std::string>{"cancel button"}));
}

TEST_F(KeyPipeline, ShortcutsOfTheFormBeneathAModalFormDoNotCrossIt) {
  tForm dialog(nullptr, "dialog");
  AddControl<tEdit>(dialog, "field");
  // Insert is the shortcut of the menu on the form beneath. It is queued first, so it is handled
  // while the dialog's loop runs.
  os::QueueInput(os::Key(os::kVkInsert));
  // Ends the loop once Insert is done; without it the loop would run out of input and never return
  // a result.
  os::QueueInput(os::Call([&dialog] { dialog.SetModalResult(kMrOk); }));
  EXPECT_EQ(dialog.ShowModal(), kMrOk);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(dialog.Visible());
  EXPECT_TRUE(memo->Focused() || edit->Focused());  // the focus came back to the form beneath
}

// Alt+letter over a form whose captions hold Cyrillic accelerators.
class Accelerators : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    category = &AddControl<tEdit>(*form_, "edCategType");
    label = &AddControl<tLabel>(*form_, "Label11");
    label->SetCaption(std::string("&Катег."_cp));
    label->SetFocusControl(category);
    place = &AddControl<tEdit>(*form_, "edDestPlace");
    disabledLabel = &AddControl<tLabel>(*form_, "Label4");
    // Shares the letter 1 with the button created last. This label comes first in the search, and
    // since its target is disabled below, it shows that a match without a target still ends the
    // search.
    disabledLabel->SetCaption(std::string("&1.Нас.пункт"_cp));
    disabledLabel->SetFocusControl(place);
    place->SetEnabled(false);
    group = &AddControl<tGroupBox>(*form_, "gbServices");
    group->SetCaption(std::string("&Услуги"_cp));
    // The only child of the group box, and so the control that receives the focus for the group's
    // own letter.
    inGroup = &AddControl<tEdit>(*group, "lbxServices");
    help = &AddControl<tButton>(*form_, "Help");
    help->SetCaption(std::string("&Справка"_cp));
    help->OnClick = [this](tControl &) { ++helpClicks; };
    hidden = &AddControl<tPanel>(*form_, "hidden");
    hidden->SetVisible(false);
    auto &hiddenLabel = AddControl<tLabel>(*hidden, "hiddenLabel");
    // No other caption uses Z, so a match for it could come from this hidden panel alone.
    hiddenLabel.SetCaption("&Z");
    hiddenLabel.SetFocusControl(place);
    lateButton = &AddControl<tButton>(*form_, "late");
    lateButton->SetCaption("&1 later");
    lateButton->OnClick = [this](tControl &) { ++lateClicks; };
    form_->Show();
    // Starts with the focus away from the controls under test, so that both a move and the lack of
    // one can be seen.
    inGroup->SetFocus();
  }
  tEdit *category, *place, *inGroup;
  tLabel *label, *disabledLabel;
  tGroupBox *group;
  tButton *help, *lateButton;
  tPanel *hidden;
  int helpClicks = 0;
  int lateClicks = 0;
};

TEST_F(Accelerators, CyrillicLettersMatchInBothCases) {
  // In the code page a Cyrillic letter is one byte, so letter[0] is the whole letter.
  for (const auto letter : {"к"_cp, "К"_cp}) {
    inGroup->SetFocus();
    AltChar(letter[0]);
    // Going through unsigned char prints the byte as 0 to 255; a signed char would show Cyrillic
    // letters as negative numbers.
    EXPECT_TRUE(category->Focused()) << static_cast<int>(static_cast<unsigned char>(letter[0]));
  }
  // A button is clicked by its letter, not merely focused, so the two cases of the letter add up
  // to two clicks.
  for (const auto letter : {"с"_cp, "С"_cp}) AltChar(letter[0]);
  EXPECT_EQ(helpClicks, 2);
  category->SetFocus();
  AltChar("у"_cp[0]);  // a group box sends the focus to its first usable child
  EXPECT_TRUE(inGroup->Focused());
}

TEST_F(Accelerators, AMatchWithoutUsableTargetEndsTheSearchAndMovesNothing) {
  // The result names the control whose caption matched apart from the one that would act; here the
  // label matches and there is nothing to act on.
  const auto match = form_->FindAccelerator('1');
  EXPECT_EQ(match.matched, disabledLabel);
  EXPECT_EQ(match.target, nullptr);
  AltChar('1');
  EXPECT_TRUE(inGroup->Focused());
  EXPECT_EQ(lateClicks, 0);                                 // the later button with the same letter was never reached
  EXPECT_EQ(form_->FindAccelerator('z').matched, nullptr);  // hidden containers are not searched
  EXPECT_EQ(form_->FindAccelerator('q').matched, nullptr);
}

TEST(AcceleratorText, LettersAndShownCaptions) {
  struct tCase {
    std::string_view caption;
    char accelerator;
    std::string_view shown;
  };
  // A doubled ampersand stands for one shown ampersand and marks no letter, so "Save && &Quit"
  // yields Q and shows "Save & Quit". An ampersand at the very end has no letter to mark and stays
  // visible; 0 means no accelerator.
  const tCase cases[] = {
      {"&Справка"_cp, "С"_cp[0], "Справка"_cp},
      {"Save && &Quit", 'Q', "Save & Quit"},
      {"&&Nothing", 0, "&Nothing"},
      {"trailing&", 0, "trailing&"},
      {"", 0, ""},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(AcceleratorChar(c.caption), c.accelerator) << c.caption;
    EXPECT_EQ(StripAccelerator(c.caption), c.shown) << c.caption;
  }
  // The marked letter matches in either case, for Cyrillic too. Being the first letter of the
  // caption is not enough, as the s of "Save" shows.
  EXPECT_TRUE(IsAccelerator("ё"_cp[0], "&Ёлка"_cp));
  EXPECT_TRUE(IsAccelerator('q', "Save && &Quit"));
  EXPECT_FALSE(IsAccelerator('s', "Save && &Quit"));
}

}  // namespace
}  // namespace pp::toolkit::testing
