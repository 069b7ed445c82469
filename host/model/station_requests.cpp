// Host codes about the station as a whole: current session, channel texts, settings, number checks
// and error texts.
#include <optional>
#include <string>

#include "host/model/requests.h"

namespace pp::host {
namespace {

// A text into the area from `offset` to the end of the block, within the capacity the plug-in gave.
bool PutText(tWire &block, std::size_t offset, std::int32_t capacity, const std::optional<std::string> &text) {
  if (!text) return false;
  const std::size_t room =
      std::min<std::size_t>(capacity > 0 ? static_cast<std::size_t>(capacity) : 0, block.Size() - offset);
  if (room == 0) return false;
  block.SetZText(offset, room - 1, *text);
  return true;
}

}  // namespace

bool AnswerStationRequest(tHostStore &store, std::uint32_t code, tWire *block) {
  if (block == nullptr) return false;
  auto &b = *block;
  switch (code) {
    case PTH_GET_CURRENT_SESSION:
      if (store.CurrentSession() == 0) return false;
      b.SetInt32(PTH_VALUE_OFFSET, static_cast<std::int32_t>(store.CurrentSession()));
      return true;
    case PTH_GET_CHANNEL_TEXT:
      return PutText(b, PTH_CHANNEL_TEXT_OFFSET, b.GetInt32(PTH_CHANNEL_TEXT_CAPACITY_OFFSET),
                     store.ChannelText(b.GetInt32(PTH_VALUE_OFFSET), b.GetInt32(PTH_CHANNEL_TEXT_ATTRIBUTE_OFFSET)));
    case PTH_GET_SETTING: {
      const std::int32_t number = b.GetInt32(PTH_VALUE_OFFSET);
      const std::int32_t size = b.GetInt32(PTH_SETTING_SIZE_OFFSET);
      if (size == 4) {
        const auto value = store.Setting(number);
        if (value) b.SetInt32(PTH_SETTING_VALUE_OFFSET, *value);
        return value.has_value();
      }
      return PutText(b, PTH_SETTING_VALUE_OFFSET, size, store.SettingText(number));
    }
    case PTH_QUERY_NUMBER: {
      const auto value = store.NumberCheck(b.GetZText(PTH_VALUE_OFFSET, PTH_QUERY_NUMBER_TEXT_MAX));
      if (value) b.SetInt32(PTH_QUERY_NUMBER_ANSWER_OFFSET, *value);
      return value.has_value();
    }
    case PTH_ERROR_TEXT: {
      // The station's own text first; the tariff engine knows the texts of its refusals.
      const std::int32_t errorCode = b.GetInt32(PTH_ERROR_TEXT_CODE_OFFSET);
      auto text = store.ErrorText(b.GetInt32(PTH_VALUE_OFFSET), errorCode);
      if (!text) text = TarStatusText(static_cast<std::uint32_t>(errorCode));
      return PutText(b, PTH_ERROR_TEXT_OFFSET, 1025, text);
    }
    default:
      return false;
  }
}

}  // namespace pp::host
