/*
 * Decides which requests the console accepts and which browser is its operator. Host and origin
 * checks compare a request's text with the address and port given at construction, and the token
 * check lets a caller go on to open a session. Sessions live in one list under a mutex, and the
 * count of open streams with the time of the last close decides when a session may be dropped and
 * its role passed on.
 */
#include "host/console/console_access.h"

#include <arpa/inet.h>
#include <sys/random.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <stdexcept>

namespace pp::host::console {
namespace {

constexpr std::size_t kMaxSessions = 16;
// How long an operator's page may be away (a reload, a moment offline) before another browser with
// the token takes the operator's place.
constexpr std::int64_t kOperatorGoneMs = 5000;

// The steady clock keeps the waiting time unaffected by changes to the system's date.
std::int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The sizes are compared first because std::equal takes its length from the first text. The casts
// matter because std::tolower is undefined for negative char values.
bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::string RandomToken() {
  std::array<unsigned char, 32> bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    // getrandom may fill fewer bytes than asked or be interrupted by a signal, so the loop carries
    // on from what is already there.
    const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("the system's random source failed");
    }
    filled += static_cast<std::size_t>(got);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (const auto byte : bytes) {
    token += kHex[byte >> 4];
    token += kHex[byte & 15];
  }
  return token;
}

bool SameSecret(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    difference |= static_cast<unsigned char>(static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]));
  return difference == 0;
}

// Parsing and printing again gives one spelling per IPv6 address, which HostAllowed needs as it
// compares text. What does not parse as IPv6 comes back without further change.
std::string ListenAddress(std::string_view address) {
  if (address.size() >= 2 && address.front() == '[' && address.back() == ']')
    address = address.substr(1, address.size() - 2);
  const std::string given(address);
  in6_addr binary{};
  if (inet_pton(AF_INET6, given.c_str(), &binary) != 1) return given;
  std::array<char, INET6_ADDRSTRLEN> text{};
  return inet_ntop(AF_INET6, &binary, text.data(), text.size()) != nullptr ? std::string(text.data()) : given;
}

tConsoleAccess::tConsoleAccess(std::string token, std::string address, int port)
    : token_(std::move(token)), address_(std::move(address)), port_(port) {}

std::string tConsoleAccess::Authority() const {
  const bool ipv6 = address_.find(':') != std::string::npos;
  return (ipv6 ? "[" + address_ + "]" : address_) + ":" + std::to_string(port_);
}

std::string tConsoleAccess::Url() const { return "http://" + Authority() + "/?token=" + token_; }

std::string tConsoleAccess::CookieName() const { return "pp_console_" + std::to_string(port_); }

bool tConsoleAccess::HostAllowed(std::string_view host) const {
  if (SameTextIgnoringCase(host, Authority())) return true;
  const bool loopback = address_ == "127.0.0.1" || address_ == "::1";
  return loopback && SameTextIgnoringCase(host, "localhost:" + std::to_string(port_));
}

// The scheme must match exactly and the rest must pass as a Host, so "null" or an https origin is
// refused.
bool tConsoleAccess::OriginAllowed(std::string_view origin) const {
  constexpr std::string_view kScheme = "http://";
  return origin.starts_with(kScheme) && HostAllowed(origin.substr(kScheme.size()));
}

// The caller holds mutex_; the pointer is good until the list of sessions changes.
tConsoleAccess::tSession *tConsoleAccess::Find(std::string_view id) {
  tSession *found = nullptr;
  // Every session is compared, so the time taken tells nothing of which one matched.
  for (auto &session : sessions_)
    if (SameSecret(session.id, id)) found = &session;
  return found;
}

const tConsoleAccess::tSession *tConsoleAccess::Find(std::string_view id) const {
  return const_cast<tConsoleAccess *>(this)->Find(id);
}

// The lock covers the whole choice, so two browsers arriving together cannot both become operator.
// Stale sessions go first, which frees both places and the role. If the operator's last stream
// closed at 10000 ms, a browser coming at 15000 is a viewer, as 5000 is not more than the limit;
// at 15001 it becomes the operator.
std::string tConsoleAccess::OpenSession() {
  const std::lock_guard lock(mutex_);
  const auto now = SteadyMs();
  // An operator whose page has gone away for good is forgotten; so are viewers without a page.
  std::erase_if(sessions_, [&](const tSession &s) { return s.streams == 0 && now - s.lastSeenMs > kOperatorGoneMs; });
  if (sessions_.size() >= kMaxSessions) return {};
  const bool operatorHere =
      std::ranges::any_of(sessions_, [](const tSession &s) { return s.role == tRole::kOperator; });
  tSession session;
  session.id = RandomToken();
  session.role = operatorHere ? tRole::kViewer : tRole::kOperator;
  // Counts as seen now, which gives the new page time to open its stream before it can be dropped.
  session.lastSeenMs = now;
  sessions_.push_back(session);
  return session.id;
}

tRole tConsoleAccess::RoleOf(std::string_view session) const {
  const std::lock_guard lock(mutex_);
  const auto *found = Find(session);
  return found != nullptr ? found->role : tRole::kNone;
}

// Streams are counted because several tabs can share one cookie; an unknown session is ignored.
void tConsoleAccess::StreamOpened(std::string_view session) {
  const std::lock_guard lock(mutex_);
  if (auto *found = Find(session)) ++found->streams;
}

void tConsoleAccess::StreamClosed(std::string_view session) {
  const std::lock_guard lock(mutex_);
  if (auto *found = Find(session)) {
    found->streams = std::max(0, found->streams - 1);
    // The waiting time runs from here, but matters once no stream is left; a reload that opens a
    // new stream in time keeps the role.
    found->lastSeenMs = SteadyMs();
  }
}

}  // namespace pp::host::console
