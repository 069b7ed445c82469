#include "host/model/host_model.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>

#include "host/store/memory_store.h"
#include "host/model/orders.h"
#include "host/model/requests.h"
#include "platform/rtl/little_endian.h"

namespace pp::host {
namespace {

using rtl::LoadLE32;
using rtl::StoreStatus;

tHostModel *gActive = nullptr;

// The size a block states (at least its size field); 0 without a block.
std::size_t BlockSize(const void *block) {
  if (block == nullptr) return 0;
  return std::max<std::uint32_t>(LoadLE32(static_cast<const std::uint8_t *>(block)), 4);
}

std::vector<std::uint8_t> BlockBytes(const void *block, std::size_t most = std::numeric_limits<std::size_t>::max()) {
  const auto *bytes = static_cast<const std::uint8_t *>(block);
  return {bytes, bytes + std::min(BlockSize(block), most)};
}

// What an observer of a run that records nothing sees of each block: its head, with the header of
// any request record, so a block of half a megabyte (the account list) is not copied twice each time.
constexpr std::size_t kObservedHead = 4096;

}  // namespace

std::vector<std::uint8_t> tRequest::SentRecord() const {
  if (code != PTH_SEND_REQUEST || sent.size() < PTH_TRANSPORT_RECORD_OFFSET) return {};
  const std::uint32_t length = LoadLE32(sent.data() + PTH_TRANSPORT_LENGTH_OFFSET);
  const auto first = sent.begin() + PTH_TRANSPORT_RECORD_OFFSET;
  return {first, first + std::min<std::ptrdiff_t>(length, sent.end() - first)};
}

tHostModel::tHostModel(std::unique_ptr<tHostStore> store)
    : owned_(store != nullptr ? std::move(store) : std::make_unique<tMemoryStore>()),
      store_(owned_.get()),
      tariffs_(*store_) {}

tHostModel::tHostModel(tHostStore &store) : store_(&store), tariffs_(store) {}

tHostModel::~tHostModel() {
  if (gActive == this) gActive = nullptr;
}

void tHostModel::Activate() { gActive = this; }
void tHostModel::Deactivate() { gActive = nullptr; }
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
  try {
    if (!model.recording_) {
      if (!model.observer_) {
        tRequest request{paymentType, handle, code, {}, {}, false};
        return model.Answer(request, block, status) ? 1 : 0;
      }
      tRequest request{paymentType, handle, code, BlockBytes(block, kObservedHead), {}, false};
      request.answer = model.Answer(request, block, status);
      request.answered = BlockBytes(block, kObservedHead);
      model.observer_(request);
      return request.answer ? 1 : 0;
    }
    // The slot is taken before answering, so requests the plug-in makes while being answered (it may
    // be re-entered) follow it in the record.
    const std::size_t slot = model.requests_.size();
    model.requests_.push_back({paymentType, handle, code, BlockBytes(block), {}, false});
    tRequest request = model.requests_[slot];
    const bool answer = model.Answer(request, block, status);
    auto &recorded = model.requests_[slot];
    recorded.answered = BlockBytes(block);
    recorded.answer = answer;
    if (model.observer_) model.observer_(tRequest(recorded));
    return answer ? 1 : 0;
  } catch (...) {
    StoreStatus(status, PTS_EXCEPTION);
    return 0;
  }
}

bool tHostModel::Answer(tRequest &request, void *block, std::int32_t *status) {
  const auto bytes = static_cast<std::uint8_t *>(block);
  const std::size_t size = BlockSize(block);
  if (const auto responder = responders_.find(request.code); responder != responders_.end())
    return responder->second(request, std::span<std::uint8_t>(bytes, block != nullptr ? size : 0));
  if (const auto fault = faults_.find(request.code); fault != faults_.end()) {
    if (fault->second == tFault::FailInside) {
      if (size > PT_BLOCK_HEADER_SIZE) std::memset(bytes + PT_BLOCK_HEADER_SIZE, 0xEE, size - PT_BLOCK_HEADER_SIZE);
      StoreStatus(status, PTS_EXCEPTION);
    }
    return false;
  }
  try {
    std::optional<tWire> wire;
    if (block != nullptr) wire.emplace(bytes, std::numeric_limits<std::size_t>::max());
    bool answer = false;
    const std::uint32_t group = request.code >> 16;
    if (request.code == PTH_SEND_REQUEST)
      answer = wire.has_value() && AnswerTransport(*store_, tariffs_, failures_, *wire);
    else if (group == 3) {
      answer = AnswerBlankRequest(*store_, request.handle, request.code, wire ? &*wire : nullptr);
      // The host keeps the order as the blank stands when it asks to be saved and when it is closed.
      if (answer && (request.code == PTH_BLANK_SAVE || request.code == PTH_BLANK_ARCHIVE ||
                     request.code == PTH_BLANK_ANNUL || request.code == PTH_BLANK_POSTPONE ||
                     request.code == PTH_BLANK_EXECUTE))
        TakeStoredText(*this, request.handle);
      // A closed order has no talk: a side of it the tarification still runs (its closing was lost
      // on the way) ends at its last price and is charged, as the blank already counts it.
      if (answer && (request.code == PTH_BLANK_ARCHIVE || request.code == PTH_BLANK_ANNUL))
        if (const auto blank = store_->Blank(request.handle))
          tariffs_.CloseSidesOf(MakeTarContext(blank->tarLow, blank->tarHigh));
    } else if (request.code == PTH_PRINT_DEFAULT || request.code == PTH_PRINT_TEMPLATE) {
      answer = AnswerBlankRequest(*store_, request.handle, request.code, wire ? &*wire : nullptr);
      if (answer) {
        const auto plugInBlank = static_cast<pt_handle>(wire->GetInt32(PTH_VALUE_OFFSET));
        const std::int32_t templateId = wire->GetInt32(PTH_PRINT_TEMPLATE_OFFSET);
        const bool closing = templateId == kPaidDocument || templateId == kAnnulledDocument;
        if (!closing || !HasClosingDocument(*store_, request.handle))
          KeepPrint(*this, request.handle, plugInBlank, templateId,
                    PrintForBlank(*store_, plugIn_, request.handle, plugInBlank, templateId));
      }
    } else if (group == 0 || request.code == PTH_ERROR_TEXT)
      answer = AnswerStationRequest(*store_, request.code, wire ? &*wire : nullptr);
    else if (group == 1 || group == 2 || group == 4)
      answer = AnswerObjectRequest(*store_, request.handle, request.code, wire ? &*wire : nullptr);
    StoreStatus(status, answer ? PTS_OK : PTS_NOT_HANDLED);
    return answer;
  } catch (const tWireError &) {
    StoreStatus(status, PTS_BLOCK_TOO_SMALL);
    return false;
  }
}

}  // namespace pp::host
