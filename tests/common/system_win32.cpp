/*
 * Runs child programs through cmd.exe, asks the Windows loader about a library file and receives
 * datagrams through Winsock. RunProgram lets the shell redirect both outputs to files, reads them
 * once the shell has returned and then deletes them. Each receiver holds its own Winsock start-up
 * from constructor to destructor.
 */
#include <winsock2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/common/system.h"

namespace pp::test {

tProgramRun RunProgram(const std::vector<std::string> &args) {
  // cmd.exe runs the quoted command line with both outputs sent to files; the whole line is quoted
  // once more, as cmd /c wants.
  const auto folder = std::filesystem::temp_directory_path();
  const auto outPath = folder / ("pp-run-" + std::to_string(GetCurrentProcessId()) + ".out");
  const auto errPath = folder / ("pp-run-" + std::to_string(GetCurrentProcessId()) + ".err");
  std::string line = "\"";
  for (const auto &arg : args) line += "\"" + arg + "\" ";
  // With the arguments a.exe and x the line becomes ""a.exe" "x" >"outPath" 2>"errPath"", and cmd
  // strips only the outermost pair of quotes.
  line += ">\"" + outPath.string() + "\" 2>\"" + errPath.string() + "\"\"";
  tProgramRun run;
  run.exitCode = std::system(line.c_str());
  const auto read = [](const std::filesystem::path &path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  };
  run.out = read(outPath);
  run.err = read(errPath);
  // With an error code, remove reports a failure there instead of throwing, so the results are
  // still returned.
  std::error_code ignored;
  std::filesystem::remove(outPath, ignored);
  std::filesystem::remove(errPath, ignored);
  return run;
}

bool IsLibraryLoaded(const std::string &path) {
  std::string native = path;
  // GetModuleHandle wants backslashes in a path. It adds no reference to the module, so there is
  // nothing to release.
  std::replace(native.begin(), native.end(), '/', '\\');
  return GetModuleHandleA(native.c_str()) != nullptr;
}

tLoopbackReceiver::tLoopbackReceiver() {
  WSADATA data{};
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) throw std::runtime_error("no Winsock");
  const SOCKET handle = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (handle == INVALID_SOCKET) {
    // The destructor does not run when a constructor throws, so each failure path undoes the
    // start-up itself.
    WSACleanup();
    throw std::runtime_error("no datagram socket");
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof address;
  if (bind(handle, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
      getsockname(handle, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
    closesocket(handle);
    WSACleanup();
    throw std::runtime_error("no loopback port");
  }
  socket_ = static_cast<std::uintptr_t>(handle);
  port_ = ntohs(address.sin_port);
}

tLoopbackReceiver::~tLoopbackReceiver() {
  closesocket(static_cast<SOCKET>(socket_));
  WSACleanup();
}

std::string tLoopbackReceiver::Receive() {
  const SOCKET handle = static_cast<SOCKET>(socket_);
  fd_set waiting;
  FD_ZERO(&waiting);
  FD_SET(handle, &waiting);
  timeval timeout{1, 0};
  // Winsock ignores the first argument. The result is 1 when a datagram waits and 0 after the full
  // second, which gives an empty string.
  if (select(0, &waiting, nullptr, nullptr, &timeout) != 1) return {};
  char buffer[512];
  const int received = recv(handle, buffer, sizeof buffer, 0);
  return received > 0 ? std::string(buffer, static_cast<std::size_t>(received)) : std::string();
}

}  // namespace pp::test
