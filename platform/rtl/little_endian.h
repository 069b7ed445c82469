// The one codec of fixed-width values on the wire: parameter blocks and the records inside them are
// packed and little-endian, so a value may start at any byte. These helpers read and write byte by
// byte, never through a cast pointer, and give the same bytes on a host of either byte order. Every
// layer uses them (the plug-in's block reader, its records, the host model and the tests); the callers
// check the bounds, these do not.
//
// StoreStatus belongs here too: the status out-pointer travels with every exchange, and every layer
// that answers one (the plug-in and the host model) writes it the same way.
#pragma once

#include <bit>
#include <cstdint>

namespace pp::rtl {

constexpr std::uint16_t LoadLE16(const std::uint8_t *p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

constexpr void StoreLE16(std::uint8_t *p, std::uint16_t value) {
  p[0] = static_cast<std::uint8_t>(value);
  p[1] = static_cast<std::uint8_t>(value >> 8);
}

constexpr std::uint32_t LoadLE32(const std::uint8_t *p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

constexpr void StoreLE32(std::uint8_t *p, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

constexpr std::uint64_t LoadLE64(const std::uint8_t *p) { return LoadLE32(p) | std::uint64_t{LoadLE32(p + 4)} << 32; }

constexpr void StoreLE64(std::uint8_t *p, std::uint64_t value) {
  StoreLE32(p, static_cast<std::uint32_t>(value));
  StoreLE32(p + 4, static_cast<std::uint32_t>(value >> 32));
}

// An 8-byte IEEE 754 double, little-endian like the integers.
constexpr double LoadLEDouble(const std::uint8_t *p) { return std::bit_cast<double>(LoadLE64(p)); }
constexpr void StoreLEDouble(std::uint8_t *p, double value) { StoreLE64(p, std::bit_cast<std::uint64_t>(value)); }

// Stores `code` through a status out-pointer; a null pointer is skipped, so callers may always pass one.
constexpr void StoreStatus(std::int32_t *status, std::int32_t code) {
  if (status != nullptr) *status = code;
}

}  // namespace pp::rtl
