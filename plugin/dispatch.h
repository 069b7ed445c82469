// The standard message handler of the descriptor: the common frame of every host-to-plug-in message
// and the split of the codes into module, blank and window messages.
#pragma once

#include <cstdint>

#include "pt_pp/plugin_api.h"

namespace pp::plugin {

bool DispatchMessage(pt_handle handle, std::uint32_t code, void *block, std::int32_t *status);

}  // namespace pp::plugin
