// The fuzzer's input read front to back as the harnesses' small languages need it, and the writer that
// builds such inputs for the seed corpus. Every read past the end answers zeros, so any byte string is
// a valid input and a short one simply stops early. Numbers are little-endian, like the blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pp::fuzz {

class tFuzzInput {
 public:
  tFuzzInput(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}

  bool Empty() const { return pos_ >= size_; }

  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::uint16_t U16() {
    const std::uint16_t low = Byte();
    return static_cast<std::uint16_t>(low | Byte() << 8);
  }
  std::uint32_t U32() {
    const std::uint32_t low = U16();
    return low | std::uint32_t{U16()} << 16;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }

  // Up to `count` bytes; fewer at the end of the input.
  std::string_view Bytes(std::size_t count) {
    const std::size_t left = size_ - pos_;
    const std::string_view bytes(reinterpret_cast<const char *>(data_ + pos_), count < left ? count : left);
    pos_ += bytes.size();
    return bytes;
  }

 private:
  const std::uint8_t *data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// Writes what tFuzzInput reads, in the same order.
class tFuzzWriter {
 public:
  tFuzzWriter &Byte(std::uint8_t value) {
    bytes_ += static_cast<char>(value);
    return *this;
  }
  tFuzzWriter &U16(std::uint16_t value) { return Byte(static_cast<std::uint8_t>(value)).Byte(value >> 8); }
  tFuzzWriter &U32(std::uint32_t value) {
    return U16(static_cast<std::uint16_t>(value)).U16(static_cast<std::uint16_t>(value >> 16));
  }
  tFuzzWriter &I32(std::int32_t value) { return U32(static_cast<std::uint32_t>(value)); }
  tFuzzWriter &Bytes(std::string_view bytes) {
    bytes_ += bytes;
    return *this;
  }
  const std::string &Data() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace pp::fuzz
