/*
 * Wraps AskHost for single-value requests: the result starts as the fallback and is replaced only
 * in the read step, which runs after the host has answered true.
 */
#include "hostlink/host_request.h"

namespace pp::hostlink {

std::int32_t AskHostInt32(pt_handle handle, std::uint32_t code, std::int32_t fallback) {
  std::int32_t value = fallback;
  AskHost(handle, code, PTH_VALUE_BLOCK_SIZE, NoInput, [&](tBlock &b) { value = b.GetInt32(PTH_VALUE_OFFSET); });
  return value;
}

std::uint8_t AskHostByte(pt_handle handle, std::uint32_t code, std::uint8_t fallback) {
  std::uint8_t value = fallback;
  AskHost(handle, code, PTH_VALUE_BLOCK_SIZE, NoInput, [&](tBlock &b) { value = b.GetByte(PTH_VALUE_OFFSET); });
  return value;
}

// NoInput as the reader leaves nothing to fetch, so a true answer from the host is enough for
// true.
bool SendHostInt32(pt_handle handle, std::uint32_t code, std::int32_t value) {
  return AskHost(
      handle, code, PTH_VALUE_BLOCK_SIZE, [&](tBlock &b) { b.SetInt32(PTH_VALUE_OFFSET, value); }, NoInput);
}

}  // namespace pp::hostlink
