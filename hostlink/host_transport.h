// The transport of request records to the host (host message 0x50001), shared by the directory
// lookups and the tarification requests. A request record is a zero-filled byte record whose first
// dword holds its own size and whose first 48 bytes are the header the transport fills; the host
// answers into the same record. Callers build records with InitRecord and read them with tBlock.
#pragma once

#include <cstdint>

#include "hostlink/param_block.h"
#include "hostlink/tar_context.h"

namespace pp::hostlink {

// Every caller passes this limit.
inline constexpr std::int32_t kNoRequestLimit = 2147483647;

// Result codes of SendHostRequest besides the host's own (0 is success).
inline constexpr std::int32_t kRequestBadRecord = 1;
inline constexpr std::int32_t kRequestNoAnswer = 3;

// A zero-filled record of `size` bytes with its size in the first dword.
tOwnedBlock InitRecord(std::uint32_t size);
// Writes the size dword of `count` entries of `entrySize` bytes from `first` on.
void InitEntries(tBlock &record, std::size_t first, std::int32_t count, std::uint32_t entrySize);

// Sends the record with kind, limit and context written into its header and answers the record's
// result code, its status word through `status`:
// - no record, or a size field below 48: result 1, status 4, nothing sent;
// - the host does not answer: result 3, status 1;
// - otherwise the bytes the host answered are copied back into the record (never more than its size).
// `status` may be null. Never raises.
std::int32_t SendHostRequest(std::int32_t kind, tOwnedBlock *record, std::int32_t limit, std::int32_t *status,
                             tTarContext context);

}  // namespace pp::hostlink
