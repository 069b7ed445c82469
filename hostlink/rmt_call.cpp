/*
 * Turns the operations of a call proxy into host requests on its handle. Getters start from a
 * default that is replaced only when the answer is read, so a failed request and a host answer
 * equal to the default look the same to the caller. Only the dial address entry is kept between
 * calls; other values are asked for anew each time. Setting an entry also queries the state, and
 * the channel if the state allows it, before the entry itself is sent.
 */
#include "hostlink/rmt_call.h"

#include <algorithm>
#include <string_view>

#include "hostlink/host_request.h"

namespace pp::hostlink {
namespace {

bool HasLiveChannel(std::int32_t state) { return state != 0 && state != 11 && state != 12; }

// A view, not a copy: it is valid only while the bytes are, and zeros inside it are kept because
// the length is explicit.
std::string_view AsText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char *>(bytes.data()), bytes.size()};
}

}  // namespace

// The default 0 counts as a state without a live channel, so SetDialAddress treats a failed query
// that way.
std::int32_t tRMTCall::GetState() const { return AskHostInt32(HostHandle(), PTH_CALL_STATE, 0); }
std::uint8_t tRMTCall::GetFlag04() const { return AskHostByte(HostHandle(), PTH_CALL_QUERY_04, 0); }
std::uint8_t tRMTCall::GetFlag05() const { return AskHostByte(HostHandle(), PTH_CALL_QUERY_05, 0); }
char tRMTCall::GetSide() const { return static_cast<char>(AskHostByte(HostHandle(), PTH_CALL_SIDE, ' ')); }
std::int32_t tRMTCall::GetValue0B() const { return AskHostInt32(HostHandle(), PTH_CALL_VALUE_0B, -1); }
std::int32_t tRMTCall::GetChannel() const { return AskHostInt32(HostHandle(), PTH_CALL_CHANNEL, -1); }
std::int32_t tRMTCall::GetValue0F() const { return AskHostInt32(HostHandle(), PTH_CALL_VALUE_0F, -1); }
std::int32_t tRMTCall::GetValue10() const { return AskHostInt32(HostHandle(), PTH_CALL_VALUE_10, -1); }
std::int32_t tRMTCall::GetValue13() const { return AskHostInt32(HostHandle(), PTH_CALL_VALUE_13, -1); }
std::int32_t tRMTCall::GetValue23() const { return AskHostInt32(HostHandle(), PTH_CALL_VALUE_23, -1); }

std::uint8_t tRMTCall::GetFlag19() const {
  // Only the low byte counts: an answer of 0x100 gives 0, and 0x101 gives 1.
  return static_cast<std::uint8_t>(AskHostInt32(HostHandle(), PTH_CALL_FLAG_19, 0) & 0xFF);
}

double tRMTCall::GetTime() const {
  double value = -1.0;
  AskHost(HostHandle(), PTH_CALL_TIME, PTH_TIME_BLOCK_SIZE, NoInput,
          [&](tBlock &b) { value = b.GetDouble(PTH_VALUE_OFFSET); });
  return value;
}

std::string tRMTCall::AskText(std::uint32_t code) const {
  std::string text;
  AskHost(
      HostHandle(), code, PTH_CALL_TEXT_BLOCK_SIZE,
      [](tBlock &b) {
        // The value dword tells the host how many characters the text field can take; the answer
        // is then read up to its first zero or that capacity.
        b.SetInt32(PTH_VALUE_OFFSET, PTH_CALL_TEXT_CAPACITY);
        b.SetInt32(PTH_CALL_TEXT_TAIL_OFFSET, 0);
      },
      [&](tBlock &b) { text = b.GetZText(PTH_CALL_TEXT_OFFSET, PTH_CALL_TEXT_CAPACITY); });
  return text;
}

std::string tRMTCall::GetNumber() const { return AskText(PTH_CALL_NUMBER); }
std::string tRMTCall::GetCallText() const { return AskText(PTH_CALL_NUMBER_22); }
std::string tRMTCall::GetCallerNumber() const { return AskText(PTH_CALL_CALLER_NUMBER); }

