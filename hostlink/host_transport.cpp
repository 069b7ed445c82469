#include "hostlink/host_transport.h"

#include <algorithm>
#include <cstring>

#include "hostlink/host_call.h"
#include "pt_pp/plugin_api.h"

namespace pp::hostlink {

tOwnedBlock InitRecord(std::uint32_t size) { return tOwnedBlock(size); }

void InitEntries(tBlock &record, std::size_t first, std::int32_t count, std::uint32_t entrySize) {
  for (std::int32_t k = 0; k < count; ++k) record.SetUInt32(first + static_cast<std::size_t>(k) * entrySize, entrySize);
}

std::int32_t SendHostRequest(std::int32_t kind, tOwnedBlock *record, std::int32_t limit, std::int32_t *status,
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
    view.SetInt32(PT_REQ_KIND, kind);
    view.SetInt32(PT_REQ_LIMIT, limit);
    view.SetInt32(PT_REQ_CONTEXT_LOW, context.low);
    view.SetInt32(PT_REQ_CONTEXT_HIGH, context.high);
    view.SetInt32(PT_REQ_STATUS, 1);
    view.SetInt32(PT_REQ_RESULT, kRequestNoAnswer);

    const std::uint32_t size = view.Size();
    tOwnedBlock envelope(size + PTH_TRANSPORT_EXTRA_SIZE);
    auto block = envelope.View();
    block.SetUInt32(PTH_TRANSPORT_LENGTH_OFFSET, size);
    const auto bytes = view.Bytes(0, size);
    std::memcpy(block.Bytes(PTH_TRANSPORT_RECORD_OFFSET, size).data(), bytes.data(), size);
    if (!CallHost(0, PTH_SEND_REQUEST, envelope.Get(), nullptr)) {
      StoreStatus(status, PTS_EXCEPTION);
      return kRequestNoAnswer;
    }
    // A length the host got wrong never reaches past the record.
    const std::uint32_t answered = std::min(block.GetUInt32(PTH_TRANSPORT_LENGTH_OFFSET), size);
    std::memcpy(bytes.data(), block.Bytes(PTH_TRANSPORT_RECORD_OFFSET, answered).data(), answered);
    // The size field stays the plug-in's own, so the record can be read within its bounds.
    view.SetUInt32(PT_REQ_SIZE, size);
    StoreStatus(status, view.GetInt32(PT_REQ_STATUS));
    return view.GetInt32(PT_REQ_RESULT);
  } catch (...) {
    StoreStatus(status, PTS_EXCEPTION);
    return kRequestNoAnswer;
  }
}

}  // namespace pp::hostlink
