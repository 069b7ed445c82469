// TfmPPMTF: the call-office blank's window. To the base window's menu it adds "Доплатить", which
// takes a further deposit from the customer through the blank's add-cash dialog; the item is enabled
// only while a blank is bound whose account session is open (account mode not 0), since the deposit
// is credited to that account. UI thread only.
#pragma once

#include <string_view>

#include "windows/custom_mtf5_window.h"

namespace pp::blank {
class tPPMTF;
}

namespace pp::windows {

class TfmPPMTF : public TfmCustomMTF5 {
 public:
  explicit TfmPPMTF(const blank::tBlankClass &blankClass);
  std::string_view ClassName() const override { return "TfmPPMTF"; }

  void SetBlank(blank::tRMTBlank *blank) override;
  void UpdateEnabledState() override;
  void UpdateMenu() override;

  toolkit::tMenuItem &miAddCash() const { return *miAddCash_; }

 private:
  // The bound call-office blank that may take a deposit, or none.
  blank::tPPMTF *DepositBlank() const;
  void AddCash();

  toolkit::tMenuItem *miAddCash_;
};

}  // namespace pp::windows
