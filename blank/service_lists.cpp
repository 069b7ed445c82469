// The services and service notes the tarification offers for the blank's payment type, and the
// chosen lists kept within them.
#include <string>
#include <vector>

#include "blank/custom_mtf5.h"
#include "blank/service_priority.h"
#include "blank/tar_session.h"
#include "pt_pp/tar_records.h"

namespace pp::blank {
namespace {

// The items of a chosen comma list that the target list holds (letter case ignored), as comma text.
std::string KeptCodes(std::string_view chosen, const rtl::tStringList &offered) {
  std::vector<std::string> kept;
  for (auto &code : rtl::SplitCommaText(chosen))
    if (offered.IndexOf(code) >= 0) kept.push_back(std::move(code));
  return rtl::JoinCommaText(kept);
}

}  // namespace

void tCustomMTF5::RefreshServiceLists() {
  auto *offered = TariffServiceList();
  if (offered != nullptr) offered->Clear();
  if (GetAccountMode() == 0) return;
  if (offered != nullptr) tarSession_->ReadServiceList(BlankClass().GetPaymentType(), *offered);

  rtl::tStringList allowed;
  GetAllowedServices(allowed);
  SetServices(KeptCodes(services_, allowed));
  GetAllowedNotes(allowed);
  SetServNotes(KeptCodes(servNotes_, allowed));
}

std::int32_t tCustomMTF5::AllowedCodes(rtl::tStringList &target, std::int32_t firstGroup, std::int32_t lastGroup) {
  target.Clear();
  if (const auto *offered = TariffServiceList()) {
    for (std::size_t i = 0; i < offered->Count(); ++i) {
      const std::int32_t group = AttributeGroup(OfferedAttributes(*offered, i));
      if (group >= firstGroup && group <= lastGroup) target.Add((*offered)[i]);
    }
  }
  return static_cast<std::int32_t>(target.Count());
}

std::int32_t tCustomMTF5::GetAllowedServices(rtl::tStringList &target) {
  return AllowedCodes(target, PT_TAR_SERVICE_GROUP_FIRST, PT_TAR_SERVICE_GROUP_LAST);
}

std::int32_t tCustomMTF5::GetAllowedNotes(rtl::tStringList &target) {
  return AllowedCodes(target, PT_TAR_NOTE_GROUP_FIRST, PT_TAR_NOTE_GROUP_LAST);
}

}  // namespace pp::blank
