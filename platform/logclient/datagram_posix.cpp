// The POSIX side of the loopback datagram: BSD sockets.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/logclient/datagram.h"

namespace pp::logclient {

bool tLoopbackDatagram::Open(std::uint16_t port, int timeoutMs) {
  // Releases the earlier socket first, so a failed reopening leaves the object closed.
  Close();
  const int handle = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (handle < 0) return false;
  if (timeoutMs > 0) {
    // Split into seconds and microseconds: 1500 ms becomes 1 s and 500000 us.
    const timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    setsockopt(handle, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  }
  socket_ = static_cast<std::uintptr_t>(handle);
  port_ = port;
  return true;
}

bool tLoopbackDatagram::Send(std::string_view bytes) const {
  if (!IsOpen()) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port_);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const auto sent = sendto(static_cast<int>(socket_), bytes.data(), bytes.size(), 0,
                           reinterpret_cast<const sockaddr *>(&address), sizeof address);
  // A failed sendto gives -1, which never equals the size.
  return sent == static_cast<ssize_t>(bytes.size());
}

void tLoopbackDatagram::Close() {
  if (IsOpen()) close(static_cast<int>(socket_));
  // The destructor calls Close again, and by then the system may have given the same number to
  // another descriptor.
  socket_ = kNone;
}

}  // namespace pp::logclient
