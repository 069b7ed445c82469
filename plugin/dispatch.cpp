#include "plugin/dispatch.h"

#include <optional>

#include "hostlink/param_block.h"
#include "plugin/dispatchers.h"
#include "plugin/message_guard.h"

namespace pp::plugin {

using hostlink::CheckBlockSize;
using hostlink::StoreStatus;
using hostlink::tBlock;

namespace {

// The dispatcher of a code's range; null for a range the plug-in does not handle.
auto RangeDispatcher(std::uint32_t code) -> bool (*)(pt_handle, std::uint32_t, void *, std::int32_t &) {
  switch (code >> 16) {
    case 0x0000:
      return DispatchModule;
    case 0x0003:
      return DispatchBlank;
    case 0x0005:
      return DispatchWindow;
    default:
      return nullptr;
  }
}

}  // namespace

bool DispatchMessage(pt_handle handle, std::uint32_t code, void *block, std::int32_t *status) {
  if (block != nullptr && !CheckBlockSize(block, PT_BLOCK_HEADER_SIZE, nullptr)) {
    StoreStatus(status, PTS_BLOCK_TOO_SMALL);
    return false;
  }
  // The header is written within the size the block stated when it arrived, which holds it.
  std::optional<tBlock> header;
  if (block != nullptr) header = tBlock::Of(block);
  std::int32_t local = PTS_NOT_HANDLED;
  bool result = false;
  try {
    if (const auto dispatcher = RangeDispatcher(code)) result = dispatcher(handle, code, block, local);
  } catch (const tMessageFailure &failure) {
    local = failure.Status();
    result = false;
  } catch (...) {
    // A field outside the block, and every failure without a code of its own.
    local = PTS_ERROR;
    result = false;
  }
  if (header) {
    header->SetStatus(local);
    header->SetResult(result);
  }
  StoreStatus(status, local);
  return result;
}

}  // namespace pp::plugin
