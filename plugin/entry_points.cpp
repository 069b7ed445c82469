#include "plugin/entry_points.h"

#include <exception>
#include <string>
#include <string_view>

#include "platform/os/application.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/format.h"
#include "plugin/descriptor.h"
#include "plugin/object_manager.h"
#include "plugin/param_block.h"
#include "support/log_line.h"

namespace pp::plugin {
namespace {

using namespace pp::literals;

// The application window handle the plug-in had before the host's window replaced it.
std::uint32_t gSavedApplicationHandle = 0;

// A start-up failure: status 1, one log line, false.
bool FailInitialize(std::string_view message, std::int32_t *status) {
  StoreStatus(status, PTS_EXCEPTION);
  support::LogLine(std::string("PT_Initialize -> FAIL Message:") + std::string(message));
  return false;
}

}  // namespace

bool Initialize(pt_handle appWindow, std::int32_t *paymentType, const char **shortName, tHostCallback callback,
                std::int32_t *status) {
  auto &descriptor = Descriptor();
  support::CreateLog();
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
  } catch (const std::exception &failure) {
    return FailInitialize(failure.what(), status);
  } catch (...) {
    return FailInitialize({}, status);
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
    if (const auto *registry = ObjectManager(); registry != nullptr && registry->Count() > 0)
      support::LogLine(rtl::Format("Зависших объектов: %d"_cp, {static_cast<std::int32_t>(registry->Count())}));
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
  support::FreeLog();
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
