// The stored text of the order blank and of the call-office blank: each class reads its parent's text
// back into a key list, sets its own keys in their fixed order and answers the list's text; loading
// runs the parent first and then reads the class's own keys from the same text, setting fields
// directly (no setter with side effects runs). The keys are frozen: hosts keep these texts.
#include <algorithm>
#include <cstring>
#include <string>

#include "blank/custom_mtf5.h"
#include "blank/money_text.h"
#include "blank/pp_mtf.h"
#include "blank/stored_lines.h"
#include "hostlink/param_block.h"
#include "platform/rtl/integers.h"
#include "platform/rtl/key_list.h"
#include "platform/rtl/text.h"
#include "support/codecs.h"

namespace pp::blank {
namespace {

// Keys of the order blank, in the order they are written.
constexpr std::string_view kCategType = "4";
constexpr std::string_view kDestPlace = "5";
constexpr std::string_view kDestCode = "6";
constexpr std::string_view kDestPhones = "7";
constexpr std::string_view kDestName = "8";
constexpr std::string_view kDestAddress = "9";
constexpr std::string_view kCnctToPhones = "12";
constexpr std::string_view kCnctToName = "13";
constexpr std::string_view kServNotes = "15";
constexpr std::string_view kServices = "16";
// A prefix, not a whole key: a message of two lines is stored under "17.Count", "17.0" and "17.1".
constexpr std::string_view kMessageLines = "17.";
constexpr std::string_view kCallerExtra = "18";
constexpr std::string_view kDestExtra = "19";
constexpr std::string_view kTalkTime = "20";
constexpr std::string_view kTalkEndTime = "21";
constexpr std::string_view kTalkDuration = "22";
constexpr std::string_view kOrderCost = "23";
constexpr std::string_view kSideACost = "24";
constexpr std::string_view kSideBCost = "25";
constexpr std::string_view kZoneCode = "26";
constexpr std::string_view kZoneName = "27";
constexpr std::string_view kDestinationNumber = "30";
constexpr std::string_view kMarkFlag = "99.0";
constexpr std::string_view kCurrencyCode = "99.-5";
constexpr std::string_view kCurrencyName = "99.-6";
constexpr std::string_view kKeptInfoLines = "99.-7.";
constexpr std::string_view kInfoValueLines = "F.";
constexpr std::string_view kPriorService = "61";
constexpr std::string_view kPriorServValue = "62";
constexpr std::string_view kServFlagsValue = "63";
// Keys older texts carry instead of "61", "62" and "63".
constexpr std::string_view kPriorServiceOld = "PriorService";
constexpr std::string_view kPriorServValueOld = "PriorServValue";
constexpr std::string_view kServFlagsValueOld = "ServFlagsValue";
// Keys of the call-office blank.
constexpr std::string_view kPPName = "99.1";
constexpr std::string_view kPPOper = "99.2";
constexpr std::string_view kPPOrder = "99.3";
constexpr std::string_view kAccountCredit = "99.4";
constexpr std::string_view kUserAvance = "PP.UserAvance";

// --- Value encodings

std::string StoredInt(std::int64_t value) { return rtl::IntToStr(value); }
// A missing key reads as an empty text, so `def` covers it as well as a value that is not a
// number.
std::int32_t ReadInt(const rtl::tKeyList &keys, std::string_view key, std::int32_t def) {
  return rtl::StrToIntDef(keys.Get(key), def);
}

std::string StoredMoney(Currency value) { return MoneyToText(value); }
// 0 for anything unreadable.
Currency ReadMoney(const rtl::tKeyList &keys, std::string_view key) { return TextToMoney(keys.Get(key), Currency()); }

tDateTime ReadDateTime(const rtl::tKeyList &keys, std::string_view key) {
  return support::StampToDateTime(keys.Get(key), 0);
}

// A key whose older spelling is read when it is missing.
std::string_view GetWithFallback(const rtl::tKeyList &keys, std::string_view key, std::string_view old) {
  // The choice goes by presence, not by content: an unreadable value under the new key is not
  // replaced by the one under the old key.
  return keys.Get(keys.Contains(key) ? key : old);
}

// A text joined from lines, each followed by CR LF.
std::string JoinLines(const rtl::tStringList &lines) { return lines.Text(); }

rtl::tStringList SplitLines(std::string_view text) {
  rtl::tStringList lines;
  lines.SetText(text);
  return lines;
}

}  // namespace

// --- Order blank

void tCustomMTF5::SaveToText(std::string &text) {
  // Must run first, since the key list below is built from the text it leaves; the keys of this
  // class are then set on top of the parent's.
  tRMTBlank::SaveToText(text);
  rtl::tKeyList keys(text);
  keys.Set(kCategType, StoredInt(categType_));
  // Trimming touches only the stored copy, not the field. A value that trims to nothing leaves no
  // key and loads as an empty text.
  keys.Set(kDestPlace, rtl::TrimView(destPlace_));
  keys.Set(kDestCode, rtl::TrimView(destCode_));
  keys.Set(kDestPhones, rtl::TrimView(destPhones_));
  keys.Set(kDestName, rtl::TrimView(destName_));
  keys.Set(kDestAddress, rtl::TrimView(destAddress_));
  keys.Set(kCnctToPhones, rtl::TrimView(cnctToPhones_));
  keys.Set(kCnctToName, rtl::TrimView(cnctToName_));
  keys.Set(kServNotes, rtl::TrimView(servNotes_));
  keys.Set(kServices, rtl::TrimView(services_));
  // The trimmed text only decides whether there is a message; the untrimmed one is split, so
  // blanks around its words survive. A message of nothing but blanks writes no count either.
  if (!rtl::TrimView(message_).empty()) SaveLineList(keys, kMessageLines, SplitLines(message_));
  keys.Set(kCallerExtra, rtl::TrimView(callerExtra_));
  keys.Set(kDestExtra, rtl::TrimView(destExtra_));
  // Here 0 means a time not set. Such a key is left out, and ReadDateTime passes the same 0 as its
  // fallback.
  if (talkTime_ != 0) keys.Set(kTalkTime, support::DateTimeToStamp(talkTime_));
  if (talkEndTime_ != 0) keys.Set(kTalkEndTime, support::DateTimeToStamp(talkEndTime_));
  // Durations and costs are written only above zero. The load gives 0 for a missing key, so a
  // negative value would come back as 0.
  if (talkDuration_ > 0) keys.Set(kTalkDuration, StoredInt(talkDuration_));
  if (orderCost_ > Currency()) keys.Set(kOrderCost, StoredMoney(orderCost_));
  if (sideACost_ > Currency()) keys.Set(kSideACost, StoredMoney(sideACost_));
  if (sideBCost_ > Currency()) keys.Set(kSideBCost, StoredMoney(sideBCost_));
  // The code is written whether or not the zone has a name. A text without this key loads as -1,
  // which keeps a stored 0 distinct from no code.
  keys.Set(kZoneCode, StoredInt(GetZoneCode()));
  if (!zoneName_.empty()) keys.Set(kZoneName, GetZoneName());
  keys.Set(kDestinationNumber, StoredInt(destinationNumber_));
  keys.Set(kMarkFlag, StoredInt(markFlag_ ? 1 : 0));
  keys.Set(kCurrencyCode, StoredInt(GetCurrencyCode()));
  keys.Set(kCurrencyName, GetCurrencyName());
  // Empty lines at the end do not survive the round trip: "a" and two empty lines write "F.Count"
  // as 3 but only "F.0", and load as the single line "a".
  SaveLineList(keys, kInfoValueLines, infoValues_);
  // The prior service and its two numbers are stored as they stand and loaded back without being
  // worked out again from the services. Only the new key names are set here, while the load
  // accepts both spellings.
  keys.Set(kPriorService, priorService_);
  keys.Set(kPriorServValue, StoredInt(priorServValue_));
  keys.Set(kServFlagsValue, StoredInt(servFlagsValue_));
  text = keys.Text();
}

// Assigns its fields whether or not their keys are present, so loading over a filled blank leaves
// no old value in them: a missing key gives an empty text, 0, false or, for the zone and currency
// codes, -1.
void tCustomMTF5::LoadFromText(std::string_view text) {
  tRMTBlank::LoadFromText(text);
  const rtl::tKeyList keys(text);
  categType_ = ReadInt(keys, kCategType, 0);
  destPlace_ = keys.Get(kDestPlace);
  destCode_ = keys.Get(kDestCode);
  destPhones_ = keys.Get(kDestPhones);
  destName_ = keys.Get(kDestName);
  destAddress_ = keys.Get(kDestAddress);
  cnctToPhones_ = keys.Get(kCnctToPhones);
  cnctToName_ = keys.Get(kCnctToName);
  servNotes_ = keys.Get(kServNotes);
  services_ = keys.Get(kServices);
  // JoinLines ends each line with CR LF, so a message saved as "a" comes back as "a" followed by a
  // line break.
  message_ = JoinLines(LoadLineList(keys, kMessageLines));
  callerExtra_ = keys.Get(kCallerExtra);
  destExtra_ = keys.Get(kDestExtra);
  talkTime_ = ReadDateTime(keys, kTalkTime);
  talkEndTime_ = ReadDateTime(keys, kTalkEndTime);
  talkDuration_ = ReadInt(keys, kTalkDuration, 0);
  orderCost_ = ReadMoney(keys, kOrderCost);
  sideACost_ = ReadMoney(keys, kSideACost);
  sideBCost_ = ReadMoney(keys, kSideBCost);
  zoneCode_ = ReadInt(keys, kZoneCode, -1);
  zoneName_ = keys.Get(kZoneName);
  destinationNumber_ = ReadInt(keys, kDestinationNumber, 0);
  // The save writes 1 or 0, but any number other than 0 reads as set.
  markFlag_ = ReadInt(keys, kMarkFlag, 0) != 0;
  currencyCode_ = ReadInt(keys, kCurrencyCode, -1);
  currencyName_ = rtl::Trim(keys.Get(kCurrencyName));
  keptInfoText_ = JoinLines(LoadLineList(keys, kKeptInfoLines));
  infoValues_ = LoadLineList(keys, kInfoValueLines);
  priorService_ = GetWithFallback(keys, kPriorService, kPriorServiceOld);
  priorServValue_ = rtl::StrToIntDef(GetWithFallback(keys, kPriorServValue, kPriorServValueOld), 0);
  servFlagsValue_ = rtl::StrToIntDef(GetWithFallback(keys, kServFlagsValue, kServFlagsValueOld), 0);
}

// `capacity` comes in as the size of the buffer and goes out as the length of the text, copied or
// not. A caller can pass a null buffer to learn the length, then call again: a text of 120 bytes
// with a capacity of 100 answers false and sets 120. The status is PTS_OK in both cases, so only
// the return value tells whether the text was copied.
bool tCustomMTF5::GetStoredText(std::uint8_t *buffer, std::int32_t &capacity, std::int32_t *status) {
  hostlink::StoreStatus(status, PTS_OK);
  std::string text;
  SaveToText(text);
  const auto length = static_cast<std::int32_t>(text.size());
  // The comparison needs the caller's capacity, so it has to come before the length overwrites it.
  const bool fits = buffer != nullptr && capacity >= length;
  capacity = length;
  if (!fits) return false;
  // Copies the bytes of the text alone, without a closing zero; the reader must go by the length.
  std::memcpy(buffer, text.data(), text.size());
  return true;
}

// A null buffer or a length not above 0 leaves the blank's fields as they were and still answers
// true.
bool tCustomMTF5::SetStoredText(const char *buffer, std::int32_t length, std::int32_t *status) {
  hostlink::StoreStatus(status, PTS_OK);
  // A failure inside the load reaches the caller: creating a blank from such a text fails.
  if (buffer != nullptr && length > 0) LoadFromText(std::string_view(buffer, static_cast<std::size_t>(length)));
  return true;
}

// --- Call-office blank

void tPPMTF::SaveToText(std::string &text) {
  // The order blank's text is complete at this point; it is parsed again so that the call-office
  // keys are added to it.
  tCustomMTF5::SaveToText(text);
  rtl::tKeyList keys(text);
  // These three texts are stored untrimmed, unlike those of the order blank.
  keys.Set(kPPName, ppName_);
  keys.Set(kPPOper, ppOper_);
  keys.Set(kPPOrder, ppOrder_);
  // Both amounts are written without a test for being above zero, so a negative one is stored too,
  // unlike the costs of the order blank.
  keys.Set(kAccountCredit, StoredMoney(accountCredit_));
  keys.Set(kUserAvance, StoredMoney(userAvance_));
  text = keys.Text();
}

void tPPMTF::LoadFromText(std::string_view text) {
  // The whole text is passed down, and each level picks out only its own keys, so the parent needs
  // no knowledge of the ones read below.
  tCustomMTF5::LoadFromText(text);
  const rtl::tKeyList keys(text);
  ppName_ = keys.Get(kPPName);
  ppOper_ = keys.Get(kPPOper);
  ppOrder_ = keys.Get(kPPOrder);
  accountCredit_ = ReadMoney(keys, kAccountCredit);
  userAvance_ = ReadMoney(keys, kUserAvance);
}

}  // namespace pp::blank
