#include "plugin/dispatch.h"

#include <optional>

#include "hostlink/param_block.h"
#include "plugin/dispatchers.h"

namespace pp::plugin {

using hostlink::CheckBlockSize;
using hostlink::StoreStatus;
using hostlink::tBlock;

bool DispatchMessage(pt_handle handle, std::uint32_t code, void *block, std::int32_t *status) {
  if (block != nullptr && !CheckBlockSize(block, PT_BLOCK_HEADER_SIZE, nullptr)) {
    StoreStatus(status, PTS_BLOCK_TOO_SMALL);
    return false;
  }
  std::int32_t local = PTS_NOT_HANDLED;
  bool result = false;
  try {
    // The header is written within the size the block stated when it arrived.
    std::optional<tBlock> view;
    if (block != nullptr) view = tBlock::Of(block);
    switch (code >> 16) {
      case 0x0000:
        result = DispatchModule(handle, code, block, local);
        break;
      case 0x0003:
        result = DispatchBlank(handle, code, block, local);
        break;
      case 0x0005:
        result = DispatchWindow(handle, code, block, local);
        break;
      default:
        break;
    }
    if (view) {
      view->SetStatus(local);
      view->SetResult(result);
    }
  } catch (...) {
    local = PTS_ERROR;
    result = false;
  }
  StoreStatus(status, local);
  return result;
}

}  // namespace pp::plugin
