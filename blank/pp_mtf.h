// tPPMTF: the call-office blank, the blank class this plug-in registers (payment type 4, "ПП"): an
// order for a long-distance call placed and paid in cash at a public call office. It adds to the
// order blank the call office (name, operator, order number there), the credit transferred to the
// call office's tarification account for this order, and the customer's deposits.
//
// Its destination setters keep the account credited with the estimated cost of the order, and its
// service setters refuse a change the money does not cover. tPPMTFClass is its class object: payment
// type 4, short name "ПП", print templates 1400 to 1404, type value 255 and the macro help of the
// three classes. Used on the host's thread only; the registration unit names it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "blank/custom_mtf5.h"
#include "blank/pp_tar_session.h"

namespace pp::blank {

class tPPMTF : public tCustomMTF5 {
 public:
  static constexpr std::int32_t kPaymentType = 4;
  static constexpr std::int32_t kTypeValue = 255;
  static constexpr std::int32_t kFirstDocument = kPaymentType * 100 + 1000;
  static constexpr std::int32_t kDocumentCount = 5;

  tPPMTF(pt_handle hostHandle, pt_handle session, std::int32_t identityHigh, std::int32_t identityLow);

  const blank::tBlankClass &BlankClass() const override;

  // --- Storage and macros
  void SaveToText(std::string &text) override;
  void LoadFromText(std::string_view text) override;
  void ExpandMacro(std::int32_t number, std::string_view name, std::string &text, tMacroValue *record,
                   std::string_view format) override;

  // --- The call-office blank cannot be duplicated.
  bool CanDuplicate() override { return false; }
  tRMTBlank *Duplicate(std::int32_t) override { return nullptr; }

  // --- Opening, limit and operations with the payment steps (pp_payments.cpp)
  // A new blank takes the call office's account when the session knows exactly one.
  void AfterCreate(bool loaded) override;
  // Limits the ordered duration to what the money allows, crediting the account for it first.
  void SetZakDur(std::int32_t value) override;
  // Closing with the receipt, the remaining credit taken back and document 1403 or 1404. The payment
  // steps run once: a closing asked again answers the host's notice (sent again when the host declined
  // it), the other closing is refused, and one asked while the first waits in a dialog answers false.
  bool Archive(std::int32_t flags) override;
  bool Annul(std::int32_t flags) override;
  bool Postpone() override;
  // Needs an ordered duration or a connection.
  bool Execute() override;
  // True without an account session or when the call office differs from the open account.
  bool IsTariffChanged() override;
  // At the end of a talk: an ordinary end (1) finishes both calls (command 4); an end for want of
  // money (3) gives the customer's call command 9 and finishes the called side unless its call brings
  // its own data. Answers 0.
  std::int32_t ControlCalls(std::int32_t kind, std::int32_t value) override;

  // --- Destination setters followed by the credit check
  void SetDestPlace(std::string_view text) override;
  void SetDestCode(std::string_view text) override;
  void SetDestPhones(std::string_view text) override;

  // --- Call office and payments
  const std::string &GetPPName() const { return ppName_; }
  // While the account is active the name cannot change; a new name reopens the account for viewing.
  void SetPPName(std::string_view name);
  const std::string &GetPPOper() const { return ppOper_; }
  void SetPPOper(std::string_view text) { ppOper_ = text; }
  const std::string &GetPPOrder() const { return ppOrder_; }
  void SetPPOrder(std::string_view text) { ppOrder_ = text; }
  Currency GetAccountCredit() const { return accountCredit_; }
  // What the account still holds of this order's credit: AccountCredit less what the account paid for
  // the order. The most a closing may take back.
  Currency OwnCreditLeft() const { return accountCredit_ - GetAccountCharges(); }
  Currency GetUserAvance() const { return userAvance_; }
  Currency GetLastPayment() const { return lastPayment_; }
  // What the customer gets back: the deposits less the amount due (negative: still to be paid).
  Currency GetChange();
  // The balance of the call office's account as last read (read again when it may have changed).
  Currency GetAccountBalance();
  // The add-cash dialog with `suggested` as the amount; a deposit is added, stored, printed (1401 for
  // the first, 1402 for a further one). False when the operator cancels.
  bool AddCash(Currency suggested);
  // The window's "Доплатить": asks for the shortfall against the estimate of the ordered talk, then
  // credits the account with what the deposits exceed the credit by.
  void AddCashCommand();
  // The receipt shown on closing: deposited, due and change, two decimals with a point and the
  // currency name in brackets.
  std::string ReceiptText(std::string_view currencyName);

  // --- The call office's account (pp_account.cpp)
  // Opens the account named PPName for payment type 4; the caller phones become the account's phones
  // (empty when it cannot be opened).
  bool OpenAccountSession(bool view, std::int32_t *status) override;
  // The account line of the information panel (below), which also becomes the kept information text.
  std::string BuildAccountInfo() override;
  // The call office's account session.
  tPPBlankTarSession &AccountSession();
  // Moves `amount` (may be negative) to the call office's account, opening it for charging first;
  // on success AccountCredit follows and the running tarifications learn the new money.
  bool TransferToAccount(Currency amount);
  // After a change of the destination: transfers what the estimated cost of the ordered talk exceeds
  // the credit by. Skipped while the window fills its fields.
  void CheckReservedAmount();

 protected:
  std::unique_ptr<tBlankTarSession> NewTarSession() override;
  std::string CheckServiceMoney(const std::string &current, const std::string &proposed, bool notes) override;

 private:
  // The account names of the call office's session (empty without one).
  std::vector<std::string> AccountNames();
  // Hands a side A call that asks for it (0x20005 answers 1) to the session (0x10006).
  void PassSideACallToSession();
  // Settles the order on the account: what the account paid beyond the order's credit comes from the
  // customer's money, what is left of the credit goes back; false (LastError says why) when it cannot.
  bool ReturnRemainingCredit();
  // A closing asked for again after its payment steps ran: the host's notice only.
  bool RepeatClosingNotice(std::int32_t flags);

 private:
  std::uint8_t accountInfoRefresh_ = 1;
  tDateTime sideARefreshMoment_ = 0;
  tDateTime sideBRefreshMoment_ = 0;
  // The account record as last read (request 21).
  tBlankTarSession::tAccountRecord accountRecord_{};
  // Set while Archive or Annul runs: a second request that arrives while the first waits in a dialog
  // must not close the blank, print or move money a second time.
  bool closing_ = false;
  // The closing whose payment steps have run (stArchived or stAnnulled; 0 before), and whether the host
  // took its notice. A closing is never paid twice; a declined notice is sent again.
  std::int32_t closedAs_ = 0;
  bool hostTookClosing_ = false;
  std::string ppName_;
  std::string ppOper_;
  std::string ppOrder_;
  Currency accountCredit_;
  Currency userAvance_;
  Currency lastPayment_;
};

class tPPMTFClass final : public tCustomMTF5Class {
 public:
  std::int32_t GetPaymentType() const override { return tPPMTF::kPaymentType; }
  const char *GetShortName() const override;
  // 1400 to 1404.
  bool GetTemplateIds(std::span<std::int32_t> ids, std::int32_t &count) const override;
  void GetMacroHelp(std::int32_t templateId, std::string &text) const override;
  std::int32_t GetTypeValue() const override { return tPPMTF::kTypeValue; }
  std::unique_ptr<tRMTBlank> Create(pt_handle hostHandle, pt_handle session, std::int32_t identityHigh,
                                    std::int32_t identityLow) const override;
};

// The one class object of the call-office blank.
const tPPMTFClass &PPMTFClass();

}  // namespace pp::blank
