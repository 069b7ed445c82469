// The interface translation over a small form of the toolkit: which entries of a language file reach
// which texts, what is left alone, the string table's messages, and what happens without a file.
#include "support/translation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/clock.h"
#include "platform/rtl/cp1251.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/list_box.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/panel.h"
#include "platform/toolkit/tabs.h"
#include "support/string_table.h"
#include "tests/support/columns_view.h"
#include "tests/support/log_fixture.h"

namespace pp::test {
namespace {

using namespace pp::literals;
using support::TranslateForm;

// Test sources hold UTF-8, while language files and control texts hold code page 1251, so both
// file content and expected texts pass through here.
std::string Cp(std::string_view utf8) { return rtl::Utf8ToCp1251(utf8); }

// Each test gets a fresh form with one component for each kind of text the translation handles.
// The raw pointers refer to components made on form_ and must not be used once it is reset.
class Translation : public tLogTest {
 protected:
  void SetUp() override {
    // The base comes first: it sets the host path and the clock that the log's file names and
    // stamps depend on.
    tLogTest::SetUp();
    support::CreateLog();
    support::LoadTableDefaults();
    form_ = std::make_unique<toolkit::tForm>(nullptr, "fmSample");
    form_->SetCaption("Sample");
    // The label sits inside the panel while the other controls sit directly on the form, which
    // lets a test tell nested controls from direct ones.
    auto &panel = toolkit::AddControl<toolkit::tPanel>(*form_, "pnlTop");
    title_ = &toolkit::AddControl<toolkit::tLabel>(panel, "lblTitle");
    title_->SetCaption("Title");
    title_->SetBounds({0, 0, 50, 13});
    list_ = &toolkit::AddControl<toolkit::tListBox>(*form_, "lbItems");
    list_->SetItems({"one", "two"});
    // Selecting the second item lets a test see that replacing the items keeps the selection.
    list_->SetItemIndex(1);
    memo_ = &toolkit::AddControl<toolkit::tMemo>(*form_, "mmNotes");
    memo_->SetLines({"note"});
    tabs_ = &toolkit::AddControl<toolkit::tTabSet>(*form_, "tbsPages");
    tabs_->SetTabs({"Main", "More", "History"});
    view_ = &toolkit::AddControl<tColumnsView>(*form_, "lvCalls");
    menu_ = &toolkit::Make<toolkit::tPopupMenu>(*form_, "pmMenu");
    item_ = &menu_->AddItem("miArchive", "Archive");
  }
  void TearDown() override {
    // The form goes before the translation unit is closed, and the base, which closes the log,
    // comes last.
    form_.reset();
    support::CloseTranslationUnit();
    support::LoadTableDefaults();
    tLogTest::TearDown();
  }

  std::string LanguageFile() const { return HostFolder() + "pt_test.lng"; }
  // Writes the file (UTF-8 here, code page 1251 in the file) and names it as the language file.
  void UseLanguageFile(std::string_view utf8) {
    // Binary mode keeps the bytes as converted, and truncation makes each call replace the earlier
    // file instead of adding to it.
    std::ofstream(LanguageFile(), std::ios::binary | std::ios::trunc) << Cp(utf8);
    support::SetLanguageFilePath(LanguageFile());
  }
  // Looks only at the file of hour 09, so it holds for tests that leave the clock in that hour.
  // Without a log file the result is "<missing>".
  std::string Log() const { return Read(LogPath("2026_01_15", "09")); }
  // Counts line ends, so "<missing>" counts as 0 lines.
  static int Lines(const std::string &text) {
    int lines = 0;
    for (char c : text) lines += c == '\n' ? 1 : 0;
    return lines;
  }
  // Compares the form, the label, the list box and the whole string table, but not the memo, tabs,
  // columns or menu item.
  void ExpectBuiltInTexts() const {
    EXPECT_EQ(form_->Caption(), "Sample");
    EXPECT_EQ(title_->Caption(), "Title");
    EXPECT_EQ(list_->Items(), (std::vector<std::string>{"one", "two"}));
    for (int i = support::kFirstTableText; i <= support::kLastTableText; ++i)
      EXPECT_EQ(support::TableText(i), support::DefaultTableText(i)) << "entry " << i;
  }

