#include "dialogs/add_cash.h"

#include <cmath>

#include "dialogs/form_fonts.h"
#include "platform/os/screen.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/layout.h"
#include "resources/layouts.h"
#include "support/translation.h"

namespace pp::windows {
namespace {

using namespace pp::literals;

// Far beyond any cash a call office takes, and well inside the range of the fixed-point money.
constexpr double kMaxCash = 1e12;

rtl::tFormatSettings PointSettings() {
  rtl::tFormatSettings settings = rtl::Settings();
  settings.DecimalSeparator = '.';
  return settings;
}

// The number at the start of the text (the longest beginning that reads as one), 0 when none does.
double LeadingNumber(std::string_view text) {
  const auto settings = PointSettings();
  for (std::size_t length = text.size(); length > 0; --length) {
    double value = 0;
    if (rtl::TryStrToFloat(text.substr(0, length), value, settings)) return value;
  }
  return 0;
}

}  // namespace

std::optional<double> ReadCashAmount(std::string_view text) {
  double value = 0;
  if (!rtl::TryStrToFloat(rtl::TrimView(text), value, PointSettings())) return std::nullopt;
  // Cash is handed over, never taken back, through this dialog.
  if (!std::isfinite(value) || value < 0 || value > kMaxCash) return std::nullopt;
  return value;
}

std::string CashAmountText(double amount) {
  return rtl::Trim(rtl::FloatToStrF(amount, rtl::tFloatFormat::Fixed, 15, 2, PointSettings()));
}

TfrmAddCash::TfrmAddCash() : tForm(nullptr, "frmAddCash") {
  toolkit::ApplyLayout(*this, resources::FindLayout("TfrmAddCash"));
  edSummToPay_ = &toolkit::LayoutComponent<toolkit::tEdit>(*this, "edSummToPay");
  edAddCash_ = &toolkit::LayoutComponent<toolkit::tEdit>(*this, "edAddCash");
  lblCurr_ = &toolkit::LayoutComponent<toolkit::tLabel>(*this, "lblCurr");
  btnOK_ = &toolkit::LayoutComponent<toolkit::tButton>(*this, "btnOK");
  btnCancel_ = &toolkit::LayoutComponent<toolkit::tButton>(*this, "btnCancel");
  btnOK_->OnClick = [this](toolkit::tControl &) { OkClicked(); };
  edAddCash_->OnExit = [this](toolkit::tControl &) { CashExited(); };
  SetActiveControl(edAddCash_);
}

void TfrmAddCash::SetAmount(double amount, std::string_view currencyName) {
  summToPay_ = amount;
  const std::string text = CashAmountText(amount);
  edSummToPay_->SetText(text);
  edAddCash_->SetText(text);
  currencyName_ = currencyName;
  lblCurr_->SetCaption(std::string("Суммы указаны в <"_cp) + currencyName_ + ">");
}

void TfrmAddCash::OkClicked() {
  if (ReadCashAmount(edAddCash_->Text())) {
    SetModalResult(toolkit::kMrOk);
    return;
  }
  edAddCash_->SetFocus();
}

void TfrmAddCash::CashExited() {
  const std::string text = rtl::Trim(edAddCash_->Text());
  if (ReadCashAmount(text)) return;
  const double salvaged = LeadingNumber(text);
  edAddCash_->SetText(CashAmountText(ReadCashAmount(CashAmountText(salvaged)) ? salvaged : 0.0));
  edAddCash_->SetFocus();
}

std::unique_ptr<TfrmAddCash> CreateAddCashDialog(double amount, std::string_view currencyName) {
  auto dialog = std::make_unique<TfrmAddCash>();
  const int screenWidth = os::ScreenWidth();
  if (screenWidth < 1024) dialog->ScaleBy(screenWidth, 1024);
  dialog->SetCaption(std::string("Доплатить"_cp));
  // After the caption, so that the language file's caption for the dialog is the one shown; the
  // amounts and the currency line are filled in afterwards.
  support::TranslateForm(dialog.get());
  dialog->SetAmount(amount, currencyName);
  AdaptFontsToScreen(*dialog, false);
  dialog->CentreOnScreen();
  return dialog;
}

bool RunAddCashDialog(double &amount, std::string_view currencyName) {
  auto dialog = CreateAddCashDialog(amount, currencyName);
  if (dialog->ShowModal() != toolkit::kMrOk) return false;
  const auto entered = ReadCashAmount(dialog->edAddCash().Text());
  if (!entered) return false;
  amount = *entered;
  return true;
}

}  // namespace pp::windows
