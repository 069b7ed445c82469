/*
 * Adds up the store's money per order and per account, compares the sums with what the orders'
 * texts and the accounts hold, and mends orders that fell behind. Report does the gathering, from
 * the orders first and the journal second, and both Check and Reconcile start from its result.
 * Check only reads, while Reconcile writes to the store, and it ends running sides before it calls
 * Report so that their charges can count.
 */
#include "host/ledger.h"

#include <map>

#include "host/stored_keys.h"
#include "platform/rtl/format.h"
#include "platform/rtl/settings.h"

namespace pp::host {
namespace {

// Amounts are summed as they stand, without a sign for direction; the formulas that use the sums
// do the subtracting.
void Add(tOrderLedger &order, const tMoneyEvent &event) {
  switch (event.kind) {
    case tMoneyKind::Deposit:
      order.deposits += event.amount;
      break;
    case tMoneyKind::ToAccount:
      order.toAccount += event.amount;
      break;
    case tMoneyKind::FromAccount:
      order.fromAccount += event.amount;
      break;
    case tMoneyKind::SideCharge:
      order.sideCharges += event.amount;
      break;
    case tMoneyKind::Refund:
      order.refunds += event.amount;
      break;
  }
}

// The number and state of the totals are left alone, so the number stays -1.
void AddTotals(tOrderLedger &totals, const tOrderLedger &order) {
  totals.deposits += order.deposits;
  totals.amountDue += order.amountDue;
  totals.change += order.change;
  totals.toAccount += order.toAccount;
  totals.fromAccount += order.fromAccount;
  totals.sideCharges += order.sideCharges;
  totals.refunds += order.refunds;
  totals.userAvance += order.userAvance;
  totals.accountCredit += order.accountCredit;
}

}  // namespace

std::string MoneyText(rtl::Currency value) {
  // The settings are a copy, so forcing the point here does not change how the rest of the program
  // writes numbers.
  rtl::tFormatSettings settings = rtl::Settings();
  settings.DecimalSeparator = '.';
  return rtl::CurrToStrF(value, rtl::tFloatFormat::Fixed, 2, settings);
}

std::string StateName(tOrderState state) {
  switch (state) {
    case tOrderState::Open:
      return "open";
    case tOrderState::Archived:
      return "archived";
    case tOrderState::Annulled:
      return "annulled";
    case tOrderState::Postponed:
      return "postponed";
    case tOrderState::Executed:
      return "executed";
  }
  // Reached only by a value outside the enumerators.
  return "open";
}

// With 100.00 moved there, 30.00 taken back and 20.00 charged for talk, 50.00 is held.
rtl::Currency HeldOnAccount(const tOrderLedger &order) {
  return order.toAccount - order.fromAccount - order.sideCharges;
}

tLedger Report(const tHostStore &store) {
  tLedger ledger;
  // The map sorts the lines by order number. Indexing it also makes a line for an order that only
  // the journal knows; such a line stays Open, with zero for what would come from the order
  // itself.
  std::map<std::int32_t, tOrderLedger> orders;
  for (const auto &order : store.Orders()) {
    auto &line = orders[order.number];
    line.number = order.number;
    line.state = order.state;
    line.amountDue = order.amountDue.value_or(rtl::Currency());
    line.change = order.change.value_or(rtl::Currency());
    line.userAvance = StoredMoney(order.storedText, kUserAvanceKey);
    line.accountCredit = StoredMoney(order.storedText, kAccountCreditKey);
  }
  std::map<std::int32_t, rtl::Currency> accountJournals;
  for (const auto &event : store.Journal()) {
    auto &line = orders[event.orderNumber];
    line.number = event.orderNumber;
    Add(line, event);
    // Account 0 means the event concerns no account, so it counts for the order only.
    if (event.account != 0) accountJournals[event.account] += AccountEffect(event);
  }
  for (const auto &[number, line] : orders) {
    ledger.orders.push_back(line);
    AddTotals(ledger.totals, line);
  }
  // Without a recorded opening balance the present balance stands in for it, so a journal that
  // does not sum to zero then shows as a mismatch: balance 80.00 and journal -20.00 give 60.00
  // against 80.00. Events on an account the store does not list appear in no account line.
  for (const auto &account : store.Accounts())
    ledger.accounts.push_back({account.id, account.name, store.OpeningBalance(account.id).value_or(account.balance),
                               accountJournals[account.id], account.balance});
  return ledger;
}

std::string FormatReport(const tLedger &ledger) {
  std::string text;
  const auto line = [&](std::string label, const tOrderLedger &order) {
    text += label + ": deposits " + MoneyText(order.deposits) + ", due " + MoneyText(order.amountDue) + ", change " +
            MoneyText(order.change) + ", to account " + MoneyText(order.toAccount) + ", from account " +
            MoneyText(order.fromAccount) + ", side charges " + MoneyText(order.sideCharges) + ", refunds " +
            MoneyText(order.refunds) + "\n";
  };
  for (const auto &order : ledger.orders) line("order " + std::to_string(order.number), order);
  line("total", ledger.totals);
  // The mark follows the same test as in Check: opening 100.00, journal -20.00 and balance 70.00
  // is a mismatch, since 80.00 was expected.
  for (const auto &account : ledger.accounts)
    text += "account " + std::to_string(account.id) + " " + account.name + ": opening " + MoneyText(account.opening) +
            ", journal " + MoneyText(account.journal) + ", balance " + MoneyText(account.balance) +
            (account.opening + account.journal == account.balance ? "" : "  MISMATCH") + "\n";
  return text;
}

// Orders are checked before accounts and the first difference ends the search, so further ones may
// remain. Side charges and refunds are not compared for orders.
std::optional<std::string> Check(const tHostStore &store) {
  const tLedger ledger = Report(store);
  for (const auto &order : ledger.orders) {
    const std::string name = "order " + std::to_string(order.number);
    if (order.deposits != order.userAvance)
      return name + ": deposits " + MoneyText(order.deposits) + " but the stored text holds " + MoneyText(order.userAvance);
    if (order.toAccount - order.fromAccount != order.accountCredit)
      return name + ": transfers to the account less those from it come to " +
             MoneyText(order.toAccount - order.fromAccount) + " but the stored text holds " + MoneyText(order.accountCredit);
  }
  for (const auto &account : ledger.accounts)
    if (account.opening + account.journal != account.balance)
      return "account " + std::to_string(account.id) + ": opening " + MoneyText(account.opening) + " and journal " +
             MoneyText(account.journal) + " do not make the balance " + MoneyText(account.balance);
  return std::nullopt;
}

int Reconcile(tHostStore &store) {
  int mended = 0;
  // Sides a stopped host left running are over: each is closed at its last update and charged.
  for (const auto &side : store.RunningSides()) {
    auto account = side.account != 0 ? store.Account(side.account) : std::nullopt;
    // With no account to charge or nothing to pay, the side is just ended, and it does not count
    // as mended.
    if (!account || side.cost == rtl::Currency()) {
      store.EndRunningSide(side.serviceId, nullptr, nullptr);
      continue;
    }
    // The lowered balance and its journal event go to the store in one call, because either
    // without the other would break opening plus journal equals balance. Nothing here stops the
    // balance from going below zero.
    account->balance -= side.cost;
    const tMoneyEvent charge{0, side.orderNumber, tMoneyKind::SideCharge, account->id, side.cost, side.moment};
    store.EndRunningSide(side.serviceId, &charge, &*account);
    ++mended;
  }
  const tLedger ledger = Report(store);
  for (const auto &line : ledger.orders) {
    // An executed or postponed order is still under way (a host killed inside the archive leaves one
    // executed); only a closed order's text is final.
    if (line.state == tOrderState::Archived || line.state == tOrderState::Annulled) continue;
    auto order = store.Order(line.number);
    // The journal may name an order the store cannot give back; there is no text to mend then.
    if (!order) continue;
    std::string text = order->storedText;
    const rtl::Currency credit = line.toAccount - line.fromAccount;
    // Side charges stay out of this figure: 100.00 to the account and 40.00 from it must read
    // 60.00, whatever the talk cost.
    if (credit != line.accountCredit) text = WithStoredMoney(text, kAccountCreditKey, credit);
    // Charges the text has not seen yet (a side closed, or closed here, after the last save) are
    // booked on side B, the talk, so the reopened blank owes them.
    const rtl::Currency booked = StoredMoney(text, kSideACostKey) + StoredMoney(text, kSideBCostKey);
    // With charges of 30.00 and a text holding 5.00 on side A and 10.00 on side B, 15.00 is
    // booked, so side B becomes 10 + 30 - 15 = 25.00 and both sides make 30.00. A text that books
    // as much as the journal or more is left alone.
    if (line.sideCharges > booked)
      text = WithStoredMoney(text, kSideBCostKey, StoredMoney(text, kSideBCostKey) + line.sideCharges - booked);
    // An order already in step is neither written nor counted.
    if (text == order->storedText) continue;
    order->storedText = std::move(text);
    store.PutOrder(*order);
    ++mended;
  }
  return mended;
}

}  // namespace pp::host
