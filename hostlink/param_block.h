// Parameter blocks: the size-prefixed byte buffers of every exchange with the host.
//
// tBlock is the one reader and writer of block fields. It takes the block's stated size (its first
// dword) as the only bound: every access is checked against it and throws tBlockOutOfRange instead of
// touching a byte outside; the guard of a message from the host answers it with status 2.
// Numbers are little-endian at any offset, through the one codec (platform/rtl/little_endian.h);
// nothing is read through a cast pointer.
//
// The carrying forms of texts, areas and arrays each have exactly one helper here; handlers use these
// and never index the bytes themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/little_endian.h"
#include "pt_pp/plugin_api.h"

namespace pp::hostlink {

// A field, area or count that reaches outside its block.
class tBlockOutOfRange : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// Stores `code` through `status`; a null pointer is skipped.
using rtl::StoreStatus;
// Writes `size` into the first dword of a block the plug-in builds; a null block is skipped.
void InitBlock(void *block, std::uint32_t size);
// True and status 0 when the block's size field, read unsigned, is at least `minimum`; status 7 when
// it is shorter, status 2 for a null block.
bool CheckBlockSize(const void *block, std::uint32_t minimum, std::int32_t *status);

// An area inside a block, given by a length and an offset counted from the block's first byte.
struct tArea {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
};

class tBlock {
 public:
  // Views a host block; its size is read from the first dword. The pointer must not be null.
  static tBlock Of(void *block);
  // Views `bytes`, whose first dword must already hold the size (at most bytes.size()).
  explicit tBlock(std::span<std::uint8_t> bytes);
  // Views a fixed record that carries no size field of its own (a dial address entry); its bound is
  // the length of `bytes`.
  static tBlock OfRecord(std::span<std::uint8_t> bytes);

  std::uint32_t Size() const { return size_; }
  std::uint8_t *Data() const { return data_; }

  // Little-endian numbers at any offset.
  std::uint8_t GetByte(std::size_t offset) const;
  std::int32_t GetInt32(std::size_t offset) const;
  std::uint32_t GetUInt32(std::size_t offset) const;
  std::int64_t GetInt64(std::size_t offset) const;
  double GetDouble(std::size_t offset) const;
  void SetByte(std::size_t offset, std::uint8_t value);
  void SetInt32(std::size_t offset, std::int32_t value);
  void SetUInt32(std::size_t offset, std::uint32_t value);
  void SetInt64(std::size_t offset, std::int64_t value);
  void SetDouble(std::size_t offset, double value);

  // The header fields a receiver writes back.
  void SetStatus(std::int32_t status) { SetInt32(PT_BLOCK_STATUS_OFFSET, status); }
  void SetResult(bool result) { SetByte(PT_BLOCK_RESULT_OFFSET, result ? 1 : 0); }

  // Raw bytes [offset, offset + length), checked.
  std::span<std::uint8_t> Bytes(std::size_t offset, std::size_t length) const;
  void Fill(std::size_t offset, std::size_t length, std::uint8_t value);
  void CopyIn(std::size_t offset, std::string_view bytes);

  // Fixed character array of `width` bytes: the text up to its first zero, or all `width` bytes.
  std::string GetFixedChars(std::size_t offset, std::size_t width) const;
  void SetFixedChars(std::size_t offset, std::size_t width, std::string_view text);

  // Short string holding at most `maxChars` characters: a length byte, then the characters, in a
  // field of maxChars + 1 bytes. A length byte above maxChars is read as maxChars. Writing cuts the
  // text to its first maxChars characters.
  std::string GetShortString(std::size_t offset, std::size_t maxChars) const;
  void SetShortString(std::size_t offset, std::size_t maxChars, std::string_view text);

  // Zero-terminated text in a field of maxChars + 1 bytes: reading stops at the first zero or after
  // maxChars characters; writing copies at most maxChars characters followed by a zero.
  std::string GetZText(std::size_t offset, std::size_t maxChars) const;
  void SetZText(std::size_t offset, std::size_t maxChars, std::string_view text);

  // Referenced area: a length dword at `lengthOffset` and an offset dword at `offsetOffset`. Absent
  // (nullopt) when the length is not positive or the offset is zero (or negative, when
  // `negativeOffsetAbsent`). A present area must lie inside the block; otherwise tBlockOutOfRange.
  std::optional<tArea> GetArea(std::size_t lengthOffset, std::size_t offsetOffset,
                               bool negativeOffsetAbsent = false) const;

  // Capacity-and-length output: writes `length` into the dword at `lengthOffset` in any case and
  // copies `value` to `areaOffset` only when `fits` is true. The caller decides what fitting means
  // (with or without a terminating zero), since the messages differ in that.
  void PutCapacityOutput(std::size_t lengthOffset, std::uint32_t length, std::size_t areaOffset, std::string_view value,
                         bool fits);

  // Array of dwords: a count dword at `countOffset` followed by that many dwords. A negative count or
  // one reaching past the block throws.
  std::vector<std::int32_t> GetDwordArray(std::size_t countOffset) const;
  // Dwords inline from `offset`, as many as `values` holds.
  void SetDwords(std::size_t offset, std::span<const std::uint32_t> values);

 private:
  tBlock(std::uint8_t *data, std::uint32_t size) : data_(data), size_(size) {}
  void Check(std::size_t offset, std::size_t length) const;

  std::uint8_t *data_;
  std::uint32_t size_;
};

// A zero-filled block the plug-in builds for a request to the host, with its size already stored.
// The plug-in builds one for every request it sends; the buffers of freed blocks are kept (a few of
// moderate size and one large one) and given to the next blocks, so that a steady stream of requests
// needs no new memory. Blocks are built and freed on the host's thread, like every request.
class tOwnedBlock {
 public:
  explicit tOwnedBlock(std::uint32_t size);
  ~tOwnedBlock();
  tOwnedBlock(tOwnedBlock &&other) noexcept = default;
  tOwnedBlock &operator=(tOwnedBlock &&other) noexcept = default;
  tOwnedBlock(const tOwnedBlock &) = delete;
  tOwnedBlock &operator=(const tOwnedBlock &) = delete;

  void *Get() { return bytes_.data(); }
  tBlock View() { return tBlock(std::span(bytes_)); }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace pp::hostlink
