// Little-endian fields of recorded bytes (blocks and request records as the host model received them),
// for checking layouts against the documented offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pp::test {

inline std::int32_t Int32At(const std::vector<std::uint8_t> &bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 4; i-- > 0;) value = value << 8 | bytes.at(offset + i);
  return static_cast<std::int32_t>(value);
}

// The zero-terminated text at `offset`.
inline std::string TextAt(const std::vector<std::uint8_t> &bytes, std::size_t offset) {
  std::string text;
  for (std::size_t i = offset; i < bytes.size() && bytes[i] != 0; ++i) text += static_cast<char>(bytes[i]);
  return text;
}

}  // namespace pp::test
