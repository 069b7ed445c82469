/*
 * Builds message blocks, sends them and aborts through Fail when an answer breaks the interface's
 * rules. Send is the one way to the plug-in here: it copies the header, or a whole short block,
 * before the call and compares it afterwards. CreateBlank and ReadStoredText fill a block, hand it
 * to Send and read the answer out of the same block.
 */
#include "fuzz/checked_send.h"

#include <algorithm>
#include <array>

namespace pp::fuzz {
namespace {

// As a result byte this matches neither 0 nor 1, so a header left as NewBlock made it cannot pass
// for one that agrees with the answer.
constexpr std::uint8_t kHeaderMark = 0xA5;

// A status added to the interface has to be listed here too, or Send aborts on it.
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

// Reads the low byte first on any machine: 01 00 05 00 gives 0x50001. The casts come before the
// shifts so that a high top byte does not reach the sign bit of an int.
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

// The block, when given, must hold at least 4 bytes, and at least a full header when it states
// that much, for both are read before the call.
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
  // Two outcomes pass: the header repeats the result and status, or it is unchanged from byte 4 on
  // while the result is 0 and the status PTS_ERROR. Without a status pointer the status part of
  // both tests is skipped.
  if (!agrees && !(untouched && result == 0 && (!withStatus || status == PTS_ERROR)))
    Fail("the block's header disagrees with the answer", code, headerStatus);
  return {result, status};
}

std::vector<std::uint8_t> CreateBlankBlock(pt_handle hostHandle, pt_handle session, std::int32_t identityLow,
                                           std::int32_t identityHigh, std::string_view text) {
  auto block = NewBlock(PTM_CREATE_BLOCK_SIZE + static_cast<std::uint32_t>(text.size()));
  StoreU32(block.data() + PTM_CREATE_HOST_HANDLE, hostHandle);
  StoreU32(block.data() + PTM_CREATE_SESSION, session);
  StoreU32(block.data() + PTM_CREATE_IDENTITY_LOW, static_cast<std::uint32_t>(identityLow));
  StoreU32(block.data() + PTM_CREATE_IDENTITY_HIGH, static_cast<std::uint32_t>(identityHigh));
  StoreU32(block.data() + PTM_CREATE_TEXT_LENGTH, static_cast<std::uint32_t>(text.size()));
  // Without text, PTM_CREATE_BLOCK_SIZE would point at the block's very end, so the offset stays
  // 0.
  StoreU32(block.data() + PTM_CREATE_TEXT_OFFSET, text.empty() ? 0 : PTM_CREATE_BLOCK_SIZE);
  std::copy(text.begin(), text.end(), block.begin() + PTM_CREATE_BLOCK_SIZE);
  return block;
}

std::vector<std::uint8_t> WindowTextBlock(std::uint32_t size, std::size_t lengthAt, std::size_t offsetAt,
                                          std::string_view text) {
  // The extra byte is the terminator, already zero from NewBlock, and counts in the length: "abc"
  // states 4, an empty text 1.
  auto block = NewBlock(size + static_cast<std::uint32_t>(text.size()) + 1);
  StoreU32(block.data() + lengthAt, static_cast<std::uint32_t>(text.size()) + 1);
  StoreU32(block.data() + offsetAt, size);
  std::copy(text.begin(), text.end(), block.begin() + size);
  return block;
}

pt_handle CreateBlank(pt_handle hostHandle, pt_handle session, std::string_view text) {
  auto block = CreateBlankBlock(hostHandle, session, 0, 0, text);
  const auto answer = Send(0, PTM_CREATE_BLANK, &block);
  const pt_handle handle = LoadU32(block.data() + PTM_CREATE_ANSWER);
  // A handle goes only with PTS_OK and 0 only with PTS_CREATE_FAILED; other statuses that Send
  // lets through, PTS_ERROR among them, abort here.
  if (answer.status != (handle != 0 ? PTS_OK : PTS_CREATE_FAILED))
    Fail("module message 2 answered a status that does not match its handle", PTM_CREATE_BLANK, answer.status);
  return handle;
}

std::string ReadStoredText(pt_handle blank) {
  auto probe = NewBlock(PTM_STORED_TEXT_BLOCK_SIZE);
  const auto asked = Send(blank, PTM_BLANK_GET_STORED_TEXT, &probe);
  if (asked.status != PTS_OK)
    Fail("the stored text's length could not be read", PTM_BLANK_GET_STORED_TEXT, asked.status);
  const std::uint32_t length = LoadU32(probe.data() + PTM_STORED_TEXT_LENGTH);
  // Keeps the sum below at 0x7FFFFFFF or less, so it cannot wrap round to a small block.
  if (length > 0x7FFFFFFF - PTM_STORED_TEXT) Fail("a stored text longer than a block can hold", 0, length);
  auto block = NewBlock(PTM_STORED_TEXT + length);
  // The length field now states the room for the text. The blank must answer the same number, so
  // the text's length must not change between the two calls.
  StoreU32(block.data() + PTM_STORED_TEXT_LENGTH, length);
  const auto read = Send(blank, PTM_BLANK_GET_STORED_TEXT, &block);
  if (read.result != 1 || LoadU32(block.data() + PTM_STORED_TEXT_LENGTH) != length)
    Fail("the stored text did not fit the length the blank stated", PTM_BLANK_GET_STORED_TEXT, length);
  return {reinterpret_cast<const char *>(block.data() + PTM_STORED_TEXT), length};
}

}  // namespace pp::fuzz
