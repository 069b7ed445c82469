/*
 * Ties edits of a call-office order to the money held on the call office's account. A destination
 * setter lets the base class store the value first and then raises the credit to the new estimate.
 * A change of service codes is tried out, priced and answered with the new list when the credit
 * covers it or can be raised. Choosing another call office authorizes again and puts either the
 * account line or the error into the information text. The class object at the end supplies the
 * template ids and macro help and creates the blanks.
 */
#include "blank/pp_mtf.h"

#include "hostlink/rmt_call.h"
#include "platform/rtl/cp1251.h"
#include "support/codecs.h"

namespace pp::blank {

using namespace pp::literals;

tPPMTF::tPPMTF(pt_handle hostHandle, pt_handle session, std::int32_t identityHigh, std::int32_t identityLow)
    : tCustomMTF5(hostHandle, session, identityHigh, identityLow) {
  // While the order blank was being built it could only create its own class's session.
  CreateTarSession();
}

const blank::tBlankClass &tPPMTF::BlankClass() const { return PPMTFClass(); }

void tPPMTF::SetDestPlace(std::string_view text) {
  tCustomMTF5::SetDestPlace(text);
  CheckReservedAmount();
}

void tPPMTF::SetDestCode(std::string_view text) {
  tCustomMTF5::SetDestCode(text);
  CheckReservedAmount();
}

void tPPMTF::SetDestPhones(std::string_view text) {
  tCustomMTF5::SetDestPhones(text);
  CheckReservedAmount();
}

void tPPMTF::SetPPName(std::string_view name) {
  if (GetAccountMode() == 2) return;
  if (name != ppName_) {
    // The new name stays even when Authorize fails, and setting the same name again skips the
    // whole block, so it does not retry the opening.
    ppName_ = name;
    // Prices belong to the account: another account asks everything anew.
    if (name != AccountSession().OpenAccountName())
      if (auto *cache = TariffCache()) cache->Clear();
    if (Authorize(false)) {
      SetInfoText(BuildAccountInfo());
    } else {
      SetInfoText(LastError());
      ShowLastError();
    }
  }
  UpdateWindow();
}

void tPPMTF::CheckReservedAmount() {
  if (IsWindowUpdating()) return;
  Currency sideB;
  Currency total;
  EstimateCost(GetZakDur(), sideB, total);
  // A negative total is no usable estimate and moves nothing. With a credit of 50, a total of 80
  // transfers 30, while a total of 40 leaves the credit at 50: this check raises it and does not
  // lower it.
  if (total >= Currency() && total > accountCredit_) TransferToAccount(total - accountCredit_);
}

std::string tPPMTF::CheckServiceMoney(const std::string &current, const std::string &proposed, bool notes) {
  // Taking codes away can only lower the cost; refusing it would keep services the money cannot cover,
  // or those of another call office's tariff after the account changed.
  if (support::CommaListDifference(proposed, current).empty()) return proposed;
  // The estimate is made with the new list in place.
  std::string &field = ServiceListField(notes);
  field = proposed;
  Currency sideB;
  Currency total;
  EstimateCost(GetZakDur(), sideB, total);
  // The old list goes back before any answer is given, so the field changes for good only when the
  // caller stores the returned list.
  field = current;
  if (total < Currency() && MarkNeedsNoMoney(notes)) return proposed;
  // The order of the tests matters: no transfer is tried on a negative total or when the credit
  // suffices. With a credit of 100 and a total of 130 it asks for 30, and a refusal returns the
  // current list.
  if (total < Currency() || (total > accountCredit_ && !TransferToAccount(total - accountCredit_))) {
    SetLastError(GetTarErrorText());
    ShowLastError();
    return current;
  }
  return proposed;
}

std::int32_t tPPMTF::ControlCalls(std::int32_t kind, std::int32_t) {
  constexpr std::int32_t kFinish = 4;
  constexpr std::int32_t kMoneyUsedUp = 9;
  auto *a = GetSideCall('A');
  auto *b = GetSideCall('B');
  if (kind == 1) {
    if (a != nullptr) a->Request1C(kFinish);
    if (b != nullptr) b->Request1C(kFinish);
  } else if (kind == 3) {
    if (a != nullptr) a->Request1C(kMoneyUsedUp);
    if (b != nullptr && b->GetFlag19() == 0) b->Request1C(kFinish);
  }
  return 0;
}

// --- The class object

const char *tPPMTFClass::GetShortName() const { return "ПП"_cp.data(); }

bool tPPMTFClass::GetTemplateIds(std::span<std::int32_t> ids, std::int32_t &count) const {
  return WriteTemplateIds(ids, count, tPPMTF::kFirstDocument, tPPMTF::kDocumentCount);
}

void tPPMTFClass::GetMacroHelp(std::int32_t templateId, std::string &text) const {
  tCustomMTF5Class::GetMacroHelp(templateId, text);
  AppendHelpLines(text,
                  "%PP_NAME       Наименование переговорного пункта\r\n"
                  "%PP_OPER       Идентификатор оператора ПП\r\n"
                  "%PP_ORDER      Номер заказа на ПП\r\n"
                  "%PP_AVANCE     Общая внесенная сумма\r\n"
                  "%PP_PAYDIFF    Сумма остатка, подлежащего возврату\r\n"
                  "%PP_LASTPAY    Последняя внесенная сумма"_cp);
}

std::unique_ptr<tRMTBlank> tPPMTFClass::Create(pt_handle hostHandle, pt_handle session, std::int32_t identityHigh,
                                               std::int32_t identityLow) const {
  return std::make_unique<tPPMTF>(hostHandle, session, identityHigh, identityLow);
}

const tPPMTFClass &PPMTFClass() {
  // Built on the first call, so code that runs during static initialization can already use it;
  // BlankClass hands out this same object for each blank.
  static const tPPMTFClass instance;
  return instance;
}

}  // namespace pp::blank
