#include "host/store/ledger.h"

#include <map>

#include "host/store/stored_keys.h"
#include "platform/rtl/format.h"
#include "platform/rtl/settings.h"

namespace pp::host {
namespace {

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
      ++order.refundCount;
      break;
  }
}

// An archived or annulled order is done with; any other is under way and holds its money.
bool IsClosed(tOrderState state) { return state == tOrderState::Archived || state == tOrderState::Annulled; }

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
  return "open";
}

rtl::Currency HeldOnAccount(const tOrderLedger &order) {
  return order.toAccount - order.fromAccount - order.sideCharges;
}

tLedger Report(const tHostStore &store) {
  tLedger ledger;
  std::map<std::int32_t, tOrderLedger> orders;
  for (const auto &order : store.Orders()) {
    auto &line = orders[order.number];
    line.number = order.number;
    line.state = order.state;
    line.amountDue = order.amountDue.value_or(rtl::Currency());
    line.change = order.change.value_or(rtl::Currency());
    line.userAvance = StoredMoney(order.storedText, kUserAvanceKey);
    line.accountCredit = StoredMoney(order.storedText, kAccountCreditKey);
    line.settled = order.amountDue.has_value();
  }
  std::map<std::int32_t, rtl::Currency> accountJournals;
  std::map<std::int32_t, std::map<std::int32_t, rtl::Currency>> held;  // by account, then order
  for (const auto &event : store.Journal()) {
    auto &line = orders[event.orderNumber];
    line.number = event.orderNumber;
    Add(line, event);
    if (event.account == 0) continue;
    accountJournals[event.account] += AccountEffect(event);
    if (!IsClosed(line.state)) held[event.account][event.orderNumber] += AccountEffect(event);
  }
  for (const auto &[number, line] : orders) {
    ledger.orders.push_back(line);
    AddTotals(ledger.totals, line);
  }
  for (const auto &account : store.Accounts())
    ledger.accounts.push_back({account.id, account.name, store.OpeningBalance(account.id).value_or(account.balance),
                               accountJournals[account.id], account.balance, Spendable(account), held[account.id]});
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
  for (const auto &account : ledger.accounts)
    text += "account " + std::to_string(account.id) + " " + account.name + ": opening " + MoneyText(account.opening) +
            ", journal " + MoneyText(account.journal) + ", balance " + MoneyText(account.balance) +
            (account.opening + account.journal == account.balance ? "" : "  MISMATCH") + "\n";
  return text;
}

namespace {

void CheckOrder(const tOrderLedger &order, std::vector<std::string> &found) {
  const std::string name = "order " + std::to_string(order.number) + ": ";
  if (order.deposits != order.userAvance)
    found.push_back(name + "deposits " + MoneyText(order.deposits) + " but the stored text holds " +
                    MoneyText(order.userAvance));
  if (order.toAccount - order.fromAccount != order.accountCredit)
    found.push_back(name + "transfers to the account less those from it come to " +
                    MoneyText(order.toAccount - order.fromAccount) + " but the stored text holds " +
                    MoneyText(order.accountCredit));
  // The refund is journalled with the closing document, in one change; a host killed after it may
  // leave the order executed, so the document, not the state, says whether the change is due.
  if (order.settled) {
    if (order.deposits != order.amountDue + order.change)
      found.push_back(name + "deposits " + MoneyText(order.deposits) + " but the closing document's due " +
                      MoneyText(order.amountDue) + " and change " + MoneyText(order.change) + " make " +
                      MoneyText(order.amountDue + order.change));
    if (order.refunds != order.change)
      found.push_back(name + "refunds " + MoneyText(order.refunds) + " but the closing document's change is " +
                      MoneyText(order.change));
  } else if (order.refundCount > 0) {
    found.push_back(name + "refunds " + MoneyText(order.refunds) + " before a closing document told the change");
  }
  if (order.refundCount > 1)
    found.push_back(name + "the change handed back " + std::to_string(order.refundCount) + " times, " +
                    MoneyText(order.refunds) + " in all; an order hands it back once");
}

void CheckAccount(const tAccountLedger &account, std::vector<std::string> &found) {
  const std::string name = "account " + std::to_string(account.id) + ": ";
  if (account.opening + account.journal != account.balance)
    found.push_back(name + "opening " + MoneyText(account.opening) + " and journal " + MoneyText(account.journal) +
                    " do not make the balance " + MoneyText(account.balance));
  rtl::Currency held;
  std::string orders;
  for (const auto &[number, amount] : account.held) {
    held += amount;
    if (amount == rtl::Currency()) continue;
    orders += (orders.empty() ? "" : "; ") + ("order " + std::to_string(number) + ": " + MoneyText(amount));
  }
  if (account.spendable && held > *account.spendable)
    found.push_back(name + "its open orders hold " + MoneyText(held) + (orders.empty() ? "" : " (" + orders + ")") +
                    " but it can give back " + MoneyText(*account.spendable));
}

}  // namespace

std::vector<std::string> Check(const tHostStore &store) {
  std::vector<std::string> found;
  for (const auto &damage : store.FindDamage()) found.push_back("the database: " + damage);
  const tLedger ledger = Report(store);
  for (const auto &order : ledger.orders) CheckOrder(order, found);
  for (const auto &account : ledger.accounts) CheckAccount(account, found);
  return found;
}

int Reconcile(tHostStore &store) {
  int mended = 0;
  // Sides a stopped host left running are over: each is closed at its last update and charged.
  for (const auto &side : store.RunningSides()) {
    auto account = side.account != 0 ? store.Account(side.account) : std::nullopt;
    if (!account || side.cost == rtl::Currency()) {
      store.EndRunningSide(side.serviceId, nullptr, nullptr);
      continue;
    }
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
    if (!order) continue;
    std::string text = order->storedText;
    const rtl::Currency credit = line.toAccount - line.fromAccount;
    if (credit != line.accountCredit) text = WithStoredMoney(text, kAccountCreditKey, credit);
    // Charges the text has not seen yet (a side closed, or closed here, after the last save) are
    // booked on side B, the talk, so the reopened blank owes them.
    const rtl::Currency booked = StoredMoney(text, kSideACostKey) + StoredMoney(text, kSideBCostKey);
    if (line.sideCharges > booked)
      text = WithStoredMoney(text, kSideBCostKey, StoredMoney(text, kSideBCostKey) + line.sideCharges - booked);
    if (text == order->storedText) continue;
    order->storedText = std::move(text);
    store.PutOrder(*order);
    ++mended;
  }
  return mended;
}

}  // namespace pp::host
