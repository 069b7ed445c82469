/*
 * Owns the process's single log and decides where it writes. CreateLog takes the paths of the
 * executable and of this module, makes a date-time picture for the log file from them, reads the
 * client setting and builds a tUniLog from the results. LogLine forwards text through a plain
 * pointer without a lock of its own, so creating or freeing the log must not overlap with a write.
 */
#include "support/log_line.h"

#include <memory>

#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/rtl/ini_file.h"
#include "support/log.h"

namespace pp::support {
namespace {

constexpr std::string_view kDebugSection = "Debug";

struct tLogUnit {
  std::unique_ptr<tUniLog> log;
  std::string executableName;
  std::string libraryName;
};

tLogUnit &Unit() {
  static tLogUnit unit;
  return unit;
}

// Any object of this library tells the loader which module it is.
const char kModuleAnchor = 0;

// "<folder>Logs/" YYYY "_" MM "_" DD "/" HH "_<library>.log"
std::string FileNamePattern(std::string_view executableFolder, std::string_view libraryName) {
  // For the folder "/h/" and the library "a.so", a line written on 5 March 2024 at 14:20 goes to
  // "/h/Logs/2024_03_05/14_a.so.log".
  std::string pattern = QuoteForPicture(std::string(executableFolder) + "Logs/");
  pattern += R"(yyyy"_"mm"_"dd"/"hh)";
  pattern += QuoteForPicture(std::string("_").append(libraryName).append(".log"));
  return pattern;
}

std::string ReadDebugSetting(const std::string &executablePath, const std::string &libraryName) {
  const auto content = os::ReadWholeFile(os::ChangeExtension(executablePath, ".ini"));
  // Without the .ini file the setting is empty, so no client is loaded and lines go to the files.
  if (!content.has_value()) return {};
  return rtl::tMemIniFile(*content).ReadString(kDebugSection, libraryName, "");
}

}  // namespace

std::string QuoteForPicture(std::string_view text) {
  // An empty picture would print the whole date and time.
  if (text.empty()) return "\"\"";
  // A double quote cannot stand inside double quotes, so runs of them go inside single quotes.
  std::string picture;
  // Each pass takes one run of quotes or of other characters. A run holds at least the first
  // character, so the loop ends: a"b gives "a"'"'"b".
  while (!text.empty()) {
    const bool quotes = text.front() == '"';
    const auto end = quotes ? text.find_first_not_of('"') : text.find('"');
    const auto run = text.substr(0, end);
    const char mark = quotes ? '\'' : '"';
    picture += mark;
    picture += run;
    picture += mark;
    text.remove_prefix(run.size());
  }
  return picture;
}

bool LogLine(std::string_view text) {
  try {
    auto *log = Unit().log.get();
    return log != nullptr && log->WriteLine(std::string(text));
  } catch (...) {
    return false;
  }
}

void CreateLog() {
  auto &unit = Unit();
  // A second call keeps the existing log with its old setting; FreeLog must come first for a new
  // setting to count.
  if (unit.log) return;
  try {
    const std::string executablePath = os::ExecutablePath();
    unit.executableName = os::FileNameOf(executablePath);
    unit.libraryName = os::FileNameOf(os::ModulePath(&kModuleAnchor));
    if (unit.libraryName.empty()) return;
    const auto pattern = FileNamePattern(os::FolderOf(executablePath), unit.libraryName);
    const auto setting = ReadDebugSetting(executablePath, unit.libraryName);
    unit.log = std::make_unique<tUniLog>(pattern, setting, executablePath, unit.libraryName);
  } catch (...) {
    // Only the log is dropped here; file names stored before the failure stay remembered.
    unit.log.reset();
  }
}

// Destroying the tUniLog also finalises and unloads its client.
void FreeLog() { Unit().log.reset(); }

void OpenLogUnit() { Unit(); }

void CloseLogUnit() {
  FreeLog();
  Unit().executableName.clear();
  Unit().libraryName.clear();
}

tUniLog *CurrentLog() { return Unit().log.get(); }
const std::string &LogExecutableName() { return Unit().executableName; }
const std::string &LogLibraryName() { return Unit().libraryName; }

}  // namespace pp::support
