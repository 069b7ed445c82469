// What the order blank does with the calls the host attaches to it: a side A call tells the session,
// prices the order from its own number and puts that number among the caller phones; a phone the
// operator adds while a side may still be dialled is dialled instead of the side's current number.
#include "blank/custom_mtf5.h"
#include "blank/tar_session.h"
#include "hostlink/host_services.h"
#include "hostlink/rmt_call.h"
#include "hostlink/rmt_session.h"
#include "support/codecs.h"

namespace pp::blank {
namespace {

constexpr std::int32_t kSettingSessionValue = 4;
constexpr std::int32_t kSettingCallerToPhones = 105;

}  // namespace

void tCustomMTF5::CallAttached(tRMTCall *call) {
  tRMTBlank::CallAttached(call);
  if (call == nullptr || call->GetSide() != 'A') return;
  if (auto *session = GetSession()) session->SetCall(call->HostHandle());
  const bool ownData = call->GetFlag19() != 0;
  std::string number;
  if (ownData) {
    // The call brings its own tariff data: the tarification names the caller.
    numberCache_.Clear();
    OpenTarSessionForCall(*call);
    number = tarSession_ != nullptr ? tarSession_->GetCallingNumber() : std::string();
  } else {
    number = call->GetNumber();
    OpenTarSession(number);
  }
  if (!number.empty() && (hostlink::GetHostSetting(kSettingCallerToPhones, 1) == 1 || !ownData) &&
      !support::CommaListItemsNotIn(number, cnctToPhones_).empty())
    SetCnctToPhones(cnctToPhones_.empty() ? number : number + "," + cnctToPhones_);
  UpdateWindow();
}

void tCustomMTF5::OpenTarSessionForCall(tRMTCall &call) {
  if (tarSession_ == nullptr || GetTarContext().IsNone()) return;
  const std::int32_t zone = tarSession_->GetZone();
  tarSession_->Open(call.GetChannel(), call.GetCallerNumber(), 0, call.GetValue0B(),
                    hostlink::GetHostSetting(kSettingSessionValue, 0), call.GetValue23(), call.GetCallText(),
                    call.GetTime());
  // Prices were asked in the old zone, as on any opening of the session.
  if (tarSession_->GetZone() != zone && tariffCache_) tariffCache_->Clear();
}

void tCustomMTF5::CallInfoChanged(tRMTCall *call) {
  tRMTBlank::CallInfoChanged(call);
  if (call == nullptr || call->GetSide() != 'A') return;
  CommitWindowEdits();
  OpenTarSession(call->GetNumber());
  UpdateWindow();
}

bool tCustomMTF5::CheckTalkTimeLeft() {
  const bool answer = tRMTBlank::CheckTalkTimeLeft();
  SwitchToPendingNumber('B');
  SwitchToPendingNumber('A');
  return answer;
}

bool tCustomMTF5::SwitchToPendingNumber(char side) {
  std::string &pending = side == 'B' ? pendingB_ : pendingA_;
  const std::string number = FirstCommaItem(pending);
  if (number.empty() || !CanDialSide(side)) return false;
  auto *call = GetSideCall(side);
  if (call == nullptr) return false;
  auto *list = GetDialAddressList(side);
  for (std::int32_t k = 0; k < list->Count(); ++k) {
    auto *entry = list->GetEntry(k);
    if (entry->DisplayText() != number) continue;
    pending.clear();
    // The call is dropped and dialled again, on the new number, at the next tick that finds it free.
    call->Release();
    call->SetDialAddress(entry);
    call->SetValue18(0);
    (side == 'B' ? forcedDialB_ : forcedDialA_) = true;
    return true;
  }
  return false;
}

}  // namespace pp::blank
