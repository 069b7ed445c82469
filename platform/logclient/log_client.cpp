// LogClient (LogClient.so, LogClient.dll): the log server client the plug-in's log hands its lines to.
//
// Its setting (the host's "Debug" entry for the plug-in) names where lines go:
//   file:<absolute path>       each line is appended to that file, ending with CR LF;
//   udp:127.0.0.1:<port>       each line is one datagram to that port of this machine.
// Only the loopback address is accepted, so a configuration cannot make the client send the log off
// the machine. A line is one record of tab-separated fields: the moment ("YYYY-MM-DD HH:NN:SS.ZZZ",
// empty for a line without time stamp), the host executable's name, the plug-in library's name, the
// prefix and the text. The hint number is the send timeout of the datagram socket in milliseconds.
// Every message answers whether the line reached its target; the plug-in writes it to its own file
// when it did not. The process has one target: a later DLL_Initialize replaces it, DLL_Finalize drops
// it, and a message without a target answers false.
#include <charconv>
#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/logclient/datagram.h"
#include "platform/logclient/log_client_api.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/rtl/date_format.h"

namespace {

constexpr std::string_view kFileScheme = "file:";
constexpr std::string_view kDatagramScheme = "udp:";
constexpr std::string_view kLoopback = "127.0.0.1:";

struct tTarget {
  std::string path;                           // a file target
  pp::logclient::tLoopbackDatagram datagram;  // a datagram target
};

// Messages may come from several threads; they share the target, Initialize and Finalize replace it.
std::shared_mutex gLock;
tTarget gTarget;

bool ParsePort(std::string_view text, std::uint16_t &port) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value == 0 || value > 65535) return false;
  port = static_cast<std::uint16_t>(value);
  return true;
}

bool OpenDatagram(std::string_view where, int timeoutMs, tTarget &target) {
  std::uint16_t port = 0;
  if (!where.starts_with(kLoopback) || !ParsePort(where.substr(kLoopback.size()), port)) return false;
  return target.datagram.Open(port, timeoutMs);
}

bool Open(std::string_view setting, int hint, tTarget &target) {
  if (setting.starts_with(kFileScheme)) {
    target.path = setting.substr(kFileScheme.size());
    return pp::os::IsAbsolutePath(target.path) && pp::os::AppendToFile(target.path, {});
  }
  if (setting.starts_with(kDatagramScheme)) return OpenDatagram(setting.substr(kDatagramScheme.size()), hint, target);
  return false;
}

std::string_view OrEmpty(const char *text) { return text == nullptr ? std::string_view{} : std::string_view{text}; }

std::string Record(double dateTime, const char *executableName, const char *libraryName, const char *prefix,
                   const char *text) {
  std::string record;
  if (dateTime != 0) record = pp::rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", dateTime);
  for (const char *field : {executableName, libraryName, prefix, text}) {
    record += '\t';
    record += OrEmpty(field);
  }
  return record;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t PT_STDCALL DLL_Initialize(const char *setting, int32_t number) {
  try {
    std::unique_lock guard(gLock);
    gTarget = {};
    tTarget target;
    if (!Open(OrEmpty(setting), number, target)) return 0;
    gTarget = std::move(target);
    return 1;
  } catch (...) {
    return 0;
  }
}

__attribute__((visibility("default"))) void PT_STDCALL DLL_Finalize(void) {
  try {
    std::unique_lock guard(gLock);
    gTarget = {};
  } catch (...) {
    // Nothing is left to report to: the log is going away.
  }
}

__attribute__((visibility("default"))) int32_t PT_STDCALL DLL_MessageToLogServer(double dateTime,
                                                                                 const char *executableName,
                                                                                 const char *libraryName,
                                                                                 const char *prefix, const char *text) {
  try {
    std::shared_lock guard(gLock);
    if (!gTarget.path.empty())
      return pp::os::AppendToFile(gTarget.path, Record(dateTime, executableName, libraryName, prefix, text) + "\r\n");
    if (!gTarget.datagram.IsOpen()) return 0;
    return gTarget.datagram.Send(Record(dateTime, executableName, libraryName, prefix, text)) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

}  // extern "C"

// The log calls these through the header's types; a definition of another convention or signature
// would build and then corrupt the caller's stack on 32-bit Windows.
static_assert(std::is_same_v<decltype(&DLL_Initialize), tDllInitialize>);
static_assert(std::is_same_v<decltype(&DLL_Finalize), tDllFinalize>);
static_assert(std::is_same_v<decltype(&DLL_MessageToLogServer), tDllMessageToLogServer>);
