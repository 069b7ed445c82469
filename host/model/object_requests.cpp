// Requests about one session, call or connection, answered from and written back to the store.
#include <algorithm>

#include "host/model/requests.h"

namespace pp::host {
namespace {

// An unknown handle is refused before the code is looked at. Cases that `break` have changed the
// fetched session and share the PutSession at the end; cases that return leave the session's
// record unwritten, so a new case that changes `session` must break.
bool AnswerSession(tHostStore &store, pt_handle handle, std::uint32_t code, tWire *block) {
  auto session = store.Session(handle);
  if (!session) return false;
  switch (code) {
    case PTH_SESSION_FREED:
    case PTH_SESSION_REQUEUE_BLANK:
    case PTH_SESSION_DUPLICATE:
      return true;
    case PTH_SESSION_GET_CALL:
    case PTH_SESSION_CURRENT_CALL: {
      // Handle 0 stands for no call and is answered false, with the block left untouched.
      const pt_handle call = code == PTH_SESSION_GET_CALL ? session->call : session->currentCall;
      if (block == nullptr || call == 0) return false;
      block->SetInt32(PTH_VALUE_OFFSET, static_cast<std::int32_t>(call));
      return true;
    }
    case PTH_SESSION_SET_CALL:
      if (block == nullptr) return false;
      session->call = static_cast<pt_handle>(block->GetInt32(PTH_VALUE_OFFSET));
      break;
    case PTH_SESSION_BEGIN_BRACKET:
      ++session->bracketDepth;
      break;
    case PTH_SESSION_END_BRACKET:
      // The floor keeps an unmatched end from being owed: at depth 0 it stays 0, and the next
      // begin gives 1 rather than 0.
      session->bracketDepth = std::max(0, session->bracketDepth - 1);
      break;
    // The block holds the side letter in the byte at offset 9 and the call's handle right behind
    // it. The call's record is what changes here, hence PutCall and a return past PutSession.
    case PTH_SESSION_ATTACH_CALL: {
      if (block == nullptr) return false;
      auto call = store.Call(static_cast<pt_handle>(block->GetInt32(PTH_VALUE_OFFSET + 1)));
      const char side = static_cast<char>(block->GetByte(PTH_VALUE_OFFSET));
      if (!call || (side != 'A' && side != 'B')) return false;
      call->side = side;
      store.PutCall(*call);
      return true;
    }
    default:
      return false;
  }
  store.PutSession(*session);
  return true;
}

// Call requests answered with one value at offset 9, or none.
bool AnswerCallQuery(const tCall &call, std::uint32_t code, tWire &b) {
  // False means the code is no query, which sends AnswerObjectRequest on to AnswerCallCommand. The
  // call is const because nothing is written back after a query.
  switch (code) {
    case PTH_CALL_STATE:
      b.SetInt32(PTH_VALUE_OFFSET, call.state);
      return true;
    case PTH_CALL_QUERY_04:
      b.SetByte(PTH_VALUE_OFFSET, call.flag04);
      return true;
    case PTH_CALL_QUERY_05:
      b.SetByte(PTH_VALUE_OFFSET, call.flag05);
      return true;
    case PTH_CALL_SIDE:
      b.SetByte(PTH_VALUE_OFFSET, static_cast<std::uint8_t>(call.side));
      return true;
    case PTH_CALL_VALUE_0B:
      b.SetInt32(PTH_VALUE_OFFSET, call.value0B);
      return true;
    case PTH_CALL_TIME:
      b.SetDouble(PTH_VALUE_OFFSET, call.time);
      return true;
    case PTH_CALL_CHANNEL:
      b.SetInt32(PTH_VALUE_OFFSET, call.channel);
      return true;
    case PTH_CALL_VALUE_0F:
      b.SetInt32(PTH_VALUE_OFFSET, call.value0F);
      return true;
    case PTH_CALL_VALUE_10:
      b.SetInt32(PTH_VALUE_OFFSET, call.value10);
      return true;
    case PTH_CALL_VALUE_13:
      b.SetInt32(PTH_VALUE_OFFSET, call.value13);
      return true;
    case PTH_CALL_FLAG_19:
      b.SetInt32(PTH_VALUE_OFFSET, call.flag19);
      return true;
    case PTH_CALL_VALUE_23:
      b.SetInt32(PTH_VALUE_OFFSET, call.value23);
      return true;
    case PTH_CALL_NUMBER:
    case PTH_CALL_NUMBER_22:
    case PTH_CALL_CALLER_NUMBER: {
      const auto &text = code == PTH_CALL_NUMBER      ? call.number
                         : code == PTH_CALL_NUMBER_22 ? call.callText
                                                      : call.callerNumber;
      // The field at offset 9 brings the caller's capacity, one more than the characters it can
      // take. The clamp keeps `capacity - 1` between 0 and PTH_CALL_TEXT_CAPACITY: 0 or -5 becomes
      // 1 and leaves room for no characters, where an unclamped 0 would turn into a huge size_t.
      const std::int32_t capacity = std::clamp(b.GetInt32(PTH_VALUE_OFFSET), 1, PTH_CALL_TEXT_CAPACITY + 1);
      b.SetZText(PTH_CALL_TEXT_OFFSET, static_cast<std::size_t>(capacity - 1), text);
      return true;
    }
    case PTH_CALL_TIMING:
      b.SetInt32(PTH_CALL_TIMING_VALUE1, call.times.value1);
      b.SetInt32(PTH_CALL_TIMING_VALUE2, call.times.value2);
      b.SetDouble(PTH_CALL_TIMING_START, call.times.start);
      b.SetDouble(PTH_CALL_TIMING_END, call.times.end);
      return true;
    case PTH_CALL_INFO_TEXT: {
      // Offset 9 carries the room in and the copied length out, so the room must be read first.
      // With room 40 a text of 100 bytes is cut to 40 and 40 is answered; a negative room counts
      // as 0 and copies nothing.
      const std::size_t room = static_cast<std::size_t>(std::max(b.GetInt32(PTH_VALUE_OFFSET), 0));
      const std::size_t length = std::min(call.infoText.size(), room);
      const auto area = b.Bytes(PTH_CALL_INFO_TEXT_OFFSET, length);
      std::copy_n(call.infoText.begin(), length, area.begin());
      b.SetInt32(PTH_VALUE_OFFSET, static_cast<std::int32_t>(length));
      return true;
    }
    case PTH_CALL_GET_DIAL_ADDRESS:
      // The flag is inverted: 0 says that an address follows, 1 that there is none.
      // PTH_CALL_SET_DIAL_ADDRESS reads it the same way.
      b.SetByte(PTH_CALL_DIAL_FLAG_OFFSET, call.dialAddress ? 0 : 1);
      if (call.dialAddress)
        std::ranges::copy(*call.dialAddress, b.Bytes(PTH_CALL_DIAL_ENTRY_OFFSET, PT_DIAL_ENTRY_SIZE).begin());
      return true;
    default:
      return false;
  }
}

// Call requests that change the call.
bool AnswerCallCommand(tCall &call, std::uint32_t code, tWire *block) {
  // A request without a block still succeeds and stores -1 in the field.
  const auto value = [&] { return block != nullptr ? block->GetInt32(PTH_VALUE_OFFSET) : -1; };
  switch (code) {
    case PTH_CALL_SET_VALUE_14:
      call.value14 = value();
      return true;
    case PTH_CALL_SET_VALUE_18:
      call.value18 = value();
      return true;
    case PTH_CALL_REQUEST_1C:
      call.value1C = value();
      return true;
    case PTH_CALL_SET_VALUE_1D:
      call.value1D = value();
      return true;
    case PTH_CALL_REQUEST_1E:
      call.finished = true;
      return true;
    case PTH_CALL_REQUEST_1F:
      // The host lets the call go: its channel is free and it is no longer held.
      call.released = true;
      call.channel = -1;
      call.state = 0;
      call.flag04 = 0;
      return true;
    case PTH_CALL_SET_DIAL_ADDRESS:
      if (block == nullptr) return false;
      if (block->GetByte(PTH_CALL_DIAL_FLAG_OFFSET) != 0) {
        call.dialAddress.reset();
      } else {
        call.dialAddress.emplace();
        std::ranges::copy(block->Bytes(PTH_CALL_DIAL_ENTRY_OFFSET, PT_DIAL_ENTRY_SIZE), call.dialAddress->begin());
      }
      return true;
    default:
      return false;
  }
}

// As in AnswerSession, a changed connection reaches the store through the PutConnection after the
// switch, and the state query returns before it.
bool AnswerConnection(tHostStore &store, pt_handle handle, std::uint32_t code, tWire *block) {
  auto connection = store.Connection(handle);
  if (!connection) return false;
  switch (code) {
    case PTH_CONN_STATE:
      if (block == nullptr) return false;
      block->SetInt32(PTH_VALUE_OFFSET, connection->state);
      return true;
    case PTH_CONN_TALK_WARNING:
      if (block == nullptr) return false;
      connection->talkWarning = block->GetInt32(PTH_VALUE_OFFSET);
      break;
    case PTH_CONN_REQUEST_0E:
      connection->broken = true;
      break;
    default:
      return false;
  }
  store.PutConnection(*connection);
  return true;
}

}  // namespace

// The upper 16 bits of the code choose the kind of object that `handle` is looked up as:
// 0x0002000B gives 2, a call. An unknown handle and an unknown code are both answered false.
bool AnswerObjectRequest(tHostStore &store, pt_handle handle, std::uint32_t code, tWire *block) {
  switch (code >> 16) {
    case 1:
      return AnswerSession(store, handle, code, block);
    case 4:
      return AnswerConnection(store, handle, code, block);
    case 2: {
      auto call = store.Call(handle);
      if (!call) return false;
      // Queries come first and skip PutCall. Without a block they are passed over, and a query's
      // code then falls to AnswerCallCommand's default and is refused.
      if (block != nullptr && AnswerCallQuery(*call, code, *block)) return true;
      if (!AnswerCallCommand(*call, code, block)) return false;
      store.PutCall(*call);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace pp::host
