// Money as the blank writes it into texts it keeps (its stored text and its tariff cache): currency
// units with exactly five decimals and a point, whatever the workstation's regional settings. Pure
// functions; used by the blanks.
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/currency.h"

namespace pp::blank {

// 12.5 gives "12.50000".
std::string MoneyToText(rtl::Currency value);
// The decimal number (with a point) times 10000, rounded; `def` for anything unreadable or out of
// range.
rtl::Currency TextToMoney(std::string_view text, rtl::Currency def);

}  // namespace pp::blank
