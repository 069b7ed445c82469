// Library load and unload of pt_PP.so, and the registration of this payment type's classes.
//
// This is the only unit that names the concrete blank and window classes. Its one static object runs
// the start-up of the library's units in their fixed order when the library is loaded, and their
// shut-down in the reverse order when it is unloaded.
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "blank/blank_class.h"
#include "blank/category_list.h"
#include "blank/pp_mtf.h"
#include "blank/rmt_blank.h"
#include "blank/window_link.h"
#include "hostlink/host_link.h"
#include "hostlink/object_manager.h"
#include "hostlink/param_block.h"
#include "hostlink/plugin_window.h"
#include "platform/os/window_handles.h"
#include "platform/rtl/cp1251.h"
#include "plugin/descriptor.h"
#include "support/log_line.h"
#include "support/string_table.h"

namespace pp::plugin {

using hostlink::FreeObjectManager;
using hostlink::StoreStatus;
using hostlink::tPlugInWindow;
using hostlink::tScreenPoint;
using hostlink::tWindowClass;
namespace {

using namespace pp::literals;

// The blank window until the window layer provides the real one: a window of the window system with no
// controls of its own. It binds one blank at a time, keeps the view blank for stored texts shown
// read-only, and has nothing to fill, commit or focus.
class tBlankWindow final : public tPlugInWindow, public blank::tBlankWindowLink {
 public:
  tBlankWindow() : handle_(os::CreateWindowHandle(0)), viewBlank_(Descriptor().blankClass->Create(0, 0, -1, -1)) {}
  ~tBlankWindow() override {
    SetBlank(nullptr);
    viewBlank_.reset();
    os::DestroyWindowHandle(handle_);
  }
  tBlankWindow(const tBlankWindow &) = delete;
  tBlankWindow &operator=(const tBlankWindow &) = delete;

  pt_handle Handle() const override { return handle_; }
  // Hidden by any means, the window lets go of its blank: a hidden window never holds one, so a blank
  // that forgets the window (HideWindow while not shown) cannot leave it a pointer to a freed blank.
  void Hide() override {
    if (blank_ != nullptr) return SetBlank(nullptr);
    os::SetWindowVisible(handle_, false);
  }
  bool IsVisible() const override { return os::IsWindowVisible(handle_); }

  void SetBlank(blank::tRMTBlank *blank) override {
    if (blank_ != nullptr && blank_->Window() == this) {
      CommitEdits();
      // Unbound first, so the blank no longer counts as shown while it lets go of the window.
      std::exchange(blank_, nullptr)->SetWindow(nullptr);
    }
    blank_ = blank;
    if (blank == nullptr) {
      os::SetWindowVisible(handle_, false);
      return;
    }
    ++updateLock_;
    blank->SetWindow(this);
    --updateLock_;
    blank->MarkShown();
    os::SetWindowVisible(handle_, true);
  }
  blank::tRMTBlank *CurrentBlank() const override { return blank_; }
  std::int32_t UpdateLock() const override { return updateLock_; }
  void RefreshAll() override {}
  void ShowSourceGlyph() override {}
  void UpdateEnabledState() override {}
  void CommitEdits() override {}
  void FocusField(std::int32_t) override {}
  void ShowInfoText(std::string_view) override {}

  void ShowBlankText(std::optional<std::string_view> storedText) override {
    if (!storedText) {
      os::SetWindowVisible(handle_, true);
      return;
    }
    SetBlank(nullptr);
    viewBlank_->LoadFromText(*storedText);
    viewBlank_->SetReadOnlyView(true);
    SetBlank(viewBlank_.get());
  }
  // The window has no frame of its own: its main panel starts at the window's top-left corner.
  tScreenPoint GetScreenOrigin() const override { return {origin_.x + 3, origin_.y + 3}; }

 private:
  pt_handle handle_;
  std::unique_ptr<blank::tRMTBlank> viewBlank_;
  blank::tRMTBlank *blank_ = nullptr;
  std::int32_t updateLock_ = 0;
  // Where the window stands on the screen; nothing moves it yet.
  tScreenPoint origin_;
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

const tBlankWindowClass kWindowClass;

// Load: the string table's built-in texts, the log unit, the shared category list, then the
// registration of the call-office blank (tPPMTF). Unload runs the same units backwards.
struct tLibraryUnits {
  tLibraryUnits() {
    support::LoadTableDefaults();
    support::OpenLogUnit();
    blank::CreateCategoryList();
    RegisterPlugIn(&blank::PPMTFClass(), &kWindowClass, &InitHook, &FinalizeHook, nullptr);
  }
  ~tLibraryUnits() {
    FreeObjectManager();
    hostlink::HostLink().window.reset();
    blank::FreeCategoryList();
    support::CloseLogUnit();
    support::ClearTable();
  }
  tLibraryUnits(const tLibraryUnits &) = delete;
  tLibraryUnits &operator=(const tLibraryUnits &) = delete;
};

const tLibraryUnits gLibraryUnits;

}  // namespace
}  // namespace pp::plugin
