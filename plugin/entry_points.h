// The work of the three exports. exports.cpp only forwards to these, so the C ABI surface stays one
// thin file.
#pragma once

#include <cstdint>

#include "pt_pp/plugin_api.h"

namespace pp::plugin {

bool Initialize(pt_handle appWindow, std::int32_t *paymentType, const char **shortName, tHostCallback callback,
                std::int32_t *status);
bool Finalize(std::int32_t *status);
bool ProcessMessage(pt_handle handle, std::uint32_t code, void *block, std::int32_t *status);

}  // namespace pp::plugin
