// The numbers of the two sides of an order: as dialled (GetSideANumber, GetSideBNumber) and as the
// tarification expects them (the tariff numbers: form 2 of the host's number forms).
#include <string>

#include "blank/custom_mtf5.h"
#include "hostlink/host_services.h"
#include "hostlink/rmt_call.h"

namespace pp::blank {
namespace {

// The number of a side's call when the call is one the operator dialled to a plain number: attached,
// not flagged by the host (0x20019), with a dial address entry that is not a special number.
bool DialledCallNumber(tRMTCall *call, std::string &number) {
  if (call == nullptr || call->GetFlag19() != 0) return false;
  const auto *entry = call->GetDialAddress();
  if (entry == nullptr || entry->Special()) return false;
  number = call->GetNumber();
  return true;
}

}  // namespace

std::string tCustomMTF5::GetSideANumber() {
  std::string number;
  if (DialledCallNumber(GetSideCall('A'), number)) return number;
  return FirstCommaItem(cnctToPhones_);
}

std::string tCustomMTF5::GetSideBNumber() {
  std::string number;
  if (DialledCallNumber(GetSideCall('B'), number)) return number;
  const std::string trunk = destCode_.empty() ? std::string() : LongDistancePrefix() + destCode_;
  if (const std::string phone = FirstCommaItem(destPhones_); !phone.empty()) return trunk + phone;
  for (const auto &list : specialNumbers_) {
    const std::string special = FirstCommaItem(list);
    if (special.empty()) continue;
    // A special number of another place is reached through that place's code.
    return trunk.empty() ? special : trunk;
  }
  return {};
}

std::string tCustomMTF5::GetSideBTariffNumber() {
  const std::string trunk = LongDistancePrefix() + destCode_;
  std::string number;
  if (DialledCallNumber(GetSideCall('B'), number)) {
    if (!destCode_.empty() && hostlink::QueryNumber(number) >= 0) number = trunk + number;
  } else {
    number = trunk + FirstCommaItem(destPhones_);
  }
  std::string form1, form2, form3;
  ResolveNumber(number, form2, form1, form3);
  return form2;
}

std::string tCustomMTF5::GetSideATariffNumber() {
  const std::string number = GetSideANumber();
  if (number.empty()) return {};
  std::string form1, form2, form3;
  ResolveNumber(number, form2, form1, form3);
  return form2;
}

}  // namespace pp::blank
