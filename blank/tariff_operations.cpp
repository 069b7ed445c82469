// The order blank's tarification operations under their lasting names. The side services, the cost
// and duration queries and the account session come with the tarification layer; until then every
// operation answers what a blank without a tarification context answers: no account session, costs
// -1.0, durations 0, no running side, and nothing to reopen.
#include "blank/custom_mtf5.h"
#include "blank/pp_mtf.h"
#include "blank/tar_session.h"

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
bool tPPMTF::Authorize(bool) { return false; }

// A transfer first opens the account actively; without the tarification no account opens, so
// nothing is moved and AccountCredit stays as it is.
bool tPPMTF::TransferToAccount(Currency) { return false; }

}  // namespace pp::blank
