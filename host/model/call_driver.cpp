#include "host/model/call_driver.h"

#include <algorithm>

#include "host/model/plugin_messages.h"
#include "host/model/wire.h"
#include "platform/os/clock.h"
#include "platform/rtl/little_endian.h"

namespace pp::host {
namespace {

constexpr std::size_t kNumberMax = 32;
constexpr std::size_t kDisplayMax = 100;
constexpr std::size_t kTextMax = 50;
constexpr std::int32_t kConnectionEnded = 0;

tDialAddress ReadEntry(const tWire &entry) {
  tDialAddress address;
  address.channel = entry.GetInt32(PT_DIAL_CHANNEL);
  address.value1 = entry.GetInt32(PT_DIAL_VALUE1);
  address.value2 = entry.GetInt32(PT_DIAL_VALUE2);
  address.number = entry.GetShortString(PT_DIAL_NUMBER, kNumberMax);
  address.special = entry.GetByte(PT_DIAL_SPECIAL) != 0;
  address.display = entry.GetShortString(PT_DIAL_DISPLAY, kDisplayMax);
  address.place = entry.GetShortString(PT_DIAL_PLACE, kTextMax);
  address.shortText = entry.GetShortString(PT_DIAL_SHORT_TEXT, kTextMax);
  address.name = entry.GetShortString(PT_DIAL_NAME, kTextMax);
  std::ranges::copy(entry.Bytes(0, PT_DIAL_ENTRY_SIZE), address.bytes.begin());
  return address;
}

}  // namespace

tCallDriver::tCallDriver(tHostModel &model, pt_handle hostBlank, pt_handle blank)
    : model_(model), hostBlank_(hostBlank), blank_(blank) {}

bool tCallDriver::Process(std::uint32_t code, std::vector<std::uint8_t> &block) {
  const auto plugIn = model_.PlugIn();
  if (plugIn == nullptr) return false;
  std::int32_t status = 0;
  return plugIn(blank_, code, block.empty() ? nullptr : block.data(), &status) != 0;
}

std::optional<std::int32_t> tCallDriver::Send(std::uint32_t code, pt_handle call) {
  auto block = NewBlock(PTM_VALUE_BLOCK_SIZE);
  tWire b(block.data(), block.size());
  b.SetInt32(PTM_VALUE_OFFSET, static_cast<std::int32_t>(call));
  if (!Process(code, block)) return std::nullopt;
  return b.GetInt32(PTM_VALUE_OFFSET);
}

std::int32_t tCallDriver::GetIntProperty(std::int32_t id) {
  auto block = NewBlock(PTM_PROPERTY_BLOCK_SIZE + 4);
  tWire b(block.data(), block.size());
  b.SetInt32(PTM_PROPERTY_ID, id);
  b.SetInt32(PTM_PROPERTY_CAPACITY, 4);
  b.SetInt32(PTM_PROPERTY_OFFSET, PTM_PROPERTY_BLOCK_SIZE);
  return Process(PTM_BLANK_GET_PROPERTY, block) ? b.GetInt32(PTM_PROPERTY_BLOCK_SIZE) : -1;
}

bool tCallDriver::MoneyEndsTheTalk() {
  const std::int32_t ordered = GetIntProperty(PTP_ZAK_DUR);
  return ordered <= 0 || GetIntProperty(PTP_MAX_TALK_DURATION) < ordered;
}

void tCallDriver::SetIntProperty(std::int32_t id, std::int32_t value) {
  if (const auto plugIn = model_.PlugIn(); plugIn != nullptr) SetBlankProperty(plugIn, blank_, id, value);
}

pt_handle tCallDriver::SideCall(char side) const {
  const auto record = Record();
  return side == 'A' ? record.sideA : side == 'B' ? record.sideB : 0;
}

tCall tCallDriver::Call(char side) const { return model_.Data().Call(SideCall(side)).value_or(tCall{}); }

void tCallDriver::Arrive(const tCall &call) { Put(call); }

void tCallDriver::Attach(char side, pt_handle call) {
  if (auto stored = model_.Data().Call(call)) {
    stored->side = side;
    Put(*stored);
  }
  auto record = Record();
  (side == 'A' ? record.sideA : record.sideB) = call;
  model_.Data().PutBlank(record);
  if (std::ranges::find(calls_, call) == calls_.end()) calls_.push_back(call);
  Send(PTM_BLANK_ATTACH_CALL, call);
}

void tCallDriver::Detach(char side) {
  const pt_handle call = SideCall(side);
  if (call == 0) return;
  Send(PTM_BLANK_DETACH_CALL, call);
  auto record = Record();
  (side == 'A' ? record.sideA : record.sideB) = 0;
  model_.Data().PutBlank(record);
}

std::vector<tDialAddress> tCallDriver::DialAddresses(char side) {
  auto block = NewBlock(PTM_DIAL_LIST_BLOCK_SIZE);
  tWire b(block.data(), block.size());
  b.SetByte(PTM_DIAL_LIST_SIDE, static_cast<std::uint8_t>(side));
  std::vector<tDialAddress> entries;
  if (!Process(PTM_BLANK_GET_DIAL_ADDRESS_LIST, block)) return entries;
  const std::int32_t count = std::clamp<std::int32_t>(b.GetInt32(PTM_DIAL_LIST), 0, PT_DIAL_LIST_MAX);
  for (std::int32_t k = 0; k < count; ++k)
    entries.push_back(
        ReadEntry(b.Sub(PTM_DIAL_LIST + 4 + static_cast<std::size_t>(k) * PT_DIAL_ENTRY_SIZE, PT_DIAL_ENTRY_SIZE)));
  return entries;
}

bool tCallDriver::TakeDialAddress(char side, std::int32_t index) {
  const auto entries = DialAddresses(side);
  if (index < 0 || static_cast<std::size_t>(index) >= entries.size() || SideCall(side) == 0) return false;
  auto call = Call(side);
  call.dialAddress = entries[static_cast<std::size_t>(index)].bytes;
  Put(call);
  return true;
}

bool tCallDriver::CanDial(char side) {
  auto block = NewBlock(PTM_VALUE_BLOCK_SIZE);
  tWire b(block.data(), block.size());
  b.SetByte(PTM_VALUE_OFFSET, static_cast<std::uint8_t>(side));
  return Process(PTM_BLANK_CAN_DIAL_SIDE, block) && b.GetInt32(PTM_VALUE_OFFSET) != 0;
}

bool tCallDriver::Dial(char side, std::int32_t channel) {
  auto call = Call(side);
  if (call.handle == 0) return false;
  if (call.dialAddress) {
    auto bytes = *call.dialAddress;
    call.number = ReadEntry(tWire(bytes.data(), bytes.size())).number;
  }
  // The channel is seized first: the blank opens the side's tarification on it.
  call.channel = channel;
  call.released = false;
  Put(call);
  if (Send(PTM_BLANK_CALL_QUERY, call.handle).value_or(0) == 0) {
    call = Call(side);
    call.channel = -1;
    Put(call);
    return false;
  }
  call = Call(side);
  call.state = kCallDialling;
  call.flag04 = 1;
  Put(call);
  Send(PTM_BLANK_CALL_STATE_CHANGED, call.handle);
  return true;
}

bool tCallDriver::Connect(pt_handle connection) {
  if (Send(PTM_BLANK_CONNECTION_QUERY).value_or(0) == 0 || Send(PTM_BLANK_CAN_CONNECT).value_or(0) == 0) return false;
  if (std::ranges::find(connections_, connection) == connections_.end()) connections_.push_back(connection);
  tConnection joined;
  joined.handle = connection;
  joined.state = kConnectionJoined;
  model_.Data().PutConnection(joined);
  auto record = Record();
  record.connection = connection;
  model_.Data().PutBlank(record);
  Send(PTM_BLANK_CONNECTION_EVENT);
  return true;
}

bool tCallDriver::Answer() {
  for (const char side : {'A', 'B'}) {
    auto call = Call(side);
    if (call.handle == 0) continue;
    call.state = kCallAnswered;
    Put(call);
    Send(PTM_BLANK_CALL_STATE_CHANGED, call.handle);
  }
  Send(PTM_BLANK_TALK_STARTED);
  if (Send(PTM_BLANK_TALK_QUERY).value_or(0) == 0) return false;
  talking_ = true;
  talkDuration_ = 0;
  Send(PTM_BLANK_TALK_FINISHED);
  // The blank breaks the connection when it cannot charge the talk: there is none.
  if (const auto record = Record(); record.connection != 0) {
    const auto connection = model_.Data().Connection(record.connection);
    if (connection && connection->broken) {
      talking_ = false;
      return false;
    }
  }
  return true;
}

bool tCallDriver::Second() {
  os::AdvanceClock(1000);
  return Tick();
}

bool tCallDriver::Tick() {
  if (talking_) SetIntProperty(PTP_TALK_DURATION, ++talkDuration_);
  Send(PTM_BLANK_TICK);
  Send(PTM_BLANK_CHECK_TALK_TIME_LEFT);
  if (const auto record = Record(); warnedAt_ < 0 && record.connection != 0) {
    const auto connection = model_.Data().Connection(record.connection);
    if (connection && connection->talkWarning == 1) warnedAt_ = talkDuration_;
  }
  if (!talking_) return true;
  // A connection the blank broke (its talk could not be charged) carries no talk.
  if (const auto record = Record(); record.connection != 0) {
    const auto connection = model_.Data().Connection(record.connection);
    if (connection && connection->broken) return false;
  }
  return talkDuration_ < GetIntProperty(PTP_MAX_TALK_DURATION) && Send(PTM_BLANK_TALK_QUERY).value_or(0) != 0;
}

std::int32_t tCallDriver::TalkUntilStopped(std::int32_t limit) {
  std::int32_t seconds = 0;
  while (seconds < limit) {
    ++seconds;
    if (!Second()) break;
  }
  return seconds;
}

void tCallDriver::EndTalk(std::int32_t kind, std::uint8_t value) {
  auto block = NewBlock(PTM_TALK_TIMES_BLOCK_SIZE);
  tWire b(block.data(), block.size());
  b.SetInt32(PTM_VALUE_OFFSET, kind);
  b.SetByte(PTM_TALK_TIMES_FLAG, value);
  Process(PTM_BLANK_TALK_TIMES, block);
  talking_ = false;
  if (const auto record = Record(); record.connection != 0) {
    if (auto connection = model_.Data().Connection(record.connection)) {
      connection->state = kConnectionEnded;
      model_.Data().PutConnection(*connection);
    }
  }
}

void tCallDriver::HangUp(char side, std::int32_t state) {
  auto call = Call(side);
  if (call.handle == 0) return;
  call.state = state;
  call.flag04 = 0;
  Put(call);
  Send(PTM_BLANK_CALL_STATE_CHANGED, call.handle);
}

void tCallDriver::Release() {
  const auto record = Record();
  for (const pt_handle call : calls_) {
    if (auto session = model_.Data().Session(record.session)) {
      if (session->call == call) session->call = 0;
      if (session->currentCall == call) session->currentCall = 0;
      model_.Data().PutSession(*session);
    }
    FreeObject(model_.PlugIn(), call);
  }
  for (const pt_handle connection : connections_) FreeObject(model_.PlugIn(), connection);
  calls_.clear();
  connections_.clear();
}

void tCallDriver::TalkStopped() {
  talking_ = false;
  Send(PTM_BLANK_TALK_STOPPED);
}

}  // namespace pp::host
