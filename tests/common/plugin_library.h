// Loads the built pt_PP.so with dlopen, as a host does, and resolves its three exports. Each instance
// loads the library afresh (and unloads it when destroyed), so a test starts from library load.
#pragma once

#include <dlfcn.h>

#include <stdexcept>
#include <string>

#include "pt_pp/plugin_api.h"

namespace pp::test {

class tPluginLibrary {
 public:
  using tInitialize = int32_t (*)(pt_handle, int32_t *, const char **, tHostCallback, int32_t *);
  using tFinalize = int32_t (*)(int32_t *);
  using tProcessMessage = int32_t (*)(pt_handle, uint32_t, void *, int32_t *);

  explicit tPluginLibrary(const std::string &path = PP_PLUGIN_PATH)
      : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) throw std::runtime_error(std::string("dlopen: ") + dlerror());
    Initialize = Resolve<tInitialize>("PT_Initialize");
    Finalize = Resolve<tFinalize>("PT_Finalize");
    ProcessMessage = Resolve<tProcessMessage>("PT_ProcessMessage");
  }
  ~tPluginLibrary() { dlclose(handle_); }
  tPluginLibrary(const tPluginLibrary &) = delete;
  tPluginLibrary &operator=(const tPluginLibrary &) = delete;

  tInitialize Initialize = nullptr;
  tFinalize Finalize = nullptr;
  tProcessMessage ProcessMessage = nullptr;

 private:
  template <typename F>
  F Resolve(const char *name) {
    void *symbol = dlsym(handle_, name);
    if (symbol == nullptr) throw std::runtime_error(std::string("missing export ") + name);
    return reinterpret_cast<F>(symbol);
  }

  void *handle_;
};

}  // namespace pp::test
