// Messages to the plug-in as a fuzz harness sends them: blocks allocated with exactly their stated size
// (so a read or write outside is a sanitizer report), and every answer checked against the interface.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fail.h"
#include "pt_pp/plugin_api.h"

namespace pp::fuzz {

std::uint32_t LoadU32(const std::uint8_t *p);
void StoreU32(std::uint8_t *p, std::uint32_t value);

// A zero-filled block stating `stated` bytes (at least its 4-byte size field is allocated), with the
// status and result bytes of its header marked so that a write to them shows.
std::vector<std::uint8_t> NewBlock(std::uint32_t stated);

// The status Send reports when it gave no status pointer.
inline constexpr std::int32_t kNoStatus = -12345;

struct tAnswerSeen {
  std::int32_t result;
  std::int32_t status;  // kNoStatus when no status pointer was given
};

// Sends one message through PT_ProcessMessage and checks the answer: the result is 0 or 1; the status
// is one of the interface's codes; a block shorter than its header is refused with status 7 and left
// untouched; otherwise the block's header agrees with the status and result, or, after a failure that
// escaped a handler, the status is 2 and the header is untouched.
tAnswerSeen Send(pt_handle handle, std::uint32_t code, std::vector<std::uint8_t> *block, bool withStatus = true);

// The usual blocks, with the text after the fixed fields.

// Module message 2 with the stored text placed after its fields (no text: no area).
std::vector<std::uint8_t> CreateBlankBlock(pt_handle hostHandle, pt_handle session, std::int32_t identityLow,
                                           std::int32_t identityHigh, std::string_view text);
// Window message 0x50001 or 0x50004: the fields up to `size` and the text after them, zero-terminated;
// its length and offset at `lengthAt` and `offsetAt`.
std::vector<std::uint8_t> WindowTextBlock(std::uint32_t size, std::size_t lengthAt, std::size_t offsetAt,
                                          std::string_view text);

// Module message 2 for the host's blank of `session` with `text`; answers the new handle, 0 when the
// blank was not created. The status must agree with the handle.
pt_handle CreateBlank(pt_handle hostHandle, pt_handle session, std::string_view text);
// The blank's stored text read as a host reads it: the length first, then the text into a buffer of
// exactly that length, which must take it whole.
std::string ReadStoredText(pt_handle blank);

}  // namespace pp::fuzz
