#include "plugin/dispatch.h"

#include "plugin/object_manager.h"
#include "plugin/param_block.h"

namespace pp::plugin {
namespace {

// Each range dispatcher starts from status 3 (not handled) and result false; codes it does not know
// leave them so.
bool DispatchModule(pt_handle handle, std::uint32_t code, void *, std::int32_t &status) {
  if (code == PTM_FREE_OBJECT) {
    // Any kind of object; answers whether there was an entry, with status 0 either way.
    status = PTS_OK;
    auto *manager = ObjectManager();
    return manager != nullptr && manager->FreeObject(handle);
  }
  return false;
}
bool DispatchBlank(pt_handle, std::uint32_t, void *, std::int32_t &) { return false; }
bool DispatchWindow(pt_handle, std::uint32_t, void *, std::int32_t &) { return false; }

}  // namespace

bool DispatchMessage(pt_handle handle, std::uint32_t code, void *block, std::int32_t *status) {
  if (block != nullptr && !CheckBlockSize(block, PT_BLOCK_HEADER_SIZE, nullptr)) {
    StoreStatus(status, PTS_BLOCK_TOO_SMALL);
    return false;
  }
  std::int32_t local = PTS_NOT_HANDLED;
  bool result = false;
  try {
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
    if (block != nullptr) {
      auto view = tBlock::Of(block);
      view.SetStatus(local);
      view.SetResult(result);
    }
  } catch (...) {
    local = PTS_ERROR;
    result = false;
  }
  StoreStatus(status, local);
  return result;
}

}  // namespace pp::plugin
