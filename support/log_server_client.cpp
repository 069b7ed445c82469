/*
 * Binds the log server library at run time and passes lines to it. The constructor either finds
 * all three entry points and keeps two of them, or leaves both pointers null; Send and the
 * destructor look only at those pointers, so an inactive client needs no special handling by its
 * owner.
 */
#include "support/log_server_client.h"

namespace pp::support {
namespace {

// Booleans from the client arrive in the low byte of a 32-bit result.
bool IsTrue(std::int32_t answer) { return (answer & 0xFF) != 0; }

}  // namespace

tLogServerClient::tLogServerClient(const std::string &setting, std::string_view executableFolder) {
  if (setting.empty()) return;
  library_ = os::tLibrary::ByName(PP_LOG_CLIENT_LIBRARY);
  if (!library_.IsLoaded()) {
    library_ = os::tLibrary::FromPath(std::string(executableFolder) + PP_LOG_CLIENT_LIBRARY);
  }
  if (!library_.IsLoaded()) return;
  const auto initialize = reinterpret_cast<tDllInitialize>(library_.FindExport(PP_LOG_CLIENT_INITIALIZE));
  const auto finalize = reinterpret_cast<tDllFinalize>(library_.FindExport(PP_LOG_CLIENT_FINALIZE));
  const auto message = reinterpret_cast<tDllMessageToLogServer>(library_.FindExport(PP_LOG_CLIENT_MESSAGE));
  if (initialize == nullptr || finalize == nullptr || message == nullptr) {
    library_.Free();
    return;
  }
  finalize_ = finalize;
  message_ = message;
  // A false answer does not deactivate the client: Send still offers it lines, and the destructor
  // still finalises it.
  initializeAnswer_ = IsTrue(initialize(setting.c_str(), kLogClientHint));
}

tLogServerClient::~tLogServerClient() {
  // This body runs before library_ is destroyed, so finalize_ still points into loaded code.
  if (finalize_ != nullptr) finalize_();
}

std::optional<bool> tLogServerClient::Send(double dateTime, const std::string &executableName,
                                           const std::string &libraryName, const std::string &prefix,
                                           const std::string &text) const {
  if (message_ == nullptr) return std::nullopt;
  return IsTrue(message_(dateTime, executableName.c_str(), libraryName.c_str(), prefix.c_str(), text.c_str()));
}

}  // namespace pp::support
