/*
 * Reads and writes fields of size-prefixed byte buffers behind one bounds check, and recycles the
 * buffers the plug-in builds for its own requests. A tBlock is just a pointer and a bound, so it
 * must not outlive the bytes it views, and its field accessors pass through Check before they
 * touch memory. A tOwnedBlock takes a zeroed buffer from the pool when it is built and gives it
 * back when it is destroyed. The pool is shared static state without a lock, so blocks must stay
 * on one thread.
 */
#include "hostlink/param_block.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/little_endian.h"

namespace pp::hostlink {

using rtl::LoadLE32;
using rtl::StoreLE32;

void InitBlock(void *block, std::uint32_t size) {
  if (block != nullptr) StoreLE32(static_cast<std::uint8_t *>(block), size);
}

bool CheckBlockSize(const void *block, std::uint32_t minimum, std::int32_t *status) {
  if (block == nullptr) {
    StoreStatus(status, PTS_ERROR);
    return false;
  }
  if (LoadLE32(static_cast<const std::uint8_t *>(block)) >= minimum) {
    StoreStatus(status, PTS_OK);
    return true;
  }
  StoreStatus(status, PTS_BLOCK_TOO_SMALL);
  return false;
}

tBlock tBlock::Of(void *block) {
  auto *data = static_cast<std::uint8_t *>(block);
  return tBlock(data, LoadLE32(data));
}

// The bound is the smaller of the stored size and the real length, so a size dword that was
// overwritten with a larger number cannot widen the view past the buffer.
tBlock::tBlock(std::span<std::uint8_t> bytes) : data_(bytes.data()), size_(0) {
  if (bytes.size() < 4) throw tBlockOutOfRange("a block needs its size field");
  size_ = std::min<std::uint32_t>(LoadLE32(bytes.data()), static_cast<std::uint32_t>(bytes.size()));
}

tBlock tBlock::OfRecord(std::span<std::uint8_t> bytes) {
  return tBlock(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

// The offset is tested first so that size_ - offset cannot wrap, and offset + length, which could
// overflow, is never formed. In a 16-byte block, offset 12 with length 8 throws because only 4
// bytes remain, while offset 16 with length 0 passes.
void tBlock::Check(std::size_t offset, std::size_t length) const {
  if (offset > size_ || length > size_ - offset)
    throw tBlockOutOfRange("block field [" + std::to_string(offset) + ", +" + std::to_string(length) +
                           ") outside a block of " + std::to_string(size_) + " bytes");
}

std::uint8_t tBlock::GetByte(std::size_t offset) const {
  Check(offset, 1);
  return data_[offset];
}

std::uint32_t tBlock::GetUInt32(std::size_t offset) const {
  Check(offset, 4);
  return LoadLE32(data_ + offset);
}

std::int32_t tBlock::GetInt32(std::size_t offset) const { return static_cast<std::int32_t>(GetUInt32(offset)); }

std::int64_t tBlock::GetInt64(std::size_t offset) const {
  Check(offset, 8);
  return static_cast<std::int64_t>(rtl::LoadLE64(data_ + offset));
}

double tBlock::GetDouble(std::size_t offset) const {
  Check(offset, 8);
  return rtl::LoadLEDouble(data_ + offset);
}

void tBlock::SetByte(std::size_t offset, std::uint8_t value) {
  Check(offset, 1);
  data_[offset] = value;
}

void tBlock::SetUInt32(std::size_t offset, std::uint32_t value) {
  Check(offset, 4);
  StoreLE32(data_ + offset, value);
}

void tBlock::SetInt32(std::size_t offset, std::int32_t value) { SetUInt32(offset, static_cast<std::uint32_t>(value)); }

void tBlock::SetInt64(std::size_t offset, std::int64_t value) {
  Check(offset, 8);
  rtl::StoreLE64(data_ + offset, static_cast<std::uint64_t>(value));
}

void tBlock::SetDouble(std::size_t offset, double value) {
  Check(offset, 8);
  rtl::StoreLEDouble(data_ + offset, value);
}

std::span<std::uint8_t> tBlock::Bytes(std::size_t offset, std::size_t length) const {
  Check(offset, length);
  return {data_ + offset, length};
}

void tBlock::Fill(std::size_t offset, std::size_t length, std::uint8_t value) {
  const auto bytes = Bytes(offset, length);
  std::fill(bytes.begin(), bytes.end(), value);
}

void tBlock::CopyIn(std::size_t offset, std::string_view bytes) {
  const auto target = Bytes(offset, bytes.size());
  // An empty view may carry a null pointer, which memcpy must not be given even for zero bytes.
  if (!bytes.empty()) std::memcpy(target.data(), bytes.data(), bytes.size());
}

std::string tBlock::GetFixedChars(std::size_t offset, std::size_t width) const {
  const auto field = Bytes(offset, width);
  const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
  return {field.begin(), end};
}

// Fill checks the full width before a byte changes and clears the remains of a longer earlier
// text. A text of `width` or more characters fills the field and leaves no terminating zero.
void tBlock::SetFixedChars(std::size_t offset, std::size_t width, std::string_view text) {
  Fill(offset, width, 0);
  CopyIn(offset, text.substr(0, width));
}

std::string tBlock::GetShortString(std::size_t offset, std::size_t maxChars) const {
  const auto field = Bytes(offset, maxChars + 1);
  // With maxChars 20, a length byte of 200 yields 20 characters, so the read stays inside the
  // field.
  const std::size_t length = std::min<std::size_t>(field[0], maxChars);
  return {field.begin() + 1, field.begin() + 1 + static_cast<std::ptrdiff_t>(length)};
}

// The whole field is checked up front, so a field that does not fit throws before its length byte
// changes. The cut at 255 keeps the length within one byte even when maxChars is larger. Bytes
// behind the new text keep their old contents.
void tBlock::SetShortString(std::size_t offset, std::size_t maxChars, std::string_view text) {
  Check(offset, maxChars + 1);
  const auto cut = text.substr(0, std::min<std::size_t>(maxChars, 255));
  SetByte(offset, static_cast<std::uint8_t>(cut.size()));
  CopyIn(offset + 1, cut);
}

std::string tBlock::GetZText(std::size_t offset, std::size_t maxChars) const {
  // Without a zero in the field, GetFixedChars returns maxChars + 1 characters, and substr drops
  // the extra one.
  return GetFixedChars(offset, maxChars + 1).substr(0, maxChars);
}

void tBlock::SetZText(std::size_t offset, std::size_t maxChars, std::string_view text) {
  Check(offset, maxChars + 1);
  const auto cut = text.substr(0, maxChars);
  CopyIn(offset, cut);
  SetByte(offset + cut.size(), 0);
}

std::optional<tArea> tBlock::GetArea(std::size_t lengthOffset, std::size_t offsetOffset,
                                     bool negativeOffsetAbsent) const {
  const std::int32_t length = GetInt32(lengthOffset);
  const std::int32_t offset = GetInt32(offsetOffset);
  // Both dwords are read signed, so a length of -1 means absent. A negative offset that is not
  // taken as absent turns into a huge unsigned one, such as 4294967295 for -1, and fails the check
  // below.
  if (length <= 0 || offset == 0 || (negativeOffsetAbsent && offset < 0)) return std::nullopt;
  const tArea area{static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(length)};
  Check(area.offset, area.length);
  return area;
}

void tBlock::PutCapacityOutput(std::size_t lengthOffset, std::uint32_t length, std::size_t areaOffset,
                               std::string_view value, bool fits) {
  // The copy comes first: if the area lies outside the block it throws, and the length dword is
  // left as it was.
  if (fits) CopyIn(areaOffset, value);
  SetUInt32(lengthOffset, length);
}

std::vector<std::int32_t> tBlock::GetDwordArray(std::size_t countOffset) const {
  const std::int32_t count = GetInt32(countOffset);
  if (count < 0) throw tBlockOutOfRange("negative dword count");
  // The run is checked before the vector is allocated. A count of 1000 at offset 8 of a 64-byte
  // block asks for 4000 bytes where 52 remain, and throws without allocating.
  Check(countOffset + 4, static_cast<std::size_t>(count) * 4);
  std::vector<std::int32_t> values(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = GetInt32(countOffset + 4 + i * 4);
  return values;
}

void tBlock::SetDwords(std::size_t offset, std::span<const std::uint32_t> values) {
  // Checking the full run first means a list that is too long writes none of its values.
  Check(offset, values.size() * 4);
  for (std::size_t i = 0; i < values.size(); ++i) SetUInt32(offset + i * 4, values[i]);
}

namespace {

// The buffers of freed blocks, waiting for the next blocks.
class tBufferPool {
 public:
  tBufferPool() {
    // Reserving every slot now means push_back in Give never allocates, so it cannot throw inside
    // the destructor of tOwnedBlock.
    free_.reserve(kKept);
    alive_ = true;
  }
  ~tBufferPool() { alive_ = false; }
  tBufferPool(const tBufferPool &) = delete;
  tBufferPool &operator=(const tBufferPool &) = delete;

  // A zero-filled buffer of `size` bytes: the smallest kept one that is large enough, else the
  // largest kept one grown, so that the pool holds about as many buffers as blocks live at once.
  std::vector<std::uint8_t> Take(std::size_t size) {
    std::vector<std::uint8_t> bytes;
    if (size > kLargest && large_.capacity() >= size) {
      bytes = std::move(large_);
      bytes.assign(size, 0);
      return bytes;
    }
    auto chosen = free_.end();
    // The first buffer is taken provisionally, then replaced by a better one. With capacities 100,
    // 400 and 200, a request for 150 moves from 100 to 400 to 200, the tightest fit; a request for
    // 500 ends at 400, which needs the least growth.
    for (auto b = free_.begin(); b != free_.end(); ++b) {
      const bool fits = b->capacity() >= size;
      if (chosen == free_.end() || (fits && (chosen->capacity() < size || b->capacity() < chosen->capacity())) ||
          (!fits && chosen->capacity() < size && b->capacity() > chosen->capacity()))
        chosen = b;
    }
    if (chosen != free_.end()) {
      bytes = std::move(*chosen);
      free_.erase(chosen);
    }
    // Assigning sets the length and zeroes every byte, so nothing of an earlier request remains;
    // memory is allocated only when the capacity is too small.
    bytes.assign(size, 0);
    return bytes;
  }
  void Give(std::vector<std::uint8_t> &&bytes) {
    // A moved-from block has no buffer left, and storing its empty vector would waste a slot.
    if (bytes.capacity() == 0) return;
    // One large record (the account list, half a megabyte, built for every call-office blank) is kept
    // apart, so that the next one neither maps nor faults in fresh pages; larger ones go back at once.
    if (bytes.capacity() > kLargest) {
      // A buffer that is not taken here stays with the caller, whose vector frees it.
      if (bytes.capacity() <= kLargeKept && bytes.capacity() > large_.capacity()) large_ = std::move(bytes);
      return;
    }
    if (free_.size() < kKept) {
      free_.push_back(std::move(bytes));
      return;
    }
    // A full pool keeps the larger buffers.
    const auto smallest = std::ranges::min_element(free_, {}, &std::vector<std::uint8_t>::capacity);
    if (smallest->capacity() < bytes.capacity()) *smallest = std::move(bytes);
  }
  // False once the pool is gone at unload: blocks freed later give their buffers back to no one.
  static bool Alive() { return alive_; }

 private:
  static constexpr std::size_t kKept = 8;
  // Compared with the capacity when a buffer is given back, but with the requested size when one
  // is taken. Exactly 65536 bytes still counts as moderate.
  static constexpr std::size_t kLargest = 64 * 1024;
  static constexpr std::size_t kLargeKept = 1024 * 1024;
  // Static and trivially destroyed, so it can still be read after the pool itself is gone.
  static inline bool alive_ = false;
  std::vector<std::vector<std::uint8_t>> free_;
  std::vector<std::uint8_t> large_;
};

tBufferPool &Pool() {
  static tBufferPool pool;
  return pool;
}

}  // namespace

// The buffer has at least 4 bytes because storing the size writes a dword and View needs one. The
// stored size stays as requested.
tOwnedBlock::tOwnedBlock(std::uint32_t size) : bytes_(Pool().Take(std::max<std::uint32_t>(size, 4))) {
  InitBlock(bytes_.data(), size);
}

tOwnedBlock::~tOwnedBlock() {
  if (tBufferPool::Alive()) Pool().Give(std::move(bytes_));
}

}  // namespace pp::hostlink
