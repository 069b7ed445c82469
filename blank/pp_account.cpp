// The call office's account: the session that knows it, opening it, the account line of the
// information panel, and the transfers that keep it credited with what the order may cost.
#include <algorithm>
#include <array>

#include "blank/pp_mtf.h"
#include "blank/tar_service.h"
#include "blank/tariff_cache.h"
#include "hostlink/param_block.h"
#include "platform/os/clock.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/float_pattern.h"
#include "platform/rtl/format.h"
#include "platform/rtl/text.h"
#include "pt_pp/tar_records.h"

namespace pp::blank {

using namespace pp::literals;

namespace {

// The account line of an account type (0 debit, 1 credit, 2 unlimited). The debit line begins with
// a Latin "C", the others with a Cyrillic "С"; the host's operators know the lines as they are.
std::string AccountLineFormat(std::int32_t type) {
  switch (type) {
    case PT_TAR_ACCOUNT_DEBIT:
      return "C" + std::string("чет:ДЕБЕТ    На счете:%s(%s)"_cp);
    case PT_TAR_ACCOUNT_CREDIT:
      return std::string("Счет:КРЕДИТ   На счете:%s(%s)"_cp);
    default:
      return std::string("Счет:БЕЗЛИМИТ На счете:%s(%s)"_cp);
  }
}

// A side's tarification changed the money after `moment`.
bool ChangedSince(const tBlankTarService *service, tDateTime moment) {
  return service != nullptr && service->LastSuccess() > moment;
}

}  // namespace

std::unique_ptr<tBlankTarSession> tPPMTF::NewTarSession() { return std::make_unique<tPPBlankTarSession>(*this); }

tPPBlankTarSession &tPPMTF::AccountSession() { return static_cast<tPPBlankTarSession &>(*TarSession()); }

std::vector<std::string> tPPMTF::AccountNames() {
  rtl::tStringList names;
  AccountSession().GetAccountNames(names);
  std::vector<std::string> list;
  for (const auto &item : names) list.push_back(item.text);
  return list;
}

bool tPPMTF::IsTariffChanged() { return GetAccountMode() == 0 || ppName_ != AccountSession().OpenAccountName(); }

bool tPPMTF::OpenAccountSession(bool view, std::int32_t *status) {
  auto &session = AccountSession();
  const bool ok = session.OpenAccount(ppName_, view ? PT_TAR_ACCOUNT_VIEW_ONLY : 0, status, kPaymentType, os::Now());
  SetCnctToPhones(ok ? session.AccountPhones() : std::string());
  return ok;
}

std::string tPPMTF::BuildAccountInfo() {
  std::string line;
  const std::int32_t mode = GetAccountMode();
  if (mode != 0) {
    if (accountInfoRefresh_ != 0 || ChangedSince(SideBService(), sideBRefreshMoment_) ||
        ChangedSince(SideAService(), sideARefreshMoment_)) {
      accountRecord_.fill(0);
      hostlink::tBlock::OfRecord(accountRecord_).SetUInt32(PT_REQ_SIZE, PT_TAR_ACCOUNT_SIZE);
      SetCurrencyCode(-1);
      SetCurrencyName({});
      if (AccountSession().ReadAccount(&accountRecord_)) {
        const std::int32_t code = hostlink::tBlock::OfRecord(accountRecord_).GetInt32(PT_TAR_ACCOUNT_CURRENCY);
        SetCurrencyCode(code);
        std::string name;
        if (const auto *currencies = CurrencyList()) {
          const auto found = std::ranges::find(*currencies, code, &hostlink::tCodedName::code);
          if (found != currencies->end()) name = rtl::AnsiLowerCase(found->name);
        }
        SetCurrencyName(name);
        accountInfoRefresh_ = 0;
        sideARefreshMoment_ = sideBRefreshMoment_ = os::Now();
      }
    }
    const auto record = hostlink::tBlock::OfRecord(accountRecord_);
    const std::string balance = rtl::FormatCurr("0.00", Currency::FromRaw(record.GetInt64(PT_TAR_ACCOUNT_BALANCE)));
    const std::string &currency = KeptCurrencyName();
    const std::int32_t type = record.GetInt32(PT_TAR_ACCOUNT_TYPE);
    line = type >= PT_TAR_ACCOUNT_DEBIT && type <= PT_TAR_ACCOUNT_UNLIMITED
               ? rtl::Format(AccountLineFormat(type), {balance, currency})
               : rtl::Format(std::string("Счет:??"_cp) + "?(%2d)" + std::string(" На счете:%s(%s)"_cp),
                             {type, balance, currency});
    line.insert(0, mode == 2 ? "АКТИВЕН    "_cp : "ПРОСМОТР   "_cp);
  }
  SetKeptInfoText(line);
  return line;
}

bool tPPMTF::TransferToAccount(Currency amount) {
  // The window is not refreshed while the money moves: the operations inside would redraw it.
  auto *window = ExchangeWindow(nullptr);
  bool ok = GetAccountMode() == 2 || Authorize(true);
  if (ok) {
    ok = AccountSession().Transfer(GetCurrencyCode(), amount);
    if (ok) {
      accountCredit_ += amount;
      // The longest talks were answered for the money the account held before.
      if (auto *cache = TariffCache()) {
        DropCacheEntries(*cache, kDurationKeyPrefix);
        DropCacheEntries(*cache, kSideBDurationKeyPrefix);
      }
      UpdateRunningTar();
    } else {
      SetLastError(GetTarErrorText());
    }
  }
  accountInfoRefresh_ = ok ? 1 : 0;
  ExchangeWindow(window);
  if (!ok && IsShown()) ShowLastError();
  return ok;
}

}  // namespace pp::blank
