// The order blank's tarification: the session on the caller's number, the account session, the
// cached cost and duration questions, the two sides' tarifications and the service charge.
#include <algorithm>
#include <utility>

#include "blank/custom_mtf5.h"
#include "blank/tar_moments.h"
#include "blank/tar_service.h"
#include "blank/tar_session.h"
#include "blank/tariff_cache.h"
#include "hostlink/host_services.h"
#include "hostlink/rmt_call.h"
#include "platform/os/clock.h"
#include "platform/rtl/cp1251.h"
#include "pt_pp/tar_records.h"

namespace pp::blank {

using namespace pp::literals;

namespace {

constexpr std::int32_t kSettingSessionValue = 4;
// Added to a side's close reason when its tarification is cancelled.
constexpr std::int32_t kCancelReason = 501;
constexpr std::int32_t kMinuteSeconds = 60;

// Built from the raw fixed-point value, not from an amount in currency units. Callers recognise a
// failed or missing cost by comparing with zero, as EstimateCost does, so a legitimate cost of
// zero stays distinct from a negative one.
Currency Unknown() { return Currency::FromRaw(PT_TAR_UNKNOWN_COST); }

std::int32_t SideKind(bool sideA) { return sideA ? PT_TAR_SIDE_A : PT_TAR_SIDE_B; }

// A side call the host flags (0x20019) brings its own tariff data: its number is not asked about.
bool PlainCall(tRMTCall *call) { return call == nullptr || call->GetFlag19() == 0; }

}  // namespace

// --- Session and account

std::int32_t tCustomMTF5::GetAccountMode() { return tarSession_ != nullptr ? tarSession_->GetAccountMode() : 0; }

// Opens nothing and reports no error. On this answer Authorize leaves the mark and the information
// text alone and ends with an empty last error.
bool tCustomMTF5::OpenAccountSession(bool, std::int32_t *status) {
  hostlink::StoreStatus(status, 0);
  return false;
}

std::string tCustomMTF5::BuildAccountInfo() { return {}; }

bool tCustomMTF5::Authorize(bool active) {
  // The tariff flag and the old mode are taken before the opening, because the refresh decision
  // below compares them with the state after it.
  const bool changed = IsTariffChanged();
  const std::int32_t oldMode = GetAccountMode();
  std::int32_t status = 0;
  const bool ok = OpenAccountSession(!active, &status);
  const std::int32_t mode = GetAccountMode();
  if (ok) {
    if (mode == 2) SetMarkFlag(true);
    SetInfoText(BuildAccountInfo());
  }
  // Only a crossing between mode 0 and any other mode counts here: 0 to 2 refreshes the lists, 1
  // to 2 does so only when the tariff had changed. The test runs on failure too, since a failed
  // opening may still leave another mode.
  if (changed || (oldMode == 0) != (mode == 0)) RefreshServiceLists();
  SetLastError(status == 0 ? std::string() : hostlink::GetHostErrorText(tarSession_->GetKind(), status));
  UpdateWindow();
  return ok;
}

void tCustomMTF5::OpenTarSession(std::string_view number) {
  if (GetTarContext().IsNone()) return;
  // Read before Open, because the session's zone may differ afterwards; taken later, the
  // comparison would find no change and the caches would keep answers of the old zone.
  const std::int32_t zone = tarSession_->GetZone();
  tarSession_->Open(-1, number, 0, -1, hostlink::GetHostSetting(kSettingSessionValue, 0), -1, {}, os::Now());
  // Number forms and prices depend on the zone: what was asked in the old one is asked again.
  if (tarSession_->GetZone() != zone) {
    numberCache_.Clear();
    if (tariffCache_) tariffCache_->Clear();
  }
}

std::string tCustomMTF5::GetTarErrorText() {
  return tarSession_ != nullptr ? tarSession_->GetLastErrorText() : std::string();
}

// --- Questions

tDateTime tCustomMTF5::GetTariffTime() {
  // The talk's moment wins over the connection's, and both win over the clock, so a call in
  // progress keeps the tariff of its start. Before that the later of the ordered time and now
  // counts: an order for 18:00 asked about at 15:00 is priced for 18:00, an overdue one for now.
  if (talkTime_ > 0) return talkTime_;
  if (connectMoment_ > 0) return connectMoment_;
  return std::max(GetProcTime(), os::Now());
}

// Keeps the text of the last minute used, so repeated questions skip the formatting: 14:05:12 and
// 14:05:48 share the moment 14:05:01. The reference points to the member and its text changes with
// the next call for another minute.
const std::string &tCustomMTF5::CacheStamp(tDateTime moment) {
  const tDateTime minute = CacheMoment(moment);
  if (minute != stampMoment_) {
    stamp_ = CacheStampOf(minute);
    stampMoment_ = minute;
  }
  return stamp_;
}

Currency tCustomMTF5::QueryCost(std::int32_t duration, std::string_view tariffNumber, std::int32_t *status, bool sideA,
                                std::string_view codes, tDateTime moment) {
  hostlink::StoreStatus(status, 0);
  if (!tariffCache_ || GetTarContext().IsNone()) return Unknown();
  // No talk and no services cost nothing, so the session is not asked. With codes present a
  // duration of 0 still goes through, because the services may have a price of their own.
  if (duration <= 0 && codes.empty()) return Currency();
  // The key is built in a member buffer that QueryBothMaxDuration overwrites as well, so it holds
  // this question only until the next one is asked.
  BuildCostKey(cacheKey_, CacheStamp(moment), duration, tariffNumber, codes, sideA);
  Currency cost;
  std::int32_t word = 0;
  if (tariffCache_->Contains(cacheKey_)) {
    ReadCostValue(tariffCache_->Get(cacheKey_), cost, word);
  } else {
    // The session gets the exact moment while the key holds only the minute. Within one minute the
    // first question's answer therefore serves all later ones with the same key.
    cost = tarSession_->QueryCost(tariffParameter_, SideKind(sideA), tariffNumber, codes, -1, duration, moment, &word);
    // Stored whatever the status, so a refused question is not repeated to the session until the
    // minute changes; a cache hit hands the caller the same status again.
    tariffCache_->Set(cacheKey_, CostValue(cost, word));
  }
  hostlink::StoreStatus(status, word);
  return cost;
}

std::int32_t tCustomMTF5::QueryBothMaxDuration(std::string_view sideBNumber, std::int32_t *status,
                                               std::string_view sideANumber, std::string_view codes, tDateTime moment) {
  hostlink::StoreStatus(status, 0);
  if (!tariffCache_ || GetTarContext().IsNone()) return 0;
  BuildDurationKey(cacheKey_, CacheStamp(moment), sideBNumber, codes, sideANumber);
  std::int32_t duration = 0;
  std::int32_t word = 0;
  if (tariffCache_->Contains(cacheKey_)) {
    ReadDurationValue(tariffCache_->Get(cacheKey_), duration, word);
  } else {
    // The service codes belong to side B alone; side A is asked with none. A side the caller wants
    // left out is passed with an empty number.
    duration = tarSession_->QueryMaxDuration(tariffParameter_, {sideBNumber, codes, -1, PT_TAR_SIDE_B},
                                             {sideANumber, {}, -1, PT_TAR_SIDE_A}, moment, &word);
    tariffCache_->Set(cacheKey_, DurationValue(duration, word));
  }
  hostlink::StoreStatus(status, word);
  return duration;
}

std::int32_t tCustomMTF5::GetMaxDuration(std::int32_t *status) {
  // -1 means that no limit is known yet. It is also the answer when no side B runs and there is
  // nothing to ask about.
  std::int32_t result = -1;
  std::int32_t word = 0;
  std::string sides;
  GetSides(sides);
  std::string sideBNumber;
  std::string sideANumber;
  if (sides.find('B') != std::string::npos) sideBNumber = GetSideBTariffNumber();
  if (sides.find('A') != std::string::npos && PlainCall(GetSideCall('A'))) sideANumber = GetSideATariffNumber();
  std::string_view codes = GetServiceCodes();
  // A running side already knows what the money allows it; only the other side is asked about.
  if (auto *running = RunningService(false)) {
    sideBNumber.clear();
    codes = {};
    result = running->AllowedDuration();
  }
  if (RunningService(true) != nullptr) sideANumber.clear();
  // Codes alone are enough to ask, since services use up money even when side B has no number.
  if (!sideBNumber.empty() || !codes.empty() || !sideANumber.empty()) {
    const std::int32_t asked = QueryBothMaxDuration(sideBNumber, &word, sideANumber, codes, GetTariffTime());
    // The tighter limit wins: with 300 seconds allowed to the running side B, an answer of 180
    // gives 180 and an answer of 600 leaves 300. The initial -1 gives way to whatever was asked.
    if (result < 0 || result >= asked) result = asked;
  }
  hostlink::StoreStatus(status, word);
  return result;
}

void tCustomMTF5::EstimateCost(std::int32_t duration, Currency &sideB, Currency &total) {
  sideB = Unknown();
  total = Unknown();
  if (GetAccountMode() == 0) return;
  const tDateTime moment = GetTariffTime();
  const std::string number = GetSideBTariffNumber();
  const std::string &codes = GetServiceCodes();
  if (!number.empty() || !codes.empty()) sideB = QueryCost(duration, number, nullptr, false, codes, moment);
  // Without a side A number the total stays unknown although side B is priced, so callers must be
  // ready to fall back on side B's cost, as EstimateDue does.
  if (sideB < Currency() || GetSideANumber().empty()) return;
  const Currency sideA = QueryCost(duration, GetSideATariffNumber(), nullptr, true, {}, moment);
  // A failed side A cost becomes the total itself instead of being added, which would hide the
  // failure in a plausible sum. Otherwise 2.50 and 1.20 give 3.70.
  total = sideA < Currency() ? sideA : sideB + sideA;
}

Currency tCustomMTF5::EstimateDue(std::int32_t duration) {
  const Currency current = GetCurrentCost();
  if (current > Currency()) return current;
  // A running side B has its cost counted by its own service, so a current cost of zero is then a
  // real figure and no estimate replaces it.
  if (RunningService(false) != nullptr) return current;
  Currency sideB;
  Currency total;
  EstimateCost(duration, sideB, total);
  // The total counts only when side A is asked about by number and both sides could be priced;
  // otherwise side B's cost stands alone. The line below turns a negative, unknown cost into zero,
  // so the due amount is never negative.
  const Currency due = PlainCall(GetSideCall('A')) && total > Currency() ? total : sideB;
  return std::max(due, Currency());
}

Currency tCustomMTF5::GetSideAMinuteCost() {
  std::string own;
  GetOwnNumber(own);
  // Asks for the present moment, not GetTariffTime, so an ordered time or a running talk does not
  // influence this price.
  return QueryCost(kMinuteSeconds, own, nullptr, true, {}, os::Now());
}

// --- The sides' tarifications

tBlankTarService *tCustomMTF5::RunningService(bool sideA) {
  auto *service = SideTar(sideA).service.get();
  // A service that is opened but not started also gives null; code that must tell it from a
  // missing service looks at the side's service and its state.
  return service != nullptr && service->IsRunning() ? service : nullptr;
}

std::int32_t tCustomMTF5::GetSideTarState(char side) {
  const auto *service = SideTar(side == 'A').service.get();
  return service != nullptr ? service->State() : 0;
}

Currency tCustomMTF5::GetSideTarCost(char side) {
  const auto *service = SideTar(side == 'A').service.get();
  return service != nullptr ? service->CurrentCost() : Currency();
}

void tCustomMTF5::StampSideTarEnd(char side) {
  if (auto *service = SideTar(side == 'A').service.get()) service->StampEnd();
}

void tCustomMTF5::AddSideCost(bool sideA, Currency cost) {
  if (sideA)
    sideACost_ += cost;
  else
    sideBCost_ += cost;
}

std::unique_ptr<tBlankTarService> tCustomMTF5::CreateTarService(std::string_view callNumber,
                                                                std::string_view tariffNumber, bool sideA,
                                                                std::int32_t channel, std::string_view codes) {
  auto service = std::make_unique<tBlankTarService>(*this, channel, codes, callNumber, tariffNumber, os::Now(),
                                                    tariffParameter_, SideKind(sideA));
  // A service that is not open after its construction is dropped here, so callers need only test
  // for null. The session's error text is saved for them to show.
  if (service->State() != tBlankTarService::NotOpened) return service;
  SetLastError(GetTarErrorText());
  return nullptr;
}

bool tCustomMTF5::StartSideATar() { return StartSideTar(true); }
bool tCustomMTF5::StartSideBTar() { return StartSideTar(false); }

bool tCustomMTF5::StartSideTar(bool sideA) {
  auto *call = GetSideCall(sideA ? 'A' : 'B');
  // Without a call no tarification can be created, and the answer merely tells whether the side
  // already has one.
  if (call == nullptr) return SideTar(sideA).service != nullptr;
  const std::string callNumber = call->GetNumber();
  auto &side = SideTar(sideA);
  side.service = CreateTarService(callNumber, sideA ? GetSideATariffNumber() : GetSideBTariffNumber(), sideA,
                                  call->GetChannel(), sideA ? std::string() : GetServiceCodes());
  // Clears the reason an earlier stop left, which CloseSideTar would otherwise add to the new
  // tarification's closing.
  side.closeReason = 0;
  if (side.service != nullptr) {
    call->SetValue18(0);
    if (sideA) {
      SetCallerExtra(callNumber);
      // Too little money only sets the error text shown below; the service stays and the method
      // still answers true.
      if (GetMaxDuration(nullptr) <= 0) SetLastError("Недостаточно денег для разговора!"_cp);
    } else {
      SetDestExtra(GetSideBNumber());
    }
  }
  ShowLastError();
  return side.service != nullptr;
}

void tCustomMTF5::StopSideATar(std::int32_t reason) { StopSideTar(true, reason); }
void tCustomMTF5::StopSideBTar(std::int32_t reason) { StopSideTar(false, reason); }

void tCustomMTF5::StopSideTar(bool sideA, std::int32_t reason) {
  auto &side = SideTar(sideA);
  if (side.service == nullptr || side.service->State() == tBlankTarService::NotOpened) return;
  if (side.service->IsRunning()) {
    // A running side is not closed here: its reason is kept and its figures brought up to date,
    // and CloseSideTar later passes the reason on and books the cost. A side that is not running
    // is closed and released at once.
    side.closeReason = reason;
    side.service->Update(GetTalkDuration(), false, false, 0, sideA ? std::string() : GetServiceCodes());
  } else {
    side.service->Close(0, reason, 0, {});
    side.service.reset();
  }
  SetLastError(GetTarErrorText());
}

void tCustomMTF5::CloseSideATar(std::int32_t duration, std::string_view codes, bool cancel) {
  CloseSideTar(true, duration, codes, cancel);
}

void tCustomMTF5::CloseSideBTar(std::int32_t duration, std::string_view codes, bool cancel) {
  CloseSideTar(false, duration, codes, cancel);
}

void tCustomMTF5::CloseSideTar(bool sideA, std::int32_t duration, std::string_view codes, bool cancel) {
  auto &side = SideTar(sideA);
  if (side.service == nullptr) return;
  // The reason comes from an earlier StopSideTar, or is 0 without one. A stop with reason 16
  // followed by a cancelling close gives 16 + 501 = 517.
  const std::int32_t reason = side.closeReason + (cancel ? kCancelReason : 0);
  // An only-opened side was never charged: it closes without a talk and without services.
  if (side.service->State() == tBlankTarService::Opened)
    side.service->Close(0, reason, 0, {});
  else
    side.service->Close(duration, reason, 0, codes);
  // A failed close still leaves the cost of the last update, which the order owes all the same.
  AddSideCost(sideA, side.service->CurrentCost());
  // Released only after its cost has been added. A second close then finds no service and returns
  // early, so the cost is not booked twice.
  side.service.reset();
  SetLastError(GetTarErrorText());
}

void tCustomMTF5::UpdateRunningTar() {
  if (auto *sideB = RunningService(false)) sideB->Update(GetTalkDuration(), false, true, 0, GetServiceCodes());
  if (auto *sideA = RunningService(true)) sideA->Update(GetTalkDuration(), false, true, 0, {});
}

bool tCustomMTF5::UpdateSideBServices(std::string_view codes, bool &accepted) {
  accepted = false;
  auto *sideB = RunningService(false);
  if (sideB == nullptr) return false;
  // Copied before the update as the way back. The caller must not have stored the new codes in the
  // blank yet, or the fallback would apply them again.
  const std::string previous = GetServiceCodes();
  sideB->Update(GetTalkDuration(), false, false, 0, codes);
  // The result tells whether side B was running, `accepted` whether the new codes stay. After 200
  // seconds of talk an allowance of 200 is accepted and one of 150 is refused.
  accepted = sideB->AllowedDuration() >= GetTalkDuration();
  // The money does not cover the talk so far with the new codes: the side goes back to the old ones.
  if (!accepted) sideB->Update(GetTalkDuration(), false, false, 0, previous);
  return true;
}

// --- Services

bool tCustomMTF5::StartServiceCharge() {
  const std::string codes = GetServiceCodes();
  auto answer = [this](bool ok) {
    if (IsShown()) ShowLastError();
    return ok;
  };
  // The running side already carries exactly these codes, so a repeated request succeeds without
  // another update.
  if (auto *running = RunningService(false); running != nullptr && running->LastCodes() == codes) return answer(true);
  // One attempt to reach mode 2 is made; the mode is then read again rather than trusting
  // Authorize's answer, because an already suitable mode is what counts.
  if (GetAccountMode() != 2) Authorize(true);
  if (GetAccountMode() != 2) return answer(false);

  auto *call = GetSideCall('B');
  // A talk whose side B was closed and booked already (or booked for a blank reopened after its host
  // stopped) is not priced a second time: the new side then carries the services alone, also when an
  // earlier closing opened it and could not start it.
  const bool talkBooked = sideBCost_ > Currency() &&
                          (sideB_.service == nullptr || sideB_.service->State() == tBlankTarService::Opened);
  const std::string tariffNumber = talkBooked ? std::string() : GetSideBTariffNumber();
  const std::int32_t channel = call != nullptr ? call->GetChannel() : -1;
  // An existing service is reused, whether opened or running, so its charges so far are kept; a
  // new one is made only when side B has none.
  if (sideB_.service == nullptr) {
    sideB_.service =
        CreateTarService(call != nullptr ? call->GetNumber() : std::string(), tariffNumber, false, channel, codes);
    sideB_.closeReason = 0;
    if (sideB_.service == nullptr) return answer(false);
  }
  auto &service = *sideB_.service;
  bool updated = false;
  if (service.State() == tBlankTarService::Opened && service.Start(channel, 0, true, codes, tariffNumber, os::Now()))
    updated = service.Update(GetTalkDuration(), true, true, 0, codes);
  // Serves a side that was running on entry, and gives a second try when the start succeeded but
  // its first update failed.
  if (!updated && service.IsRunning()) updated = service.Update(GetTalkDuration(), true, true, 0, codes);
  if (!updated) {
    SetLastError(GetTarErrorText());
    return answer(false);
  }
  SetLastError({});
  // An allowance of 0 still counts as covered: the services are paid and merely no talk time is
  // left. Only a negative one means the money falls short.
  const bool covered = service.AllowedDuration() >= 0;
  if (!covered) SetLastError("Недостаточно денег для оплаты услуг!"_cp);
  return answer(covered);
}

bool tCustomMTF5::ChargeServicesOnce() {
  auto answer = [this](bool ok) {
    if (IsShown()) ShowLastError();
    return ok;
  };
  // A side B with a service carries its codes through that service, so charging them here as well
  // would book them twice.
  if (sideB_.service != nullptr) return answer(false);
  // An annulment tried again after a refused receipt finds the services charged already.
  if (servicesChargedOnce_) return answer(true);
  const std::string codes = GetServiceCodes();
  if (codes.empty()) return answer(true);
  // Any mode but 0 is enough here, while StartServiceCharge insists on mode 2.
  if (GetAccountMode() == 0) Authorize(false);
  if (GetAccountMode() == 0) return answer(false);
  const Currency cost =
      tarSession_->QueryServiceCost(tariffParameter_, GetSideBTariffNumber(), codes, os::Now(), 0, -1);
  // A refused price leaves both the side's cost and the charged mark untouched, so the charge can
  // be tried again.
  if (cost < Currency()) {
    SetLastError(GetTarErrorText());
    return answer(false);
  }
  sideBCost_ += cost;
  // Set together with the cost, so that the next call stops at the check above instead of adding
  // the services again.
  servicesChargedOnce_ = cost;
  return answer(true);
}

}  // namespace pp::blank