std::string tRMTCall::GetInfoText() const {
  std::string text;
  AskHost(
      HostHandle(), PTH_CALL_INFO_TEXT, PTH_CALL_INFO_BLOCK_SIZE,
      [](tBlock &b) { b.SetUInt32(PTH_VALUE_OFFSET, b.Size() - PTH_CALL_INFO_TEXT_OFFSET); },
      [&](tBlock &b) {
        // A length beyond the block makes the answer unreadable, and the default stands.
        const auto bytes = b.Bytes(PTH_CALL_INFO_TEXT_OFFSET, b.GetUInt32(PTH_VALUE_OFFSET));
        const auto whole = AsText(bytes);
        // When there is no zero, find gives npos and substr keeps the whole text. A length of 10
        // with a zero at index 4 gives 4 characters.
        text = whole.substr(0, whole.find('\0'));
      });
  return text;
}

tCallTiming tRMTCall::GetTiming() const {
  tCallTiming timing;
  AskHost(HostHandle(), PTH_CALL_TIMING, PTH_CALL_TIMING_BLOCK_SIZE, NoInput, [&](tBlock &b) {
    timing = {b.GetInt32(PTH_CALL_TIMING_VALUE1), b.GetInt32(PTH_CALL_TIMING_VALUE2),
              b.GetDouble(PTH_CALL_TIMING_START), b.GetDouble(PTH_CALL_TIMING_END)};
  });
  return timing;
}

const tDialAddressEntry *tRMTCall::GetDialAddress() {
  bool hasEntry = false;
  AskHost(HostHandle(), PTH_CALL_GET_DIAL_ADDRESS, PTH_CALL_DIAL_BLOCK_SIZE, NoInput, [&](tBlock &b) {
    // A nonzero flag means the call has no entry, the same sense in which SetDialAddress writes
    // it.
    if (b.GetByte(PTH_CALL_DIAL_FLAG_OFFSET) != 0) return;
    const auto bytes = b.Bytes(PTH_CALL_DIAL_ENTRY_OFFSET, tDialAddressEntry::kSize);
    std::ranges::copy(bytes, dialAddress_.Bytes().begin());
    hasEntry = true;
  });
  // The pointer leads into this proxy, so it is valid only while the proxy lives, and a later read
  // or set changes what it shows.
  return hasEntry ? &dialAddress_ : nullptr;
}

void tRMTCall::SetDialAddress(tDialAddressEntry *entry) {
  // This must precede the request, because the entry is copied into the block and the cache
  // afterwards. State 11 stores -1; state 5 with channel 7 stores 7.
  if (entry != nullptr) entry->SetChannel(HasLiveChannel(GetState()) ? GetChannel() : -1);
  AskHost(
      HostHandle(), PTH_CALL_SET_DIAL_ADDRESS, PTH_CALL_DIAL_BLOCK_SIZE,
      [&](tBlock &b) {
        b.SetByte(PTH_CALL_DIAL_FLAG_OFFSET, entry == nullptr ? 1 : 0);
        if (entry == nullptr) return;
        b.CopyIn(PTH_CALL_DIAL_ENTRY_OFFSET, AsText(entry->Bytes()));
        // The cache is updated while the request is being filled, so it does not depend on the
        // host's answer. Sending no entry leaves the cached one unchanged.
        dialAddress_ = *entry;
      },
      NoInput);
}

void tRMTCall::SetValue14(std::int32_t value) { SendHostInt32(HostHandle(), PTH_CALL_SET_VALUE_14, value); }
// The byte travels widened to a dword, so the host receives 0 to 255.
void tRMTCall::SetValue18(std::uint8_t value) { SendHostInt32(HostHandle(), PTH_CALL_SET_VALUE_18, value); }
void tRMTCall::SetValue1D(std::uint8_t value) { SendHostInt32(HostHandle(), PTH_CALL_SET_VALUE_1D, value); }
bool tRMTCall::Request1C(std::int32_t value) { return SendHostInt32(HostHandle(), PTH_CALL_REQUEST_1C, value); }
bool tRMTCall::Finish() { return TellHost(HostHandle(), PTH_CALL_REQUEST_1E); }
bool tRMTCall::Release() { return TellHost(HostHandle(), PTH_CALL_REQUEST_1F); }

}  // namespace pp::hostlink
