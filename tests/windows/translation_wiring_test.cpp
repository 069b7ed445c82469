// Every window and dialog of the plug-in is translated from the language file while it is created, and
// the plug-in's start names the file beside the library before it creates its window.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "blank/category_list.h"
#include "blank/pp_mtf.h"
#include "dialogs/add_cash.h"
#include "dialogs/message_form.h"
#include "hostlink/host_link.h"
#include "hostlink/plugin_window.h"
#include "platform/os/paths.h"
#include "platform/rtl/cp1251.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/list_box.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/tabs.h"
#include "plugin/descriptor.h"
#include "plugin/entry_points.h"
#include "support/string_table.h"
#include "support/translation.h"
#include "tests/blank/order_blank_fixture.h"
#include "tests/common/temp_folder.h"
#include "tests/support/log_fixture.h"
#include "windows/custom_mtf.h"
#include "windows/pp_mtf_window.h"
#include "windows/query_duplicate_action.h"
#include "windows/show_list_form.h"

namespace pp::windows {
namespace {

using namespace pp::literals;
using test::Cp;

// An absent name and a component of another type both end as a null cast, so either one throws
// with the name and fails the test instead of letting it go on with a null reference.
template <class T>
T &Component(const toolkit::tForm &form, std::string_view name) {
  auto *component = dynamic_cast<T *>(form.FindComponent(name));
  if (component == nullptr) throw std::runtime_error("no " + std::string(name));
  return *component;
}

// The language file path and the string table outlive a single test, so both ends of the fixture
// reload the default texts and TearDown also clears the path; without that, a caption such as the
// replaced text of message 0056 could show up in later tests. The base fixture is set up first and
// torn down last.
class TranslatedWindows : public test::OrderBlank {
 protected:
  void SetUp() override {
    test::OrderBlank::SetUp();
    support::LoadTableDefaults();
  }
  void TearDown() override {
    support::SetLanguageFilePath("");
    support::LoadTableDefaults();
    test::OrderBlank::TearDown();
  }
  // Must run before the window or dialog under test is created, since translation is part of
  // creation. The text is converted from UTF-8 to code page 1251 and written in binary mode, so
  // the bytes arrive unchanged; the temporary stream closes at the end of its statement, so the
  // file is complete before its path is set.
  void UseLanguageFile(std::string_view utf8) {
    const std::string path = folder_.Folder() + "pt_PP.lng";
    std::ofstream(path, std::ios::binary) << Cp(utf8);
    support::SetLanguageFilePath(path);
  }

