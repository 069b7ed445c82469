// What tests ask of the operating system beyond the product's own platform layer: whether a library
// file is loaded, a child program run to its end, and a datagram receiver on the loopback address. One variant per system
// (system_posix.cpp, system_win32.cpp), chosen by the build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pp::test {

// What a program run as a child process did: its exit code (-1 when it did not exit normally) and
// what it wrote to its standard output and error.
struct tProgramRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the program `args[0]` with the other arguments (no shell) and waits for it.
tProgramRun RunProgram(const std::vector<std::string> &args);

// True while the library file at `path` is loaded in this process.
bool IsLibraryLoaded(const std::string &path);

// A datagram socket bound to a free port of 127.0.0.1. Throws when the system gives none.
class tLoopbackReceiver {
 public:
  tLoopbackReceiver();
  ~tLoopbackReceiver();
  tLoopbackReceiver(const tLoopbackReceiver &) = delete;
  tLoopbackReceiver &operator=(const tLoopbackReceiver &) = delete;

  std::uint16_t Port() const { return port_; }
  // The next datagram, waiting at most a second for it; "" when none came.
  std::string Receive();

 private:
  std::uintptr_t socket_ = 0;
  std::uint16_t port_ = 0;
};

}  // namespace pp::test
