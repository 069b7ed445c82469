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
// What an order holds on the call-office account: what it moved there less what it took back and
// what the account paid for its talk.
rtl::Currency HeldOnAccount(const tOrderLedger &order);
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

// For a host that starts again: every side the store still holds as running (the host stopped during
// a talk) is closed at its last update and charged to its account. Then an order not yet archived or
// annulled whose stored text missed money the journal holds (the host stopped between a transfer or
// a side's charge and the next save) gets it: its 99.4 from the journal's transfers, and charges its
// side costs lack added to side B's, so the blank reopens with the credit the account holds and owes
// the talk it had. Answers how many sides and orders were mended.
int Reconcile(tHostStore &store);

}  // namespace pp::host
