/*
 * Moves a socket by leaving the source at kNone, so that its handle is closed by one object only.
 */
#include "platform/logclient/datagram.h"

#include <utility>

namespace pp::logclient {

tLoopbackDatagram::tLoopbackDatagram(tLoopbackDatagram &&other) noexcept
    : socket_(std::exchange(other.socket_, kNone)), port_(other.port_) {}

tLoopbackDatagram &tLoopbackDatagram::operator=(tLoopbackDatagram &&other) noexcept {
  // Without this test a self-move would close its own socket.
  if (this != &other) {
    Close();
    socket_ = std::exchange(other.socket_, kNone);
    port_ = other.port_;
  }
  return *this;
}

}  // namespace pp::logclient
