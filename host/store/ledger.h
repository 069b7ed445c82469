// The shift's cash ledger, drawn from the store: per order what the customer handed over, what was
// due and handed back, and what moved to and from the call-office account; per account its opening
// balance, its journal and its balance. Check proves the money: the journal against the orders'
// stored texts, their closing documents and the accounts' balances; Reconcile mends an open order
// whose stored text missed its last transfer.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/store/host_store.h"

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

  bool settled = false;          // a closing document told amountDue and change
  std::int32_t refundCount = 0;  // journal
};

struct tAccountLedger {
  std::int32_t id = 0;
  std::string name;
  rtl::Currency opening;
  rtl::Currency journal;  // what the journal's events did to the balance
  rtl::Currency balance;
  std::optional<rtl::Currency> spendable;  // what it lets its holders take out (Spendable); none without a limit
  // What the money of each order not archived or annulled on the account comes to (to the account,
  // less from it, less side charges), by order number.
  std::map<std::int32_t, rtl::Currency> held;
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

// Every way the store fails to hold its money, one line each naming the order or account and the
// amounts; none when it holds. It holds when the store finds no damage in its files (FindDamage) and
// - each order's deposits make its stored PP.UserAvance, its transfers to the account less those
//   from it its stored 99.4; once its closing document told the amount due and the change, the
//   deposits make the two and the change is what was handed back, once; before it, nothing was;
// - each account's opening balance and journal make its balance, and what its open orders hold on it
//   (`held`) is no more than it lets be taken out (`spendable`), so every one can have its money back.
std::vector<std::string> Check(const tHostStore &store);

// For a host that starts again: every side the store still holds as running (the host stopped during
// a talk) is closed at its last update and charged to its account. Then an order not yet archived or
// annulled whose stored text missed money the journal holds (the host stopped between a transfer or
// a side's charge and the next save) gets it: its 99.4 from the journal's transfers, and charges its
// side costs lack added to side B's, so the blank reopens with the credit the account holds and owes
// the talk it had. Answers how many sides and orders were mended.
int Reconcile(tHostStore &store);

}  // namespace pp::host
