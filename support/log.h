// The diagnostic log's class chain: tCustomLog <- tFileLog <- tTimeSeparatedFileLog <- tUniLog.
//
// tFileLog writes one line per call into a file, opening and closing it every time, under the log's
// lock (the plug-in's only lock), so lines from several threads never interleave and the file name is
// computed and used inside the same lock. tTimeSeparatedFileLog takes the file name from a date-time
// picture, so the file changes with the clock (one file per hour in a folder per day). tUniLog first
// offers each line to the log server client and writes to the file only when the client does not
// take it. Every failure stays inside: a write that fails answers false and raises nothing.
// The plug-in writes through LogLine (support/log_line.h); these classes are for that unit and tests.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

#include "support/log_server_client.h"

namespace pp::support {

// A longer line is cut to this many bytes (losing its line end with the rest).
inline constexpr std::size_t kMaxLogLineBytes = 8191;

class tCustomLog {
 public:
  tCustomLog() = default;
  virtual ~tCustomLog() = default;
  tCustomLog(const tCustomLog &) = delete;
  tCustomLog &operator=(const tCustomLog &) = delete;

  // One line with a time stamp. True when it was written.
  virtual bool WriteLine(const std::string &text) = 0;

 protected:
  std::mutex lock_;
};

class tFileLog : public tCustomLog {
 public:
  explicit tFileLog(std::string fileName) : fileName_(std::move(fileName)) {}

  bool WriteLine(const std::string &text) override;
  // The file the next line goes to at the moment `now` (a date-time double); empty when there is none.
  // Called with the lock held.
  virtual std::string GetFileName(double now);
  // One line with a time stamp into the file whose name gets `prefix` and "_" in front.
  virtual bool WriteLineTo(const std::string &text, const std::string &prefix);
  // One line without a time stamp.
  virtual bool WriteRaw(const std::string &text);
  virtual bool WriteRawTo(const std::string &text, const std::string &prefix);

 protected:
  std::string fileName_;

 private:
  bool WriteToFile(std::string_view text, const std::string *prefix, bool stamped);
};

class tTimeSeparatedFileLog : public tFileLog {
 public:
  // `pattern` is a date-time picture whose literal parts are quoted; formatted with the current moment it
  // gives the file's full path.
  explicit tTimeSeparatedFileLog(std::string pattern) : tFileLog({}), pattern_(std::move(pattern)) {}

  // Formats the pattern and makes sure the file's folder exists. Empty (and nothing is written) when the
  // folder cannot be created.
  std::string GetFileName(double now) override;

 private:
  std::string pattern_;
};

class tUniLog : public tTimeSeparatedFileLog {
 public:
  // With a non-empty `debugSetting`, loads the log server client (by name, else from the folder of
  // `executablePath`) and initialises it with the setting. `executablePath` and `libraryName` also
  // name the line's origin for the client.
  tUniLog(std::string pattern, const std::string &debugSetting, const std::string &executablePath,
          std::string libraryName);

  bool WriteLine(const std::string &text) override;
  bool WriteLineTo(const std::string &text, const std::string &prefix) override;
  bool WriteRaw(const std::string &text) override;
  bool WriteRawTo(const std::string &text, const std::string &prefix) override;

  bool HasClient() const { return client_.IsActive(); }
  // The client's last answer: to DLL_Initialize, then to each line.
  bool LastClientAnswer() const { return lastAnswer_.load(); }

 private:
  // Offers the line to the client (outside the lock); true when the client took it.
  bool Deliver(double dateTime, const std::string &prefix, const std::string &text);

  std::string executableName_;
  std::string libraryName_;
  tLogServerClient client_;
  std::atomic<bool> lastAnswer_{false};
};

}  // namespace pp::support
