// Library load and unload of pt_PP.so, and the registration of this payment type's classes.
//
// This is the only unit that names the concrete blank and window classes. Its one static object runs
// the start-up of the library's units in their fixed order when the library is loaded, and their
// shut-down in the reverse order when it is unloaded.
#include <memory>

#include "blank/blank_class.h"
#include "blank/category_list.h"
#include "blank/pp_mtf.h"
#include "blank/rmt_blank.h"
#include "hostlink/host_link.h"
#include "hostlink/object_manager.h"
#include "hostlink/param_block.h"
#include "hostlink/plugin_window.h"
#include "platform/rtl/cp1251.h"
#include "plugin/descriptor.h"
#include "support/html_draw.h"
#include "support/log_line.h"
#include "support/string_table.h"
#include "support/translation.h"
#include "windows/pp_mtf_window.h"

namespace pp::plugin {

using hostlink::FreeObjectManager;
using hostlink::StoreStatus;
using hostlink::tPlugInWindow;
using hostlink::tWindowClass;
namespace {

using namespace pp::literals;

class tBlankWindowClass final : public tWindowClass {
 public:
  std::unique_ptr<tPlugInWindow> CreateInstance() const override {
    return std::make_unique<windows::TfmPPMTF>(*Descriptor().blankClass);
  }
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

// Load: the string table's built-in texts, the translation (nothing to do until a window asks), the log unit, the shared category list, the HTML drawing
// library of the information panel, then the registration of the call-office blank (tPPMTF). Unload
// runs the same units backwards.
struct tLibraryUnits {
  tLibraryUnits() {
    support::LoadTableDefaults();
    support::OpenTranslationUnit();
    support::OpenLogUnit();
    blank::CreateCategoryList();
    support::LoadHtmlDrawLibrary();
    RegisterPlugIn(&blank::PPMTFClass(), &kWindowClass, &InitHook, &FinalizeHook, nullptr);
  }
  ~tLibraryUnits() {
    FreeObjectManager();
    hostlink::HostLink().window.reset();
    support::FreeHtmlDrawLibrary();
    blank::FreeCategoryList();
    support::CloseLogUnit();
    support::CloseTranslationUnit();
    support::ClearTable();
  }
  tLibraryUnits(const tLibraryUnits &) = delete;
  tLibraryUnits &operator=(const tLibraryUnits &) = delete;
};

const tLibraryUnits gLibraryUnits;

}  // namespace
}  // namespace pp::plugin
