// What the order blank does while the host connects the two calls of its order and the talk runs: the
// sides' tarifications open when the connection is set up, start timed when the talk's timing begins,
// are updated on the host's request and marked for closing when the talk ends; the host learns
// whether the talk may go on and, at the end, what to do with the calls.
#include "blank/custom_mtf5.h"
#include "blank/tar_service.h"
#include "hostlink/host_services.h"
#include "hostlink/rmt_call.h"
#include "hostlink/rmt_conn.h"
#include "platform/os/clock.h"

namespace pp::blank {
namespace {

constexpr std::int32_t kSettingSideADialValue = 102;
constexpr std::int32_t kSettingSideBDialValue = 103;
// Close reasons the tarification is given: a talk that was timed, a talk that ended while running.
constexpr std::int32_t kReasonTimedTalk = 9;
constexpr std::int32_t kReasonTalkEnded = 8;
// Talk times: 2 leaves the tarifications alone; 1 is an ordinary end, 3 an end for want of money.
constexpr std::int32_t kTalkTimesUntouched = 2;
constexpr std::int32_t kTalkEnded = 1;
constexpr std::int32_t kTalkMoneyUsedUp = 3;

}  // namespace

void tCustomMTF5::BreakConnection() {
  if (auto *connection = GetConnection()) connection->Break();
}

void tCustomMTF5::ConnectionEvent() {
  tRMTBlank::ConnectionEvent();
  if (auto *a = GetSideCall('A')) {
    a->SetValue14(-1);
    if (a->GetFlag04() == 0)
      a->SetValue14(hostlink::GetHostSetting(kSettingSideADialValue, -1));
    else if (a->GetFlag19() == 0 && SideAService() == nullptr)
      StartSideATar();
  }
  if (auto *b = GetSideCall('B')) {
    if (b->GetFlag04() == 0)
      b->SetValue14(hostlink::GetHostSetting(kSettingSideBDialValue, -1));
    else if (SideBService() == nullptr)
      StartSideBTar();
  }
  connectMoment_ = os::Now();
  for (const char side : {'A', 'B'})
    if (auto *call = GetSideCall(side); call != nullptr && call->GetValue13() >= 0) call->SetValue1D(0);
}

void tCustomMTF5::TalkStarted() {
  tRMTBlank::TalkStarted();
  connectMoment_ = 0;
}

bool tCustomMTF5::TalkQuery() {
  tRMTBlank::TalkQuery();
  if (GetSideCall('B') == nullptr || (SideBService() == nullptr && !StartSideBTar())) return false;
  auto *a = GetSideCall('A');
  if (a == nullptr || (a->GetFlag19() == 0 && SideAService() == nullptr && !StartSideATar())) return false;
  return GetMaxTalkDuration() >= GetTalkDuration();
}

bool tCustomMTF5::StartTimedSide(bool sideA, tDateTime moment) {
  auto &service = *SideTar(sideA).service;
  const std::string codes = sideA ? std::string() : GetServiceCodes();
  bool ok = true;
  if (service.State() == tBlankTarService::Opened) {
    auto *call = GetSideCall(sideA ? 'A' : 'B');
    const std::int32_t channel = call != nullptr ? call->GetChannel() : -1;
    ok = service.Start(channel, 0, false, codes, sideA ? GetSideATariffNumber() : GetSideBTariffNumber(), moment);
  }
  // Side B carries its services from the first second; both learn a talk already under way.
  if (ok && (GetTalkDuration() > 0 || !codes.empty())) ok = service.Update(GetTalkDuration(), false, true, 0, codes);
  SideTar(sideA).closeReason = kReasonTimedTalk;
  return ok;
}

void tCustomMTF5::TalkFinished() {
  tRMTBlank::TalkFinished();
  auto *a = GetSideCall('A');
  if (a == nullptr || GetSideCall('B') == nullptr || SideBService() == nullptr ||
      (a->GetFlag19() == 0 && SideAService() == nullptr)) {
    BreakConnection();
    return;
  }
  const tDateTime moment = answerMoment_ > 0 ? answerMoment_ : os::Now();
  bool ok = StartTimedSide(false, moment);
  if (ok && SideAService() != nullptr) ok = StartTimedSide(true, moment);
  if (!ok) {
    BreakConnection();
    return;
  }
  answerMoment_ = moment;
  SetCallerExtra(GetSideANumber());
  SetDestExtra(GetSideBNumber());
  if (GetTalkTime() <= 0) SetTalkTime(moment);
}

void tCustomMTF5::TalkEvent(std::uint8_t value) {
  tRMTBlank::TalkEvent(value);
  if (value != 1) return;
  auto *sideB = SideBService();
  const bool sideBUpdated = sideB != nullptr && sideB->Update(GetTalkDuration(), false, true, 0, GetServiceCodes());
  if (auto *sideA = SideAService()) sideA->Update(GetTalkDuration(), false, true, 0, {});
  if (!sideBUpdated) BreakConnection();
}

void tCustomMTF5::TalkTimes(std::int32_t kind, std::uint8_t value) {
  tRMTBlank::TalkTimes(kind, value);
  SetTalkEndTime(os::Now());
  if (kind != kTalkTimesUntouched) UpdateRunningTar();
  for (const bool sideA : {false, true})
    if (GetSideTarState(sideA ? 'A' : 'B') == tBlankTarService::Running) SideTar(sideA).closeReason = kReasonTalkEnded;
  if (kind == kTalkEnded && GetMaxDuration(nullptr) == GetTalkDuration()) kind = kTalkMoneyUsedUp;
  ControlCalls(kind, value);
}

std::int32_t tCustomMTF5::ControlCalls(std::int32_t, std::int32_t) { return 0; }

void tCustomMTF5::TalkStopped() {
  tRMTBlank::TalkStopped();
  numberCache_.Clear();
  const std::int32_t status = GetStatus();
  if (status == stPostponed || status == stArchived || status == stAnnulled) return;
  if (GetCurrentCost() <= Currency()) {
    // Nothing was charged: the account goes back to viewing until the next attempt.
    auto *a = GetSideCall('A');
    if (GetAccountMode() == 2 && (a == nullptr || a->GetFlag04() == 0)) Authorize(false);
    UpdateWindow();
  }
  connectMoment_ = 0;
}

bool tCustomMTF5::CanConnect() {
  tRMTBlank::CanConnect();
  auto *a = GetSideCall('A');
  if (a == nullptr || GetSideCall('B') == nullptr) return false;
  const std::int32_t stateB = GetSideTarState('B');
  const bool sideBReady = stateB >= tBlankTarService::Opened && stateB <= tBlankTarService::RunningFinal;
  if (SideAService() != nullptr) return sideBReady && (GetSideTarState('A') == stateB || GetTalkDuration() <= 0);
  return a->GetFlag19() != 0 && sideBReady;
}

}  // namespace pp::blank
