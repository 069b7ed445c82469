// The dial address lists the host dials a side from: the caller phones for side A; the destination
// phones and then the destination's special numbers (time, information, engineers, supervisor) for
// side B. A list is built anew each time the host asks for it, so it always follows the order.
#include <array>
#include <cctype>
#include <string_view>

#include "blank/custom_mtf5.h"
#include "hostlink/host_services.h"
#include "hostlink/rmt_call.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/integers.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/text.h"

namespace pp::blank {
namespace {

using namespace pp::literals;
using hostlink::tDialAddressEntry;

// The texts the special numbers are listed under, in the order of the destination's four lists.
constexpr std::array<std::string_view, 4> kSpecialPrefixes = {"(ВРМ"_cp, "(СПР"_cp, "(ТЕХ"_cp, "(НАЧ"_cp};

bool StartsWithDigit(std::string_view text) {
  return !text.empty() && std::isdigit(static_cast<unsigned char>(text.front())) != 0;
}

}  // namespace

hostlink::tRMTDialAddressList *tCustomMTF5::GetDialAddressList(char side) {
  auto *list = tRMTBlank::GetDialAddressList(side);
  if (side != 'A' && side != 'B') return list;
  list->Clear();
  if (side == 'A') {
    for (const auto &phone : rtl::SplitCommaText(cnctToPhones_)) {
      if (phone.empty()) continue;
      tDialAddressEntry entry;
      entry.SetNumber(phone);
      entry.SetDisplayText(phone);
      entry.SetShortText(phone);
      entry.SetName(cnctToName_);
      list->AddEntry(entry);
    }
    return list;
  }
  // Side B entries carry the values of a side A call that brings its own data.
  tDialAddressEntry blank;
  if (auto *a = GetSideCall('A'); a != nullptr && a->GetFlag19() != 0) {
    blank.SetValue1(a->GetValue0F());
    blank.SetValue2(a->GetValue10());
  }
  blank.SetPlace(destPlace_);
  blank.SetName(destName_);
  const std::string trunkAndCode = destCode_.empty() ? std::string() : LongDistancePrefix() + destCode_;
  for (const auto &phone : rtl::SplitCommaText(destPhones_)) {
    if (phone.empty()) continue;
    tDialAddressEntry entry = blank;
    // A phone the host does not know as a number of its own, or any phone in digits, is dialled through
    // the trunk with the place code.
    const bool longDistance = !destCode_.empty() && (hostlink::QueryNumber(phone) < 0 || StartsWithDigit(phone));
    entry.SetNumber(longDistance ? trunkAndCode + phone : phone);
    entry.SetDisplayText(phone);
    entry.SetShortText(phone);
    list->AddEntry(entry);
  }
  for (std::size_t kind = 0; kind < kSpecialPrefixes.size(); ++kind) {
    std::int32_t index = 0;
    for (const auto &number : rtl::SplitCommaText(specialNumbers_[kind])) {
      if (number.empty()) continue;
      const std::string label = std::string(kSpecialPrefixes[kind]) + rtl::IntToStr(++index) + ") ";
      tDialAddressEntry entry = blank;
      entry.SetNumber(number);
      entry.SetSpecial(true);
      entry.SetDisplayText(label + number);
      entry.SetShortText(label + destPhones_);
      list->AddEntry(entry);
    }
  }
  return list;
}

}  // namespace pp::blank
