// The three range dispatchers behind DispatchMessage: module messages (below 0x10000), blank messages
// (0x3xxxx) and window messages (0x5xxxx). Each receives the local status already set to 3 and answers
// the result; it writes its own codes into the status. A failure it lets escape is answered by
// DispatchMessage, the one guard of every range: a field, count, capacity or offset of the block that
// points outside the block raises tBlockOutOfRange before anything is written and answers status 2; a
// failure with a code of its own raises tMessageFailure (plugin/message_guard.h). Internal to the top.
#pragma once

#include <cstdint>

#include "pt_pp/plugin_api.h"

namespace pp::plugin {

bool DispatchModule(pt_handle handle, std::uint32_t code, void *block, std::int32_t &status);
bool DispatchBlank(pt_handle handle, std::uint32_t code, void *block, std::int32_t &status);
bool DispatchWindow(pt_handle handle, std::uint32_t code, void *block, std::int32_t &status);

}  // namespace pp::plugin
