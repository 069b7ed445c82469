// The add-cash dialog: the operator enters the cash the customer hands over. It shows the amount asked
// for (`edSummToPay`, not editable) and takes the cash received (`edAddCash`, prefilled with the amount
// asked for); amounts are decimals with a point, in the currency named below them. OK closes only with
// a valid amount; Esc or "Отмена" cancels. The call-office blank runs it through RunAddCashDialog.
// UI thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/toolkit/form.h"

namespace pp::toolkit {
class tButton;
class tEdit;
class tLabel;
}  // namespace pp::toolkit

namespace pp::windows {

class TfrmAddCash : public toolkit::tForm {
 public:
  TfrmAddCash();
  std::string_view ClassName() const override { return "TfrmAddCash"; }

  // Fills the two amounts and the currency line.
  void SetAmount(double amount, std::string_view currencyName);
  double SummToPay() const { return summToPay_; }
  const std::string &CurrencyName() const { return currencyName_; }

  toolkit::tEdit &edSummToPay() const { return *edSummToPay_; }
  toolkit::tEdit &edAddCash() const { return *edAddCash_; }
  toolkit::tLabel &lblCurr() const { return *lblCurr_; }
  toolkit::tButton &btnOK() const { return *btnOK_; }
  toolkit::tButton &btnCancel() const { return *btnCancel_; }

 private:
  void OkClicked();
  void CashExited();

  double summToPay_ = 0;
  std::string currencyName_;
  toolkit::tEdit *edSummToPay_;
  toolkit::tEdit *edAddCash_;
  toolkit::tLabel *lblCurr_;
  toolkit::tButton *btnOK_;
  toolkit::tButton *btnCancel_;
};

// Builds the dialog (scaled down on screens narrower than 1024 pixels), not yet shown.
std::unique_ptr<TfrmAddCash> CreateAddCashDialog(double amount, std::string_view currencyName);

// Shows the dialog modally for `amount` (currency units). OK stores the entered amount into `amount`
// and answers true; cancel answers false and leaves `amount` as it was.
bool RunAddCashDialog(double &amount, std::string_view currencyName);

// The cash amount a text stands for: a decimal with a point, an optional sign and exponent, blanks
// around it allowed. Negative or absurdly large amounts are no cash amount. Empty when it is none.
std::optional<double> ReadCashAmount(std::string_view text);
// An amount as the dialog writes it: two decimals and a point ("12.50").
std::string CashAmountText(double amount);

}  // namespace pp::windows
