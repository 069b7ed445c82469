// Little-endian fields of recorded bytes (blocks and request records as the host model received them),
// for checking layouts against the documented offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/little_endian.h"

namespace pp::test {

inline std::int32_t Int32At(const std::vector<std::uint8_t> &bytes, std::size_t offset) {
  static_cast<void>(bytes.at(offset + 3));  // throws for a field past the end
  return static_cast<std::int32_t>(rtl::LoadLE32(bytes.data() + offset));
}

// The zero-terminated text at `offset`.
inline std::string TextAt(const std::vector<std::uint8_t> &bytes, std::size_t offset) {
  std::string text;
  for (std::size_t i = offset; i < bytes.size() && bytes[i] != 0; ++i) text += static_cast<char>(bytes[i]);
  return text;
}

}  // namespace pp::test
