#include "fuzz/checked_send.h"

#include <algorithm>
#include <array>

namespace pp::fuzz {
namespace {

constexpr std::uint8_t kHeaderMark = 0xA5;

bool KnownStatus(std::int32_t status) {
  switch (status) {
    case PTS_OK:
    case PTS_EXCEPTION:
    case PTS_ERROR:
    case PTS_NOT_HANDLED:
    case PTS_NO_OBJECT:
    case PTS_BAD_PROPERTY:
    case PTS_BLOCK_TOO_SMALL:
    case PTS_SHOW_FAILED:
    case PTS_HIDE_FAILED:
    case PTS_CREATE_FAILED:
    case PTS_MACRO_FAILED:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::uint32_t LoadU32(const std::uint8_t *p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void StoreU32(std::uint8_t *p, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::vector<std::uint8_t> NewBlock(std::uint32_t stated) {
  std::vector<std::uint8_t> block(std::max<std::uint32_t>(stated, 4), 0);
  StoreU32(block.data(), stated);
  for (std::size_t i = 4; i < std::min<std::size_t>(block.size(), PT_BLOCK_HEADER_SIZE); ++i) block[i] = kHeaderMark;
  return block;
}

tAnswerSeen Send(pt_handle handle, std::uint32_t code, std::vector<std::uint8_t> *block, bool withStatus) {
  // The size and header bytes as sent; a block shorter than its header is kept whole, for it must not
  // change at all.
  std::array<std::uint8_t, PT_BLOCK_HEADER_SIZE> header{};
  std::vector<std::uint8_t> shortBlock;
  std::uint32_t stated = 0;
  if (block != nullptr) {
    stated = LoadU32(block->data());
    if (stated < PT_BLOCK_HEADER_SIZE)
      shortBlock = *block;
    else
      std::copy_n(block->begin(), PT_BLOCK_HEADER_SIZE, header.begin());
  }
  const std::size_t allocated = block != nullptr ? block->size() : 0;
  std::int32_t status = kNoStatus;
  const std::int32_t result =
      PT_ProcessMessage(handle, code, block != nullptr ? block->data() : nullptr, withStatus ? &status : nullptr);
  if (result != 0 && result != 1) Fail("an answer that is not 0 or 1", code, result);
  if (withStatus && !KnownStatus(status)) Fail("a status that is not one of the interface's", code, status);
  if (block == nullptr) return {result, status};
  if (block->size() != allocated) Fail("the block changed its size", code, static_cast<std::int64_t>(block->size()));
  if (stated < PT_BLOCK_HEADER_SIZE) {
    if (result != 0 || (withStatus && status != PTS_BLOCK_TOO_SMALL))
      Fail("a block shorter than its header was not refused with status 7", code, status);
    if (*block != shortBlock) Fail("a block shorter than its header was written", code, stated);
    return {result, status};
  }
  const auto &after = *block;
  const std::int32_t headerStatus = static_cast<std::int32_t>(LoadU32(after.data() + PT_BLOCK_STATUS_OFFSET));
  const bool untouched = std::equal(header.begin() + 4, header.end(), after.begin() + 4);
  const bool agrees = after[PT_BLOCK_RESULT_OFFSET] == result && (!withStatus || headerStatus == status);
  if (!agrees && !(untouched && result == 0 && (!withStatus || status == PTS_ERROR)))
    Fail("the block's header disagrees with the answer", code, headerStatus);
  return {result, status};
}

}  // namespace pp::fuzz
