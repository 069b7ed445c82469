#include "hostlink/host_call.h"

#include "hostlink/host_link.h"
#include "hostlink/object_manager.h"
#include "hostlink/param_block.h"

namespace pp::hostlink {
namespace {

// The registered object a request is about, remembered by its entry's serial: the host may free the
// object (module message 1) or stop the plug-in while it answers, so the count is lowered again only
// when the very same entry is still registered.
struct tBusyBracket {
  explicit tBusyBracket(pt_handle handle) : handle_(handle) {
    const auto *manager = ObjectManager();
    const auto *entry = manager != nullptr ? manager->FindEntry(handle) : nullptr;
    if (entry == nullptr) return;
    serial_ = entry->serial;
    entry->object->RaiseBusy();
  }
  ~tBusyBracket() {
    if (serial_ == 0) return;
    const auto *manager = ObjectManager();
    const auto *entry = manager != nullptr ? manager->FindEntry(handle_) : nullptr;
    if (entry != nullptr && entry->serial == serial_) entry->object->LowerBusy();
  }
  tBusyBracket(const tBusyBracket &) = delete;
  tBusyBracket &operator=(const tBusyBracket &) = delete;

 private:
  pt_handle handle_;
  std::uint64_t serial_ = 0;
};

}  // namespace

bool CallHost(pt_handle handle, std::uint32_t code, void *block, std::int32_t *status) {
  StoreStatus(status, PTS_NO_HOST);
  const auto &link = HostLink();
  if (link.hostCallback == nullptr) return false;
  try {
    const tBusyBracket busy(handle);
    const std::int32_t answer = link.hostCallback(link.paymentType, handle, code, block, status);
    return (answer & 0xFF) != 0;
  } catch (...) {
    StoreStatus(status, PTS_EXCEPTION);
    return false;
  }
}

}  // namespace pp::hostlink
