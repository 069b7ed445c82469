// TfmPPMTF: the call-office blank's window. To the order window it adds the call office the customer
// is served at (chosen from the accounts of the blank's call-office tarification), the call-office
// operator and the call office's own order number, the cash deposited and the change or the sum still
// to pay, and the menu command "Доплатить", which takes a further deposit through the blank's add-cash
// dialog. "Доплатить" is enabled only while a blank is bound whose account session is open (account
// mode not 0), since the deposit is credited to that account. UI thread only.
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
  void RefreshFields() override;
  void ClearFields() override;
  // The order window's commit, then the operator and the call office's order number. The call-office
  // name is not copied: only choosing a call office changes it, so that a typed name that matched no
  // account never replaces the blank's call office.
  void CommitEdits() override;
  void UpdateEnabledState() override;
  void UpdateMenu() override;
  // The order window's display, then the deposit and the change ("Возврат") or the sum still to pay
  // ("Доплатить"): green while nothing is booked on the blank, red after.
  void ShowPayment() override;
  // The order categories by type: ordinary, password, service, state, out of turn.
  void PrepareCategoryNames() override;

  toolkit::tEdit &edPPName() const { return *edPPName_; }
  toolkit::tEdit &edPPOper() const { return *edPPOper_; }
  toolkit::tEdit &edPPNOrder() const { return *edPPNOrder_; }
  toolkit::tEdit &edAvance() const { return *edAvance_; }
  toolkit::tEdit &edPayDiff() const { return *edPayDiff_; }
  toolkit::tLabel &lblPayDiff() const { return *lblPayDiff_; }
  toolkit::tLabel &lblSalePlaceDropDown() const { return *lblSalePlaceDropDown_; }
  toolkit::tMenuItem &miAddCash() const { return *miAddCash_; }

 private:
  // The window without the room of the information panel and the page tabs; run once, at creation.
  void ReduceHeight();
  // The bound call-office blank, or null.
  blank::tPPMTF *CallOfficeBlank() const;
  // The bound call-office blank that may take a deposit, or null.
  blank::tPPMTF *DepositBlank() const;
  void AddCash();
  // Exit handler of the call-office name: completes a typed part of a name from the accounts of the
  // call-office session, or offers them in a pop-up when leaving by keyboard.
  void CallOfficeExit(int mode, toolkit::tControl *&next);
  // Space, Alt+Down or the glyph beside the name: the accounts offered at once.
  void OpenCallOfficeList();
  // After showing: a blank without a call office, or shown for the first time, starts at its name.
  void FocusCallOffice();

  toolkit::tEdit *edPPName_;
  toolkit::tEdit *edPPOper_;
  toolkit::tEdit *edPPNOrder_;
  toolkit::tEdit *edAvance_;
  toolkit::tEdit *edPayDiff_;
  toolkit::tLabel *lblPayDiff_;
  toolkit::tLabel *lblSalePlaceDropDown_;
  toolkit::tMenuItem *miAddCash_;
};

}  // namespace pp::windows
