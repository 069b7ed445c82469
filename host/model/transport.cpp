// The transport 0x50001: the request record sits at offset 13 of the block; the model answers into it
// (a directory or the tariff engine), sets its status word and result code, and writes back at offset
// 9 how many bytes of the record it answered. Kinds it does not know are not answered.
#include <algorithm>

#include "host/model/requests.h"

namespace pp::host {
namespace {

// The blank keeps the status word of its last tarification request as its last tarification error,
// which the plug-in asks for (0x3001A) to show the error's text: a request that succeeds clears it,
// or an error once met would fail every later operation that reads it.
void NoteTarError(tHostStore &store, const tWire &record, std::uint32_t status) {
  auto blank = store.BlankWithTarContext(record.GetInt32(PT_REQ_CONTEXT_LOW), record.GetInt32(PT_REQ_CONTEXT_HIGH));
  if (!blank || blank->tarErrorCode == static_cast<std::int32_t>(status)) return;
  blank->tarErrorCode = static_cast<std::int32_t>(status);
  store.PutBlank(*blank);
}

}  // namespace

bool AnswerTransport(tHostStore &store, tTariffEngine &tariffs, const std::map<std::int32_t, tTarStatus> &failures,
                     tWire &block) {
  const auto length = static_cast<std::size_t>(std::max(block.GetInt32(PTH_TRANSPORT_LENGTH_OFFSET), 0));
  tWire record = block.Sub(PTH_TRANSPORT_RECORD_OFFSET, length);
  tTarStatus answer;
  if (const auto failure = failures.find(record.GetInt32(PT_REQ_KIND)); failure != failures.end())
    answer = failure->second;
  else if (const auto directory = AnswerDirectoryRequest(store, record))
    answer.result = *directory;
  else if (const auto tariff = AnswerTariffRequest(tariffs, record))
    answer = *tariff;
  else
    return false;
  record.SetInt32(PT_REQ_STATUS, static_cast<std::int32_t>(answer.status));
  record.SetInt32(PT_REQ_RESULT, answer.result);
  block.SetInt32(PTH_TRANSPORT_LENGTH_OFFSET, static_cast<std::int32_t>(length));
  NoteTarError(store, record, answer.status);
  return true;
}

}  // namespace pp::host
