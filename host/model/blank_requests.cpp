// Requests about one blank, answered from and written back to the store.
#include <algorithm>

#include "host/model/requests.h"

namespace pp::host {
namespace {

// Answers that read the blank and write one value into the block.
bool AnswerQuery(const tHostBlank &blank, std::uint32_t code, tWire &b) {
  switch (code) {
    case PTH_BLANK_ORDER_NUMBER:
      b.SetInt32(PTH_VALUE_OFFSET, blank.orderNumber);
      return true;
    case PTH_BLANK_ORDER_TIME:
      b.SetDouble(PTH_VALUE_OFFSET, blank.orderTime);
      return true;
    case PTH_BLANK_HOST_TIME:
      b.SetDouble(PTH_VALUE_OFFSET, blank.hostTime);
      return true;
    case PTH_BLANK_TAR_ERROR_CODE:
      b.SetInt32(PTH_VALUE_OFFSET, blank.tarErrorCode);
      return true;
    case PTH_BLANK_DEFAULT_ZONE:
      b.SetInt32(PTH_VALUE_OFFSET, blank.defaultZone);
      return true;
    case PTH_BLANK_CONNECTION:
      // Zero means there is no connection. The request is then refused with the block untouched,
      // so the caller does not take 0 for a handle; the duplicate below follows the same rule.
      if (blank.connection == 0) return false;
      b.SetInt32(PTH_VALUE_OFFSET, static_cast<std::int32_t>(blank.connection));
      return true;
    case PTH_BLANK_DUPLICATE:
      if (blank.duplicate == 0) return false;
      b.SetInt32(PTH_VALUE_OFFSET, static_cast<std::int32_t>(blank.duplicate));
      return true;
    case PTH_BLANK_SIDE_CALL: {
      const char side = static_cast<char>(b.GetByte(PTH_VALUE_OFFSET));
      // A side without a call, or a letter other than 'A' and 'B', yields handle 0, yet the
      // request still counts as answered.
      const pt_handle call = side == 'A' ? blank.sideA : side == 'B' ? blank.sideB : 0;
      b.SetInt32(PTH_BLANK_SIDE_CALL_HANDLE_OFFSET, static_cast<std::int32_t>(call));
      return true;
    }
    case PTH_BLANK_TAR_CONTEXT:
      b.SetInt32(PTH_BLANK_TAR_CONTEXT_LOW, blank.tarLow);
      b.SetInt32(PTH_BLANK_TAR_CONTEXT_HIGH, blank.tarHigh);
      return true;
    case PTH_BLANK_OWN_NUMBER:
      // On the way in, the value field holds the room the caller has for the text, and it is
      // passed on as the limit.
      b.SetZText(PTH_BLANK_OWN_NUMBER_OFFSET, static_cast<std::size_t>(b.GetInt32(PTH_VALUE_OFFSET)), blank.ownNumber);
      return true;
    case PTH_BLANK_RELOAD: {
      // A text larger than the area is refused whole before anything is written, since a shortened
      // one would reload as a different order.
      if (blank.storedText.size() > static_cast<std::size_t>(PTH_BLANK_RELOAD_AREA)) return false;
      b.SetInt32(PTH_VALUE_OFFSET, static_cast<std::int32_t>(blank.storedText.size()));
      const auto area = b.Bytes(PTH_BLANK_RELOAD_TEXT_OFFSET, blank.storedText.size());
      std::copy(blank.storedText.begin(), blank.storedText.end(), area.begin());
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

bool AnswerBlankRequest(tHostStore &store, pt_handle handle, std::uint32_t code, tWire *block) {
  // This is a copy of the stored blank; changes below last only if PutBlank is reached.
  auto blank = store.Blank(handle);
  if (!blank) return false;
  switch (code) {
    case PTH_BLANK_SAVE:
      blank->events.push_back(code);
      break;
    case PTH_BLANK_ARCHIVE:
    case PTH_BLANK_ANNUL:
    case PTH_BLANK_POSTPONE:
    case PTH_BLANK_EXECUTE:
      blank->events.push_back(code);
      // The blank is stored before the answer is given, so a closing refused by closeAnswer still
      // leaves its event. With closeAnswer false the event is in the list and the plug-in gets 0
      // with PTS_NOT_HANDLED.
      store.PutBlank(*blank);
      return blank->closeAnswer;
    case PTH_BLANK_SHOW_MESSAGE:
      if (block == nullptr) return false;
      blank->messages.push_back(block->GetZText(PTH_BLANK_MESSAGE_TEXT_OFFSET, PTH_BLANK_MESSAGE_MAX));
      break;
    case PTH_PRINT_DEFAULT:
    case PTH_PRINT_TEMPLATE:
      if (block == nullptr) return false;
      // Both print requests are noted alike, as a pair of the value field and the template field,
      // in the order they came.
      blank->prints.emplace_back(static_cast<std::uint32_t>(block->GetInt32(PTH_VALUE_OFFSET)),
                                 block->GetInt32(PTH_PRINT_TEMPLATE_OFFSET));
      break;
    default:
      // Queries and unknown codes return here without a write, as they leave the blank unchanged.
      return block != nullptr && AnswerQuery(*blank, code, *block);
  }
  store.PutBlank(*blank);
  return true;
}

}  // namespace pp::host
