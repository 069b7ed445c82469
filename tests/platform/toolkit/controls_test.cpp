// The edit mask language and the masked edit, list boxes, the tab strip and the page control.
#include <string>
#include <vector>

#include "platform/os/modal_loop.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/settings.h"
#include "platform/toolkit/edit_mask.h"
#include "platform/toolkit/list_box.h"
#include "platform/toolkit/mask_edit.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/tabs.h"
#include "toolkit_fixture.h"

namespace pp::toolkit::testing {
namespace {

using namespace pp::literals;

// A mask has up to three parts: the pattern, a flag that says whether literals stay in the text,
// and the character shown for a blank. With flag 1 the date reads "15.01.2024", with flag 0 the
// same keys give "15012024". The '/' and ':' of a pattern appear as the separators of the current
// settings, here '.' and ':'.
TEST(EditMask, EmptyFieldsAndTypedTextsOfTheWindowsMasks) {
  struct tCase {
    std::string_view mask;
    std::string_view emptyText;
    std::string_view typed;  // typed from the first position; '>' moves the caret one position on
    std::string_view text;
  };
  // In the third row '5' fills position 0 and leaves the caret at 1; four '>' move it to 5, past
  // two blanks and the literals "м.", so that "30" lands in the seconds.
  const tCase cases[] = {
      {"!99/99/9999;1; ", "  .  .    ", "15012024", "15.01.2024"},
      {"!90:00;1; ", "  :  ", "0930", "09:30"},
      {"!999м.99с.;1; "_cp, "   м.  с."_cp, "5>>>>30", "5  м.30с."_cp},
      {"!99/99/9999;0;_", "", "15012024", "15012024"},
      {"99/99/9999;0;_", "", "1501", "1501"},
      {">LL-00", "  -  ", "ab12", "AB-12"},
  };
  for (const auto &c : cases) {
    const tEditMask mask(c.mask);
    EXPECT_EQ(mask.TextOf(mask.EmptyEditText()), c.emptyText) << c.mask;
    // A new form for each row keeps text, selection and focus of the previous mask out of the next
    // one.
    tForm form(nullptr, "form");
    auto &edit = AddControl<tMaskEdit>(form, "me");
    edit.SetEditMask(std::string(c.mask));
    form.Show();
    // The typed texts start at the first position, so the caret is put there whatever selection
    // the edit got when the form was shown.
    edit.SetSelection(0, 0);
    for (const char ch : c.typed) {
      // This '>' is an instruction of the table and never reaches the edit; in a mask the same
      // character turns letters to upper case.
      if (ch == '>')
        edit.SetSelection(edit.SelStart() + 1, 0);
      else
        os::DeliverInput(os::KeyWithChar(0, ch));
    }
    EXPECT_EQ(edit.Text(), c.text) << c.mask;
    // Setting the mask also sets the length limit, one character for each position of the mask.
    EXPECT_EQ(edit.MaxLength(), static_cast<int>(mask.Size())) << c.mask;
  }
}

TEST(EditMask, AssignedTextsFillSegmentBySegment) {
  rtl::tFormatSettings slash = rtl::Settings();
  slash.DateSeparator = '/';
  // Must stand before the masks are built and used: with '/' as the date separator the shown texts
  // keep their slashes, where the test above gets dots.
  const rtl::tSettingsScope scope(slash);
  struct tCase {
    std::string_view mask;
    std::string_view assigned;
    std::string_view shown;
  };
  // Separators in the assigned text end a segment. With '!' a segment is filled from the right, so
  // "1" becomes "_1" and "2009" keeps "09" in two positions; without it the same parts become "1_"
  // and "20". When literals are not saved, "150124" has no separators and is laid out from the
  // right end: 0124, then 15, then a blank segment. An empty mask passes the text through.
  const tCase cases[] = {
      {"!99/99/00", "23/1/2009", "23/_1/09"},         {"99/99/00", "23/1/2009", "23/1_/20"},
      {"!99/99/9999;1; ", "10/8/2005", "10/ 8/2005"}, {"!999м.99с.;1; "_cp, "   5м.30с."_cp, "  5м.30с."_cp},
      {"!99/99/9999;0;_", "150124", "__/15/0124"},    {"", "anything", "anything"},
  };
  for (const auto &c : cases) EXPECT_EQ(tEditMask(c.mask).EditTextOf(c.assigned), c.shown) << c.mask;
}

TEST(EditMask, PositionsTakeOnlyTheirCharacters) {
  // The '<' and the backslash take no position of their own, which leaves six: a letter at 0, the
  // literal L at 1, then A, 0, # and c at 2 to 5. Accept returns the character to store,
  // lower-cased here by '<', or 0 to refuse it.
  const tEditMask mask("<L\\LA0#c");
  EXPECT_EQ(mask.Accept(0, 'Q'), 'q');
  EXPECT_EQ(mask.Accept(0, "Ж"_cp[0]), "ж"_cp[0]);
  EXPECT_EQ(mask.Accept(0, '1'), 0);
  EXPECT_TRUE(mask.IsLiteral(1));  // the escaped L
  EXPECT_EQ(mask.Accept(2, '7'), '7');
  EXPECT_EQ(mask.Accept(3, 'x'), 0);
  EXPECT_EQ(mask.Accept(4, '-'), '-');
  EXPECT_EQ(mask.Accept(5, '%'), '%');
  EXPECT_FALSE(mask.IsComplete(mask.EmptyEditText()));
  // The # and c positions may stay blank, so " _" at the end still counts as complete, while the
  // positions of L, A and 0 are filled.
  EXPECT_TRUE(mask.IsComplete("aL10 _"));
}

using MaskedEdit = ToolkitTest;

TEST_F(MaskedEdit, BackspaceBlanksThePositionBeforeTheCaretSkippingLiterals) {
  auto &time = AddControl<tMaskEdit>(*form_, "meOrderTime");
  time.SetEditMask("!90:00;1; ");
  time.SetText("17:10");
  form_->Show();
  // Caret 3 stands right after the colon. Backspace steps over the literal at 2 and blanks the 7
  // at 1 without closing the gap, so the minutes stay where they are and the caret ends at 1.
  time.SetSelection(3, 0);
  Type('\b');
  EXPECT_EQ(time.EditText(), "1 :10");
  EXPECT_EQ(time.SelStart(), 1);
  // A refused character must leave the caret where it is, or the 9 that follows would miss
  // position 1 and the text would not become "19:10".
  Type('x');  // refused: a digit position
  Type('9');
  EXPECT_EQ(time.Text(), "19:10");
  EXPECT_TRUE(time.Modified());
  EXPECT_TRUE(time.IsComplete());
}

using ListBoxes = ToolkitTest;

TEST_F(ListBoxes, KeysAndClicksMoveTheSelectionAndOwnerDrawingPaintsEachRow) {
  auto &list = AddControl<tListBox>(*form_, "lbDuplicateAction");
  // A height of 48 with rows of 16 shows three rows, which the scrolling, click and paint checks
  // below rely on.
  list.SetBounds({0, 0, 200, 48});
  list.SetItemHeight(16);
  list.SetItems({std::string("Отложить"_cp), std::string("Архивировать"_cp), std::string("Аннулировать"_cp), "x", "y"});
  int clicks = 0;
  list.OnClick = [&clicks](tControl &) { ++clicks; };
  form_->Show();
  EXPECT_EQ(list.ItemIndex(), -1);
  Press(os::kVkDown);
  Press(os::kVkDown);
  EXPECT_EQ(list.ItemIndex(), 1);
  Press(os::kVkEnd);
  EXPECT_EQ(list.ItemIndex(), 4);
  // With 5 items and 3 rows, index 4 is in view once index 2 is on top.
  EXPECT_EQ(list.TopIndex(), 2);  // three rows show; the last item came into view
  Press(os::kVkHome);
  Press(os::kVkUp);
  EXPECT_EQ(list.ItemIndex(), 0);
  // Down, Down, End and Home each moved the selection and counted as a click, although no mouse
  // was used.
  EXPECT_EQ(clicks, 4);  // the Up at the top changed nothing
  // Home has scrolled back to the top, so y = 20 falls into row 20 / 16 = 1.
  os::DeliverInput(os::Click(list.Handle(), {5, 20}));
  EXPECT_EQ(list.ItemIndex(), 1);
  EXPECT_EQ(list.ItemAtPos({5, 47}), 2);
  // A point below the last item belongs to no item and gives -1.
  EXPECT_EQ(list.ItemAtPos({5, 100}), -1);

  // Paint needs a canvas, but the test reads what OnDrawItem records, so the drawing operations
  // can all be empty.
  struct tRecorder final : tCanvas {
    void FillRect(os::tRect, tColour) override {}
    void FrameRect(os::tRect, tColour) override {}
    void FillEllipse(os::tRect, tColour) override {}
    void Line(os::tPoint, os::tPoint, tColour) override {}
    void Text(os::tPoint, std::string_view, const os::tFontSpec &, tColour) override {}
    void PushOrigin(os::tPoint, os::tRect) override {}
    void PopOrigin() override {}
  } canvas;
  std::vector<std::string> drawn;
  list.SetStyle(tListStyle::kOwnerDrawFixed);
  list.OnDrawItem = [&drawn](const tListBox &, int index, os::tRect rect, unsigned state, tCanvas &) {
    drawn.push_back(std::to_string(index) + "@" + std::to_string(rect.top) + ":" + std::to_string(state));
  };
  list.Paint(canvas);
  // Entries read index@top:state. Row 1, selected by the click, is the one with a state other than
  // 0. Row 3 starts at 48, right at the lower edge, and is still painted.
  EXPECT_EQ(drawn, (std::vector<std::string>{"0@0:0", "1@16:3", "2@32:0", "3@48:0"}));
}

TEST_F(ListBoxes, CheckListTogglesWithSpaceAndWithAClickOnTheBox) {
  auto &list = AddControl<tCheckListBox>(*form_, "clbItems");
  list.SetBounds({0, 0, 200, 64});
  list.SetItems({"a", "b", "c"});
  form_->Show();
  // Nothing is selected at first, and Space toggles the selected item, so Down has to come before
  // it to pick "a".
  Press(os::kVkDown);
  Press(os::kVkSpace);
  EXPECT_TRUE(list.Checked(0));
  os::DeliverInput(os::Click(list.Handle(), {4, 20}));    // on the box of "b"
  os::DeliverInput(os::Click(list.Handle(), {100, 36}));  // on the text of "c": selects only
  EXPECT_TRUE(list.Checked(1));
  EXPECT_FALSE(list.Checked(2));
  EXPECT_EQ(list.ItemIndex(), 2);
}

using Tabs = ToolkitTest;

TEST_F(Tabs, TheStripAnnouncesAChangeBeforeMakingItAndDrivesThePages) {
  auto &pages = AddControl<tPageControl>(*form_, "pcPages");
  pages.SetBounds({0, 0, 300, 200});
  std::vector<tTabSheet *> sheets;
  for (const char *name : {"tsMainFields", "tsAddFields", "tsHistory"}) {
    sheets.push_back(&AddControl<tTabSheet>(pages, name));
    // The sheets show no tabs in the page control itself, because the separate strip below chooses
    // the page.
    sheets.back()->SetTabVisible(false);
  }
  // Shows the first page while the strip still has no selected tab; that is why the first
  // announcement reads "-1->0".
  pages.SetActivePageIndex(0);
  auto &strip = AddControl<tTabSet>(*form_, "tbsPages");
  strip.SetBounds({0, 200, 300, 22});
  strip.SetTabs({std::string(" Осн.поля"_cp), std::string(" Доп.поля"_cp), std::string(" История "_cp)});
  std::vector<std::string> journal;
  bool refused = false;
  // Runs while TabIndex still holds the old tab, and setting allow to false keeps it. The flag
  // refuses the move to tab 2 once, so the same request succeeds the second time.
  strip.OnTabChange = [&](tTabSet &set, int next, bool &allow) {
    journal.push_back(std::to_string(set.TabIndex()) + "->" + std::to_string(next));
    if (next == 2 && !refused) {
      allow = false;
      refused = true;
    }
  };
  // Runs after the change, also when SelectTab made it, so TabIndex is already the new tab and the
  // page can follow it.
  strip.OnClick = [&](tControl &) { pages.SetActivePageIndex(strip.TabIndex()); };
  form_->Show();
  strip.SelectTab(0);
  // Three pixels past the width of tab 0 lies inside tab 1.
  os::DeliverInput(os::Click(strip.Handle(), {strip.TabWidth(0) + 3, 5}));
  strip.SelectTab(2);  // refused the first time
  EXPECT_EQ(strip.TabIndex(), 1);
  strip.SelectTab(2);
  strip.SelectTab(2);  // already selected: nothing is announced
  EXPECT_EQ(journal, (std::vector<std::string>{"-1->0", "0->1", "1->2", "1->2"}));
  EXPECT_FALSE(sheets[0]->Visible());
  EXPECT_TRUE(sheets[2]->Visible());
  EXPECT_EQ(sheets[2]->Bounds(), (os::tRect{0, 0, 300, 200}));  // no page tabs: the whole area
}

}  // namespace
}  // namespace pp::toolkit::testing

