#include "windows/pp_mtf_window.h"

#include "blank/pp_mtf.h"
#include "platform/toolkit/layout.h"
#include "platform/toolkit/menu.h"

namespace pp::windows {

TfmPPMTF::TfmPPMTF(const blank::tBlankClass &blankClass) : TfmCustomMTF5(blankClass, {"TfmPPMTF"}) {
  miAddCash_ = &toolkit::LayoutComponent<toolkit::tMenuItem>(*this, "miAddCash");
  miAddCash_->OnClick = [this](toolkit::tMenuItem &) { AddCash(); };
  miAddCash_->SetEnabled(false);
}

blank::tPPMTF *TfmPPMTF::DepositBlank() const {
  auto *blank = dynamic_cast<blank::tPPMTF *>(CurrentBlank());
  if (blank == nullptr || blank == &ViewBlank() || blank->GetAccountMode() == 0) return nullptr;
  return blank;
}

void TfmPPMTF::SetBlank(blank::tRMTBlank *blank) {
  TfmCustomMTF5::SetBlank(blank);
  miAddCash_->SetEnabled(DepositBlank() != nullptr);
}

void TfmPPMTF::UpdateEnabledState() {
  TfmCustomMTF5::UpdateEnabledState();
  miAddCash_->SetEnabled(DepositBlank() != nullptr);
}

void TfmPPMTF::UpdateMenu() {
  TfmCustomMTF5::UpdateMenu();
  miAddCash_->SetEnabled(DepositBlank() != nullptr);
}

void TfmPPMTF::AddCash() {
  // The menu may have been opened before the account session closed.
  auto *blank = DepositBlank();
  if (blank == nullptr) return;
  CommitEdits();
  blank->AddCashCommand();
  RefreshAll();
}

}  // namespace pp::windows
