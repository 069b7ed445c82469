// A parameter block as a host builds it: a byte buffer whose first dword states its size, with
// little-endian field access at any offset. Tests use it to send messages through PT_ProcessMessage
// and to read what the plug-in wrote back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/little_endian.h"
#include "pt_pp/plugin_api.h"

namespace pp::test {

class tMessageBlock {
 public:
  // A zero-filled block of `size` bytes stating that size; `room` extra bytes after it let a test see
  // whether anything was written past the stated end.
  explicit tMessageBlock(std::uint32_t size, std::size_t room = 0) : bytes_(size + room, 0) { SetU32(0, size); }

  void *Get() { return bytes_.data(); }
  std::size_t Room() const { return bytes_.size(); }
  const std::vector<std::uint8_t> &Bytes() const { return bytes_; }

  void SetU32(std::size_t offset, std::uint32_t value) {
    pp::rtl::StoreLE32(bytes_.data() + Checked(offset, 4), value);
  }
  void SetI32(std::size_t offset, std::int32_t value) { SetU32(offset, static_cast<std::uint32_t>(value)); }
  void SetByte(std::size_t offset, std::uint8_t value) { bytes_.at(offset) = value; }
  void SetText(std::size_t offset, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) bytes_.at(offset + i) = static_cast<std::uint8_t>(text[i]);
  }
  void Fill(std::size_t offset, std::size_t length, std::uint8_t value) {
    for (std::size_t i = 0; i < length; ++i) bytes_.at(offset + i) = value;
  }

  std::uint32_t U32(std::size_t offset) const { return pp::rtl::LoadLE32(bytes_.data() + Checked(offset, 4)); }
  std::int32_t I32(std::size_t offset) const { return static_cast<std::int32_t>(U32(offset)); }
  std::uint8_t Byte(std::size_t offset) const { return bytes_.at(offset); }
  double Double(std::size_t offset) const { return pp::rtl::LoadLEDouble(bytes_.data() + Checked(offset, 8)); }
  std::string Text(std::size_t offset, std::size_t length) const {
    return {reinterpret_cast<const char *>(bytes_.data() + offset), length};
  }
  // A short string: a length byte, then the characters.
  std::string ShortString(std::size_t offset) const { return Text(offset + 1, Byte(offset)); }
  std::int32_t Status() const { return I32(PT_BLOCK_STATUS_OFFSET); }
  std::uint8_t Result() const { return Byte(PT_BLOCK_RESULT_OFFSET); }

 private:
  // `offset`, once `length` bytes from it are known to lie in the buffer (std::out_of_range otherwise).
  std::size_t Checked(std::size_t offset, std::size_t length) const {
    static_cast<void>(bytes_.at(offset + length - 1));
    return offset;
  }

  std::vector<std::uint8_t> bytes_;
};

}  // namespace pp::test