namespace pp::toolkit::testing {
namespace {

// Each row is checked in both directions, so the text written for a key must be read back as the
// same key with the same modifiers.
TEST(ShortCuts, TextFormsBothWays) {
  struct tCase {
    std::uint16_t key;
    std::uint32_t shift;
    std::string_view text;
  };
  const tCase cases[] = {
      {os::kVkInsert, 0, "Ins"},
      {os::kVkDelete, 0, "Del"},
      {os::kVkHome, 0, "Home"},
      {os::kVkEnd, 0, "End"},
      {os::kVkEscape, 0, "Esc"},
      {os::kVkPrior, 0, "PgUp"},
      {os::kVkPrior, os::kShiftCtrl, "Ctrl+PgUp"},
      {os::kVkNext, os::kShiftCtrl, "Ctrl+PgDn"},
      {os::kVkF1 + 4, 0, "F5"},
      {'A', os::kShiftShift | os::kShiftAlt, "Shift+Alt+A"},
  };
  for (const auto &c : cases) {
    const tShortCut shortCut = ShortCut(c.key, c.shift);
    EXPECT_EQ(ShortCutToText(shortCut), c.text);
    EXPECT_EQ(TextToShortCut(c.text), shortCut) << c.text;
  }
  // Empty text is a valid way to say "no shortcut" and gives 0; an unknown modifier gives no value
  // at all. Callers have to tell the two apart.
  EXPECT_EQ(TextToShortCut(""), tShortCut{0});
  EXPECT_FALSE(TextToShortCut("Hyper+Q").has_value());
}

using PopupMenus = ToolkitTest;

TEST_F(PopupMenus, KeysMoveOverVisibleEnabledItemsAndTheChosenOneIsClickedAfterClosing) {
  auto &menu = Make<tPopupMenu>(*form_, "BlankMenu");
  std::vector<std::string> journal;
  menu.OnPopup = [&journal](tPopupMenu &) { journal.push_back("popup"); };
  // The explicit reference return type matters: without it the lambda would return a copy, and
  // SetVisible or SetEnabled below would not touch the item in the menu.
  auto add = [&](const char *name, const char *caption) -> tMenuItem & {
    auto &item = menu.AddItem(name, caption);
    item.OnClick = [&journal](tMenuItem &clicked) {
      // Records whether the menu's modal loop is still active when the handler runs; it must have
      // ended, so that a handler can open a modal form of its own.
      journal.push_back(clicked.Name() + (os::ActiveModalWindow() == 0 ? " after closing" : " while open"));
    };
    return item;
  };
  add("miDuplicate", "Duplicate").SetVisible(false);
  add("miArchivate", "Archive");
  add("N1", "-");
  add("miAnnulate", "Annul").SetEnabled(false);
  add("miExecute", "Execute");
  // Popup returns only when the menu has closed, so the keys have to be queued before the call.
  os::QueueInput(os::Key(os::kVkDown));    // past the separator
  os::QueueInput(os::Key(os::kVkReturn));  // on a disabled item: nothing
  os::QueueInput(os::Key(os::kVkDown));
  os::QueueInput(os::Key(os::kVkReturn));
  // The index counts hidden items and separators as well, which puts "Execute" at 4.
  EXPECT_EQ(menu.Popup({300, 300}), menu.Items()[4]);
  os::QueueInput(os::Key(os::kVkEscape));
  EXPECT_EQ(menu.Popup({300, 300}), nullptr);
  EXPECT_EQ(journal, (std::vector<std::string>{"popup", "miExecute after closing", "popup"}));
}

}  // namespace
}  // namespace pp::toolkit::testing
