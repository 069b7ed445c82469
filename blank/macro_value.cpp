/*
 * Each setter lays its value out as little-endian bytes, or takes the text's bytes as they are,
 * and one shared writer fits them to the area and fills in the header.
 */
#include "blank/macro_value.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "hostlink/param_block.h"
#include "platform/rtl/little_endian.h"

namespace pp::blank {
tMacroValue::tMacroValue(std::span<std::uint8_t> area) : area_(area) {
  if (area_.size() < kHeaderSize) throw hostlink::tBlockOutOfRange("macro value record without its header");
}

void tMacroValue::Write(tKind kind, std::span<const std::uint8_t> data) {
  // Read before the count overwrites this field, so a second write has only the first one's length
  // as room: after a 2-byte text, an integer keeps its two low bytes.
  const std::size_t capacity = rtl::LoadLE16(area_.data() + PT_MACRO_VALUE_LENGTH);
  // The constructor's size check keeps this subtraction from wrapping.
  const std::size_t room = std::min(capacity, area_.size() - kHeaderSize);
  const std::size_t count = std::min(data.size(), room);
  area_[PT_MACRO_VALUE_KIND] = static_cast<std::uint8_t>(kind);
  if (count > 0) std::memcpy(area_.data() + kHeaderSize, data.data(), count);
  rtl::StoreLE16(area_.data() + PT_MACRO_VALUE_LENGTH, static_cast<std::uint16_t>(count));
}

void tMacroValue::SetText(std::string_view text) {
  Write(tKind::Text, {reinterpret_cast<const std::uint8_t *>(text.data()), text.size()});
}

void tMacroValue::SetInteger(std::int32_t value) {
  std::array<std::uint8_t, 4> bytes{};
  rtl::StoreLE32(bytes.data(), static_cast<std::uint32_t>(value));
  Write(tKind::Integer, bytes);
}

void tMacroValue::SetMoney(rtl::Currency value) {
  std::array<std::uint8_t, 8> bytes{};
  // The raw amount counts ten-thousandths, so 12.5 is stored as 125000.
  rtl::StoreLE64(bytes.data(), static_cast<std::uint64_t>(value.Raw()));
  Write(tKind::Money, bytes);
}

void tMacroValue::SetDateTime(rtl::tDateTime value) {
  std::array<std::uint8_t, 8> bytes{};
  rtl::StoreLEDouble(bytes.data(), value);
  Write(tKind::DateTime, bytes);
}

}  // namespace pp::blank
