/*
 * Adds call-office data and cash deposits to the order window it derives from. Texts travel from
 * the bound blank to the fields in RefreshFields, and back either when a field is left or in
 * CommitEdits. The call-office name takes its own path: it reaches the blank through
 * CallOfficeExit, which accepts names from the account list alone. Most overrides run the base
 * version first and then add their part, finding the blank through CallOfficeBlank or, for
 * deposits, the stricter DepositBlank. Both are asked afresh at each use, so no blank pointer is
 * kept here.
 */
#include "windows/pp_mtf_window.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "blank/category_list.h"
#include "blank/pp_mtf.h"
#include "platform/os/input.h"
#include "platform/os/screen.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/layout.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/panel.h"
#include "dialogs/form_fonts.h"
#include "support/translation.h"
#include "windows/form_shape.h"
#include "windows/money_text.h"
#include "windows/show_list_form.h"

namespace pp::windows {

namespace {

using rtl::Currency;
using namespace pp::literals;

// The drop-down arrow of the "Wingdings" face beside the call-office name.
constexpr char kGlyphDropDown = '\xF2';

// The order categories by type: 0 ordinary, 1 password, 2 service, 3 state, 4 out of turn.
constexpr std::string_view kCategoryNames = "Обычный,Парольный,Служебный,Государ.,Вне_очереди"_cp;

bool OnlyAlt(std::uint32_t shift) {
  // Masks out the other bits of the shift state before comparing, so they do not matter, while
  // Shift+Alt or Ctrl+Alt leaves two bits set and fails.
  return (shift & (os::kShiftShift | os::kShiftAlt | os::kShiftCtrl)) == os::kShiftAlt;
}

}  // namespace

TfmPPMTF::TfmPPMTF(const blank::tBlankClass &blankClass) : TfmCustomMTF5(blankClass, {"TfmPPMTF"}) {
  edPPName_ = &toolkit::LayoutComponent<toolkit::tEdit>(*this, "edPPName");
  edPPOper_ = &toolkit::LayoutComponent<toolkit::tEdit>(*this, "edPPOper");
  edPPNOrder_ = &toolkit::LayoutComponent<toolkit::tEdit>(*this, "edPPNOrder");
  edAvance_ = &toolkit::LayoutComponent<toolkit::tEdit>(*this, "edAvance");
  edPayDiff_ = &toolkit::LayoutComponent<toolkit::tEdit>(*this, "edPayDiff");
  lblPayDiff_ = &toolkit::LayoutComponent<toolkit::tLabel>(*this, "lblPayDiff");
  lblSalePlaceDropDown_ = &toolkit::LayoutComponent<toolkit::tLabel>(*this, "lblSalePlaceDropDown");
  miAddCash_ = &toolkit::LayoutComponent<toolkit::tMenuItem>(*this, "miAddCash");
  miAddCash_->OnClick = [this](toolkit::tMenuItem &) { AddCash(); };
  // No blank is bound yet; SetBlank, UpdateEnabledState and UpdateMenu each recompute this from
  // DepositBlank.
  miAddCash_->SetEnabled(false);

  ReduceHeight();
  for (auto *edit : {edPPName_, edPPOper_, edPPNOrder_, edAvance_, edPayDiff_}) EditUnderline(*edit);
  lblSalePlaceDropDown_->SetCaption(std::string(1, kGlyphDropDown));
  toolkit::LayoutComponent<toolkit::tPanel>(*this, "pnlPPPayments").SetBevelOuter(toolkit::tBevel::kNone);

  SetExitHandler(*edPPName_, [this](toolkit::tControl &, int mode, toolkit::tControl *&next) {
    CallOfficeExit(mode, next);
  });
  SetExitHandler(*edPPOper_, [this](toolkit::tControl &, int, toolkit::tControl *&) {
    // The modified flag keeps a mere pass through the field from writing to the blank. It is
    // cleared in either case, so the next visit starts fresh.
    if (auto *blank = CallOfficeBlank(); blank != nullptr && edPPOper_->Modified()) blank->SetPPOper(edPPOper_->Text());
    edPPOper_->SetModified(false);
  });
  SetExitHandler(*edPPNOrder_, [this](toolkit::tControl &, int, toolkit::tControl *&) {
    if (auto *blank = CallOfficeBlank(); blank != nullptr && edPPNOrder_->Modified())
      blank->SetPPOrder(edPPNOrder_->Text());
    edPPNOrder_->SetModified(false);
  });

  edPPName_->OnKeyDown = [this](toolkit::tControl &, std::uint16_t &key, std::uint32_t shift) {
    // Space opens the list whatever modifiers are held; the Alt test applies to Down alone.
    if (key == os::kVkSpace || (key == os::kVkDown && OnlyAlt(shift))) {
      key = 0;
      OpenCallOfficeList();
    }
  };
  lblSalePlaceDropDown_->OnMouseDown = [this](toolkit::tControl &, os::tMouseButton button, std::uint32_t, os::tPoint) {
    // The glyph is a separate label, so the state of the name field has to be tested here;
    // otherwise a click could change a call office that is already fixed.
    if (button == os::tMouseButton::kLeft && edPPName_->IsEffectivelyEnabled()) OpenCallOfficeList();
  };

  // The assignment below replaces the handler, so the previous one is copied first and called from
  // the new one. The focus is set after it has run.
  auto baseShow = OnShow;
  OnShow = [this, baseShow](toolkit::tForm &form) {
    if (baseShow) baseShow(form);
    FocusCallOffice();
  };

  // The added controls are translated and take the screen's fonts too.
  support::TranslateForm(this);
  AdaptFontsToScreen(*this, true);
}

void TfmPPMTF::ReduceHeight() {
  // The information panel is not shown here, and the page tabs take no room (they are hidden): the
  // window is lower by their height and one pixel. The pages, the tab strip and the shadow follow the
  // bottom edge; the window stays vertically centred and keeps its shadow. Once, at creation: the
  // pages would lose these pixels again at every binding.
  const int pageTabs = 0;
  SetClientSize(ClientWidth(), ClientHeight() - (pnlAddInfo().Height() + pageTabs + 1));
  // Height() is read after the client size has shrunk, so the window is centred by its new height:
  // 600 pixels on a screen of 1080 give a top of 240.
  SetBounds({Left(), (os::ScreenHeight() - Height()) / 2, Width(), Height()});
  SetShadowShape(*this, toolkit::LayoutComponent<toolkit::tPanel>(*this, "pnlRShadow").Width(),
                 toolkit::LayoutComponent<toolkit::tPanel>(*this, "pnlBShadow").Height());
}

// The cast gives null both when nothing is bound and when the bound blank is of another type, so
// callers need a single test.
blank::tPPMTF *TfmPPMTF::CallOfficeBlank() const { return dynamic_cast<blank::tPPMTF *>(CurrentBlank()); }

blank::tPPMTF *TfmPPMTF::DepositBlank() const {
  auto *blank = CallOfficeBlank();
  // The view blank is told apart by its address and takes no deposit, whatever its account mode.
  if (blank == nullptr || blank == &ViewBlank() || blank->GetAccountMode() == 0) return nullptr;
  return blank;
}

void TfmPPMTF::SetBlank(blank::tRMTBlank *blank) {
  TfmCustomMTF5::SetBlank(blank);
  miAddCash_->SetEnabled(DepositBlank() != nullptr);
}

void TfmPPMTF::RefreshFields() {
  TfmCustomMTF5::RefreshFields();
  auto *blank = CallOfficeBlank();
  if (blank == nullptr) return;
  edPPName_->SetText(blank->GetPPName());
  edPPOper_->SetText(blank->GetPPOper());
  edPPNOrder_->SetText(blank->GetPPOrder());
  ShowPayment();
  // Has to follow the last SetText, so that texts loaded from the blank do not count as typed when
  // a field is left.
  ResetModified();
}

void TfmPPMTF::ClearFields() {
  for (auto *edit : {edPPName_, edPPOper_, edPPNOrder_}) edit->SetText("");
  edAvance_->SetText("0.00");
  edPayDiff_->SetText("0.00");
  TfmCustomMTF5::ClearFields();
}

void TfmPPMTF::CommitEdits() {
  TfmCustomMTF5::CommitEdits();
  if (auto *blank = CallOfficeBlank(); blank != nullptr) {
    // Copies without asking for the modified flags, so it also covers a field that still has the
    // focus and whose exit handler has not run.
    blank->SetPPOper(edPPOper_->Text());
    blank->SetPPOrder(edPPNOrder_->Text());
  }
}

void TfmPPMTF::UpdateEnabledState() {
  TfmCustomMTF5::UpdateEnabledState();
  // While an update lock is held, this step leaves the name field as it is.
  if (auto *blank = CallOfficeBlank(); blank != nullptr && UpdateLock() == 0) {
    // The call office is fixed once its account was charged or anything was booked or talked.
    edPPName_->SetEnabled(blank->GetTalkDuration() == 0 && blank->GetConnection() == nullptr &&
                          blank->GetAccountMode() != 2 && !blank->GetMarkFlag() &&
                          blank->GetSideBCost() == Currency() && blank->GetSideACost() == Currency());
  }
  // The call office's phones are the caller's; the operator never types them here.
  edLocPhones().SetEnabled(false);
  miAddCash_->SetEnabled(DepositBlank() != nullptr);
}

void TfmPPMTF::UpdateMenu() {
  TfmCustomMTF5::UpdateMenu();
  miAddCash_->SetEnabled(DepositBlank() != nullptr);
}

void TfmPPMTF::ShowPayment() {
  TfmCustomMTF5::ShowPayment();
  auto *blank = CallOfficeBlank();
  if (blank == nullptr) return;
  const Currency avance = blank->GetUserAvance();
  edAvance_->SetText(MoneyText(avance));
  // A deposit of 100.00 against 63.50 due gives 36.50, shown as "Возврат"; a deposit of 50.00
  // gives -13.50, shown as "Доплатить" with 13.50. The caption carries the sign, and a difference
  // of zero counts as "Возврат".
  const Currency diff = avance - blank->EstimateDue(blank->GetTalkDuration());
  lblPayDiff_->SetCaption(std::string(diff >= Currency() ? "Возврат"_cp : "Доплатить"_cp));
  auto font = edPayDiff_->Font();
  // The colour follows the booked cost and is independent of the sign of the difference.
  font.colour = blank->GetCurrentCost() > Currency() ? toolkit::kRed : toolkit::kGreen;
  edPayDiff_->SetFont(font);
  edPayDiff_->SetText(MoneyText(diff >= Currency() ? diff : Currency() - diff));
}

void TfmPPMTF::PrepareCategoryNames() {
  // An entry's position is its type number, so the order within kCategoryNames must not change.
  if (auto *names = blank::CategoryNames(); names != nullptr) names->SetCommaText(kCategoryNames);
}

void TfmPPMTF::AddCash() {
  // The menu may have been opened before the account session closed.
  auto *blank = DepositBlank();
  if (blank == nullptr) return;
  // Typed texts go to the blank before the command, because RefreshAll then reloads the fields
  // from it and would overwrite them.
  CommitEdits();
  blank->AddCashCommand();
  RefreshAll();
}

// With accounts "ВОКЗАЛ-1", "ВОКЗАЛ-2" and "ПОЧТА", typing "ПОЧ" leaves one candidate, which is
// taken at once. "ВОК" leaves two: leaving by key offers both in the pop-up, while any other exit
// chooses nothing.
void TfmPPMTF::CallOfficeExit(int mode, toolkit::tControl *&next) {
  auto *blank = CallOfficeBlank();
  if (blank != nullptr && edPPName_->Modified()) {
    rtl::tStringList accounts;
    blank->AccountSession().GetAccountNames(accounts);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < accounts.Count(); ++i) names.push_back(accounts[i]);
    const std::string name = rtl::Trim(edPPName_->Text());
    const auto exact = std::find_if(names.begin(), names.end(),
                                    [&](const std::string &entry) { return rtl::AnsiSameText(entry, name); });
    const bool known = exact != names.end();
    const int exactIndex = known ? static_cast<int>(exact - names.begin()) : -1;
    // An exact match leaves the list whole, which keeps exactIndex valid for the pop-up; an empty
    // name also keeps every account.
    if (!known && !name.empty())
      std::erase_if(names, [&](const std::string &entry) { return rtl::AnsiUpperCase(entry).find(name) == std::string::npos; });

    std::optional<std::string> chosen;
    if (names.size() == 1) {
      chosen = names.front();
    } else if (mode == kExitByKey) {
      // When nothing matched, the full account list is offered again instead of an empty pop-up.
      if (names.empty())
        for (std::size_t i = 0; i < accounts.Count(); ++i) names.push_back(accounts[i]);
      const int index = PopupSelect(edPPName_, edPPName_->Height(), 0, &MainPanel(), exactIndex, names, -1,
                                    kListWidthOfAnchor);
      // A negative index means that no entry was picked.
      if (index >= 0) chosen = names[static_cast<std::size_t>(index)];
    }

    if (!chosen) {
      // Without a choice the focus is directed back to the name, and the blank keeps its call
      // office, services and notes.
      next = edPPName_;
    } else {
      edPPName_->SetText(*chosen);
      blank->SetPPName(*chosen);
      // Services and marks belong to the tariff of the account just chosen.
      blank->SetServices("");
      blank->SetServNotes("");
    }
    edPPName_->SetSelection(static_cast<int>(edPPName_->Text().size()), 0);
  }
  edPPName_->SetModified(false);
}

void TfmPPMTF::OpenCallOfficeList() {
  // CallOfficeExit ignores an unmodified field, so the flag is set to make it run. The focus
  // target it returns is dropped, as no field is being left.
  edPPName_->SetModified(true);
  toolkit::tControl *next = nullptr;
  CallOfficeExit(kExitByKey, next);
}

void TfmPPMTF::FocusCallOffice() {
  auto *blank = CallOfficeBlank();
  if (blank == nullptr || !edPPName_->IsEffectivelyEnabled()) return;
  // A show count below 2 stands for the first showing; later showings leave the focus alone unless
  // the name is still empty.
  if (blank->GetPPName().empty() || blank->ShowCount() < 2) edPPName_->SetFocus();
}

}  // namespace pp::windows
