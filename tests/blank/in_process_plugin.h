// The plug-in's message entry as a host calls it, for tests that run the plug-in in-process: the host
// model prints through it (module message 3 for each field of a template).
#pragma once

#include <cstdint>

#include "plugin/entry_points.h"
#include "pt_pp/plugin_api.h"

namespace pp::test {

inline std::int32_t PT_STDCALL InProcessPlugIn(pt_handle handle, std::uint32_t code, void *block,
                                               std::int32_t *status) {
  return plugin::ProcessMessage(handle, code, block, status) ? 1 : 0;
}

}  // namespace pp::test
