/*
 * Reads and writes little-endian numbers and zero-ended texts at byte offsets of a block that
 * states its own size in its first four bytes. The constructor settles the usable size, and every
 * access then goes through Check before it touches memory. A field that does not fit throws
 * tWireError and leaves the block unchanged.
 */
#include "host/wire.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace pp::host {

tWire::tWire(std::uint8_t *data, std::size_t available) : data_(data), size_(0) {
  if (data == nullptr || available < 4) throw tWireError("no block");
  std::uint32_t stated = 0;
  for (int i = 3; i >= 0; --i) stated = stated << 8 | data[i];
  // The smaller size wins: a block stating 500 with 401 bytes available is held to 401, one
  // stating 100 to 100.
  size_ = std::min<std::size_t>(stated, available);
}

tWire tWire::Sub(std::size_t offset, std::size_t length) const {
  Check(offset, length);
  // The part carries no size field of its own; its size is the given length, and its offsets count
  // from its own start.
  return tWire(data_ + offset, length, true);
}

void tWire::Check(std::size_t offset, std::size_t length) const {
  // Subtracting cannot wrap once the offset is known to fit, whereas offset + length could. With
  // size 13, offset 9 and length 4 pass; offset 10 fails, as 4 > 3.
  if (offset > size_ || length > size_ - offset) throw tWireError("field outside the block");
}

std::int32_t tWire::GetInt32(std::size_t offset) const {
  Check(offset, 4);
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | data_[offset + static_cast<std::size_t>(i)];
  return static_cast<std::int32_t>(v);
}

void tWire::SetInt32(std::size_t offset, std::int32_t value) {
  Check(offset, 4);
  const auto v = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) data_[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint8_t tWire::GetByte(std::size_t offset) const {
  Check(offset, 1);
  return data_[offset];
}

void tWire::SetByte(std::size_t offset, std::uint8_t value) {
  Check(offset, 1);
  data_[offset] = value;
}

void tWire::SetDouble(std::size_t offset, double value) {
  Check(offset, 8);
  const auto bits = std::bit_cast<std::uint64_t>(value);
  for (std::size_t i = 0; i < 8; ++i) data_[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::string tWire::GetZText(std::size_t offset, std::size_t maxChars) const {
  const auto field = Bytes(offset, maxChars + 1);
  // The search leaves out the field's last byte, so a text without a zero ends after maxChars
  // characters.
  const auto end = std::find(field.begin(), field.end() - 1, std::uint8_t{0});
  return {field.begin(), end};
}

void tWire::SetZText(std::size_t offset, std::size_t maxChars, std::string_view text) {
  const auto field = Bytes(offset, maxChars + 1);
  const auto cut = text.substr(0, maxChars);
  std::memcpy(field.data(), cut.data(), cut.size());
  // The cut leaves room for this zero; bytes after it keep their old contents.
  field[cut.size()] = 0;
}

std::span<std::uint8_t> tWire::Bytes(std::size_t offset, std::size_t length) const {
  Check(offset, length);
  return {data_ + offset, length};
}

}  // namespace pp::host
