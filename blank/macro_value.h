// tMacroValue: the typed value record a macro expansion writes into the output area of module message
// 3: byte 0 the kind, bytes 1-2 (unsigned) the data capacity in and the number of data bytes out, then
// the data. A value longer than the capacity is cut to it; nothing else of the area changes. The
// record never reaches past its area: a capacity larger than the area holds counts as the area's room.
// Used by the blanks' macro expansion and the module dispatcher.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"
#include "pt_pp/plugin_api.h"

namespace pp::blank {

class tMacroValue {
 public:
  enum class tKind : std::uint8_t {
    Text = PT_MACRO_KIND_TEXT,
    Integer = PT_MACRO_KIND_INTEGER,
    Money = PT_MACRO_KIND_MONEY,
    DateTime = PT_MACRO_KIND_DATE_TIME
  };
  static constexpr std::size_t kHeaderSize = PT_MACRO_VALUE_DATA;

  // The output area; it must hold at least the 3-byte header (tBlockOutOfRange otherwise).
  explicit tMacroValue(std::span<std::uint8_t> area);

  void SetText(std::string_view text);
  void SetInteger(std::int32_t value);
  void SetMoney(rtl::Currency value);
  void SetDateTime(rtl::tDateTime value);

 private:
  void Write(tKind kind, std::span<const std::uint8_t> data);

  std::span<std::uint8_t> area_;
};

}  // namespace pp::blank
