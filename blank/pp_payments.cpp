// The call-office blank's money: deposits through the add-cash dialog, the duration limit the money
// allows, and archive, annul, postpone and execute with their payment steps (the receipt, the
// remaining credit taken back from the call office's account, the closing documents).
#include <cstring>

#include "blank/pp_mtf.h"
#include "blank/tariff_cache.h"
#include "dialogs/add_cash.h"
#include "dialogs/message_box.h"
#include "hostlink/host_request.h"
#include "hostlink/host_services.h"
#include "hostlink/rmt_call.h"
#include "hostlink/rmt_conn.h"
#include "hostlink/rmt_session.h"
#include "platform/os/clock.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/format.h"
#include "platform/rtl/text.h"
#include "pt_pp/tar_records.h"

namespace pp::blank {

using namespace pp::literals;

namespace {

constexpr std::int32_t kSettingReceipt = 120;
constexpr std::int32_t kFirstDeposit = tPPMTF::kFirstDocument + 1;
constexpr std::int32_t kFurtherDeposit = tPPMTF::kFirstDocument + 2;
constexpr std::int32_t kArchiveDocument = tPPMTF::kFirstDocument + 3;
constexpr std::int32_t kAnnulDocument = tPPMTF::kFirstDocument + 4;
// Why a closing whose document the printer refused did not happen.
constexpr std::string_view kReceiptNotPrinted = "Квитанция не напечатана!"_cp;

// An amount as the receipt shows it: two decimals and a point whatever the workstation's settings.
std::string ReceiptAmount(Currency value, std::string_view currencyName) {
  rtl::tFormatSettings settings = rtl::Settings();
  settings.DecimalSeparator = '.';
  return rtl::CurrToStrF(value, rtl::tFloatFormat::Fixed, 2, settings) + " (" + std::string(currencyName) + ")";
}

// Scope of a closing operation: marks the blank as being closed while it runs.
class tClosingScope {
 public:
  explicit tClosingScope(bool &flag) : flag_(flag) { flag_ = true; }
  ~tClosingScope() { flag_ = false; }
  tClosingScope(const tClosingScope &) = delete;
  tClosingScope &operator=(const tClosingScope &) = delete;