  std::unique_ptr<toolkit::tForm> form_;
  toolkit::tLabel *title_ = nullptr;
  toolkit::tListBox *list_ = nullptr;
  toolkit::tMemo *memo_ = nullptr;
  toolkit::tTabSet *tabs_ = nullptr;
  tColumnsView *view_ = nullptr;
  toolkit::tPopupMenu *menu_ = nullptr;
  toolkit::tMenuItem *item_ = nullptr;
};

// Lists keep their number of entries. Three items for a list of two lose the last one, and two tab
// names for three tabs leave "History" in place. Entries for an unknown component, an empty
// component name or another form's section change nothing and, as the last check shows, are not
// logged.
TEST_F(Translation, ReplacesTextsOfTheWindowAndItsComponents) {
  UseLanguageFile(
      "[fmSample]\n"
      "Caption=Образец\n"
      "lblTitle.Caption=\"Первая\\nвторая\"\n"
      "lbItems.Items=один,два,три\n"
      "mmNotes.Lines=заметка,лишняя\n"
      "tbsPages.Tabs=Главная,\"Ещё поля\"\n"
      "lvCalls.LVCOLUMNS=Номер,\"Дата и время\"\n"
      "lvCalls.SBPANELS=Готов,Занят\n"
      "miArchive.Caption=В архив\\tF5\n"
      "nobody.Caption=никто\n"
      ".Caption=никто\n"
      "[fmOther]\n"
      "Caption=Другое\n");
  TranslateForm(form_.get());

  EXPECT_EQ(form_->Caption(), Cp("Образец"));
  EXPECT_EQ(title_->Caption(), Cp("Первая\r\nвторая")) << "quotes removed, \\n made a line break";
  EXPECT_EQ(list_->Items(), (std::vector<std::string>{Cp("один"), Cp("два")})) << "the third item is dropped";
  EXPECT_EQ(list_->ItemIndex(), 1);
  EXPECT_EQ(memo_->Lines(), (std::vector<std::string>{Cp("заметка")}));
  EXPECT_EQ(tabs_->Tabs(), (std::vector<std::string>{Cp("Главная"), Cp("Ещё поля"), "History"}));
  // LVCOLUMNS and SBPANELS arrive here through tColumnsView::ListProperty, which hands out its own
  // vectors to be changed in place.
  EXPECT_EQ(view_->columns, (std::vector<std::string>{Cp("Номер"), Cp("Дата и время"), "Cost"}));
  EXPECT_EQ(view_->panels, (std::vector<std::string>{Cp("Готов")}));
  EXPECT_EQ(item_->Caption(), Cp("В архив\tF5"));
  EXPECT_EQ(Log(), "<missing>");
}

// Left, Visible and Name are real properties of the label but not texts, and a label has no list
// to fill. The valid Caption stands last on purpose: it shows that reading goes on after the
// refused entries.
TEST_F(Translation, SetsOnlyTextPropertiesAndNeverRenames) {
  UseLanguageFile(
      "[fmSample]\n"
      "lblTitle.Left=200\n"
      "lblTitle.Visible=False\n"
      "lblTitle.Name=lblOther\n"
      "lblTitle.Items=a,b\n"
      "lblTitle.LVCOLUMNS=a,b\n"
      "lblTitle.NoSuchProperty=x\n"
      "Name=fmRenamed\n"
      "lblTitle.Caption=Заголовок\n");
  TranslateForm(form_.get());
  EXPECT_EQ(title_->Left(), 0);
  EXPECT_TRUE(title_->Visible());
  EXPECT_EQ(title_->Name(), "lblTitle");
  EXPECT_EQ(form_->Name(), "fmSample");
  EXPECT_EQ(form_->FindComponent("lblTitle"), title_);
  EXPECT_EQ(list_->Items(), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(title_->Caption(), Cp("Заголовок")) << "the entries after the skipped ones still apply";
}

// A memo is translated line by line and never gains a line: not through a text for the whole memo,
// which it does not take, nor through a line that holds a line break.
TEST_F(Translation, AMemoNeverGainsLines) {
  struct tCase {
    std::string_view entry;
    std::vector<std::string> lines;
  };
  // Entries for the whole memo (Caption, Text) leave "note" alone, even when the value is empty.
  // Within Lines, an item is cut at its line break, so "two\nlines" gives "two", and "more" is
  // dropped because the memo has only one line.
  const tCase cases[] = {
      {"mmNotes.Caption=two\\nlines", {"note"}},
      {"mmNotes.Text=\"two\\nlines\"", {"note"}},
      {"mmNotes.Text=", {"note"}},
      {"mmNotes.Lines=\"two\\nlines\"", {"two"}},
      {"mmNotes.Lines=\"two\\nlines\",more", {"two"}},
  };
  for (const auto &c : cases) {
    // Puts the starting line back, since an earlier case may have changed it.
    memo_->SetLines({"note"});
    UseLanguageFile("[fmSample]\n" + std::string(c.entry) + "\n");
    TranslateForm(form_.get());
    EXPECT_EQ(memo_->Lines(), c.lines) << c.entry;
  }
}

TEST_F(Translation, TakesTheNamedSectionAndNothingWithoutOne) {
  UseLanguageFile("[fmSample]\nCaption=Образец\n[fmOther]\nCaption=Другое\n[]\nCaption=Пусто\n");
  // An empty section name applies nothing, even though the file has a "[]" section with a Caption.
  // The null form on the next call must be accepted without effect.
  TranslateForm(form_.get(), "");
  EXPECT_EQ(form_->Caption(), "Sample");
  TranslateForm(nullptr);
  TranslateForm(form_.get(), "FMOTHER");
  EXPECT_EQ(form_->Caption(), Cp("Другое")) << "section names ignore letter case";
}

TEST_F(Translation, SetsTheCharacterSetOnTheWindowAndTheControlsDirectlyOnIt) {
  struct tCase {
    const char *file;
    int charset;
  };
  // Without a CharSet entry the fonts get 1; they are not left as they were.
  const tCase cases[] = {{"[Common]\nCharSet=204\n[fmSample]\n", 204}, {"[fmSample]\nCaption=x\n", 1}};
  for (const auto &c : cases) {
    toolkit::tFont font = form_->Font();
    // 238 differs from both expected results, so a font that was never touched can be told from
    // one that was set.
    font.charset = 238;
    form_->SetFont(font);
    title_->SetFont(font);
    list_->SetFont(font);
    UseLanguageFile(c.file);
    TranslateForm(form_.get());
    EXPECT_EQ(form_->Font().charset, c.charset) << c.file;
    EXPECT_EQ(list_->Font().charset, c.charset) << c.file;
    EXPECT_EQ(title_->Font().charset, 238) << "a control inside a panel keeps its own font";
  }
}

// The unclosed "[broken section" must not end [fmSample], or the Caption after it would be lost.
// For the list box only the count is checked: neither the unclosed quote nor the entry without a
// property name may add or remove items.
TEST_F(Translation, ABadLineSkipsOnlyItself) {
  UseLanguageFile(
      "[fmSample]\n"
      "a line without an equals sign\n"
      "[broken section\n"
      "=no key\n"
      "lblTitle.Caption=Заголовок\n"
      "lbItems.Items=\"один, два\n"
      "lbItems=x\n");
  TranslateForm(form_.get());
  EXPECT_EQ(title_->Caption(), Cp("Заголовок"));
  EXPECT_EQ(list_->Items().size(), 2u);
}

TEST_F(Translation, MessagesReplaceOnlyTheirEntriesEachTimeTheFileIsOpened) {
  // The last of two entries for one text counts; an index in another form than four digits is no key.
  UseLanguageFile(
      "[Messages]\n0056=первое\n0000=ноль\n0101=лишнее\n56=без нулей\n$0038=шестнадцатеричное\n+056=знак\n"
      "0056=\"Хорошо\"\n");
  // 0000 and 0101 lie just outside the table's 1 to 100. The forms 56, $0038 (56 in hexadecimal)
  // and +056 could be read as numbers but are not four digits. Entry 56 must end up with the last
  // 0056 line, its quotes removed.
  TranslateForm(form_.get());
  EXPECT_EQ(support::TableText(support::kTextButtonOk), Cp("Хорошо"));
  for (int i = support::kFirstTableText; i <= support::kLastTableText; ++i)
    if (i != support::kTextButtonOk) {
      EXPECT_EQ(support::TableText(i), support::DefaultTableText(i)) << "entry " << i;
    }

  // Each window opens the file anew: a changed file is read again, and an entry it lacks keeps the
  // text it has, exactly as it is (a quoted text loses its quotes once, when it is read).
  std::ofstream(LanguageFile(), std::ios::binary | std::ios::trunc)
      << Cp("[Messages]\n0001=\"\"Кредит\"\"\n0057=Отказ\\nот всего\n");
  // The path is not set again, so the new content can only come from opening the file anew. Entry
  // 1 loses one pair of its doubled quotes and keeps the other, and entry 56, absent from this
  // file, keeps the first file's text instead of going back to "OK".
  TranslateForm(form_.get());
  EXPECT_EQ(support::TableText(1), Cp("\"Кредит\""));
  EXPECT_EQ(support::TableText(57), Cp("Отказ\r\nот всего"));
  EXPECT_EQ(support::TableText(support::kTextButtonOk), Cp("Хорошо"));
  std::ofstream(LanguageFile(), std::ios::binary | std::ios::trunc) << Cp("[Messages]\n0002=x\n");
  TranslateForm(form_.get());
  // This file has no entry 0001. If the stored text were decoded again, its remaining quotes would
  // be lost here.
  EXPECT_EQ(support::TableText(1), Cp("\"Кредит\""));
}

TEST_F(Translation, WithoutAFileEverythingStaysBuiltInAndOneLineSaysSo) {
  TranslateForm(form_.get());
  ExpectBuiltInTexts();
  EXPECT_EQ(Log(), "<missing>") << "no path, nothing to report";

  const std::string missing = HostFolder() + "missing.lng";
  support::SetLanguageFilePath(missing);
  TranslateForm(form_.get());
  TranslateForm(form_.get());
  // Naming the same path again does not bring a second report: three attempts with this missing
  // file leave one line in the log.
  support::SetLanguageFilePath(missing);
  TranslateForm(form_.get());
  ExpectBuiltInTexts();
  EXPECT_EQ(Lines(Log()), 1);
  EXPECT_NE(Log().find(missing), std::string::npos) << Log();

  // A file that turns up is read, and a later failure is reported again, once.
  UseLanguageFile("[fmSample]\nCaption=Образец\n");
  TranslateForm(form_.get());
  EXPECT_EQ(form_->Caption(), Cp("Образец"));
  // The successful read in between makes the next failure count as new. Two more attempts add a
  // single line, which makes 2 in total.
  std::filesystem::remove(LanguageFile());
  TranslateForm(form_.get());
  TranslateForm(form_.get());
  EXPECT_EQ(Lines(Log()), 2);
}

TEST_F(Translation, NeverReadsAFileFromTheWorkingFolder) {
  const auto previous = std::filesystem::current_path();
  // This is the host's folder as well, so the test also shows that a relative name is not looked
  // up beside the host.
  std::filesystem::current_path(host_.Path());
  std::ofstream("pt_test.lng", std::ios::binary) << "[fmSample]\nCaption=working\n";
  support::SetLanguageFilePath("pt_test.lng");
  TranslateForm(form_.get());
  // Restored before the checks, so that later tests do not run inside this test's temporary
  // folder.
  std::filesystem::current_path(previous);
  EXPECT_EQ(form_->Caption(), "Sample");
  // The refused relative path is reported in the log like a file that cannot be opened.
  EXPECT_EQ(Lines(Log()), 1);
}

TEST(LanguageValue, IsDecodedAsTheFileMeansIt) {
  struct tCase {
    std::string_view value;
    std::string_view decoded;
  };
  // Quotes are removed only as a pair around the whole value, except that a lone quote gives an
  // empty text. Only lower-case \n and \t are replaced, by CR LF and a tab. A backslash does not
  // protect another one: in "\\n" the first stays and the second still forms a line break with the
  // n.
  const tCase cases[] = {
      {"\"quoted\"", "quoted"},
      {"\"", ""},
      {"\"\"", ""},
      {"\"open", "\"open"},
      {"in \"the\" middle", "in \"the\" middle"},
      {"a\\nb\\nc", "a\r\nb\r\nc"},
      {"\"\\tindented\"", "\tindented"},
      {"upper \\N and \\T stay", "upper \\N and \\T stay"},
      {"end\\", "end\\"},
      {"\\\\n", "\\\r\n"},
      {"", ""},
  };
  for (const auto &c : cases) EXPECT_EQ(support::DecodeLanguageValue(c.value), c.decoded) << c.value;
}

}  // namespace
}  // namespace pp::test
