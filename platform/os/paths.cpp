#include "platform/os/paths.h"

#include <dlfcn.h>
#include <limits.h>
#include <link.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <mutex>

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

std::string OwnExecutable() {
  std::string buffer(PATH_MAX, '\0');
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return {};
  buffer.resize(static_cast<std::size_t>(length));
  return buffer;
}

}  // namespace

std::string ExecutablePath() {
  {
    auto &state = Override();
    std::lock_guard guard(state.lock);
    if (!state.path.empty()) return state.path;
  }
  return OwnExecutable();
}

void OverrideExecutablePath(std::string path) {
  auto &state = Override();
  std::lock_guard guard(state.lock);
  state.path = std::move(path);
}

std::string ModulePath(const void *address) {
  Dl_info info{};
  link_map *module = nullptr;
  if (dladdr1(address, &info, reinterpret_cast<void **>(&module), RTLD_DL_LINKMAP) == 0) return {};
  // The main program has no name of its own in the loader's list.
  if (module != nullptr && module->l_name[0] == '\0') return OwnExecutable();
  if (info.dli_fname == nullptr || info.dli_fname[0] == '\0') return {};
  // The name is what the loader was given, which may be relative to a working folder that has
  // changed since; the resolved path is what callers can rely on.
  const std::unique_ptr<char, decltype(&free)> resolved(realpath(info.dli_fname, nullptr), &free);
  return resolved ? std::string(resolved.get()) : std::string(info.dli_fname);
}

std::string_view FolderOf(std::string_view path) {
  const auto last = path.rfind(kPathSeparator);
  return last == std::string_view::npos ? std::string_view{} : path.substr(0, last + 1);
}

std::string_view FileNameOf(std::string_view path) { return path.substr(FolderOf(path).size()); }

std::string ChangeExtension(std::string_view path, std::string_view extension) {
  const auto folderLength = FolderOf(path).size();
  auto dot = path.rfind('.');
  if (dot == std::string_view::npos || dot < folderLength) dot = path.size();
  std::string result(path.substr(0, dot));
  result += extension;
  return result;
}

}  // namespace pp::os
