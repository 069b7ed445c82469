#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/common/system.h"

namespace pp::test {

bool IsLibraryLoaded(const std::string &path) {
  void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle != nullptr) dlclose(handle);
  return handle != nullptr;
}

tLoopbackReceiver::tLoopbackReceiver() {
  const int handle = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (handle < 0) throw std::runtime_error("no datagram socket");
  socket_ = static_cast<std::uintptr_t>(handle);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(handle, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
      getsockname(handle, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
    close(handle);
    throw std::runtime_error("no loopback port");
  }
  port_ = ntohs(address.sin_port);
}

tLoopbackReceiver::~tLoopbackReceiver() { close(static_cast<int>(socket_)); }

std::string tLoopbackReceiver::Receive() {
  pollfd waiting{static_cast<int>(socket_), POLLIN, 0};
  if (poll(&waiting, 1, 1000) != 1) return {};
  char buffer[512];
  const auto received = recv(static_cast<int>(socket_), buffer, sizeof buffer, MSG_DONTWAIT);
  return received > 0 ? std::string(buffer, static_cast<std::size_t>(received)) : std::string();
}

}  // namespace pp::test
