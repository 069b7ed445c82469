// The plug-in loaded as a workstation loads it: by its whole path, with its three exports looked up
// by their plain names. PT_Initialize and PT_Finalize may be called more than once on one loaded
// library: a host that starts again in the same process starts the plug-in again.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "host/store/host_store.h"
#include "platform/os/library.h"

namespace pp::host {

class tPlugInError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class tPlugInLibrary {
 public:
  // tPlugInError when the library cannot be loaded or lacks an export.
  explicit tPlugInLibrary(const std::string &path);

  // PT_Initialize with the host's callback; the payment type and short name the plug-in reports come
  // back through the pointers. False with the status when the plug-in refuses to start.
  bool Initialize(tHostCallback callback, std::int32_t *paymentType, const char **shortName, std::int32_t *status);
  void Finalize();
  tProcessMessage ProcessMessage() const { return process_; }

 private:
  using tInitialize = std::int32_t(PT_STDCALL *)(pt_handle, std::int32_t *, const char **, tHostCallback,
                                                 std::int32_t *);
  using tFinalize = std::int32_t(PT_STDCALL *)(std::int32_t *);

  os::tLibrary library_;
  tInitialize initialize_ = nullptr;
  tFinalize finalize_ = nullptr;
  tProcessMessage process_ = nullptr;
};

}  // namespace pp::host
