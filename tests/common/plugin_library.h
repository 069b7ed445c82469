// Loads the built plug-in (PP_PLUGIN_PATH) as a host does and resolves its three exports. Each instance
// loads the library afresh (and unloads it when destroyed), so a test starts from library load.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/os/library.h"
#include "pt_pp/plugin_api.h"

namespace pp::test {

class tPluginLibrary {
 public:
  // The entry points as a host declares them: stdcall on 32-bit Windows, like the callback.
  using tInitialize = int32_t(PT_STDCALL *)(pt_handle, int32_t *, const char **, tHostCallback, int32_t *);
  using tFinalize = int32_t(PT_STDCALL *)(int32_t *);
  using tProcessMessage = int32_t(PT_STDCALL *)(pt_handle, uint32_t, void *, int32_t *);

  explicit tPluginLibrary(const std::string &path = PP_PLUGIN_PATH) : library_(os::tLibrary::FromPath(path)) {
    if (!library_.IsLoaded()) throw std::runtime_error("cannot load " + path);
    Initialize = Resolve<tInitialize>("PT_Initialize");
    Finalize = Resolve<tFinalize>("PT_Finalize");
    ProcessMessage = Resolve<tProcessMessage>("PT_ProcessMessage");
  }

  tInitialize Initialize = nullptr;
  tFinalize Finalize = nullptr;
  tProcessMessage ProcessMessage = nullptr;

 private:
  template <typename F>
  F Resolve(const char *name) {
    void *symbol = library_.FindExport(name);
    if (symbol == nullptr) throw std::runtime_error(std::string("missing export ") + name);
    return reinterpret_cast<F>(symbol);
  }

  os::tLibrary library_;
};

}  // namespace pp::test
