// Who may use the console: the token a person is given with its address, the browsers that came
// with it (each a session of its own, in a cookie), and the checks every request passes before it is
// served. The console listens on one address and port; a request must name that address (or
// localhost on the loopback) as its Host, so a page of another site whose name was pointed at this
// machine (DNS rebinding) is refused, and may come from no other origin. The first browser is the
// operator; a second one only watches. Thread-safe: the HTTP server's threads all ask it.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace pp::host::console {

// 32 bytes of the system's random source as 64 hex digits; throws std::runtime_error when the source
// fails, as a guessable token would be worse than none.
std::string RandomToken();

// Whether two texts are equal, in a time that depends on their lengths only, not on where they differ.
bool SameSecret(std::string_view a, std::string_view b);

// The address to listen on as the server binds it and a browser names it: an IPv6 address without
// its brackets and in its shortest form ("[0:0::1]" is "::1"); any other address as given.
std::string ListenAddress(std::string_view address);

enum class tRole { kNone, kOperator, kViewer };

class tConsoleAccess {
 public:
  // `address`: the address the server listens on (as ListenAddress gives it); `port`: its port.
  tConsoleAccess(std::string token, std::string address, int port);

  const std::string &Token() const { return token_; }
  // ADDRESS:PORT as a browser writes it in an address and in its Host header ([::1]:PORT for IPv6).
  std::string Authority() const;
  // The address a person opens: http://ADDRESS:PORT/?token=TOKEN.
  std::string Url() const;
  // The cookie that carries a browser's session (its name holds the port, as cookies do not tell
  // ports apart).
  std::string CookieName() const;

  // A Host header that names the console: ADDRESS:PORT, or localhost:PORT on the loopback (127.0.0.1
  // or ::1).
  bool HostAllowed(std::string_view host) const;
  // An Origin header of the console's own pages (an absent one is the caller's to judge).
  bool OriginAllowed(std::string_view origin) const;
  bool TokenMatches(std::string_view token) const { return SameSecret(token, token_); }

  // A new browser session, after its token was checked: the operator's when no operator is
  // watching (none yet, or the operator's page went away), a viewer's otherwise. Empty when there
  // are too many sessions already.
  std::string OpenSession();
  // The role of the session a cookie names; kNone for an unknown one.
  tRole RoleOf(std::string_view session) const;
  // The session's page opened or closed its event stream: an operator without one for a while gives
  // the role up to the next browser that comes with the token.
  void StreamOpened(std::string_view session);
  void StreamClosed(std::string_view session);

 private:
  struct tSession {
    std::string id;
    tRole role = tRole::kViewer;
    int streams = 0;
    std::int64_t lastSeenMs = 0;  // steady clock, when its last stream closed
  };
  tSession *Find(std::string_view id);
  const tSession *Find(std::string_view id) const;

  std::string token_;
  std::string address_;
  int port_;
  mutable std::mutex mutex_;
  std::vector<tSession> sessions_;
};

}  // namespace pp::host::console
