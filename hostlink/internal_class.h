// tInternalClass: the base of every object the registry holds (blanks and the proxies of host
// objects). It carries the host's handle of the object and the busy count that CallHost keeps while a
// request on that handle is in progress.
//
// Destroying an object first takes its own registry entry out (if it still has one), so the registry
// never refers to a freed object however the object goes away. Used on the host's thread only.
#pragma once

#include <cstdint>

#include "pt_pp/plugin_api.h"

namespace pp::hostlink {

class tInternalClass {
 public:
  explicit tInternalClass(pt_handle hostHandle) : hostHandle_(hostHandle) {}
  virtual ~tInternalClass();
  tInternalClass(const tInternalClass &) = delete;
  tInternalClass &operator=(const tInternalClass &) = delete;

  // The host's handle of the object; for a blank, the host handle given at creation. May be 0.
  pt_handle HostHandle() const { return hostHandle_; }
  // The key of the object's registry entry (a blank's plug-in handle), 0 while it has none.
  pt_handle RegistryKey() const { return registered_ ? registryKey_ : 0; }

  // Number of host requests on this handle in progress; never below 0.
  std::int32_t BusyCount() const { return busyCount_; }
  void RaiseBusy() { ++busyCount_; }
  void LowerBusy() {
    if (busyCount_ > 0) --busyCount_;
  }

 private:
  friend class tObjectManager;

  pt_handle hostHandle_;
  std::int32_t busyCount_ = 0;
  // Set by the registry while an entry holds the object.
  bool registered_ = false;
  pt_handle registryKey_ = 0;
};

}  // namespace pp::hostlink
