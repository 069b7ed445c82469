#include "platform/os/library.h"

#include <dlfcn.h>

#include <utility>

namespace pp::os {
namespace {

void *Open(const std::string &file) { return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL); }

}  // namespace

tLibrary::~tLibrary() { Free(); }

tLibrary::tLibrary(tLibrary &&other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

tLibrary &tLibrary::operator=(tLibrary &&other) noexcept {
  if (this != &other) {
    Free();
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

tLibrary tLibrary::FromPath(const std::string &path) {
  if (path.empty() || path.front() != '/') return {};
  return tLibrary(Open(path));
}

tLibrary tLibrary::ByName(const std::string &name) {
  if (name.empty() || name.find('/') != std::string::npos) return {};
  return tLibrary(Open(name));
}

void *tLibrary::FindExport(const char *name) const { return handle_ == nullptr ? nullptr : dlsym(handle_, name); }

void tLibrary::Free() {
  if (handle_ != nullptr) dlclose(std::exchange(handle_, nullptr));
}

}  // namespace pp::os
