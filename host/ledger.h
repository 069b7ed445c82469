// The shift's cash ledger, drawn from the store: per order what the customer handed over, what was
// due and handed back, and what moved to and from the call-office account; per account its opening
// balance, its journal and its balance. Check holds the journal against the orders' stored texts and
// the accounts' balances; Reconcile mends an open order whose stored text missed its last transfer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/host_store.h"

namespace pp::host {

struct tOrderLedger {
  std::int32_t number = -1;  // -1 for the totals
  tOrderState state = tOrderState::Open;
  rtl::Currency deposits;     // journal: cash handed over
  rtl::Currency amountDue;    // from the closing document, 0 before
  rtl::Currency change;       // from the closing document, 0 before
  rtl::Currency toAccount;    // journal
  rtl::Currency fromAccount;  // journal
  rtl::Currency sideCharges;  // journal
  rtl::Currency refunds;      // journal: cash handed back
  rtl::Currency userAvance;     // the stored text's PP.UserAvance
  rtl::Currency accountCredit;  // the stored text's 99.4
};

struct tAccountLedger {
  std::int32_t id = 0;
  std::string name;
  rtl::Currency opening;
  rtl::Currency journal;  // what the journal's events did to the balance
  rtl::Currency balance;
};

struct tLedger {
  std::vector<tOrderLedger> orders;  // by order number
  std::vector<tAccountLedger> accounts;
  tOrderLedger totals;
};

tLedger Report(const tHostStore &store);
// Money as the ledger writes it: two decimals and a point.
std::string MoneyText(rtl::Currency value);
// The name of an order's state: "open", "archived", "annulled", "postponed" or "executed".
std::string StateName(tOrderState state);
// The ledger as the operator reads it (code page 1251 names), one line per order and per account.
std::string FormatReport(const tLedger &ledger);

// The first mismatch, described; none when every order's deposits add up to its stored PP.UserAvance,
// its transfers to the account less those from it to its stored 99.4, and every account's balance to
// its opening balance and its journal.
std::optional<std::string> Check(const tHostStore &store);

// For a host that starts again: an order not yet archived or annulled whose stored 99.4 differs from
// its journal's transfers (the host stopped between a transfer and the next save) gets its stored
// text's 99.4 set from the journal, so the blank reopens with the credit the account holds. Answers
// how many were mended.
int Reconcile(tHostStore &store);

}  // namespace pp::host
