// The three functions pt_PP exports. Nothing else leaves the library (see exports.map, and the .def
// files on Windows).
#include "plugin/entry_points.h"
#include "pt_pp/plugin_api.h"

#define PT_EXPORT __attribute__((visibility("default")))

extern "C" {

PT_EXPORT int32_t PT_STDCALL PT_Initialize(pt_handle appWindow, int32_t *paymentType, const char **shortName,
                                           tHostCallback callback, int32_t *status) {
  return pp::plugin::Initialize(appWindow, paymentType, shortName, callback, status) ? 1 : 0;
}

PT_EXPORT int32_t PT_STDCALL PT_Finalize(int32_t *status) { return pp::plugin::Finalize(status) ? 1 : 0; }

PT_EXPORT int32_t PT_STDCALL PT_ProcessMessage(pt_handle handle, uint32_t code, void *block, int32_t *status) {
  return pp::plugin::ProcessMessage(handle, code, block, status) ? 1 : 0;
}

}  // extern "C"
