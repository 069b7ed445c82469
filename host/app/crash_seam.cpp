/*
 * Reads the environment once, at the first event passed, then counts matching events until the
 * chosen pass ends the process.
 */
#include "host/app/crash_seam.h"

#include <csignal>
#include <cstdlib>
#include <string>

namespace pp::host {
namespace {

struct tCrashAt {
  std::string event;
  int pass = 0;  // 0: never
};

tCrashAt FromEnvironment() {
  const char *value = std::getenv("PP_HOST_CRASH_AT");
  if (value == nullptr || *value == '\0') return {};
  std::string text(value);
  const auto hash = text.find('#');
  if (hash == std::string::npos) return {text, 1};
  const int pass = std::atoi(text.c_str() + hash + 1);
  // Zero, a negative or no number after # means the first pass.
  return {text.substr(0, hash), pass > 0 ? pass : 1};
}

}  // namespace

void CrashPoint(std::string_view event) {
  static const tCrashAt crashAt = FromEnvironment();
  static int passes = 0;
  // Only a matching name moves the count: with #3 two matches return and the third goes on.
  if (crashAt.pass == 0 || event != crashAt.event || ++passes < crashAt.pass) return;
#ifdef SIGKILL
  std::raise(SIGKILL);
#endif
  std::_Exit(137);
}

}  // namespace pp::host
