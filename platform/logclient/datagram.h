// A datagram socket aimed at one port of the loopback address, 127.0.0.1: the log server client's
// network target. One variant per system (datagram_posix.cpp, datagram_win32.cpp). Moves, never copies.
#pragma once

#include <cstdint>
#include <string_view>

namespace pp::logclient {

class tLoopbackDatagram {
 public:
  tLoopbackDatagram() = default;
  ~tLoopbackDatagram() { Close(); }
  tLoopbackDatagram(tLoopbackDatagram &&other) noexcept;
  tLoopbackDatagram &operator=(tLoopbackDatagram &&other) noexcept;
  tLoopbackDatagram(const tLoopbackDatagram &) = delete;
  tLoopbackDatagram &operator=(const tLoopbackDatagram &) = delete;

  // Opens a socket for the port, with a send timeout when timeoutMs is positive. False when the system
  // gives no socket.
  bool Open(std::uint16_t port, int timeoutMs);
  bool IsOpen() const { return socket_ != kNone; }
  // Sends the bytes as one datagram; true when all of them went out.
  bool Send(std::string_view bytes) const;
  void Close();

 private:
  static constexpr std::uintptr_t kNone = ~std::uintptr_t{0};
  std::uintptr_t socket_ = kNone;
  std::uint16_t port_ = 0;
};

}  // namespace pp::logclient
