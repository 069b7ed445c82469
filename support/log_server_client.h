// The log server client as the plug-in's log uses it: LogClient.so loaded at run time, its three entry
// points, and the calls the log makes through them.
//
// Only the log (tUniLog) owns one. The library is looked up by its bare name through the system's
// library search first, then in the host executable's folder; the working folder is never searched.
// It is used only when all three entry points exist; otherwise it is unloaded at once and the client
// stays inactive. Send may be called from several threads at once; the client does its own locking.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/logclient/log_client_api.h"
#include "platform/os/library.h"

namespace pp::support {

// The hint the log gives the client with its setting.
inline constexpr int kLogClientHint = 500;

class tLogServerClient {
 public:
  // No client: lines go to the file.
  tLogServerClient() = default;
  // Loads the client for a non-empty `setting` (an empty one loads nothing) and initialises it with the
  // setting and kLogClientHint. `executableFolder` ends with a separator.
  tLogServerClient(const std::string &setting, std::string_view executableFolder);
  // Finalises and unloads an active client.
  ~tLogServerClient();
  tLogServerClient(const tLogServerClient &) = delete;
  tLogServerClient &operator=(const tLogServerClient &) = delete;

  bool IsActive() const { return message_ != nullptr; }
  // What DLL_Initialize answered (false without a client).
  bool InitializeAnswer() const { return initializeAnswer_; }

  // Hands one line to the client: nothing without a client, else its answer.
  std::optional<bool> Send(double dateTime, const std::string &executableName, const std::string &libraryName,
                           const std::string &prefix, const std::string &text) const;

 private:
  os::tLibrary library_;
  tDllFinalize finalize_ = nullptr;
  tDllMessageToLogServer message_ = nullptr;
  bool initializeAnswer_ = false;
};

}  // namespace pp::support
