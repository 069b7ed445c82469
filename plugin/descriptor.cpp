#include "plugin/descriptor.h"

#include "plugin/dispatch.h"

namespace pp::plugin {

tPlugInDescriptor &Descriptor() {
  static tPlugInDescriptor descriptor;
  return descriptor;
}

void RegisterPlugIn(const tBlankClass *blankClass, const tWindowClass *windowClass, tPlugInHook initHook,
                    tPlugInHook finalizeHook, tMessageHandler messageHandler) {
  auto &d = Descriptor();
  d.blankClass = blankClass;
  d.windowClass = windowClass;
  d.initHook = initHook;
  d.finalizeHook = finalizeHook;
  d.messageHandler = messageHandler != nullptr ? messageHandler : &DispatchMessage;
  d.window.reset();
}

}  // namespace pp::plugin
