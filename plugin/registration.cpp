// Library load and unload of pt_PP.so, and the registration of this payment type's classes.
//
// This is the only unit that names the concrete blank and window classes. Its one static object runs
// the start-up of the library's units in their fixed order when the library is loaded, and their
// shut-down in the reverse order when it is unloaded.
#include <memory>

#include "platform/os/window_handles.h"
#include "platform/rtl/cp1251.h"
#include "plugin/class_refs.h"
#include "plugin/descriptor.h"
#include "plugin/object_manager.h"
#include "plugin/param_block.h"
#include "support/log_line.h"
#include "support/string_table.h"

namespace pp::plugin {
namespace {

using namespace pp::literals;

// Payment type 4: calls ordered and paid in cash at a public call office.
class tCallOfficeBlankClass final : public tBlankClass {
 public:
  std::int32_t GetPaymentType() const override { return 4; }
  const char *GetShortName() const override { return "ПП"_cp.data(); }
};

// The blank window as far as the host link needs it: a window of the window system, owned by the
// application window, hidden until a message shows it.
class tBlankWindow final : public tPlugInWindow {
 public:
  tBlankWindow() : handle_(os::CreateWindowHandle(0)) {}
  ~tBlankWindow() override { os::DestroyWindowHandle(handle_); }
  tBlankWindow(const tBlankWindow &) = delete;
  tBlankWindow &operator=(const tBlankWindow &) = delete;
  pt_handle Handle() const override { return handle_; }
  void Hide() override { os::SetWindowVisible(handle_, false); }

 private:
  pt_handle handle_;
};

class tBlankWindowClass final : public tWindowClass {
 public:
  std::unique_ptr<tPlugInWindow> CreateInstance() const override { return std::make_unique<tBlankWindow>(); }
};

// Both hooks of this payment type only report success.
bool InitHook(std::int32_t *status) {
  StoreStatus(status, PTS_OK);
  return true;
}

bool FinalizeHook(std::int32_t *status) {
  StoreStatus(status, PTS_OK);
  return true;
}

const tCallOfficeBlankClass kBlankClass;
const tBlankWindowClass kWindowClass;

// Load: the string table's built-in texts, the log unit, then the registration. Unload runs the same
// units backwards.
struct tLibraryUnits {
  tLibraryUnits() {
    support::LoadTableDefaults();
    support::OpenLogUnit();
    RegisterPlugIn(&kBlankClass, &kWindowClass, &InitHook, &FinalizeHook, nullptr);
  }
  ~tLibraryUnits() {
    FreeObjectManager();
    Descriptor().window.reset();
    support::CloseLogUnit();
    support::ClearTable();
  }
  tLibraryUnits(const tLibraryUnits &) = delete;
  tLibraryUnits &operator=(const tLibraryUnits &) = delete;
};

const tLibraryUnits gLibraryUnits;

}  // namespace
}  // namespace pp::plugin