  // Holds the language file; as a member it goes only after TearDown has cleared the path.
  test::tTempFolder folder_;
};

TEST_F(TranslatedWindows, TheBlankWindowAndThenEveryMessageBox) {
  UseLanguageFile(
      "[fmCustomMTF]\n"
      "Caption=Бланк\n"
      "Label17.Caption=Ном.\n"
      "tbsPages.Tabs=Главное,Прочее,Журнал,Лишнее\n"
      "miArchivate.Caption=\"В архив\"\n"
      "[Messages]\n"
      "0056=Хорошо\n");
  TfmCustomMTF window(blank::PPMTFClass());
  // The translation comes after the short name was made the caption.
  EXPECT_EQ(window.Caption(), Cp("Бланк"));
  EXPECT_EQ(Component<toolkit::tLabel>(window, "Label17").Caption(), Cp("Ном."));
  // The file gives four tab names for a strip of three, and the fourth is dropped rather than
  // added as a new tab.
  EXPECT_EQ(Component<toolkit::tTabSet>(window, "tbsPages").Tabs(),
            (std::vector<std::string>{Cp("Главное"), Cp("Прочее"), Cp("Журнал")}));
  EXPECT_EQ(Component<toolkit::tMenuItem>(window, "miArchivate").Caption(), Cp("В архив"));

  const auto box = CreateMessageBox("?", kMtWarning, kMbOkCancel, kMrCancel, 0);
  EXPECT_EQ(Component<toolkit::tButton>(*box, "OK").Caption(), Cp("Хорошо"));
  // The file has no text for this button, so it keeps the default one.
  EXPECT_EQ(Component<toolkit::tButton>(*box, "Cancel").Caption(), Cp("Отмена"));
}

// The call-office window is translated under its own name, and again after it has added its controls,
// so that their captions come from the file too; a section of the base window's name is not used.
TEST_F(TranslatedWindows, TheCallOfficeWindowUnderItsOwnNameWithItsAddedControls) {
  UseLanguageFile(
      "[fmCustomMTF]\n"
      "Label17.Caption=Базовый\n"
      "[fmPPMTF]\n"
      "Label19.Caption=Пункт\n"
      "miAddCash.Caption=Ещё\n"
      "Label4.Caption=Город\n");
  TfmPPMTF window(blank::PPMTFClass());
  EXPECT_EQ(window.Name(), "fmPPMTF");
  EXPECT_EQ(Component<toolkit::tLabel>(window, "Label19").Caption(), Cp("Пункт"));
  EXPECT_EQ(window.miAddCash().Caption(), Cp("Ещё"));
  EXPECT_EQ(Component<toolkit::tLabel>(window, "Label4").Caption(), Cp("Город"));
  EXPECT_NE(Component<toolkit::tLabel>(window, "Label17").Caption(), Cp("Базовый"));
}

TEST_F(TranslatedWindows, TheDuplicateActionDialogReplacesItsThreeItemsOnly) {
  UseLanguageFile(
      "[fmQueryDuplicateAction]\n"
      "lMsg.Caption=\"После дубля\\nэтот бланк ...\"\n"
      "lbDuplicateAction.Items=Отложить!,\"В архив!\",Аннулировать!,Удалить!\n");
  const auto dialog = CreateQueryDuplicateAction(0);
  // The doubled backslash puts a literal backslash and an n into the file; that pair has to arrive
  // in the caption as CR LF.
  EXPECT_EQ(Component<toolkit::tLabel>(*dialog, "lMsg").Caption(), Cp("После дубля\r\nэтот бланк ..."));
  EXPECT_EQ(dialog->lbDuplicateAction().Items(),
            (std::vector<std::string>{Cp("Отложить!"), Cp("В архив!"), Cp("Аннулировать!")}));
}

TEST_F(TranslatedWindows, TheSelectionPopUpAndTheAddCashDialog) {
  UseLanguageFile(
      "[ShowListForm]\n"
      "Caption=Выбор\n"
      "[frmAddCash]\n"
      "Caption=Внести\n"
      "Label1.Caption=Получено\n"
      "edAddCash.Text=999\n"
      "btnOK.Caption=Принять\n");
  EXPECT_EQ(CreateShowListForm()->Caption(), Cp("Выбор"));
  const auto dialog = CreateAddCashDialog(12.5, "RUB");
  EXPECT_EQ(dialog->Caption(), Cp("Внести"));
  EXPECT_EQ(Component<toolkit::tLabel>(*dialog, "Label1").Caption(), Cp("Получено"));
  EXPECT_EQ(Component<toolkit::tButton>(*dialog, "btnOK").Caption(), Cp("Принять"));
  EXPECT_EQ(dialog->edAddCash().Text(), "12.50") << "the amount is filled in after the translation";
}

// The plug-in's own window class, as the registration unit gives it.
class tCallOfficeWindowClass final : public hostlink::tWindowClass {
 public:
  std::unique_ptr<hostlink::tPlugInWindow> CreateInstance() const override {
    return std::make_unique<TfmPPMTF>(blank::PPMTFClass());
  }
};

// RegisterPlugIn is given plain pointers to the blank class and windowClass_, so TearDown stops
// the plug-in first, then withdraws the registration while the member still exists, and only then
// frees the category list made before it. Emptying the language path keeps the name set by the
// start from reaching later tests.
class PlugInStart : public test::tLogTest {
 protected:
  void SetUp() override {
    tLogTest::SetUp();
    blank::CreateCategoryList();
    plugin::RegisterPlugIn(&blank::PPMTFClass(), &windowClass_, nullptr, nullptr, nullptr);
    host_.Activate();
  }
  void TearDown() override {
    plugin::Finalize(nullptr);
    plugin::RegisterPlugIn(nullptr, nullptr, nullptr, nullptr, nullptr);
    blank::FreeCategoryList();
    support::SetLanguageFilePath("");
    tLogTest::TearDown();
  }

  host::tHostModel host_;
  tCallOfficeWindowClass windowClass_;
};

TEST_F(PlugInStart, NamesTheFileBesideTheLibraryAndTheWindowLooksForIt) {
  ASSERT_TRUE(plugin::Initialize(1, nullptr, nullptr, &host::tHostModel::Callback, nullptr));
  ASSERT_NE(hostlink::HostLink().window, nullptr);
  // The anchor's address leads to the path of the module that holds it, so the expected name
  // follows the build folder: a module x.so would give x.lng beside it.
  const std::string beside = os::ChangeExtension(os::ModulePath(&test::kTestModuleAnchor), ".lng");
  EXPECT_EQ(support::LanguageFilePath(), beside);
  // No such file here: the window keeps its texts and one line names the file it looked for.
  auto &window = dynamic_cast<TfmPPMTF &>(*hostlink::HostLink().window);
  EXPECT_EQ(window.Caption(), "ПП"_cp);
  const std::string log = Read(LogPath("2026_01_15", "09"));
  EXPECT_NE(log.find(beside), std::string::npos) << log;
  // The first line break being the last character means that the log holds exactly one line.
  EXPECT_EQ(log.find('\n'), log.size() - 1) << log;
}

}  // namespace
}  // namespace pp::windows