 private:
  bool &flag_;
};

}  // namespace

// --- Opening and the duration limit

void tPPMTF::AfterCreate(bool loaded) {
  tCustomMTF5::AfterCreate(loaded);
  // Its payment steps ran when it was closed: asked to close again, it only tells the host.
  if (loaded && IsClosed()) {
    closedAs_ = GetStatus();
    hostTookClosing_ = true;
    return;
  }
  // A new order is served at the only call office the session knows; the account is read once the
  // currencies are loaded, so its line names the currency as it should.
  if (!loaded) {
    const auto names = AccountNames();
    if (names.size() == 1) SetPPName(names.front());
  }
}

void tPPMTF::SetZakDur(std::int32_t value) {
  std::int32_t seconds = value;
  // A talk already held is paid whatever is ordered now.
  if (GetTalkDuration() > 0 && seconds < GetTalkDuration()) seconds = GetTalkDuration();
  Currency sideB;
  Currency total;
  EstimateCost(seconds, sideB, total);
  if (total >= Currency() && (total <= accountCredit_ || TransferToAccount(total - accountCredit_))) {
    UpdateRunningTar();
    if (auto *cache = TariffCache()) {
      DropCacheEntries(*cache, kDurationKeyPrefix);
      DropCacheEntries(*cache, kSideBDurationKeyPrefix);
    }
    tCustomMTF5::SetZakDur(std::min(GetMaxDuration(nullptr), seconds));
    return;
  }
  SetLastError(GetTarErrorText());
  ShowLastError();
}

// --- Deposits

Currency tPPMTF::GetChange() { return userAvance_ - GetCurrentCost(); }

Currency tPPMTF::GetAccountBalance() {
  BuildAccountInfo();
  return Currency::FromRaw(hostlink::tBlock::OfRecord(accountRecord_).GetInt64(PT_TAR_ACCOUNT_BALANCE));
}

bool tPPMTF::AddCash(Currency suggested) {
  const std::int32_t document = userAvance_ > Currency() ? kFurtherDeposit : kFirstDeposit;
  double amount = suggested.ToDouble();
  if (!windows::RunAddCashDialog(amount, GetCurrencyName())) return false;
  const Currency entered = Currency::FromDouble(amount);
  userAvance_ += entered;
  lastPayment_ = entered;
  SaveToHost();
  PrintDocument(document);
  UpdateWindow();
  return true;
}

void tPPMTF::AddCashCommand() {
  Currency sideB;
  Currency total;
  EstimateCost(GetZakDur(), sideB, total);
  AddCash(userAvance_ <= total ? total - userAvance_ : Currency());
  if (userAvance_ > accountCredit_) TransferToAccount(userAvance_ - accountCredit_);
  UpdateWindow();
}

std::string tPPMTF::ReceiptText(std::string_view currencyName) {
  return rtl::Format(
      "          Внесено: %12s         \r\n         К оплате: %12s         \r\n          Возврат: %12s         "_cp,
      {ReceiptAmount(userAvance_, currencyName), ReceiptAmount(GetCurrentCost(), currencyName),
       ReceiptAmount(GetChange(), currencyName)});
}

// --- Closing

bool tPPMTF::Archive(std::int32_t flags) {
  if (closedAs_ == stArchived) return RepeatClosingNotice(flags);
  if (closing_ || closedAs_ != 0) return false;
  tClosingScope scope(closing_);

  auto *connection = GetConnection();
  const bool connected = connection != nullptr;
  if (connected && connection->GetState() != 0) {
    connection->Break();
    UpdateRunningTar();
  }
  Currency amount = GetCurrentCost();
  if (amount <= Currency()) {
    Currency sideB;
    EstimateCost(GetTalkDuration(), sideB, amount);
  }
  if (amount >= Currency() && userAvance_ < amount && !AddCash(amount)) return false;

  accountInfoRefresh_ = 1;
  auto *sideA = GetSideCall('A');
  if (sideA != nullptr && connected) ReleaseSideCall(sideA, 'A');
  CloseSideATar(GetTalkDuration(), {}, false);
  PassSideACallToSession();

  if (!StartServiceCharge()) return false;
  SetOrderCost(GetCurrentCost());

  if (userAvance_ != Currency() && hostlink::GetHostSetting(kSettingReceipt, 1) != 0 &&
      windows::ShowMessageBox(ReceiptText(GetCurrencyName()), windows::kMtWarning, windows::kMbOkCancel,
                              windows::kMrCancel, 10000) != windows::kMrOk)
    return false;

  SetLastError({});
  auto *sideB = GetSideCall('B');
  if (sideB != nullptr && connected) ReleaseSideCall(sideB, 'B');
  CloseSideBTar(GetTalkDuration(), GetServiceCodes(), false);
  if (!LastError().empty()) {
    if (IsShown()) ShowLastError();
    return false;
  }
  // Money that cannot go back leaves the order open, to be archived again once the account answers.
  if (!ReturnRemainingCredit()) {
    if (IsShown()) ShowLastError();
    return false;
  }
  // The closing document is the customer's receipt: an order the printer could not give one stays
  // open, to be archived again.
  if (!PrintDocument(kArchiveDocument)) {
    SetLastError(std::string(kReceiptNotPrinted));
    if (IsShown()) ShowLastError();
    return false;
  }
  closedAs_ = stArchived;
  hostTookClosing_ = DoArchive(flags);
  return hostTookClosing_;
}

bool tPPMTF::Annul(std::int32_t flags) {
  if (closedAs_ == stAnnulled) return RepeatClosingNotice(flags);
  if (closing_ || closedAs_ != 0) return false;
  tClosingScope scope(closing_);

  auto *connection = GetConnection();
  const bool connected = connection != nullptr;
  if (connected && connection->GetState() != 1) connection->Break();
  const bool shown = IsShown();
  HideWindow();
  PassSideACallToSession();

  bool annulled = false;
  std::string message;
  const bool refused = !CheckAnnul(message);
  if (refused) {
    SetLastError(message);
  } else {
    auto *sideA = GetSideCall('A');
    if (sideA != nullptr && connected) ReleaseSideCall(sideA, 'A');
    CloseSideATar(GetTalkDuration(), {}, false);
    if (ChargeServicesOnce() || StartServiceCharge()) {
      const std::string currencyName = rtl::AnsiLowerCase(GetCurrencyName());
      const bool receipt = hostlink::GetHostSetting(kSettingReceipt, 1) != 0 &&
                           (userAvance_ != Currency() || GetCurrentCost() != Currency() || GetChange() != Currency());
      if (!receipt || windows::ShowMessageBox(ReceiptText(currencyName), windows::kMtWarning, windows::kMbOkCancel,
                                              windows::kMrCancel, 10000) == windows::kMrOk) {
        SetLastError({});
        auto *sideB = GetSideCall('B');
        if (sideB != nullptr && connected) ReleaseSideCall(sideB, 'B');
        CloseSideBTar(GetTalkDuration(), GetServiceCodes(), false);
        if (LastError().empty() && ReturnRemainingCredit()) {
          if (PrintDocument(kAnnulDocument)) {
            closedAs_ = stAnnulled;
            hostTookClosing_ = annulled = DoAnnul(flags);
          } else {
            SetLastError(std::string(kReceiptNotPrinted));
          }
        }
      }
    }
  }
  // A refusal of the checks goes back only to an operator who was looking at the blank; any other
  // failure brings the blank back with the reason, whoever asked for the annulment.
  if (refused ? shown : !annulled) {
    ShowWindow(0);
    ShowLastError();
  }
  return annulled;
}

bool tPPMTF::Postpone() {
  PassSideACallToSession();
  UpdateRunningTar();
  if (GetCurrentCost() != Currency()) {
    if (IsShown()) ShowHostMessage("Нельзя ставить в очередь бланки с суммой!"_cp);
    return false;
  }
  const bool connected = GetConnection() != nullptr;
  if (auto *sideA = GetSideCall('A'); sideA != nullptr && connected) ReleaseSideCall(sideA, 'A');
  CloseSideATar(GetTalkDuration(), {}, true);
  if (auto *sideB = GetSideCall('B'); sideB != nullptr && connected) ReleaseSideCall(sideB, 'B');
  CloseSideBTar(GetTalkDuration(), GetServiceCodes(), true);
  if (GetAccountMode() != 0) SetMarkFlag(true);
  SetStatus(stPostponed);
  History().Add(std::string("Отложен"_cp), os::Now());
  return hostlink::TellHost(HostHandle(), PTH_BLANK_POSTPONE);
}

bool tPPMTF::Execute() {
  if (GetConnection() != nullptr || GetZakDur() > 0) return tCustomMTF5::Execute();
  if (IsShown()) ShowHostMessage("Не указана продолжительность разговора!"_cp);
  return false;
}

bool tPPMTF::RepeatClosingNotice(std::int32_t flags) {
  // The money, the receipt and the document are done; only a host that declined the notice is asked
  // again.
  if (!hostTookClosing_)
    hostTookClosing_ = closedAs_ == stArchived ? tRMTBlank::Archive(flags) : tRMTBlank::Annul(flags);
  return hostTookClosing_;
}

void tPPMTF::PassSideACallToSession() {
  auto *call = GetSideCall('A');
  auto *session = GetSession();
  if (call != nullptr && session != nullptr && call->GetFlag05() == 1) session->SetCall(call->HostHandle());
}

bool tPPMTF::ReturnRemainingCredit() {
  // The side B tarification has just been closed and its cost taken from the account, after the
  // record was last read: the balance is read again, and nothing moves when it cannot be read, so
  // money is never taken back on an old figure. The account of a call office also holds the credit of
  // its other open orders: what goes back is only what is left of this order's own credit once the
  // account paid this order's talk and services. A debit account gives back no more than its balance;
  // a credit or unlimited account may stand below what this order left there (another order's talk
  // ran into its credit) and still gives all of it back.
  // What cannot go back (the account cannot be read or refuses the transfer) fails the closing, whose
  // receipt has told the customer the change: the money stays with the order, never on the account
  // with no order to hold it. What the account paid for the order beyond its credit (the talk ran
  // further, or a deposit did not reach the account when it was made) it gets first from what the
  // customer paid.
  const Currency owed = std::min(-OwnCreditLeft(), userAvance_ - accountCredit_);
  if (owed > Currency() && !TransferToAccount(owed)) return false;
  if (OwnCreditLeft() <= Currency()) return true;
  accountInfoRefresh_ = 1;
  const Currency balance = GetAccountBalance();
  if (accountInfoRefresh_ != 0) {
    SetLastError(GetTarErrorText());
    return false;
  }
  const bool debit = hostlink::tBlock::OfRecord(accountRecord_).GetInt32(PT_TAR_ACCOUNT_TYPE) == PT_TAR_ACCOUNT_DEBIT;
  const Currency back = debit ? std::min(balance, OwnCreditLeft()) : OwnCreditLeft();
  return back <= Currency() || TransferToAccount(-back);
}

}  // namespace pp::blank
