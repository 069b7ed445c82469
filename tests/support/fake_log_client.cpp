// Test builds of a log server client. Each build records every call it receives as one line in the
// file its setting names, so a test can see what the log asked of it:
//   init <setting> <number> / message <stamped|raw> <executable> <library> [<prefix>] <text> / finalize
// FAKE_CLIENT_ANSWER is what DLL_Initialize and DLL_MessageToLogServer answer; with
// FAKE_CLIENT_WITHOUT_FINALIZE the build lacks DLL_Finalize, making it an incomplete client.
// Plain C library calls only: C++ library templates would leave symbols that keep the library from
// ever being unloaded, and the tests watch it being unloaded.
#include <stdint.h>
#include <stdio.h>

#include "platform/logclient/log_client_api.h"

namespace {

char gRecord[4096];

// Binary, so that a line ends with the LF written, on Windows too.
FILE *OpenRecord() { return gRecord[0] == '\0' ? nullptr : fopen(gRecord, "ab"); }

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t PT_STDCALL DLL_Initialize(const char *setting, int32_t number) {
  snprintf(gRecord, sizeof gRecord, "%s", setting);
  if (FILE *record = OpenRecord()) {
    fprintf(record, "init %s %d\n", setting, static_cast<int>(number));
    fclose(record);
  }
  return FAKE_CLIENT_ANSWER;
}

#ifndef FAKE_CLIENT_WITHOUT_FINALIZE
__attribute__((visibility("default"))) void PT_STDCALL DLL_Finalize() {
  if (FILE *record = OpenRecord()) {
    fprintf(record, "finalize\n");
    fclose(record);
  }
}
#endif

__attribute__((visibility("default"))) int32_t PT_STDCALL DLL_MessageToLogServer(double dateTime,
                                                                                 const char *executable,
                                                                                 const char *library,
                                                                                 const char *prefix, const char *text) {
  if (FILE *record = OpenRecord()) {
    fprintf(record, "message %s %s %s [%s] %s\n", dateTime != 0 ? "stamped" : "raw", executable, library, prefix, text);
    fclose(record);
  }
  return FAKE_CLIENT_ANSWER;
}

}  // extern "C"
