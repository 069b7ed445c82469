/*
 * Answers the plug-in's requests through one static callback and records each with its block's
 * bytes before and after. The callback finds its model through a single shared pointer, so
 * Activate has to come before the first request; until then the caller gets PTS_NO_HOST. Answer
 * tries a registered responder first, then a planted fault, then the functions that work on the
 * store. An exception thrown on the way comes back as 0 with a status.
 */
#include "host/host_model.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>

#include "host/memory_store.h"
#include "host/requests.h"
#include "platform/rtl/little_endian.h"

namespace pp::host {
namespace {

using rtl::LoadLE32;
using rtl::StoreStatus;

tHostModel *gActive = nullptr;

// The block's first four bytes give its length, and that many bytes must be readable. A length
// below 4 still copies those four.
std::vector<std::uint8_t> BlockBytes(const void *block) {
  if (block == nullptr) return {};
  const auto *bytes = static_cast<const std::uint8_t *>(block);
  return {bytes, bytes + std::max<std::uint32_t>(LoadLE32(bytes), 4)};
}

}  // namespace

std::vector<std::uint8_t> tRequest::SentRecord() const {
  if (code != PTH_SEND_REQUEST || sent.size() < PTH_TRANSPORT_RECORD_OFFSET) return {};
  const std::uint32_t length = LoadLE32(sent.data() + PTH_TRANSPORT_LENGTH_OFFSET);
  const auto first = sent.begin() + PTH_TRANSPORT_RECORD_OFFSET;
  // The declared length is capped by what was recorded: 500 declared with 200 bytes left gives
  // 200.
  return {first, first + std::min<std::ptrdiff_t>(length, sent.end() - first)};
}

tHostModel::tHostModel(std::unique_ptr<tHostStore> store)
    : store_(store != nullptr ? std::move(store) : std::make_unique<tMemoryStore>()) {}

tHostModel::~tHostModel() {
  // A model that another has since replaced must not clear the other's registration.
  if (gActive == this) gActive = nullptr;
}

void tHostModel::Activate() { gActive = this; }
tHostModel *tHostModel::Active() { return gActive; }

std::vector<tRequest> tHostModel::RequestsWithCode(std::uint32_t code) const {
  std::vector<tRequest> found;
  std::ranges::copy_if(requests_, std::back_inserter(found), [&](const tRequest &r) { return r.code == code; });
  return found;
}

std::int32_t PT_STDCALL tHostModel::Callback(std::int32_t paymentType, pt_handle handle, std::uint32_t code,
                                             void *block, std::int32_t *status) {
  if (gActive == nullptr) {
    StoreStatus(status, PTS_NO_HOST);
    return 0;
  }
  auto &model = *gActive;
  // The slot is taken before answering, so requests the plug-in makes while being answered (it may be
  // re-entered) follow it in the record.
  const std::size_t slot = model.requests_.size();
  try {
    model.requests_.push_back({paymentType, handle, code, BlockBytes(block), {}, false});
    // This is a copy, and the slot is looked up again by index afterwards, because a nested
    // request can grow requests_ and move its elements.
    tRequest request = model.requests_[slot];
    const bool answer = model.Answer(request, block, status);
    auto &recorded = model.requests_[slot];
    recorded.answered = BlockBytes(block);
    recorded.answer = answer;
    return answer ? 1 : 0;
  } catch (...) {
    StoreStatus(status, PTS_EXCEPTION);
    return 0;
  }
}

bool tHostModel::Answer(tRequest &request, void *block, std::int32_t *status) {
  const auto bytes = static_cast<std::uint8_t *>(block);
  const std::size_t size = request.sent.size();
  // A responder replaces both faults and store, and this path leaves the status as it was.
  if (const auto responder = responders_.find(request.code); responder != responders_.end())
    return responder->second(request, std::span<std::uint8_t>(bytes, block != nullptr ? size : 0));
  if (const auto fault = faults_.find(request.code); fault != faults_.end()) {
    if (fault->second == tFault::FailInside) {
      // The header is spared and only the body is overwritten; a fault of another kind touches
      // neither block nor status.
      if (size > PT_BLOCK_HEADER_SIZE) std::memset(bytes + PT_BLOCK_HEADER_SIZE, 0xEE, size - PT_BLOCK_HEADER_SIZE);
      StoreStatus(status, PTS_EXCEPTION);
    }
    return false;
  }
  try {
    std::optional<tWire> wire;
    if (block != nullptr) wire.emplace(bytes, std::numeric_limits<std::size_t>::max());
    bool answer = false;
    // The high 16 bits pick the family, so 0x00030005 is group 3. Codes tested by name go their
    // own way whatever their group, and a code that fits no branch ends as PTS_NOT_HANDLED.
    const std::uint32_t group = request.code >> 16;
    if (request.code == PTH_SEND_REQUEST)
      answer = wire.has_value() && AnswerTransport(*store_, *wire);
    else if (group == 3 || request.code == PTH_PRINT_DEFAULT || request.code == PTH_PRINT_TEMPLATE)
      answer = AnswerBlankRequest(*store_, request.handle, request.code, wire ? &*wire : nullptr);
    else if (group == 0 || request.code == PTH_ERROR_TEXT)
      answer = AnswerStationRequest(*store_, request.code, wire ? &*wire : nullptr);
    else if (group == 1 || group == 2 || group == 4)
      answer = AnswerObjectRequest(*store_, request.handle, request.code, wire ? &*wire : nullptr);
    StoreStatus(status, answer ? PTS_OK : PTS_NOT_HANDLED);
    return answer;
  } catch (const tWireError &) {
    // Only wire errors are turned into a status here; other exceptions go on to Callback and
    // become PTS_EXCEPTION.
    StoreStatus(status, PTS_BLOCK_TOO_SMALL);
    return false;
  }
}

}  // namespace pp::host
