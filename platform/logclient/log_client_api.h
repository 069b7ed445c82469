/* The entry points of a log server client library (LogClient.so, on Windows LogClient.dll), as the plug-in's log looks
 * them up.
 *
 * The log loads the library at run time, looks up all three entry points by these names and uses the
 * client only when all three exist. Texts are zero-terminated code page 1251 strings owned by the
 * caller for the duration of the call. Booleans travel as a 32-bit integer whose low byte is 0 or 1.
 * DLL_MessageToLogServer may be called from several threads at once; DLL_Initialize and DLL_Finalize
 * are called once each, before the first and after the last message. All three use the Windows stdcall
 * convention, as a client built by someone else for the host does: on 32-bit Windows the callee removes
 * the arguments, so a caller of the other convention would leave the stack off by their size. */
#ifndef PP_PLATFORM_LOGCLIENT_LOG_CLIENT_API_H
#define PP_PLATFORM_LOGCLIENT_LOG_CLIENT_API_H

#include <stdint.h>

#include "pt_pp/plugin_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Prepares the client. `setting` is the log's setting from the host's configuration (never empty),
 * `number` a hint the client may use (the log passes 500). True when the client can take lines. */
typedef int32_t(PT_STDCALL *tDllInitialize)(const char *setting, int32_t number);
/* Releases what DLL_Initialize took. */
typedef void(PT_STDCALL *tDllFinalize)(void);
/* Takes one line: the moment as a date-time double (0 for a line without time stamp), the host
 * executable's and the plug-in library's file names, a file prefix ("" for none) and the text. True
 * when the line was delivered; false tells the log to write it to its own file. */
typedef int32_t(PT_STDCALL *tDllMessageToLogServer)(double dateTime, const char *executableName,
                                                    const char *libraryName, const char *prefix, const char *text);

/* The library's file name as the log looks it up. */
#ifdef _WIN32
#define PP_LOG_CLIENT_LIBRARY "LogClient.dll"
#else
#define PP_LOG_CLIENT_LIBRARY "LogClient.so"
#endif
#define PP_LOG_CLIENT_INITIALIZE "DLL_Initialize"
#define PP_LOG_CLIENT_FINALIZE "DLL_Finalize"
#define PP_LOG_CLIENT_MESSAGE "DLL_MessageToLogServer"

#ifdef __cplusplus
}
#endif

#endif
