// tPlugInDescriptor: the one registration record that ties the host link to this payment type.
// Filled by RegisterPlugIn at library load; the window and the host callback are set by
// PT_Initialize and cleared by PT_Finalize. Used on the host's thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "blank/blank_class.h"
#include "hostlink/plugin_window.h"
#include "pt_pp/plugin_api.h"

namespace pp::plugin {

using tPlugInHook = bool (*)(std::int32_t *status);
using tMessageHandler = bool (*)(pt_handle handle, std::uint32_t code, void *block, std::int32_t *status);

struct tPlugInDescriptor {
  const blank::tBlankClass *blankClass = nullptr;
  const hostlink::tWindowClass *windowClass = nullptr;
  tPlugInHook initHook = nullptr;
  tMessageHandler messageHandler = nullptr;
  // The window and the host callback live in the host link (hostlink/host_link.h), where the blanks
  // reach them.
  tPlugInHook finalizeHook = nullptr;
};

tPlugInDescriptor &Descriptor();

// Stores the five values, substitutes the standard dispatcher for a null handler and clears the
// window field.
void RegisterPlugIn(const blank::tBlankClass *blankClass, const hostlink::tWindowClass *windowClass,
                    tPlugInHook initHook, tPlugInHook finalizeHook, tMessageHandler messageHandler);

}  // namespace pp::plugin
