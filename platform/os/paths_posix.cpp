// The POSIX side of the path unit: the program's file from /proc, modules from the dynamic loader.
#include <dlfcn.h>
#include <limits.h>
#include <link.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>

#include "platform/os/paths.h"
#include "platform/os/system.h"

namespace pp::os {

std::string detail::OwnExecutablePath() {
  std::string buffer(PATH_MAX, '\0');
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return {};
  buffer.resize(static_cast<std::size_t>(length));
  return buffer;
}

bool IsPathSeparator(char c) { return c == '/'; }

bool IsAbsolutePath(std::string_view path) { return path.starts_with('/'); }

std::string ModulePath(const void *address) {
  Dl_info info{};
  link_map *module = nullptr;
  if (dladdr1(address, &info, reinterpret_cast<void **>(&module), RTLD_DL_LINKMAP) == 0) return {};
  // The main program has no name of its own in the loader's list.
  if (module != nullptr && module->l_name[0] == '\0') return detail::OwnExecutablePath();
  if (info.dli_fname == nullptr || info.dli_fname[0] == '\0') return {};
  // The name is what the loader was given, which may be relative to a working folder that has
  // changed since; the resolved path is what callers can rely on.
  const std::unique_ptr<char, decltype(&free)> resolved(realpath(info.dli_fname, nullptr), &free);
  return resolved ? std::string(resolved.get()) : std::string(info.dli_fname);
}

}  // namespace pp::os
