// The one guard of every request the plug-in sends to the host with a block. A request never raises:
// the caller passes what to write and what to read, and gets false when the host did not answer or its
// answer could not be read, so the caller keeps the default named at the call.
#pragma once

#include <cstdint>
#include <utility>

#include "hostlink/host_call.h"
#include "hostlink/param_block.h"

namespace pp::hostlink {

// Sends `code` on `handle` with a new zero-filled block of `size` bytes. `fill` writes the inputs
// into the block; when the host answers true, `read` takes the outputs. True only when both happened.
// `read` should put its results into the caller's variables only at its end, since a field that lies
// outside the block stops it midway.
template <typename Fill, typename Read>
bool AskHost(pt_handle handle, std::uint32_t code, std::uint32_t size, Fill &&fill, Read &&read) {
  try {
    tOwnedBlock block(size);
    auto view = block.View();
    std::forward<Fill>(fill)(view);
    if (!CallHost(handle, code, block.Get(), nullptr)) return false;
    std::forward<Read>(read)(view);
    return true;
  } catch (...) {
    return false;
  }
}

// A request without a block: the host's answer.
inline bool TellHost(pt_handle handle, std::uint32_t code) { return CallHost(handle, code, nullptr, nullptr); }

// The common shapes of object requests, on 13-byte blocks with the value at offset 9.
inline void NoInput(tBlock &) {}
std::int32_t AskHostInt32(pt_handle handle, std::uint32_t code, std::int32_t fallback);
std::uint8_t AskHostByte(pt_handle handle, std::uint32_t code, std::uint8_t fallback);
// Sends a dword at offset 9; answers the host's answer.
bool SendHostInt32(pt_handle handle, std::uint32_t code, std::int32_t value);

}  // namespace pp::hostlink
