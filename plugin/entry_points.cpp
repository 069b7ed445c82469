#include "plugin/entry_points.h"

#include <exception>
#include <string>
#include <string_view>

#include "hostlink/host_link.h"
#include "hostlink/object_manager.h"
#include "hostlink/param_block.h"
#include "platform/os/application.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/format.h"
#include "plugin/descriptor.h"
#include "support/log_line.h"
#include "support/translation.h"

namespace pp::plugin {

using hostlink::CreateObjectManager;
using hostlink::FreeObjectManager;
using hostlink::ObjectManager;
using hostlink::StoreStatus;
namespace {

using namespace pp::literals;

// The application window handle the plug-in had before the host's window replaced it.
std::uint32_t gSavedApplicationHandle = 0;

// A start-up failure: status 1, one log line, false. Runs inside a handler, so nothing may escape.
bool FailInitialize(std::string_view message, std::int32_t *status) noexcept {
  StoreStatus(status, PTS_EXCEPTION);
  try {
    support::LogLine(std::string("PT_Initialize -> FAIL Message:").append(message));
  } catch (...) {
    // Without memory for the line the failure goes unlogged; the status still tells the host.
  }
  return false;
}

}  // namespace

bool Initialize(pt_handle appWindow, std::int32_t *paymentType, const char **shortName, tHostCallback callback,
                std::int32_t *status) {
  auto &descriptor = Descriptor();
  auto &link = hostlink::HostLink();
  support::CreateLog();
  CreateObjectManager();
  StoreStatus(status, PTS_ERROR);
  if (descriptor.blankClass == nullptr) return false;
  try {
    gSavedApplicationHandle = os::GetApplicationHandle();
    os::SetApplicationHandle(appWindow);
    if (paymentType != nullptr) *paymentType = descriptor.blankClass->GetPaymentType();
    if (shortName != nullptr) *shortName = descriptor.blankClass->GetShortName();
    link.paymentType = descriptor.blankClass->GetPaymentType();
    link.hostCallback = callback;
    // Named before the window exists, which is the first to be translated from it.
    support::SetLanguageFilePath(support::LanguageFileBesideModule());
    if (descriptor.windowClass != nullptr) {
      link.window = descriptor.windowClass->CreateInstance();
      link.window->Hide();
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
  auto &link = hostlink::HostLink();
  os::SetApplicationHandle(gSavedApplicationHandle);
  link.hostCallback = nullptr;
  bool result = true;
  if (descriptor.finalizeHook != nullptr) {
    result = descriptor.finalizeHook(status);
  } else {
    StoreStatus(status, PTS_OK);
  }
  // The registry goes before the window: a blank still bound to the window detaches itself while it is
  // freed, so it must never meet a window that is already gone.
  link.hostCallback = nullptr;
  try {
    if (const auto *registry = ObjectManager(); registry != nullptr && registry->Count() > 0)
      support::LogLine(rtl::Format("Зависших объектов: %d"_cp, {static_cast<std::int32_t>(registry->Count())}));
    FreeObjectManager();
  } catch (...) {
    // Objects that fail to go away must not keep the plug-in from stopping.
  }
  link.window.reset();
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
