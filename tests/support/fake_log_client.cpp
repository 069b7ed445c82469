// Test builds of a log server client. Each build records every call it receives as one line in the
// file its setting names, so a test can see what the log asked of it:
//   init <setting> <number> / message <stamped?> <executable> <library> <prefix> <text> / finalize
// FAKE_CLIENT_ANSWER is what DLL_Initialize and DLL_MessageToLogServer answer; with
// FAKE_CLIENT_WITHOUT_FINALIZE the build lacks DLL_Finalize, making it an incomplete client.
#include <cstdint>
#include <fstream>
#include <string>

namespace {

std::string gRecord;

void Record(const std::string &line) {
  if (!gRecord.empty()) std::ofstream(gRecord, std::ios::app) << line << "\n";
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) std::int32_t DLL_Initialize(const char *setting, std::int32_t number) {
  gRecord = setting;
  Record("init " + gRecord + " " + std::to_string(number));
  return FAKE_CLIENT_ANSWER;
}

#ifndef FAKE_CLIENT_WITHOUT_FINALIZE
__attribute__((visibility("default"))) void DLL_Finalize() { Record("finalize"); }
#endif

__attribute__((visibility("default"))) std::int32_t DLL_MessageToLogServer(double dateTime, const char *executable,
                                                                           const char *library, const char *prefix,
                                                                           const char *text) {
  Record(std::string("message ") + (dateTime != 0 ? "stamped " : "raw ") + executable + " " + library + " [" +
         prefix + "] " + text);
  return FAKE_CLIENT_ANSWER;
}

}  // extern "C"
