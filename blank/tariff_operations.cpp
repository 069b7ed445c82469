// The order blank's tarification operations under their lasting names. The side services, the cost
// and duration queries and the account session come with the tarification layer; until then every
// operation answers what a blank without a tarification context answers: no account session, costs
// -1.0, durations 0, no running side, and nothing to reopen.
#include <algorithm>

#include "blank/custom_mtf5.h"
#include "blank/pp_mtf.h"
#include "blank/tar_session.h"
#include "platform/os/clock.h"

namespace pp::blank {

std::int32_t tCustomMTF5::GetAccountMode() { return tarSession_ != nullptr ? tarSession_->GetAccountMode() : 0; }

void tCustomMTF5::OpenTarSession(std::string_view) {}

std::int32_t tCustomMTF5::GetMaxDuration(std::int32_t *status) {
  if (status != nullptr) *status = 0;
  return 0;
}

void tCustomMTF5::EstimateCost(std::int32_t, Currency &sideB, Currency &total) {
  sideB = Currency::FromRaw(-10000);
  total = Currency::FromRaw(-10000);
}

bool tCustomMTF5::UpdateSideBServices(std::string_view, bool &accepted) {
  accepted = false;
  return false;
}

std::string tCustomMTF5::GetTarErrorText() {
  return tarSession_ != nullptr ? tarSession_->GetLastErrorText() : std::string();
}

// Opening an account session needs the tarification: it never succeeds without one.
bool tCustomMTF5::Authorize(bool) { return false; }
std::string tCustomMTF5::BuildAccountInfo() { return {}; }
void tCustomMTF5::UpdateRunningTar() {}

Currency tCustomMTF5::QueryCost(std::int32_t, std::string_view, std::int32_t *status, bool, std::string_view,
                                tDateTime) {
  if (status != nullptr) *status = 0;
  return Currency::FromRaw(-10000);
}

tDateTime tCustomMTF5::GetTariffTime() {
  if (GetTalkTime() > 0) return GetTalkTime();
  return std::max(GetProcTime(), os::Now());
}

std::string tCustomMTF5::GetSideANumber() {
  std::string phones;
  GetCnctToPhones(phones);
  return FirstCommaItem(phones);
}

std::string tCustomMTF5::GetSideBNumber() {
  std::string phones;
  std::string code;
  GetDestPhones(phones);
  GetDestCode(code);
  const std::string phone = FirstCommaItem(phones);
  if (phone.empty()) return {};
  return code.empty() ? phone : LongDistancePrefix() + code + phone;
}

std::string tCustomMTF5::GetSideBTariffNumber() { return GetSideBNumber(); }
void tCustomMTF5::CloseSideATar(std::int32_t, std::string_view, bool) {}
void tCustomMTF5::CloseSideBTar(std::int32_t, std::string_view, bool) {}
bool tCustomMTF5::StartServiceCharge() { return false; }
bool tCustomMTF5::ChargeServicesOnce() { return GetServiceCodes().empty(); }
std::int32_t tCustomMTF5::GetSideTarState(char) { return 0; }
Currency tCustomMTF5::GetSideTarCost(char) { return Currency(); }
void tCustomMTF5::StampSideTarEnd(char) {}

// A transfer first opens the account actively; without the tarification no account opens, so
// nothing is moved and AccountCredit stays as it is.
bool tPPMTF::TransferToAccount(Currency) { return false; }
bool tPPMTF::IsTariffChanged() { return true; }
std::vector<std::string> tPPMTF::AccountNames() { return {}; }

}  // namespace pp::blank
