/*
 * Runs child programs, asks the dynamic loader about a library file and receives datagrams through
 * POSIX calls. RunProgram points the child's two output streams at temporary files, waits for the
 * child to end and only then reads them back through ReadAll. The receiver's constructor binds a
 * socket and records its port, Receive polls that socket, and the destructor closes it.
 */
#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "tests/common/system.h"

namespace pp::test {

namespace {

std::string ReadAll(std::FILE *file) {
  std::string text;
  // The child wrote through a duplicate of this descriptor, which shares its file offset, so
  // reading must first go back to the start.
  std::rewind(file);
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  // Closing also deletes the file, since it came from tmpfile; the caller must not use it
  // afterwards.
  std::fclose(file);
  return text;
}

}  // namespace

tProgramRun RunProgram(const std::vector<std::string> &args) {
  std::FILE *out = std::tmpfile();
  std::FILE *err = std::tmpfile();
  if (out == nullptr || err == nullptr) throw std::runtime_error("no temporary file");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fileno(out), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fileno(err), STDERR_FILENO);
  std::vector<char *> argv;
  for (const auto &arg : args) argv.push_back(const_cast<char *>(arg.c_str()));
  // posix_spawn finds the end of the arguments by this null.
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  tProgramRun run;
  if (spawned == 0) {
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal, or never spawned, keeps the -1.
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  }
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  return run;
}

bool IsLibraryLoaded(const std::string &path) {
  // RTLD_NOLOAD loads nothing, but a handle it returns counts as a reference, hence the dlclose.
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
  // The port in the address is still 0, so the system picks one and getsockname reads it back.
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
