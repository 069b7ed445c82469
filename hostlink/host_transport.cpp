#include "hostlink/host_transport.h"

#include <algorithm>

#include "hostlink/host_call.h"
#include "platform/rtl/little_endian.h"
#include "pt_pp/plugin_api.h"

namespace pp::hostlink {
namespace {

// The record's header as the plug-in sends it: the host's status word 1 and result code 3 stand until
// the host answers.
void WriteHeader(tBlock &record, std::int32_t kind, std::int32_t limit, tTarContext context) {
  record.SetInt32(PT_REQ_KIND, kind);
  record.SetInt32(PT_REQ_LIMIT, limit);
  record.SetInt32(PT_REQ_CONTEXT_LOW, context.low);
  record.SetInt32(PT_REQ_CONTEXT_HIGH, context.high);
  record.SetInt32(PT_REQ_STATUS, 1);
  record.SetInt32(PT_REQ_RESULT, kRequestNoAnswer);
}

}  // namespace

// The block states the record's size plus the transport's extra bytes; a record shorter than its own
// size field still gets the four bytes of that field.
tHostRecord::tHostRecord(std::uint32_t size) : block_(Allocated(size)), size_(size) {
  Envelope(size);
  InitBlock(View().Data(), size);
}

std::uint32_t tHostRecord::Allocated(std::uint32_t size) {
  return std::max<std::uint32_t>(size, 4) + PTH_TRANSPORT_EXTRA_SIZE;
}

// Bounded by what was allocated, never by the block's size field, which the host may have written.
std::span<std::uint8_t> tHostRecord::Bytes() { return {static_cast<std::uint8_t *>(block_.Get()), Allocated(size_)}; }

tBlock tHostRecord::View() {
  return tBlock(Bytes().subspan(PTH_TRANSPORT_RECORD_OFFSET, Allocated(size_) - PTH_TRANSPORT_EXTRA_SIZE));
}

void *tHostRecord::Envelope(std::uint32_t size) {
  // Written afresh for each send: a host may have written over them the time before.
  auto block = tBlock::OfRecord(Bytes());
  block.SetUInt32(PT_BLOCK_SIZE_OFFSET, size + PTH_TRANSPORT_EXTRA_SIZE);
  block.SetUInt32(PTH_TRANSPORT_LENGTH_OFFSET, size);
  return block.Data();
}

tHostRecord InitRecord(std::uint32_t size) { return tHostRecord(size); }

void InitEntries(tBlock &record, std::size_t first, std::int32_t count, std::uint32_t entrySize) {
  if (count <= 0) return;
  // One bounds check for the run: an account list has 3,501 entries, and checking each of them took
  // nearly all of a blank's creation.
  const std::size_t last = static_cast<std::size_t>(count - 1) * entrySize;
  const auto run = record.Bytes(first, last + 4);
  for (std::int32_t k = 0; k < count; ++k)
    rtl::StoreLE32(run.data() + static_cast<std::size_t>(k) * entrySize, entrySize);
}

std::int32_t SendHostRequest(std::int32_t kind, tHostRecord *record, std::int32_t limit, std::int32_t *status,
                             tTarContext context) {
  if (record == nullptr) {
    StoreStatus(status, PTS_NO_OBJECT);
    return kRequestBadRecord;
  }
  try {
    auto view = record->View();
    if (view.GetUInt32(PT_REQ_SIZE) < PT_REQ_HEADER_SIZE) {
      StoreStatus(status, PTS_NO_OBJECT);
      return kRequestBadRecord;
    }
    WriteHeader(view, kind, limit, context);
    const bool answered = CallHost(0, PTH_SEND_REQUEST, record->Envelope(view.Size()), nullptr);
    // The size field stays the plug-in's own, so the record can be read within its bounds.
    view.SetUInt32(PT_REQ_SIZE, view.Size());
    if (!answered) {
      WriteHeader(view, kind, limit, context);
      StoreStatus(status, PTS_EXCEPTION);
      return kRequestNoAnswer;
    }
    StoreStatus(status, view.GetInt32(PT_REQ_STATUS));
    return view.GetInt32(PT_REQ_RESULT);
  } catch (...) {
    StoreStatus(status, PTS_EXCEPTION);
    return kRequestNoAnswer;
  }
}

}  // namespace pp::hostlink
