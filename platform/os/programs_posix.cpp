// The POSIX side of running programs: posix_spawn with the path itself (the PATH search is ours).
#include <errno.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "platform/os/paths.h"
#include "platform/os/programs.h"
#include "platform/os/system.h"

extern char **environ;

namespace pp::os {

std::string detail::ProgramFileName(std::string_view name) {
  return name.find('/') == std::string_view::npos ? std::string(name) : std::string();
}

bool detail::IsExecutableFile(const std::string &path) {
  struct stat info {};
  // The regular-file test matters because folders usually carry the execute bit too, which access
  // alone would accept.
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

int RunProgram(const std::string &path, const std::vector<std::string> &args) {
  if (!IsAbsolutePath(path)) return -1;
  std::vector<char *> argv;
  // The pointers borrow the strings of path and args, which outlive the spawn call.
  argv.push_back(const_cast<char *>(path.c_str()));
  for (const auto &arg : args) argv.push_back(const_cast<char *>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  // A signal can interrupt the wait; without the retry the child would stay unreaped and its exit
  // code be lost.
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return -1;
  // A child killed by a signal has no exit code and gives -1, the same answer as a failed start.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace pp::os
