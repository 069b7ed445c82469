/*
 * Keeps the plug-in's single registration record, built on first use so that registration at
 * library load doesn't depend on initialisation order.
 */
#include "plugin/descriptor.h"

#include "hostlink/host_link.h"
#include "plugin/dispatch.h"

namespace pp::plugin {

tPlugInDescriptor &Descriptor() {
  static tPlugInDescriptor descriptor;
  return descriptor;
}

void RegisterPlugIn(const blank::tBlankClass *blankClass, const hostlink::tWindowClass *windowClass,
                    tPlugInHook initHook, tPlugInHook finalizeHook, tMessageHandler messageHandler) {
  auto &d = Descriptor();
  d.blankClass = blankClass;
  d.windowClass = windowClass;
  d.initHook = initHook;
  d.finalizeHook = finalizeHook;
  d.messageHandler = messageHandler != nullptr ? messageHandler : &DispatchMessage;
  // Drops any window made by a previously registered window class.
  hostlink::HostLink().window.reset();
}

}  // namespace pp::plugin
