// CreateBlank: the registry's half of module message 2, at the top because it is the one registry
// operation that works with blanks (through tRMTBlank and the descriptor's blank class).
#pragma once

#include <cstdint>

#include "hostlink/object_manager.h"
#include "pt_pp/plugin_api.h"

namespace pp::blank {
class tRMTBlank;
}

namespace pp::plugin {

// Constructs a blank of the descriptor's blank class, loads the stored text (null when absent),
// registers it in `registry`, runs its creation follow-up and answers it; null when it is not created.
// A blank whose follow-up fails is freed again and the failure raised.
blank::tRMTBlank *CreateBlank(hostlink::tObjectManager &registry, pt_handle hostHandle, pt_handle session,
                              std::int32_t identityHigh, std::int32_t identityLow, const char *storedText,
                              std::int32_t length);

}  // namespace pp::plugin
