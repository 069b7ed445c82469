// Money as the order windows show it: the amount with two decimals and a point, without padding
// (12.50 for 12.5). Any unit of the window layer may use it.
#pragma once

#include <string>

#include "platform/rtl/currency.h"

namespace pp::windows {

std::string MoneyText(rtl::Currency value);

}  // namespace pp::windows
