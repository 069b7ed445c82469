// The Win32 side of the loopback datagram: Winsock. Each open socket holds one use of Winsock
// (WSAStartup), given back when it closes, so the library needs no set-up of its own.
#include <winsock2.h>

#include "platform/logclient/datagram.h"

namespace pp::logclient {

bool tLoopbackDatagram::Open(std::uint16_t port, int timeoutMs) {
  Close();
  WSADATA data{};
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return false;
  // Not inherited by child processes, as SOCK_CLOEXEC makes it on POSIX.
  const SOCKET handle = WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  if (handle == INVALID_SOCKET) {
    WSACleanup();
    return false;
  }
  if (timeoutMs > 0) {
    const DWORD timeout = static_cast<DWORD>(timeoutMs);
    setsockopt(handle, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char *>(&timeout), sizeof timeout);
  }
  socket_ = static_cast<std::uintptr_t>(handle);
  port_ = port;
  return true;
}

bool tLoopbackDatagram::Send(std::string_view bytes) const {
  if (!IsOpen() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port_);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int sent = sendto(static_cast<SOCKET>(socket_), bytes.data(), static_cast<int>(bytes.size()), 0,
                          reinterpret_cast<const sockaddr *>(&address), sizeof address);
  return sent == static_cast<int>(bytes.size());
}

void tLoopbackDatagram::Close() {
  if (!IsOpen()) return;
  closesocket(static_cast<SOCKET>(socket_));
  WSACleanup();
  socket_ = kNone;
}

}  // namespace pp::logclient
