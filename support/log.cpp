/*
 * Turns log calls into lines in a file or hands them to the log server client. The four write
 * methods of tFileLog differ only in the arguments they give WriteToFile, which takes the lock,
 * asks the virtual GetFileName for the path, builds the line and appends it. Their tUniLog
 * overrides try Deliver first and call the base method when it answers false, so a line the client
 * refuses still reaches the file.
 */
#include "support/log.h"

#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/rtl/date_format.h"

namespace pp::support {

bool tFileLog::WriteLine(const std::string &text) { return WriteToFile(text, nullptr, true); }

std::string tFileLog::GetFileName(double /*now*/) { return fileName_; }

bool tFileLog::WriteLineTo(const std::string &text, const std::string &prefix) {
  return WriteToFile(text, &prefix, true);
}

bool tFileLog::WriteRaw(const std::string &text) { return WriteToFile(text, nullptr, false); }

bool tFileLog::WriteRawTo(const std::string &text, const std::string &prefix) {
  return WriteToFile(text, &prefix, false);
}

bool tFileLog::WriteToFile(std::string_view text, const std::string *prefix, bool stamped) {
  try {
    std::lock_guard guard(lock_);
    // One clock reading serves the name and the stamp: a line stamped 13:59:59.999 goes to the
    // file of hour 13 even if the hour turns meanwhile.
    const double now = os::Now();
    std::string name = GetFileName(now);
    if (name.empty()) return false;
    if (prefix != nullptr) {
      const auto folder = os::FolderOf(name);
      // With the prefix "x", "/h/Logs/14_a.log" becomes "/h/Logs/x_14_a.log"; no separator is
      // added, so the folder must end with one.
      name = std::string(folder) + *prefix + "_" + std::string(os::FileNameOf(name));
    }
    std::string line = stamped ? rtl::FormatDateTime("hh:nn:ss.zzz ", now) : std::string();
    line += text;
    line += "\r\n";
    // The stamp takes 13 bytes and the line end 2, so a stamped text of up to 8176 bytes stays
    // whole.
    if (line.size() > kMaxLogLineBytes) line.resize(kMaxLogLineBytes);
    return os::AppendToFile(name, line);
  } catch (...) {
    return false;
  }
}

std::string tTimeSeparatedFileLog::GetFileName(double now) {
  std::string name = rtl::FormatDateTime(pattern_, now);
  // On failure the empty name makes WriteToFile answer false; the next line tries the folder
  // again.
  fileName_ = os::ForceFolders(os::FolderOf(name)) ? std::move(name) : std::string();
  return fileName_;
}

tUniLog::tUniLog(std::string pattern, const std::string &debugSetting, const std::string &executablePath,
                 std::string libraryName)
    : tTimeSeparatedFileLog(std::move(pattern)),
      executableName_(os::FileNameOf(executablePath)),
      libraryName_(std::move(libraryName)),
      client_(debugSetting, os::FolderOf(executablePath)),
      lastAnswer_(client_.InitializeAnswer()) {}

bool tUniLog::Deliver(double dateTime, const std::string &prefix, const std::string &text) {
  try {
    const auto answer = client_.Send(dateTime, executableName_, libraryName_, prefix, text);
    if (!answer.has_value()) return false;
    // Only a real answer is stored; without a client the earlier value stays.
    lastAnswer_.store(*answer);
    return *answer;
  } catch (...) {
    return false;
  }
}

bool tUniLog::WriteLine(const std::string &text) {
  return Deliver(os::Now(), {}, text) || tTimeSeparatedFileLog::WriteLine(text);
}

bool tUniLog::WriteLineTo(const std::string &text, const std::string &prefix) {
  return Deliver(os::Now(), prefix, text) || tTimeSeparatedFileLog::WriteLineTo(text, prefix);
}

bool tUniLog::WriteRaw(const std::string &text) {
  return Deliver(0, {}, text) || tTimeSeparatedFileLog::WriteRaw(text);
}

bool tUniLog::WriteRawTo(const std::string &text, const std::string &prefix) {
  return Deliver(0, prefix, text) || tTimeSeparatedFileLog::WriteRawTo(text, prefix);
}

}  // namespace pp::support
