// The host's side of the wire: reads and writes little-endian fields of a block the plug-in sent,
// within the size the block states. A field outside the block throws tWireError; the model's callback
// turns that into a failed answer, so a malformed block never makes the host touch foreign memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pp::host {

// A zeroed block of `size` bytes whose first dword states its size, as the host sends one.
std::vector<std::uint8_t> NewBlock(std::uint32_t size);

class tWireError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

class tWire {
 public:
  // A block whose first dword states its size; `available` bytes may be touched at most.
  tWire(std::uint8_t *data, std::size_t available);
  // A view of `length` bytes from `offset` of this one (a record inside a block).
  tWire Sub(std::size_t offset, std::size_t length) const;

  std::size_t Size() const { return size_; }
  std::int32_t GetInt32(std::size_t offset) const;
  void SetInt32(std::size_t offset, std::int32_t value);
  void SetInt16(std::size_t offset, std::int16_t value);
  std::int64_t GetInt64(std::size_t offset) const;
  void SetInt64(std::size_t offset, std::int64_t value);
  std::uint8_t GetByte(std::size_t offset) const;
  void SetByte(std::size_t offset, std::uint8_t value);
  double GetDouble(std::size_t offset) const;
  void SetDouble(std::size_t offset, double value);
  // Zero-terminated text in maxChars + 1 bytes.
  std::string GetZText(std::size_t offset, std::size_t maxChars) const;
  void SetZText(std::size_t offset, std::size_t maxChars, std::string_view text);
  // A short string: a length byte and up to maxChars characters (a longer length is cut to maxChars).
  std::string GetShortString(std::size_t offset, std::size_t maxChars) const;
  // A character field of `length` bytes: the text cut to it, zeros after it; a text that fills the
  // field has no terminating zero.
  void SetChars(std::size_t offset, std::size_t length, std::string_view text);
  std::span<std::uint8_t> Bytes(std::size_t offset, std::size_t length) const;

 private:
  tWire(std::uint8_t *data, std::size_t size, bool) : data_(data), size_(size) {}
  void Check(std::size_t offset, std::size_t length) const;

  std::uint8_t *data_;
  std::size_t size_;
};

}  // namespace pp::host
