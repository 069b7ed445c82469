// The money a blank's stored text holds, as the host reads and mends it: the key lines of the
// call-office blank it keeps accounts by. Money is written as the blank writes it (units, a point and
// five decimals). Internal to host/.
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/currency.h"

namespace pp::host {

// What the customer has handed over for the order.
inline constexpr std::string_view kUserAvanceKey = "PP.UserAvance";
// What the order has put into the call-office account and left there.
inline constexpr std::string_view kAccountCreditKey = "99.4";
// What the closed sides of the order's talk cost: the calling side (A) and the called side (B).
inline constexpr std::string_view kSideACostKey = "24";
inline constexpr std::string_view kSideBCostKey = "25";

// The caller's phones (a comma list).
inline constexpr std::string_view kCallerPhonesKey = "12";

// The value of the key in the stored text; empty when it is missing.
std::string StoredValue(std::string_view text, std::string_view key);
// The money of the key in the stored text; 0 when it is missing or unreadable.
rtl::Currency StoredMoney(std::string_view text, std::string_view key);
// The stored text with the key's money set.
std::string WithStoredMoney(std::string_view text, std::string_view key, rtl::Currency value);

}  // namespace pp::host
