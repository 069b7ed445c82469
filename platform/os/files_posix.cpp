// The POSIX side of the file unit.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/files.h"
#include "platform/os/system.h"

namespace pp::os {

bool detail::IsFolder(const std::string &path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool detail::MakeFolder(const std::string &path) {
  // EEXIST also comes when a plain file has this name, or when another program made the folder in
  // the meantime; IsFolder tells the two apart.
  return mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && IsFolder(path));
}

bool AppendToFile(const std::string &path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool complete = true;
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      complete = false;
      break;
    }
    // write may take fewer bytes than asked: after 4 of 10, the loop goes on with the other 6.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  // close stands first so that the descriptor is released even when a write failed.
  return close(fd) == 0 && complete;
}

}  // namespace pp::os
