// The standard message handler of the descriptor: the common frame of every host-to-plug-in message,
// the split of the codes into module, blank and window messages, and the one guard of them all. A
// failure inside a message of any range becomes its status here (its own code for a tMessageFailure,
// PTS_ERROR otherwise, a field outside the block included) and never escapes; the status and result
// are written into the block header, within the block's stated size, on every path but a block
// shorter than the header.
#pragma once

#include <cstdint>

#include "pt_pp/plugin_api.h"

namespace pp::plugin {

bool DispatchMessage(pt_handle handle, std::uint32_t code, void *block, std::int32_t *status);

}  // namespace pp::plugin
