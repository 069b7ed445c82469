/*
 * Gives bounds-checked access to little-endian fields in memory that the caller owns. A view is a
 * pointer and a size fixed at construction; each read or write passes through one check against
 * that size before it touches a byte. Views cut from a view share its bytes, so a write through
 * one is seen through the other, and the memory must outlive them all.
 */
#include "host/model/wire.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/little_endian.h"

namespace pp::host {

std::vector<std::uint8_t> NewBlock(std::uint32_t size) {
  std::vector<std::uint8_t> block(size, 0);
  rtl::StoreLE32(block.data(), size);
  return block;
}

tWire::tWire(std::uint8_t *data, std::size_t available) : data_(data), size_(0) {
  // The size dword itself takes 4 bytes, so they must be there before it is read.
  if (data == nullptr || available < 4) throw tWireError("no block");
  // The smaller size wins: a block that states 200 with 64 available is treated as 64 bytes long.
  size_ = std::min<std::size_t>(rtl::LoadLE32(data), available);
}

tWire tWire::Sub(std::size_t offset, std::size_t length) const {
  Check(offset, length);
  // Takes the length from the caller through the private constructor; the first dword of the part
  // is not read as a size.
  return tWire(data_ + offset, length, true);
}

void tWire::Check(std::size_t offset, std::size_t length) const {
  // Subtracting avoids the wrap that offset + length could have. With a size of 100, 4 bytes at 96
  // pass and at 97 throw; 0 bytes at 100 pass.
  if (offset > size_ || length > size_ - offset) throw tWireError("field outside the block");
}

std::int32_t tWire::GetInt32(std::size_t offset) const {
  Check(offset, 4);
  return static_cast<std::int32_t>(rtl::LoadLE32(data_ + offset));
}

void tWire::SetInt32(std::size_t offset, std::int32_t value) {
  Check(offset, 4);
  rtl::StoreLE32(data_ + offset, static_cast<std::uint32_t>(value));
}

void tWire::SetInt16(std::size_t offset, std::int16_t value) {
  Check(offset, 2);
  rtl::StoreLE16(data_ + offset, static_cast<std::uint16_t>(value));
}

std::int64_t tWire::GetInt64(std::size_t offset) const {
  Check(offset, 8);
  return static_cast<std::int64_t>(rtl::LoadLE64(data_ + offset));
}

void tWire::SetInt64(std::size_t offset, std::int64_t value) {
  Check(offset, 8);
  rtl::StoreLE64(data_ + offset, static_cast<std::uint64_t>(value));
}

std::uint8_t tWire::GetByte(std::size_t offset) const {
  Check(offset, 1);
  return data_[offset];
}

void tWire::SetByte(std::size_t offset, std::uint8_t value) {
  Check(offset, 1);
  data_[offset] = value;
}

double tWire::GetDouble(std::size_t offset) const {
  Check(offset, 8);
  return rtl::LoadLEDouble(data_ + offset);
}

void tWire::SetDouble(std::size_t offset, double value) {
  Check(offset, 8);
  rtl::StoreLEDouble(data_ + offset, value);
}

std::string tWire::GetZText(std::size_t offset, std::size_t maxChars) const {
  const auto field = Bytes(offset, maxChars + 1);
  // The search leaves out the last byte, so a field without a zero yields maxChars characters.
  const auto end = std::find(field.begin(), field.end() - 1, std::uint8_t{0});
  return {field.begin(), end};
}

void tWire::SetZText(std::size_t offset, std::size_t maxChars, std::string_view text) {
  const auto field = Bytes(offset, maxChars + 1);
  const auto cut = text.substr(0, maxChars);
  std::memcpy(field.data(), cut.data(), cut.size());
  // Bytes after the zero keep their old content.
  field[cut.size()] = 0;
}

std::string tWire::GetShortString(std::size_t offset, std::size_t maxChars) const {
  const auto field = Bytes(offset, maxChars + 1);
  // The length byte may claim more than the field holds.
  const std::size_t length = std::min<std::size_t>(field[0], maxChars);
  return {field.begin() + 1, field.begin() + 1 + static_cast<std::ptrdiff_t>(length)};
}

void tWire::SetChars(std::size_t offset, std::size_t length, std::string_view text) {
  const auto field = Bytes(offset, length);
  const auto cut = text.substr(0, length);
  std::fill(std::ranges::copy(cut, field.begin()).out, field.end(), std::uint8_t{0});
}

std::span<std::uint8_t> tWire::Bytes(std::size_t offset, std::size_t length) const {
  Check(offset, length);
  return {data_ + offset, length};
}

}  // namespace pp::host
