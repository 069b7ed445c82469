// What the order blank does with the tarification of a side when the host reports on that side's
// call: the call's timing report is kept, a call that may go on gets its side's tarification
// started, a call that ends stops or closes it (and, with the customer's hang-up after a talk, may
// archive the order), a detached call closes it; ended calls the host no longer needs are released.
// The host reaches these through blank messages 0x30019 to 0x3001E; the tick dials and updates.
#include <initializer_list>
#include <string_view>

#include "blank/custom_mtf5.h"
#include "blank/tar_service.h"
#include "hostlink/host_services.h"
#include "hostlink/rmt_call.h"
#include "hostlink/rmt_conn.h"
#include "platform/rtl/cp1251.h"
#include "support/log_line.h"

namespace pp::blank {

using namespace pp::literals;

namespace {

constexpr std::int32_t kSettingArchiveAfterTalk = 104;
constexpr std::int32_t kSettingReleaseSideA = 108;
constexpr std::int32_t kSettingReleaseSideB = 109;
// A running side whose tariff step is longer than this is updated as each step begins.
constexpr std::int32_t kShortestUpdatedStep = 5;
// Call states without a live channel that end a call.
constexpr std::int32_t kStateIdle = 0;
constexpr std::int32_t kStateReleased = 11;

// Whether the channel's text of an attribute is one of `texts`; false when the host has none.
bool ChannelTextIs(std::int32_t channel, std::int32_t attribute, std::initializer_list<std::string_view> texts) {
  const auto text = hostlink::GetChannelText(channel, attribute);
  if (!text) return false;
  for (const auto candidate : texts)
    if (*text == candidate) return true;
  return false;
}

bool TrunkChannel(std::int32_t channel) {
  return ChannelTextIs(channel, hostlink::kChannelKind, {"ПА"_cp, "МГЛ"_cp, "АДАСЭ(д)"_cp});
}
bool SubscriberLineChannel(std::int32_t channel) { return ChannelTextIs(channel, hostlink::kChannelKind, {"СЛМ"_cp}); }
bool OutgoingChannel(std::int32_t channel) { return ChannelTextIs(channel, hostlink::kChannelDirection, {"исход"_cp}); }

}  // namespace

void tCustomMTF5::KeepCallTimes(tRMTCall *call) {
  if (call == nullptr) return;
  const char side = call->GetSide();
  if (side != 'A' && side != 'B') return;
  auto *service = SideTar(side == 'A').service.get();
  if (service == nullptr) return;
  if (const auto timing = call->GetTiming()) service->SetCallTimes(*timing);
}

void tCustomMTF5::CallTariffData(tRMTCall *call) {
  tRMTBlank::CallTariffData(call);
  KeepCallTimes(call);
}

void tCustomMTF5::CallDetached(tRMTCall *call) {
  tRMTBlank::CallDetached(call);
  CloseForCall(call, false);
}

void tCustomMTF5::CallChanged(tRMTCall *call, std::int32_t value) {
  tRMTBlank::CallChanged(call, value);
  CloseForCall(call, true);
}

void tCustomMTF5::CloseForCall(tRMTCall *call, bool reopenAlways) {
  if (call == nullptr) return;
  const char side = call->GetSide();
  if (side == 'B') {
    CloseSideBTar(GetTalkDuration(), GetServiceCodes(), false);
  } else if (side == 'A') {
    CloseSideATar(GetTalkDuration(), {}, false);
    // Without its call, side A is priced from the first caller phone again.
    if (reopenAlways || (GetConnection() == nullptr && call->GetFlag19() != 0))
      OpenTarSession(FirstCommaItem(cnctToPhones_));
  }
}

bool tCustomMTF5::CallQuery(tRMTCall *call) {
  tRMTBlank::CallQuery(call);
  if (call == nullptr) return true;
  const char side = call->GetSide();
  if (side != 'A' && side != 'B') return true;
  const bool sideA = side == 'A';
  if (sideA) {
    forcedDialA_ = false;
    CloseSideATar(GetTalkDuration(), {}, true);
    std::string own;
    GetOwnNumber(own);
    if (const std::string number = GetSideANumber(); number != own) OpenTarSession(number);
  } else {
    forcedDialB_ = false;
    CloseSideBTar(GetTalkDuration(), GetServiceCodes(), true);
  }
  if (GetSideCall(side) == nullptr) return false;
  if (!StartSideTar(sideA)) return false;
  if (GetTalkDuration() <= 0) {
    // Before the talk: side B sets the moment tariffs are asked for and needs money for a talk.
    if (sideA) return true;
    connectMoment_ = GetTariffTime();
    return GetMaxDuration(nullptr) > 0;
  }
  return ResumeSideDuringTalk(sideA, *call) && GetMaxDuration(nullptr) > 0;
}

bool tCustomMTF5::ResumeSideDuringTalk(bool sideA, tRMTCall &call) {
  // The talk goes on with a new call on the side: its tarification runs from the talk's moment and
  // is told the talk so far; the other side learns the new total.
  auto &service = *SideTar(sideA).service;
  const std::string codes = sideA ? std::string() : GetServiceCodes();
  const std::string number = sideA ? GetSideATariffNumber() : GetSideBTariffNumber();
  if (!service.Start(call.GetChannel(), 0, true, codes, number, GetTariffTime())) return false;
  if (!service.Update(GetTalkDuration(), true, false, 0, codes)) return false;
  auto *other = SideTar(!sideA).service.get();
  if (other == nullptr || other->State() == tBlankTarService::Opened) return true;
  return other->Update(GetTalkDuration(), true, true, 0, sideA ? GetServiceCodes() : std::string());
}

void tCustomMTF5::CallStateChanged(tRMTCall *call) {
  tRMTBlank::CallStateChanged(call);
  if (call == nullptr) return;
  const char side = call->GetSide();
  if (side != 'A' && side != 'B') return;
  KeepCallTimes(call);
  const std::int32_t state = call->GetState();
  if (call->GetFlag04() == 0) {
    // The host no longer holds the call: running sides stop with the call's state as the reason.
    if (side == 'B') {
      if (GetSideTarState('B') == tBlankTarService::Running)
        StopSideBTar(state);
      else if (GetSideTarState('B') == tBlankTarService::Opened)
        CloseSideBTar(0, {}, true);
      if (GetSideTarState('A') == tBlankTarService::Running) StopSideATar(state);
    } else {
      if (GetSideTarState('B') == tBlankTarService::Running) StopSideBTar(state);
      if (GetSideTarState('A') == tBlankTarService::Running)
        StopSideATar(state);
      else if (GetSideTarState('A') == tBlankTarService::Opened)
        CloseSideATar(0, {}, true);
    }
  }
  if (side == 'B')
    ReleaseEndedSideB(*call, state);
  else if (state == kStateReleased || state == kStateIdle)
    EndSideACall(*call, state);
}

void tCustomMTF5::ReleaseEndedSideB(tRMTCall &call, std::int32_t state) {
  const std::int32_t channel = call.GetChannel();
  if (TrunkChannel(channel)) return;
  if ((state == kStateReleased &&
       (!SubscriberLineChannel(channel) || hostlink::GetHostSetting(kSettingReleaseSideB, 0) != 0)) ||
      (state == kStateIdle && !OutgoingChannel(channel)))
    call.Release();
}

void tCustomMTF5::EndSideACall(tRMTCall &call, std::int32_t state) {
  if (hostlink::GetHostSetting(kSettingArchiveAfterTalk, 0) == 1 && GetConnection() != nullptr &&
      GetTalkDuration() > 0) {
    // The customer hung up after a talk: the order is closed at once.
    Archive(0);
  } else {
    // The customer's line is ready to be dialled again on the first caller phone.
    call.SetDialAddress(GetDialAddressList('A')->GetEntry(0));
    // After a talk on a paid line, the customer's line is freed once the called side has hung up.
    auto *sideB = GetSideCall('B');
    if (GetTalkDuration() > 0 && sideB != nullptr && sideB->GetFlag04() == 2 && GetSideAMinuteCost() > Currency())
      ReleaseSideCall(&call, 'B');
  }
  if (call.GetFlag19() != 0) return;
  const std::int32_t channel = call.GetChannel();
  if (TrunkChannel(channel)) return;
  if (state == kStateReleased) {
    if (!SubscriberLineChannel(channel) || hostlink::GetHostSetting(kSettingReleaseSideA, 0) != 0) call.Release();
  } else if (!OutgoingChannel(channel)) {
    call.Release();
  }
}

void tCustomMTF5::Tick() {
  tRMTBlank::Tick();
  // A call given a new dial address is dialled once it has no channel any more.
  for (const char side : {'B', 'A'}) {
    bool &forced = side == 'B' ? forcedDialB_ : forcedDialA_;
    auto *call = forced ? GetSideCall(side) : nullptr;
    if (call == nullptr || call->GetChannel() != -1) continue;
    support::LogLine(side == 'B' ? "Forced AutoDial B" : "Forced AutoDial A");
    forced = false;
    call->SetValue1D(0);
  }
  // A long tariff step is charged as it begins: the tarification hears of the talk one second in.
  bool updated = false;
  const std::int32_t talk = GetTalkDuration();
  for (const bool sideA : {false, true}) {
    auto *service = RunningService(sideA);
    if (service == nullptr || talk <= 0 || service->TariffStep() <= kShortestUpdatedStep ||
        talk % service->TariffStep() != 1)
      continue;
    service->Update(talk, false, false, 0, sideA ? std::string() : GetServiceCodes());
    updated = true;
  }
  if (!IsShown()) return;
  auto *connection = GetConnection();
  if (updated || (connection != nullptr && connection->GetState() == 1)) WindowTariffChanged();
}

}  // namespace pp::blank
