#include "plugin/entry_points.h"

#include <exception>

#include "platform/os/application.h"
#include "plugin/descriptor.h"
#include "plugin/object_manager.h"
#include "plugin/param_block.h"

namespace pp::plugin {
namespace {

// The application window handle the plug-in had before the host's window replaced it.
std::uint32_t gSavedApplicationHandle = 0;

}  // namespace

bool Initialize(pt_handle appWindow, std::int32_t *paymentType, const char **shortName, tHostCallback callback,
                std::int32_t *status) {
  auto &descriptor = Descriptor();
  CreateObjectManager();
  StoreStatus(status, PTS_ERROR);
  if (descriptor.blankClass == nullptr) return false;
  try {
    gSavedApplicationHandle = os::GetApplicationHandle();
    os::SetApplicationHandle(appWindow);
    if (paymentType != nullptr) *paymentType = descriptor.blankClass->GetPaymentType();
    if (shortName != nullptr) *shortName = descriptor.blankClass->GetShortName();
    descriptor.hostCallback = callback;
    if (descriptor.windowClass != nullptr) {
      descriptor.window = descriptor.windowClass->CreateInstance();
      descriptor.window->Hide();
    }
    if (descriptor.initHook != nullptr) return descriptor.initHook(status);
    StoreStatus(status, PTS_OK);
    return true;
  } catch (const std::exception &) {
    StoreStatus(status, PTS_EXCEPTION);
    return false;
  } catch (...) {
    StoreStatus(status, PTS_EXCEPTION);
    return false;
  }
}

bool Finalize(std::int32_t *status) {
  auto &descriptor = Descriptor();
  os::SetApplicationHandle(gSavedApplicationHandle);
  descriptor.hostCallback = nullptr;
  bool result = true;
  if (descriptor.finalizeHook != nullptr) {
    result = descriptor.finalizeHook(status);
  } else {
    StoreStatus(status, PTS_OK);
  }
  // The registry goes before the window: a blank still bound to the window detaches itself while it is
  // freed, so it must never meet a window that is already gone.
  descriptor.hostCallback = nullptr;
  try {
    FreeObjectManager();
  } catch (...) {
    // Objects that fail to go away must not keep the plug-in from stopping.
  }
  try {
    descriptor.window.reset();
  } catch (...) {
    // A window that fails to go away must not keep the plug-in from stopping.
  }
  descriptor.window = nullptr;
  return result;
}

bool ProcessMessage(pt_handle handle, std::uint32_t code, void *block, std::int32_t *status) {
  try {
    const auto handler = Descriptor().messageHandler;
    return handler != nullptr && handler(handle, code, block, status);
  } catch (...) {
    StoreStatus(status, PTS_EXCEPTION);
    return false;
  }
}

}  // namespace pp::plugin
