// The transport of request records to the host (host message 0x50001), shared by the directory
// lookups and the tarification requests. A request record is a zero-filled byte record whose first
// dword holds its own size and whose first 48 bytes are the header the transport fills; the host
// answers into the same record. Callers build records with InitRecord and read them with tBlock.
// A record is built inside the block that carries it, so a request allocates once and copies nothing,
// however large its record (the account list is half a megabyte).
#pragma once

#include <cstdint>
#include <span>

#include "hostlink/param_block.h"
#include "hostlink/tar_context.h"

namespace pp::hostlink {

// Every caller passes this limit.
inline constexpr std::int32_t kNoRequestLimit = 2147483647;

// Result codes of SendHostRequest besides the host's own (0 is success).
inline constexpr std::int32_t kRequestBadRecord = 1;
inline constexpr std::int32_t kRequestNoAnswer = 3;

// A request record inside its transport block: the block's size, header and length field before it and
// its spare byte after it. The host reads and writes the record where it lies.
class tHostRecord {
 public:
  // A zero-filled record of `size` bytes with its size in the first dword.
  explicit tHostRecord(std::uint32_t size);

  // The record alone, bounded by the size it was built with whatever its size field says.
  tBlock View();
  std::uint32_t Size() const { return size_; }
  // The transport block, its size and length fields set for sending the first `size` bytes of the
  // record (at most Size()); for SendHostRequest.
  void *Envelope(std::uint32_t size);

 private:
  static std::uint32_t Allocated(std::uint32_t size);
  std::span<std::uint8_t> Bytes();

  tOwnedBlock block_;
  std::uint32_t size_;
};

tHostRecord InitRecord(std::uint32_t size);
// Writes the size dword of `count` entries of `entrySize` bytes from `first` on.
void InitEntries(tBlock &record, std::size_t first, std::int32_t count, std::uint32_t entrySize);

// Sends the record with kind, limit and context written into its header and answers the record's
// result code, its status word through `status`:
// - no record, or a size field below 48: result 1, status 4, nothing sent;
// - the host does not answer: result 3, status 1;
// - otherwise the host answered in the record itself; the length it states is not trusted to bound
//   anything, and the size field is put back to the plug-in's, so reads stay inside the record.
// A host that did not answer may still have written into the record: its header is then written again,
// so the record reads as unanswered (status 1, result 3). `status` may be null. Never raises.
std::int32_t SendHostRequest(std::int32_t kind, tHostRecord *record, std::int32_t limit, std::int32_t *status,
                             tTarContext context);

}  // namespace pp::hostlink
