// The order blank's checks and operations: opening a blank, the checks that answer whether an
// operation is allowed now (with the refusal left in LastError), archive, annul, postpone and
// execute with their history lines, status changes and host notifications, and the closing steps
// the call-office blank builds on.
#include <cmath>

#include "blank/custom_mtf5.h"
#include "hostlink/directory.h"
#include "hostlink/host_link.h"
#include "hostlink/host_request.h"
#include "hostlink/rmt_call.h"
#include "hostlink/rmt_conn.h"
#include "hostlink/rmt_session.h"
#include "platform/os/clock.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/format.h"
#include "platform/rtl/integers.h"
#include "platform/rtl/text.h"

namespace pp::blank {

using namespace pp::literals;

namespace {

// Only these two states make a side's tarification cost count in GetCurrentCost; in any other
// state it is left out.
bool IsRunning(std::int32_t state) { return state == 2 || state == 3; }

}  // namespace

// Adds the booked cost of both sides and, for a running side, what its tarification has reached so
// far. With 3 booked on side B, nothing on side A and a running side B tarification at 2, the
// answer is 5.
Currency tCustomMTF5::GetCurrentCost() {
  Currency cost = GetSideACost() + GetSideBCost();
  if (IsRunning(GetSideTarState('B'))) cost += GetSideTarCost('B');
  if (IsRunning(GetSideTarState('A'))) cost += GetSideTarCost('A');
  return cost;
}

// --- Opening

void tCustomMTF5::AfterCreate(bool loaded) {
  // A closed order the host opens again, to print or show it, stays as it was closed: taken into
  // service it could be served, and paid out, a second time.
  if (loaded && IsClosed()) {
    RefreshDirectories();
    return;
  }
  if (loaded) {
    // A blank taken from the queue gets its calling side back, or at least the tariff of its caller.
    auto *session = GetSession();
    if (auto *call = GetSideCall('A'); call != nullptr && session != nullptr) {
      session->AttachCall('A', call->HostHandle());
    } else {
      std::string phones;
      GetCnctToPhones(phones);
      OpenTarSession(FirstCommaItem(phones));
    }
  }
  History().Add(
      std::string(loaded ? "Взят оператором "_cp : "Создан оператором "_cp) + rtl::IntToStr(GetCurrentOperator()),
      os::Now());
  // A blank taken from the queue views its call office's account again; a new one has none chosen yet.
  if (loaded && GetAccountMode() == 0 && !Authorize(false)) {
    SetInfoText(LastError());
    ShowLastError();
  }
  SetStatus(stInService);
  RefreshDirectories();
  if (GetAccountMode() != 0) SetInfoText(BuildAccountInfo());
}

// --- Checks

bool tCustomMTF5::CanDialSide(char side) {
  // A side may be dialled only before any cost is booked on it and before any talk. A letter other
  // than A or B is not restricted.
  if (side == 'B') return GetSideBCost() == Currency() && GetTalkDuration() <= 0;
  if (side == 'A') return GetSideACost() == Currency() && GetTalkDuration() <= 0;
  return true;
}

// Unlike CanDialSide, this refuses any letter but A and B, and also a side that already has a
// call. An opened tarification is no obstacle while its cost is zero.
bool tCustomMTF5::CanAttachSide(char side) {
  if ((side != 'A' && side != 'B') || GetSideCall(side) != nullptr) return false;
  const Currency booked = side == 'B' ? GetSideBCost() : GetSideACost();
  return booked == Currency() && (GetSideTarState(side) == 0 || GetSideTarCost(side) == Currency());
}

bool tCustomMTF5::CanPostpone() {
  SetLastError({});
  if (GetCurrentCost() != Currency()) {
    SetLastError(std::string("Нельзя ставить в очередь бланки с суммой!"_cp));
    return false;
  }
  if (GetTalkDuration() != 0) {
    SetLastError(std::string("Нельзя ставить в очередь бланки с разговором!"_cp));
    return false;
  }
  return true;
}

// The checks run from account to destination, phones, tariffs and dialling, and the first failure
// decides the message.
bool tCustomMTF5::CanExecute() {
  // While the window fills its fields it asks for the enabled state only: no message is left.
  const bool quiet = IsWindowUpdating();
  const auto refuse = [&](std::string_view text) {
    if (!quiet) SetLastError(std::string(text));
    return false;
  };
  if (GetAccountMode() == 0) {
    // An earlier message, such as the reason authorization failed, is kept in preference to this
    // general one.
    if (!quiet && LastError().empty()) SetLastError(std::string("Бланк не авторизован!"_cp));
    return false;
  }
  std::string destPhones;
  GetDestPhones(destPhones);
  // The lookup comes before the destination code is read, so a code it changes is the one checked.
  if (rtl::TrimView(destPhones).empty()) LookupDestination();
  std::string destCode;
  GetDestCode(destCode);
  if (destCode.empty() && rtl::TrimView(destPhones).empty()) return refuse("Не введен код населенного пункта!"_cp);
  const auto *sideBList = GetDialAddressList('B');
  if (sideBList == nullptr || sideBList->Count() == 0) return refuse("Не введен телефон вызываемого абонента!"_cp);
  std::string callerPhones;
  GetCnctToPhones(callerPhones);
  const bool sideACall = GetSideCall('A') != nullptr;
  if (callerPhones.empty() && !sideACall) return refuse("Не введен телефон местного абонента!"_cp);

  const std::string sideB = GetSideBNumber();
  const std::string sideA = GetSideANumber();
  if (!sideB.empty() && !sideA.empty()) {
    Currency sideBCost;
    Currency total;
    EstimateCost(GetZakDur(), sideBCost, total);
    constexpr std::string_view kNoTariff = "Номер \"%s\". Не настроены параметры тарификации!"_cp;
    // A negative estimate means there is no usable tariff. The total is tested only without a side
    // A call.
    if (sideBCost < Currency()) return refuse(rtl::Format(kNoTariff, {sideB}));
    if (!sideACall && total < Currency()) return refuse(rtl::Format(kNoTariff, {sideA}));
  }
  // A side that already has its call need not be diallable. A refusal here sets no message of its
  // own.
  return (HasSideCall('A') || CanDialSide('A')) && (HasSideCall('B') || CanDialSide('B'));
}

// The message starts as LastError and may be non-empty on success, so callers must go by the
// answer. Running tarifications are updated first, so that duration and cost are current.
bool tCustomMTF5::CheckAnnul(std::string &message) {
  message = LastError();
  UpdateRunningTar();
  if (GetTalkDuration() >= 1) {
    message = "Нельзя аннулировать бланки с разговором!"_cp;
    return false;
  }
  Currency cost = GetCurrentCost();
  const std::int32_t sideBState = GetSideTarState('B');
  if (cost == Currency() && (sideBState == 0 || sideBState == 1)) {
    // Nothing booked yet: what the talk would cost with the chosen services decides.
    if (GetAccountMode() == 0) {
      Authorize(false);
      message = LastError();
    }
    // If authorization failed, no price is asked and the cost stays zero, so the amount check
    // below does not refuse.
    if (GetAccountMode() != 0) {
      cost = QueryCost(GetTalkDuration(), GetSideBTariffNumber(), nullptr, false, GetServiceCodes(), GetTariffTime());
      message = LastError();
    }
  }
  if (cost > Currency()) {
    message = "Нельзя аннулировать бланки с суммой!"_cp;
    return false;
  }
  std::string notes;
  GetServNotes(notes);
  rtl::tStringList offeredNotes;
  // A note is demanded only when the blank has none and there are notes on offer.
  if (rtl::TrimView(notes).empty() && GetAllowedNotes(offeredNotes) > 0) {
    message = "Нельзя аннулировать бланки без отметок!"_cp;
    return false;
  }
  return true;
}

// --- Closing steps

bool tCustomMTF5::DoArchive(std::int32_t flags) {
  // The moment of the talk is the execution time; an order without a talk gets the current time.
  SetExecTime(GetTalkTime() > 0 ? GetTalkTime() : os::Now());
  SetStatus(stArchived);
  History().Add(std::string("Архивирован"_cp), os::Now());
  return tRMTBlank::Archive(flags);
}

bool tCustomMTF5::DoAnnul(std::int32_t flags) {
  SetExecTime(GetTalkTime() > 0 ? GetTalkTime() : os::Now());
  SetStatus(stAnnulled);
  History().Add(std::string("Аннулирован"_cp), os::Now());
  return tRMTBlank::Annul(flags);
}

bool tCustomMTF5::ReleaseSideCall(tRMTCall *call, char side) {
  if (call == nullptr) return false;
  const std::int32_t channel = call->GetChannel();
  // A negative channel answers true without finishing the call or stamping an end.
  if (channel < 0) return channel != 0;
  if (call->GetFlag04() == 0) return false;
  // The side comes from the caller, not from the call: EndSideACall passes side A's call with 'B',
  // so side B's tarification gets the end stamp.
  if (side == 'A' || side == 'B') StampSideTarEnd(side);
  return call->Finish();
}

// --- Operations of the order blank

bool tCustomMTF5::Archive(std::int32_t flags) {
  // Nothing is checked here, so a caller such as EndSideACall decides beforehand whether the order
  // may be closed.
  SetLastError({});
  return DoArchive(flags);
}

bool tCustomMTF5::Annul(std::int32_t flags) {
  std::string message;
  if (!CheckAnnul(message)) {
    SetLastError(message);
    return false;
  }
  SetLastError({});
  return DoAnnul(flags);
}

bool tCustomMTF5::Postpone() {
  if (!CanPostpone()) return false;
  SetStatus(stPostponed);
  History().Add(std::string("Отложен"_cp), os::Now());
  // The answer is the host's; status and history are already changed by then.
  return hostlink::TellHost(HostHandle(), PTH_BLANK_POSTPONE);
}

bool tCustomMTF5::Execute() {
  SetLastError({});
  bool result = false;
  // Only account mode 2 lets the order go on to the host. In any other mode after this attempt the
  // answer is false.
  if (GetAccountMode() != 2 && !Authorize(true)) {
    if (GetAccountMode() == 0) SetInfoText(LastError());
    ShowLastError();
  }
  // Read once, so the sending and the closing steps below act on the same connection state even if
  // sending changes it.
  const bool connected = GetConnection() != nullptr;
  const auto send = [&] {
    if (!connected) {
      LookupDestination();
      ClearPendingSideANumber();
      ClearPendingSideBNumber();
    }
    result = hostlink::TellHost(HostHandle(), PTH_BLANK_EXECUTE);
  };
  if (GetAccountMode() == 2) {
    if (connected || CanExecute()) {
      SetLastError({});
      constexpr std::string_view kNoMoney = "Недостаточно денег для разговора."_cp;
      if (GetMaxDuration(nullptr) >= 1) {
        send();
      } else if (GetTarErrorCode() == 0) {
        if (GetSideCall('A') != nullptr) {
          SetLastError(std::string(kNoMoney));
        } else {
          // The customer is not on the line yet: the operator is warned, the order still goes out.
          if (LastError().empty()) SetLastError(std::string(kNoMoney));
          ShowLastError();
          send();
        }
      } else if (LastError().empty()) {
        SetLastError(GetTarErrorText());
      }
    } else {
      ShowLastError();
    }
    // Without a connection at the start, this runs whether or not the order was sent.
    if (!connected) {
      ShowLastError();
      Authorize(false);
    }
  }
  return result;
}

}  // namespace pp::blank
