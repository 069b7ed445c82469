// CallHost: the only road from the plug-in to the host. Every request goes through it, on the thread
// that called into the plug-in. It never raises: a missing callback answers false with status 10, a
// failure inside answers false with status 1. The caller reads the block's outputs only when the
// answer is true and otherwise uses the default named at the call.
#pragma once

#include <cstdint>

#include "pt_pp/plugin_api.h"

namespace pp::hostlink {

bool CallHost(pt_handle handle, std::uint32_t code, void *block, std::int32_t *status);

}  // namespace pp::hostlink
