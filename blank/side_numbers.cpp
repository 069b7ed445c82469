// The numbers of the two sides of an order: as they are dialled (GetSideANumber, GetSideBNumber) and
// as the tarification is asked about them (the tariff numbers, form 2 of the number-forms directory).
#include <optional>

#include "blank/custom_mtf5.h"
#include "hostlink/dial_address.h"
#include "hostlink/host_services.h"
#include "hostlink/rmt_call.h"

namespace pp::blank {
namespace {

// The number of a side's call while the call answers 0 to query 0x20019 and has a dial address entry
// that is not a special service number; otherwise the blank's own lists give the side's number.
std::optional<std::string> DialledCallNumber(tRMTCall *call) {
  if (call == nullptr || call->GetFlag19() != 0) return std::nullopt;
  const auto *entry = call->GetDialAddress();
  if (entry == nullptr || entry->Special()) return std::nullopt;
  return call->GetNumber();
}

}  // namespace

std::string tCustomMTF5::GetSideANumber() {
  if (auto number = DialledCallNumber(GetSideCall('A'))) return *number;
  std::string phones;
  GetCnctToPhones(phones);
  return FirstCommaItem(phones);
}

std::string tCustomMTF5::GetSideBNumber() {
  if (auto number = DialledCallNumber(GetSideCall('B'))) return *number;
  std::string code;
  GetDestCode(code);
  std::string phones;
  GetDestPhones(phones);
  if (const std::string phone = FirstCommaItem(phones); !phone.empty())
    return code.empty() ? phone : LongDistancePrefix() + code + phone;
  // No phone: the first special number stands for the destination; with a code the destination is
  // named by its code.
  for (const auto &list : SpecialNumbers()) {
    std::string special = FirstCommaItem(list);
    if (special.empty()) continue;
    return code.empty() ? special : LongDistancePrefix() + code;
  }
  return {};
}

std::string tCustomMTF5::GetSideATariffNumber() {
  const std::string number = GetSideANumber();
  return number.empty() ? number : ResolveNumber(number).form2;
}

std::string tCustomMTF5::GetSideBTariffNumber() {
  std::string code;
  GetDestCode(code);
  std::string number;
  if (auto called = DialledCallNumber(GetSideCall('B'))) {
    number = std::move(*called);
    // The prefix and the code go in front only of a number the host's number check accepts.
    if (!code.empty() && hostlink::QueryNumber(number) >= 0) number = LongDistancePrefix() + code + number;
  } else {
    std::string phones;
    GetDestPhones(phones);
    number = LongDistancePrefix() + code + FirstCommaItem(phones);
  }
  return ResolveNumber(number).form2;
}

}  // namespace pp::blank
