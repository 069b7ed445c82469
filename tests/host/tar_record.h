// Tarification request records as the plug-in's transport sends them to the host model: the header
// filled (kind, limit, context, status word 1, result code 3), the record carried inside a 0x50001
// block through tHostModel::Callback, and the bytes the host answered copied back. Used by the host
// tests and the tarification benchmark.
#pragma once

#include <algorithm>
#include <cstdint>

#include "host/model/host_model.h"
#include "pt_pp/tar_records.h"
#include "tests/common/message_block.h"

namespace pp::test {

// The context the tests' blank is tarified under (kind 1 in the high half).
inline constexpr std::int32_t kTarLow = 0x1234;
inline constexpr std::int32_t kTarHigh = 0x0001;

struct tTarAnswer {
  bool answered = false;  // the host answered the transport message
  std::int32_t status = 0;
  std::int32_t result = 0;
};

// Writes the size dword of `count` entries of `entrySize` bytes from `first` on, as the plug-in does.
inline void InitEntries(tMessageBlock &record, std::size_t first, std::size_t count, std::uint32_t entrySize) {
  for (std::size_t k = 0; k < count; ++k) record.SetU32(first + k * entrySize, entrySize);
}

inline tTarAnswer SendTarRecord(tMessageBlock &record, std::int32_t kind, std::int32_t low = kTarLow,
                                std::int32_t high = kTarHigh) {
  const std::uint32_t size = record.U32(PT_REQ_SIZE);
  record.SetI32(PT_REQ_KIND, kind);
  record.SetI32(PT_REQ_LIMIT, 2147483647);
  record.SetI32(PT_REQ_CONTEXT_LOW, low);
  record.SetI32(PT_REQ_CONTEXT_HIGH, high);
  record.SetI32(PT_REQ_STATUS, 1);
  record.SetI32(PT_REQ_RESULT, 3);
  tMessageBlock block(size + PTH_TRANSPORT_EXTRA_SIZE);
  block.SetU32(PTH_TRANSPORT_LENGTH_OFFSET, size);
  block.SetText(PTH_TRANSPORT_RECORD_OFFSET, record.Text(0, size));
  std::int32_t status = -1;
  tTarAnswer answer;
  answer.answered = (host::tHostModel::Callback(4, 0, PTH_SEND_REQUEST, block.Get(), &status) & 0xFF) != 0;
  if (answer.answered)
    record.SetText(0, block.Text(PTH_TRANSPORT_RECORD_OFFSET, std::min(block.U32(PTH_TRANSPORT_LENGTH_OFFSET), size)));
  answer.status = record.I32(PT_REQ_STATUS);
  answer.result = record.I32(PT_REQ_RESULT);
  return answer;
}

}  // namespace pp::test
