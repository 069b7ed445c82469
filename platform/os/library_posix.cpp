// The POSIX side of library loading: the dynamic loader, whose search for a bare name covers the
// environment's library path, the run paths of the loading module and the system folders.
#include <dlfcn.h>

#include <utility>

#include "platform/os/library.h"
#include "platform/os/paths.h"

namespace pp::os {
namespace {

void *Open(const std::string &file) { return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL); }

}  // namespace

tLibrary tLibrary::FromPath(const std::string &path) {
  if (!IsAbsolutePath(path)) return {};
  return tLibrary(Open(path));
}

tLibrary tLibrary::ByName(const std::string &name) {
  if (name.empty() || name.find('/') != std::string::npos) return {};
  return tLibrary(Open(name));
}

std::string tLibrary::LastLoadError() {
  const char *error = dlerror();
  return error != nullptr ? error : "";
}

void *tLibrary::FindExport(const char *name) const { return handle_ == nullptr ? nullptr : dlsym(handle_, name); }

void tLibrary::Free() {
  if (handle_ != nullptr) dlclose(std::exchange(handle_, nullptr));
}

}  // namespace pp::os
