/*
 * Passes a plug-in message to the host's callback together with the blank class's payment type,
 * and reduces the outcome to a bool and a status.
 */
#include "plugin/host_call.h"

#include "plugin/descriptor.h"
#include "plugin/param_block.h"

namespace pp::plugin {

bool CallHost(pt_handle handle, std::uint32_t code, void *block, std::int32_t *status) {
  StoreStatus(status, PTS_NO_HOST);
  const auto &descriptor = Descriptor();
  if (descriptor.hostCallback == nullptr || descriptor.blankClass == nullptr) return false;
  try {
    const std::int32_t answer =
        descriptor.hostCallback(descriptor.blankClass->GetPaymentType(), handle, code, block, status);
    // Only the low byte decides: 0x100 counts as false, 0x101 as true.
    return (answer & 0xFF) != 0;
  } catch (...) {
    StoreStatus(status, PTS_EXCEPTION);
    return false;
  }
}

}  // namespace pp::plugin
