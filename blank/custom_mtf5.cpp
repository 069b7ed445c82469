#include "blank/custom_mtf5.h"

#include <utility>

#include "blank/category_list.h"
#include "blank/service_priority.h"
#include "blank/tar_service.h"
#include "blank/tar_session.h"
#include "blank/window_link.h"
#include "hostlink/host_services.h"
#include "hostlink/number_lookup.h"
#include "hostlink/rmt_call.h"
#include "platform/rtl/format.h"
#include "platform/rtl/text.h"
#include "support/codecs.h"

namespace pp::blank {
namespace {

constexpr std::int32_t kSettingLongDistancePrefix = 111;
// The tariff maximum shown beside the ordered duration is left out from this value on.
constexpr std::int32_t kNoTariffMaximum = 2147483645;

// The comma list as the platform writes it back: items separated by commas, quoted where needed.
std::string NormaliseCommaList(std::string_view text) { return rtl::JoinCommaText(rtl::SplitCommaText(text)); }

// The items of the notes followed by those of the services, each list trimmed, as one comma list.
std::string ServiceCodesOf(std::string_view notes, std::string_view services) {
  auto codes = rtl::SplitCommaText(rtl::TrimView(notes));
  for (auto &code : rtl::SplitCommaText(rtl::TrimView(services))) codes.push_back(std::move(code));
  return rtl::JoinCommaText(codes);
}

std::string MinutesAndSeconds(std::int32_t seconds) { return rtl::Format("%d:%2.2d", {seconds / 60, seconds % 60}); }

// The name of `code` in a directory, when the blank has the directory and it knows the code.
std::optional<std::string> DirectoryName(const std::optional<std::vector<hostlink::tCodedName>> &list,
                                         std::int32_t code) {
  if (!list) return std::nullopt;
  for (const auto &entry : *list)
    if (entry.code == code) return entry.name;
  return std::nullopt;
}

}  // namespace

std::string FirstCommaItem(std::string_view list) { return rtl::Trim(rtl::FirstCommaTextItem(list)); }

std::string LongDistancePrefix() { return hostlink::GetHostSettingText(kSettingLongDistancePrefix, "8"); }

tCustomMTF5::tCustomMTF5(pt_handle hostHandle, pt_handle session, std::int32_t identityHigh, std::int32_t identityLow)
    : tRMTBlank(hostHandle, session, identityHigh, identityLow) {
  // Only a blank the host opened (its identity known) keeps the tariff lists and the directories; the
  // window's view blank and the summary's temporary blank treat them as empty.
  if (identityHigh != -1 || identityLow != -1) {
    tariffServices_.emplace();
    currencies_.emplace();
    zones_.emplace();
    tariffCache_.emplace();
  }
  CreateTarSession();
  infoTemplate_ = LoadInfoTemplate();
}

// The session goes first: it refers to the blank, whose other parts are still whole here.
tCustomMTF5::~tCustomMTF5() { FreeTarSession(); }

// --- Redefined base operations

void tCustomMTF5::GetInfoText(std::string &text) {
  if (HostHandle() != 0) {
    tRMTBlank::GetInfoText(text);
    return;
  }
  if (!keptInfoText_.empty()) {
    text = keptInfoText_;
    return;
  }
  // Each placeholder %NAME% of the template takes the information value of that name.
  text.clear();
  std::string_view rest = infoTemplate_;
  while (!rest.empty()) {
    const auto open = rest.find('%');
    const auto close = open == std::string_view::npos ? open : rest.find('%', open + 1);
    if (close == std::string_view::npos) {
      text += rest;
      break;
    }
    text += rest.substr(0, open);
    text += infoValues_.Value(rest.substr(open + 1, close - open - 1));
    rest.remove_prefix(close + 1);
  }
}

void tCustomMTF5::SetInfoText(std::string_view text) {
  tRMTBlank::SetInfoText(text);
  if (IsShown()) Window()->ShowTariffChange(text);
}

void tCustomMTF5::WindowTariffChanged() {
  if (!IsShown()) return;
  std::string text;
  GetInfoText(text);
  Window()->ShowTariffChange(text);
}

std::int32_t tCustomMTF5::GetPriority() {
  // The category in the upper half of a 32-bit word that wraps like every integer of the platform: a
  // category or a value read from a stored text may be far outside their usual range.
  const std::uint32_t word = (categType_ > 0 ? static_cast<std::uint32_t>(categType_) << 16 : 0u) +
                             static_cast<std::uint32_t>(priorServValue_);
  const auto priority = static_cast<std::int32_t>(word);
  tRMTBlank::SetPriority(priority);
  return priority;
}

std::int32_t tCustomMTF5::GetMaxTalkDuration() {
  const std::int32_t maximum = GetMaxDuration(nullptr);
  const std::int32_t ordered = GetZakDur();
  return ordered > 0 && ordered < maximum ? ordered : maximum;
}

std::int32_t tCustomMTF5::GetTalkDuration() { return talkDuration_; }
void tCustomMTF5::SetTalkDuration(std::int32_t value) { talkDuration_ = value; }

void tCustomMTF5::GetDestNumber(std::string &text) {
  if (!destExtra_.empty()) {
    text = destExtra_;
  } else if (!destPhones_.empty()) {
    const std::string phone = FirstCommaItem(destPhones_);
    text = destCode_.empty() ? phone : LongDistancePrefix() + destCode_ + phone;
  } else {
    text.clear();
  }
}

void tCustomMTF5::GetCallerNumber(std::string &text) {
  text = !callerExtra_.empty() ? callerExtra_ : FirstCommaItem(cnctToPhones_);
}

void tCustomMTF5::GetDescriptionText(std::int32_t kind, std::string &text) {
  if (kind != 1) {
    tRMTBlank::GetDescriptionText(kind, text);
    return;
  }
  if (categType_ > 0) {
    if (auto name = CategoryName(categType_)) {
      text = std::move(*name);
      return;
    }
  }
  text = CodeListPriority(TariffServiceList(), GetServiceCodes()).code;
}

std::int32_t tCustomMTF5::GetBlankFlags() { return (servFlagsValue_ & 1) != 0 ? 1 : 0; }

void tCustomMTF5::GetSideText(char side, std::int32_t kind, std::string &text) {
  text.clear();
  if (kind < 0 || kind > 2 || (side != 'A' && side != 'B')) {
    text.assign(3, '\0');
    return;
  }
  const bool sideA = side == 'A';
  if (kind == 2) {
    text = sideA ? cnctToName_ : destName_;
    return;
  }
  if (kind == 0 && !sideA) {
    if (!destCode_.empty()) text = "(" + destCode_ + ") ";
    text += destPlace_;
    return;
  }
  auto *call = GetSideCall(side);
  if (kind == 0) {
    if (call == nullptr) return;
    const std::int32_t ordered = GetZakDur();
    if (ordered > 0) text = MinutesAndSeconds(ordered) + "/";
    const std::int32_t maximum = GetMaxDuration(nullptr);
    if (maximum >= 0 && maximum < kNoTariffMaximum) text += MinutesAndSeconds(maximum);
    return;
  }
  // Kind 1: the number of the side as the call's dial address entry holds it.
  if (sideA) {
    GetOwnNumber(text);
    if (call != nullptr && (text.empty() || call->GetFlag19() == 0)) {
      const auto *entry = call->GetDialAddress();
      text = entry != nullptr ? entry->Number() : std::string();
    }
  } else if (call != nullptr) {
    const auto *entry = call->GetDialAddress();
    if (entry != nullptr) text = entry->ShortText();
  }
}

// AfterCreate, CanExecute and Execute: blank_operations.cpp.

hostlink::tNumberFormsResult tCustomMTF5::ResolveNumber(std::string_view number) {
  return hostlink::ResolveNumber(
      &numberCache_, [this] { return GetLookupZone(); }, number);
}

std::optional<std::int32_t> tCustomMTF5::GetNumberInfo(std::string_view number) {
  return hostlink::GetNumberInfo(numberInfoCache_, number);
}

std::int32_t tCustomMTF5::GetLookupZone() {
  return tarSession_ != nullptr && tarSession_->IsOpen() ? tarSession_->GetZone() : GetZoneCode();
}

// --- Order blank operations

void tCustomMTF5::CreateTarSession() { tarSession_ = NewTarSession(); }
void tCustomMTF5::FreeTarSession() { tarSession_.reset(); }
std::unique_ptr<tBlankTarSession> tCustomMTF5::NewTarSession() { return std::make_unique<tBlankTarSession>(*this); }

std::int32_t tCustomMTF5::GetCategType() { return categType_; }
void tCustomMTF5::SetCategType(std::int32_t value) { categType_ = value; }
void tCustomMTF5::GetDestPlace(std::string &text) { text = destPlace_; }
void tCustomMTF5::GetDestCode(std::string &text) { text = destCode_; }
void tCustomMTF5::GetDestPhones(std::string &text) { text = destPhones_; }
void tCustomMTF5::GetDestName(std::string &text) { text = destName_; }
void tCustomMTF5::GetDestAddress(std::string &text) { text = destAddress_; }
void tCustomMTF5::GetCnctToPhones(std::string &text) { text = cnctToPhones_; }
void tCustomMTF5::GetCnctToName(std::string &text) { text = cnctToName_; }
void tCustomMTF5::GetServNotes(std::string &text) { text = servNotes_; }
void tCustomMTF5::GetServices(std::string &text) { text = services_; }
void tCustomMTF5::GetMessage(std::string &text) { text = message_; }
void tCustomMTF5::SetDestPlace(std::string_view text) { destPlace_ = text; }
void tCustomMTF5::SetDestCode(std::string_view text) { destCode_ = text; }

void tCustomMTF5::SetDestPhones(std::string_view text) {
  std::string phones = NormaliseCommaList(text);
  pendingB_ = support::CommaListItemsNotIn(phones, destPhones_);
  destPhones_ = std::move(phones);
}

void tCustomMTF5::SetDestName(std::string_view text) { destName_ = text; }
void tCustomMTF5::SetDestAddress(std::string_view text) { destAddress_ = text; }

void tCustomMTF5::SetCnctToPhones(std::string_view text) {
  std::string phones = NormaliseCommaList(text);
  const std::string oldFirst = FirstCommaItem(cnctToPhones_);
  pendingA_ = support::CommaListItemsNotIn(phones, cnctToPhones_);
  cnctToPhones_ = std::move(phones);
  const std::string newFirst = FirstCommaItem(cnctToPhones_);
  // A call on side A brings its own number; only without one does the first phone decide the tariff.
  if (newFirst != oldFirst && GetSideCall('A') == nullptr) OpenTarSession(newFirst);
  UpdateWindow();
}

void tCustomMTF5::SetCnctToName(std::string_view text) { cnctToName_ = text; }
void tCustomMTF5::SetMessage(std::string_view text) { message_ = text; }
void tCustomMTF5::SetServNotes(std::string_view text) { ChangeServiceList(text, true); }
void tCustomMTF5::SetServices(std::string_view text) { ChangeServiceList(text, false); }

std::string tCustomMTF5::CheckServiceMoney(const std::string &, const std::string &proposed, bool) { return proposed; }

bool tCustomMTF5::MarkNeedsNoMoney(bool notes) {
  if (!notes || GetTalkDuration() > 0 || GetAccountMode() == 0) return false;
  Currency sideB;
  Currency total;
  EstimateCost(GetZakDur(), sideB, total);
  return total < Currency();
}

void tCustomMTF5::ChangeServiceList(std::string_view text, bool notes) {
  std::string &field = ServiceListField(notes);
  const std::string old = field;
  std::string proposed = NormaliseCommaList(text);
  if (SameCodes(proposed, old)) return;
  proposed = CheckServiceMoney(old, proposed, notes);
  if (SameCodes(proposed, old)) return;

  // The codes the tarification is asked about: the notes, then the services, the new list in its place.
  const std::string combined = ServiceCodesOf(notes ? proposed : servNotes_, notes ? services_ : proposed);
  bool accepted = false;
  if (UpdateSideBServices(combined, accepted)) {
    if (accepted) field = proposed;
  } else {
    field = proposed;
    std::int32_t status = 0;
    if (GetMaxDuration(&status) == 0 && status != 0 && !MarkNeedsNoMoney(notes)) {
      // The tarification refuses the talk with these codes: the old list stays.
      field = old;
      const std::string error = hostlink::GetHostErrorText(GetTarKind(), status);
      if (!error.empty()) {
        SetLastError(error);
        ShowLastError();
      }
    }
  }
  RecomputePriority();
  UpdateWindow();
}

void tCustomMTF5::RecomputePriority() {
  const auto best = CodeListPriority(TariffServiceList(), GetServiceCodes());
  priorService_ = best.code;
  if (!best.code.empty()) priorServValue_ = best.priority;
  servFlagsValue_ = best.flags;
}

const std::string &tCustomMTF5::GetServiceCodes() {
  // Joined again only when a list changed: the tariff questions ask for the codes every time.
  if (servNotes_ != codesOfNotes_ || services_ != codesOfServices_) {
    serviceCodes_ = ServiceCodesOf(servNotes_, services_);
    codesOfNotes_ = servNotes_;
    codesOfServices_ = services_;
  }
  return serviceCodes_;
}

void tCustomMTF5::GetCallerExtra(std::string &text) { text = callerExtra_; }
void tCustomMTF5::SetCallerExtra(std::string_view text) { callerExtra_ = text; }
void tCustomMTF5::GetDestExtra(std::string &text) { text = destExtra_; }
void tCustomMTF5::SetDestExtra(std::string_view text) { destExtra_ = text; }
tDateTime tCustomMTF5::GetTalkTime() { return talkTime_; }
void tCustomMTF5::SetTalkTime(tDateTime value) { talkTime_ = value; }
tDateTime tCustomMTF5::GetTalkEndTime() { return talkEndTime_; }
void tCustomMTF5::SetTalkEndTime(tDateTime value) { talkEndTime_ = value; }
Currency tCustomMTF5::GetOrderCost() { return orderCost_; }
void tCustomMTF5::SetOrderCost(Currency value) { orderCost_ = value; }
Currency tCustomMTF5::GetSideACost() { return sideACost_; }
void tCustomMTF5::SetSideACost(Currency value) { sideACost_ = value; }
Currency tCustomMTF5::GetSideBCost() { return sideBCost_; }
void tCustomMTF5::SetSideBCost(Currency value) { sideBCost_ = value; }
bool tCustomMTF5::GetMarkFlag() { return markFlag_; }
void tCustomMTF5::SetMarkFlag(bool value) { markFlag_ = value; }
bool tCustomMTF5::IsTariffChanged() { return true; }

std::string tCustomMTF5::LoadInfoTemplate() { return {}; }

// --- Currency, zone and destination

std::string tCustomMTF5::GetCurrencyName() const {
  return DirectoryName(currencies_, currencyCode_).value_or(currencyName_);
}

std::string tCustomMTF5::GetZoneName() const { return DirectoryName(zones_, zoneCode_).value_or(zoneName_); }

void tCustomMTF5::RefreshDirectories() {
  if (currencies_) {
    currencies_->clear();
    hostlink::LoadCurrencies(*currencies_);
  }
  if (zones_) {
    zones_->clear();
    hostlink::LoadInputZones(*zones_);
  }
}

void tCustomMTF5::LookupDestination() {
  if (!specialNumbersStale_) return;
  specialNumbersStale_ = false;
  ClearSpecialNumbers();
  if (destCode_.empty()) return;
  std::vector<std::string> names;
  LookupPlaceCode(destCode_, names);
}

std::int32_t tCustomMTF5::LookupPlaceCode(std::string_view code, std::vector<std::string> &names) {
  hostlink::tPlaceDetails details;
  const std::int32_t result = hostlink::LookupPlaceByCode(GetTarKind(), LongDistancePrefix() + std::string(code), names, details);
  if (result != 0) return result;
  specialNumbers_ = details.texts;
  destinationNumber_ = details.value;
  return result;
}

void tCustomMTF5::ClearSpecialNumbers() {
  for (auto &numbers : specialNumbers_) numbers.clear();
}

}  // namespace pp::blank
