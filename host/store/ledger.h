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
#include "host/store/watched_store.h"

namespace pp::host {

struct tOrderLedger {
  std::int32_t number = -1;  // -1 for the totals
  tOrderState state = tOrderState::Open;
  rtl::Currency deposits;       // journal: cash handed over
  rtl::Currency amountDue;      // from the closing document, 0 before
  rtl::Currency change;         // from the closing document, 0 before
  rtl::Currency toAccount;      // journal
  rtl::Currency fromAccount;    // journal
  rtl::Currency sideCharges;    // journal
  rtl::Currency refunds;        // journal: cash handed back
  rtl::Currency userAvance;     // the stored text's PP.UserAvance
  rtl::Currency accountCredit;  // the stored text's 99.4

  rtl::Currency running;     // what its sides still running have cost so far (the store's running sides)
  std::int32_t account = 0;  // the account its money moved on; 0 while none did
  std::map<std::int32_t, rtl::Currency> onAccounts;  // journal: what its money did to each account's balance
  std::map<std::int32_t, rtl::Currency> runningOn;   // what its running sides cost so far, by account

  bool settled = false;               // a closing document told amountDue and change
  std::int32_t refundCount = 0;       // journal
  std::int32_t closingDocuments = 0;  // documents 1403 and 1404 printed for it
};

struct tAccountLedger {
  std::int32_t id = 0;
  std::string name;
  rtl::Currency opening;
  rtl::Currency journal;  // what the journal's events did to the balance
  rtl::Currency balance;
  std::optional<rtl::Currency> spendable;  // what it lets its holders take out (Spendable); none without a limit
  std::optional<rtl::Currency> lowest;     // the lowest balance its kind allows (LowestBalance)
  // What the money of each order not archived or annulled on the account comes to (to the account,
  // less from it, less side charges), by order number.
  std::map<std::int32_t, rtl::Currency> held;
  // What the running sides of those orders on the account have cost so far, by order number.
  std::map<std::int32_t, rtl::Currency> running;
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

// Whether an order is done with: archived or annulled. Any other is under way and holds its money.
bool IsClosed(tOrderState state);

// Every way the store fails to hold its money, one line each naming the order or account and the
// amounts; none when it holds. It holds when the store finds no damage in its files (FindDamage) and
// - each order's deposits make its stored PP.UserAvance, its transfers to the account less those
//   from it its stored 99.4; once its closing document told the amount due and the change, the
//   deposits make the two and the change is what was handed back, once; before it, nothing was;
// - a closed order printed one closing document, and left nothing on the account and took nothing
//   from it (what it put there paid its talk, and the rest went back), and the account was charged
//   for its talk what its customer was asked to pay;
// - each account's opening balance and journal make its balance, its balance is not below the lowest
//   its kind allows (LowestBalance), and it can pay the talks running on it and give every open
//   order back what is left of its money: what the open orders hold (`held`), each no less than what
//   its running sides cost (`running`), is no more than it lets be taken out (`spendable`). A talk
//   that runs beyond its order's money on another order's money fails it;
// - the cash taken is what the closed orders were paid, the change handed back and what the open
//   orders' customers handed over.
std::vector<std::string> Check(const tHostStore &store);
// The same rules over a ledger as it stands (the store's files aside).
std::vector<std::string> Check(const tLedger &ledger);

// The ledger of a store kept up to date as the store changes, for a host that proves its money after
// every step: Apply reads again only the orders that changed and books the new journal events
// (tWatchedStore notes them), so a long shift is not read whole at each step. Ledger() is what
// Report(store) would make of the store.
class tLedgerBook {
 public:
  explicit tLedgerBook(const tHostStore &store);
  void Apply(const tHostStore &store, const tStoreChanges &changes);
  tLedger Ledger() const;

 private:
  std::map<std::int32_t, tOrderLedger> orders_;
  std::vector<tAccountLedger> accounts_;
};

// For a host that starts again: every side the store still holds as running (the host stopped during
// a talk) is closed at its last update and charged to its account. Then an order not yet archived or
// annulled whose stored text missed money the journal holds (the host stopped between a transfer or
// a side's charge and the next save) gets it: its 99.4 from the journal's transfers, and charges its
// side costs lack added to side B's, so the blank reopens with the credit the account holds and owes
// the talk it had. Answers how many sides and orders were mended.
int Reconcile(tHostStore &store);

}  // namespace pp::host
