#include "blank/macro_value.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "hostlink/param_block.h"

namespace pp::blank {
tMacroValue::tMacroValue(std::span<std::uint8_t> area) : area_(area) {
  if (area_.size() < kHeaderSize) throw hostlink::tBlockOutOfRange("macro value record without its header");
}

void tMacroValue::Write(tKind kind, std::span<const std::uint8_t> data) {
  const std::size_t capacity = static_cast<std::size_t>(area_[1]) | static_cast<std::size_t>(area_[2]) << 8;
  const std::size_t room = std::min(capacity, area_.size() - kHeaderSize);
  const std::size_t count = std::min(data.size(), room);
  area_[0] = static_cast<std::uint8_t>(kind);
  if (count > 0) std::memcpy(area_.data() + kHeaderSize, data.data(), count);
  area_[1] = static_cast<std::uint8_t>(count);
  area_[2] = static_cast<std::uint8_t>(count >> 8);
}

void tMacroValue::SetText(std::string_view text) {
  Write(tKind::Text, {reinterpret_cast<const std::uint8_t *>(text.data()), text.size()});
}

void tMacroValue::SetInteger(std::int32_t value) {
  std::array<std::uint8_t, 4> bytes{};
  hostlink::tBlock::OfRecord(bytes).SetInt32(0, value);
  Write(tKind::Integer, bytes);
}

void tMacroValue::SetMoney(rtl::Currency value) {
  std::array<std::uint8_t, 8> bytes{};
  auto record = hostlink::tBlock::OfRecord(bytes);
  record.SetUInt32(0, static_cast<std::uint32_t>(value.Raw()));
  record.SetUInt32(4, static_cast<std::uint32_t>(static_cast<std::uint64_t>(value.Raw()) >> 32));
  Write(tKind::Money, bytes);
}

void tMacroValue::SetDateTime(rtl::tDateTime value) {
  std::array<std::uint8_t, 8> bytes{};
  hostlink::tBlock::OfRecord(bytes).SetDouble(0, value);
  Write(tKind::DateTime, bytes);
}

}  // namespace pp::blank
