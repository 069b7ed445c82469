// tHostLink: what the layers below the top of the plug-in need of its registration: the host's callback
// with the payment type the plug-in calls it with, and the one blank window. PT_Initialize fills it and
// PT_Finalize clears it (plugin/entry_points.cpp); the rest of the descriptor (the classes and hooks)
// stays with the top. Used on the host's thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "hostlink/plugin_window.h"
#include "pt_pp/plugin_api.h"

namespace pp::hostlink {

struct tHostLink {
  tHostCallback hostCallback = nullptr;
  // The payment type every request to the host carries as its first argument.
  std::int32_t paymentType = 0;
  // Owned here from PT_Initialize to PT_Finalize; null while the plug-in is stopped.
  std::unique_ptr<tPlugInWindow> window;
};

tHostLink &HostLink();

}  // namespace pp::hostlink
