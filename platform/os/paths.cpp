/*
 * Answers the executable's path from a mutex-guarded override or else from the system, and splits
 * paths purely as text, without touching the disk.
 */
#include "platform/os/paths.h"

#include <algorithm>
#include <mutex>

#include "platform/os/system.h"

namespace pp::os {
namespace {

struct tExecutableOverride {
  std::mutex lock;
  std::string path;
};

tExecutableOverride &Override() {
  static tExecutableOverride state;
  return state;
}

}  // namespace

std::string ExecutablePath() {
  {
    auto &state = Override();
    std::lock_guard guard(state.lock);
    if (!state.path.empty()) return state.path;
  }
  return detail::OwnExecutablePath();
}

void OverrideExecutablePath(std::string path) {
  auto &state = Override();
  std::lock_guard guard(state.lock);
  state.path = std::move(path);
}

std::string_view FolderOf(std::string_view path) {
  const auto last = std::find_if(path.rbegin(), path.rend(), IsPathSeparator);
  // For "/a/b.txt" on POSIX the last separator is at index 2, so the length is 3 and the folder
  // "/a/"; without a separator it is 0.
  return path.substr(0, static_cast<std::size_t>(path.rend() - last));
}

std::string_view FileNameOf(std::string_view path) { return path.substr(FolderOf(path).size()); }

std::string ChangeExtension(std::string_view path, std::string_view extension) {
  const auto folderLength = FolderOf(path).size();
  auto dot = path.rfind('.');
  // A dot in the folder part starts no extension: in "/a.d/log" it is at 2, before folderLength 5,
  // so the extension is appended.
  if (dot == std::string_view::npos || dot < folderLength) dot = path.size();
  std::string result(path.substr(0, dot));
  result += extension;
  return result;
}

}  // namespace pp::os
