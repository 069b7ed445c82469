// fuzz_ini: the input is an INI file.
//
// First the run time's reader over memory: every section it lists must exist, every key of a section
// must have a value, and every value is read as text, integer and boolean. Then, when it has a "Debug"
// section, the host's configuration: the input becomes the .ini file beside the host executable (a
// folder of this run) and the log starts as PT_Initialize starts it (support::CreateLog), reading its
// "Debug" entry. Whatever the file holds, the log must exist afterwards. The log server client must not
// be within reach (the run refuses to start otherwise), so no entry can make the run write anywhere.
// The entry is named like the module the log unit lives in: here the harness's own file name, fuzz_ini.
// Last, the input as the language file: it is written beside the host, and each of the first four
// sections it names translates a form holding one component of each kind a translation reaches, which
// also loads the string table from its "Messages". No entry may add lines, columns or panels, rename a
// component or leave the file open.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fail.h"
#include "fuzz/fake_stack.h"
#include "platform/logclient/log_client_api.h"
#include "platform/os/library.h"
#include "platform/os/paths.h"
#include "platform/rtl/ini_file.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/list_box.h"
#include "platform/toolkit/mask_edit.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/panel.h"
#include "platform/toolkit/tabs.h"
#include "support/log.h"
#include "support/log_line.h"
#include "support/string_table.h"
#include "support/translation.h"
#include "tests/support/columns_view.h"

namespace pp::fuzz {
namespace {

std::string gFolder;
constexpr std::size_t kSectionsTranslated = 4;

// Reads every key of every section.
void ReadEverything(const rtl::tMemIniFile &ini, const rtl::tStringList &sections) {
  for (std::size_t i = 0; i < sections.Count(); ++i) {
    const std::string &section = sections[i];
    if (!ini.SectionExists(section)) Fail("a listed section does not exist", 0, static_cast<std::int64_t>(i));
    const auto keys = ini.ReadSection(section);
    for (std::size_t k = 0; k < keys.Count(); ++k) {
      const std::string &key = keys[k];
      if (key.empty()) continue;
      if (!ini.ValueExists(section, key)) Fail("a listed key has no value", 0, static_cast<std::int64_t>(k));
      ini.ReadString(section, key, "");
      ini.ReadInteger(section, key, -1);
      ini.ReadBool(section, key, false);
    }
    ini.ReadSectionValues(section);
  }
}

void StartLog(std::string_view contents) {
  {
    std::ofstream file(gFolder + "host.ini", std::ios::binary | std::ios::trunc);
    file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  }
  support::CreateLog();
  auto *log = support::CurrentLog();
  if (log == nullptr) Fail("the host's configuration left the plug-in without a log", 0, 0);
  if (log->HasClient()) Fail("a log server client was loaded from nowhere", 0, 0);
  support::FreeLog();
}

void CheckSize(std::size_t size, std::size_t expected, const char *what) {
  if (size != expected) Fail(what, 0, static_cast<std::int64_t>(size));
}

void Translate(std::string_view contents, const rtl::tStringList &sections) {
  {
    std::ofstream file(gFolder + "fuzz.lng", std::ios::binary | std::ios::trunc);
    file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  }
  support::SetLanguageFilePath(gFolder + "fuzz.lng");
  toolkit::tForm form(nullptr, "fmFuzz");
  auto &panel = toolkit::AddControl<toolkit::tPanel>(form, "pnl");
  toolkit::AddControl<toolkit::tLabel>(panel, "lbl").SetCaption("label");
  auto &list = toolkit::AddControl<toolkit::tListBox>(form, "lb");
  list.SetItems({"a", "b"});
  list.SetItemIndex(1);
  auto &memo = toolkit::AddControl<toolkit::tMemo>(form, "mm");
  memo.SetLines({"line"});
  auto &tabs = toolkit::AddControl<toolkit::tTabSet>(form, "tbs");
  tabs.SetTabs({"t1", "t2", "t3"});
  toolkit::AddControl<toolkit::tMaskEdit>(form, "me").SetEditMask("!99:99;1;_");
  auto &view = toolkit::AddControl<test::tColumnsView>(form, "lv");
  toolkit::Make<toolkit::tPopupMenu>(form, "pm").AddItem("mi", "item");
  const std::size_t components = form.Components().size();
  support::TranslateForm(&form);
  // Each translation reads the whole file again: a few sections reach every path, and the fuzzer
  // can put any section first, where inputs of a hundred sections were slow without reaching more.
  for (std::size_t i = 0; i < std::min(sections.Count(), kSectionsTranslated); ++i)
    support::TranslateForm(&form, sections[i]);
  CheckSize(list.Items().size(), 2, "a translation changed the number of list items");
  // A memo's one line replaced by an empty text leaves an empty memo, which has no lines: a memo may
  // lose its line that way, never gain one.
  if (memo.Lines().size() > 1)
    Fail("a translation added memo lines", 0, static_cast<std::int64_t>(memo.Lines().size()));
  CheckSize(tabs.Tabs().size(), 3, "a translation changed the number of tabs");
  CheckSize(view.columns.size(), 3, "a translation changed the number of columns");
  CheckSize(view.panels.size(), 1, "a translation changed the number of panels");
  CheckSize(form.Components().size(), components, "a translation changed the components");
  for (const auto &component : form.Components())
    if (form.FindComponent(component->Name()) != component.get()) Fail("a translation renamed a component", 0, 0);
  if (list.ItemIndex() != 1) Fail("a translation moved the selection", 0, list.ItemIndex());
  support::SetLanguageFilePath("");
  support::LoadTableDefaults();
}

void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(gFolder, ignored);
}

}  // namespace
}  // namespace pp::fuzz

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  using namespace pp::fuzz;
  // A client within reach would be handed whatever "Debug" entry the input makes up, "file:" paths
  // included.
  if (pp::os::tLibrary::ByName(PP_LOG_CLIENT_LIBRARY).IsLoaded()) Fail("the log server client is within reach", 0, 0);
  // The file is written for nearly every input: in memory (tmpfs) where there is one, for a disk file
  // system flushes a file truncated and written again on every close, which made the runs I/O bound.
  std::error_code noShm;
  const std::filesystem::path base =
      std::filesystem::is_directory("/dev/shm", noShm) ? "/dev/shm" : std::filesystem::temp_directory_path();
  std::string pattern = (base / "pp-fuzz-ini-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) Fail("no temporary folder", 0, 0);
  gFolder = pattern + "/";
  std::atexit(&RemoveFolder);
  pp::os::OverrideExecutablePath(gFolder + "host");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace pp::fuzz;
  FreeLeftFakeFrames();
  const std::string_view contents(reinterpret_cast<const char *>(data), size);
  const pp::rtl::tMemIniFile ini(contents);
  const auto sections = ini.ReadSections();
  ReadEverything(ini, sections);
  // Without a "Debug" section the log starts as it does without a file, so only files with one are
  // worth writing out.
  if (ini.SectionExists("Debug")) StartLog(contents);
  if (!sections.Empty()) Translate(contents, sections);
  return 0;
}
