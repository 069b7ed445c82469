#include "support/translation.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/format.h"
#include "platform/rtl/ini_file.h"
#include "platform/rtl/integers.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/form.h"
#include "support/log_line.h"
#include "support/string_table.h"

namespace pp::support {
namespace {

using namespace pp::literals;

const char kModuleAnchor = 0;

constexpr std::string_view kCommonSection = "Common";
constexpr std::string_view kCharsetKey = "CharSet";
constexpr int kDefaultCharset = 1;
constexpr std::string_view kMessagesSection = "Messages";
constexpr std::string_view kColumnsKey = "LVCOLUMNS";
constexpr std::string_view kPanelsKey = "SBPANELS";

struct tTranslationUnit {
  std::string path;
  std::unique_ptr<rtl::tMemIniFile> file;
  // The path whose failure to read is in the log already, so that every window created later does
  // not write the same line again.
  std::string reportedPath;
};

tTranslationUnit &Unit() {
  static tTranslationUnit unit;
  return unit;
}

// The table index a "Messages" key names: the index in four digits, as "0007".
std::optional<int> TableIndex(std::string_view key) {
  std::int32_t index = 0;
  if (!rtl::TryStrToInt(key, index) || index < kFirstTableText || index > kLastTableText) return std::nullopt;
  if (rtl::Format("%.4d", {index}) != key) return std::nullopt;
  return index;
}

// One pass over the section, as every window reads the file anew; a key written twice keeps its last
// value, as a lookup by key finds it. Only a value the file holds is decoded: a text kept from before
// was decoded when it was read.
void LoadTableFrom(const rtl::tMemIniFile &file) {
  const auto lines = file.ReadSectionValues(kMessagesSection);
  for (std::size_t i = 0; i < lines.Count(); ++i)
    if (const auto index = TableIndex(lines.Name(i)))
      ReplaceTableText(*index, DecodeLanguageValue(lines.ValueFromIndex(i)));
}

// Closes a file still open; reads the file the path names and loads the string table from it.
const rtl::tMemIniFile *OpenLanguageFile() {
  auto &unit = Unit();
  unit.file.reset();
  if (unit.path.empty()) return nullptr;
  auto contents = os::IsAbsolutePath(unit.path) ? os::ReadWholeFile(unit.path) : std::nullopt;
  if (!contents) {
    if (unit.reportedPath != unit.path) {
      unit.reportedPath = unit.path;
      LogLine(std::string("Файл языка не прочитан, тексты остаются встроенными: "_cp).append(unit.path));
    }
    return nullptr;
  }
  unit.reportedPath.clear();
  unit.file = std::make_unique<rtl::tMemIniFile>(*contents);
  LoadTableFrom(*unit.file);
  return unit.file.get();
}

void SetCharset(toolkit::tControl &control, int charset) {
  auto font = control.Font();
  font.charset = charset;
  control.SetFont(font);
}

// Replaces the first lines by the items of a comma list; surplus items are dropped. An item replaces
// one line and is cut at a line break it holds, for in a memo it would make lines of its own.
void ReplaceLines(toolkit::tComponent &target, std::string_view listName, std::vector<std::string> &lines,
                  std::string_view value) {
  const auto items = rtl::SplitCommaText(value);
  const std::size_t count = std::min(items.size(), lines.size());
  for (std::size_t i = 0; i < count; ++i) lines[i] = items[i].substr(0, items[i].find_first_of("\r\n"));
  target.ListPropertyChanged(listName);
}

void ApplyValue(toolkit::tComponent &target, std::string_view property, const std::string &value) {
  std::string_view listName = property;
  if (rtl::SameText(property, kColumnsKey))
    listName = "Columns";
  else if (rtl::SameText(property, kPanelsKey))
    listName = "Panels";
  if (auto *lines = target.ListProperty(listName)) {
    ReplaceLines(target, listName, *lines, value);
    return;
  }
  if (listName != property) return;
  // A component's name is how the windows find it again, not a text to translate.
  if (rtl::SameText(property, "Name") || !target.IsTextProperty(property)) return;
  target.SetProperty(property, value);
}

void ApplyEntry(toolkit::tForm &form, std::string_view key, const std::string &value) {
  toolkit::tComponent *target = &form;
  std::string_view property = key;
  if (const auto dot = key.find('.'); dot != std::string_view::npos) {
    target = form.FindComponent(key.substr(0, dot));
    property = key.substr(dot + 1);
  }
  if (target != nullptr) ApplyValue(*target, property, value);
}

void Translate(toolkit::tForm &form, std::string_view section) {
  const auto *file = OpenLanguageFile();
  if (file == nullptr) return;
  const int charset = file->ReadInteger(kCommonSection, kCharsetKey, kDefaultCharset);
  SetCharset(form, charset);
  const auto entries = file->ReadSectionValues(section);
  for (std::size_t i = 0; i < entries.Count(); ++i) {
    try {
      ApplyEntry(form, entries.Name(i), DecodeLanguageValue(entries.ValueFromIndex(i)));
    } catch (const std::exception &) {
      // A value a property cannot take leaves its built-in text; the next entries still apply.
    }
  }
  SetCharset(form, charset);
  for (auto *control : form.Children()) SetCharset(*control, charset);
}

}  // namespace

std::string LanguageFileBesideModule() {
  const std::string module = os::ModulePath(&kModuleAnchor);
  if (module.empty() || !os::IsAbsolutePath(module)) return {};
  return os::ChangeExtension(module, ".lng");
}

void SetLanguageFilePath(std::string path) {
  auto &unit = Unit();
  unit.file.reset();
  if (path != unit.path) unit.reportedPath.clear();
  unit.path = std::move(path);
}

const std::string &LanguageFilePath() { return Unit().path; }

void TranslateForm(toolkit::tForm *form, std::optional<std::string_view> section) {
  if (form == nullptr) return;
  const std::string name(section.value_or(form->Name()));
  if (name.empty()) return;
  try {
    Translate(*form, name);
  } catch (...) {
    // Translation never keeps a window from being created.
  }
  Unit().file.reset();
}

std::string DecodeLanguageValue(std::string_view value) {
  // A lone quote is both the opening and the closing one.
  if (!value.empty() && value.front() == '"' && value.back() == '"')
    value = value.size() == 1 ? std::string_view() : value.substr(1, value.size() - 2);
  std::string decoded;
  decoded.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size() && (value[i + 1] == 'n' || value[i + 1] == 't')) {
      decoded += value[i + 1] == 'n' ? "\r\n" : "\t";
      ++i;
    } else {
      decoded += value[i];
    }
  }
  return decoded;
}

void OpenTranslationUnit() { Unit(); }

void CloseTranslationUnit() {
  auto &unit = Unit();
  unit.file.reset();
  unit.path.clear();
  unit.reportedPath.clear();
}

}  // namespace pp::support
