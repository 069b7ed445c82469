// The console's HTTP server (cpp-httplib): the page and its assets, compiled into the program; the
// event stream (Server-Sent Events) of the screen, the station's state and the transcript; and the
// browser's input, handed to the hub as commands. It never calls the plug-in: only the plug-in's own
// thread takes the commands from the hub.
//
// Every request passes the access checks first (console_access.h): its Host must name the console,
// an Origin must be the console's own, a cross-site fetch is refused, and it must carry the
// browser's session cookie, which the page's first request gets in exchange for the token in the
// address; a body is at most kMaxBody bytes. Only the operator's browser may send input.
#pragma once

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "host/console/console_access.h"
#include "host/console/console_hub.h"

namespace httplib {
class Server;
}

namespace pp::host::console {

class tConsoleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class tConsoleServer {
 public:
  static constexpr std::size_t kMaxBody = 16 * 1024;
  static constexpr int kMaxStreams = 6;
  static constexpr std::size_t kMaxHeaders = 64;

  // Binds `address`:`port` (port 0: a free one), tConsoleError when it cannot, and serves on a
  // thread of its own until Stop. The token is made from the system's random source unless given.
  tConsoleServer(tConsoleHub &hub, const std::string &address, int port, std::string token = RandomToken());
  ~tConsoleServer();
  tConsoleServer(const tConsoleServer &) = delete;
  tConsoleServer &operator=(const tConsoleServer &) = delete;

  int Port() const { return port_; }
  const tConsoleAccess &Access() const { return *access_; }
  // Stops the hub, which ends the streams, then the server; waits for its thread.
  void Stop();

 private:
  void Route();

  tConsoleHub &hub_;
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::unique_ptr<tConsoleAccess> access_;
  std::atomic<int> streams_{0};
  std::thread thread_;
};

}  // namespace pp::host::console
