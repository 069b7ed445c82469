/*
 * Rebuilds each order's and account's money from the store's rows, printed documents, running
 * sides and journal, then compares these sources with one another. Report reads everything afresh,
 * while tLedgerBook keeps the per-order lines between calls and folds in changes; both share the
 * same helpers and end in Assemble. Check turns a ledger into lines of text, one per disagreement,
 * and writes nothing. Reconcile is the one function here that changes the store: it ends leftover
 * running sides first, so that the report it then takes already holds their charges, and brings
 * the texts of orders under way into line with the journal.
 */
#include "host/store/ledger.h"

#include <algorithm>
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

// Sums the money of one order into the totals line. Running costs, refund counts and the
// per-account maps are not summed, so they mean nothing on the totals line.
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

// Executed and postponed orders count as under way: their money on an account is still a claim,
// and Reconcile may still rewrite their text.
bool IsClosed(tOrderState state) { return state == tOrderState::Archived || state == tOrderState::Annulled; }

// The decimal separator is set on a copy of the settings, so reports read the same whatever the
// process uses: always a point and two decimals.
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
  // Reached only by a number outside the enumeration, such as one cast from a stored value; it
  // reads as open.
  return "open";
}

// What is left of the order's own money on the account: 100 moved in, 20 moved out and 30 charged
// leave 50. Below zero, the order has used money it did not put there.
rtl::Currency HeldOnAccount(const tOrderLedger &order) {
  return order.toAccount - order.fromAccount - order.sideCharges;
}

namespace {

// What an order's row and its documents say; the journal adds its events one by one (AddEvent).
void ReadOrder(tOrderLedger &line, const tStoredOrder &order, const std::vector<tPrintedDocument> &printed) {
  // These fields are assigned, not added to, and none of the sums kept by AddEvent is touched. An
  // order can therefore be read again after a change without losing or doubling its journal
  // amounts.
  line.number = order.number;
  line.state = order.state;
  line.amountDue = order.amountDue.value_or(rtl::Currency());
  line.change = order.change.value_or(rtl::Currency());
  line.userAvance = StoredMoney(order.storedText, kUserAvanceKey);
  line.accountCredit = StoredMoney(order.storedText, kAccountCreditKey);
  // An amount due of zero still settles the order; only a missing one leaves it unsettled. The
  // amountDue field alone cannot tell the two apart, since both read as zero there.
  line.settled = order.amountDue.has_value();
  line.closingDocuments = 0;
  for (const auto &document : printed)
    if (document.templateId == kPaidDocument || document.templateId == kAnnulledDocument) ++line.closingDocuments;
}

// Adds to the sums, so an event must be passed once only. An event whose order has no row still
// gets a line, created by the map, and so is not lost from the totals.
void AddEvent(std::map<std::int32_t, tOrderLedger> &orders, const tMoneyEvent &event) {
  auto &line = orders[event.orderNumber];
  line.number = event.orderNumber;
  Add(line, event);
  // Deposits and refunds are cash and name no account, so they stop here and change only the
  // order's own sums.
  if (event.account == 0) return;
  line.account = event.account;
  line.onAccounts[event.account] += AccountEffect(event);
}

// Takes the full set of running sides, not a change to it. Every line is cleared first, because a
// side that has ended is simply absent from the set and its cost would otherwise stay.
void SetRunning(std::map<std::int32_t, tOrderLedger> &orders, const std::vector<tRunningSide> &sides) {
  for (auto &[number, line] : orders) {
    line.running = {};
    line.runningOn.clear();
  }
  for (const auto &side : sides) {
    auto &line = orders[side.orderNumber];
    line.number = side.orderNumber;
    line.running += side.cost;
    // A side without an account still counts in the order's running cost but makes no claim on any
    // account.
    if (side.account != 0) line.runningOn[side.account] += side.cost;
  }
}

// Each account with what the journal did to it and what the orders under way hold on it.
std::vector<tAccountLedger> AccountLines(const tHostStore &store, const std::map<std::int32_t, tOrderLedger> &orders) {
  std::vector<tAccountLedger> accounts;
  for (const auto &account : store.Accounts()) {
    // Without a recorded opening balance the present one stands in, so opening plus journal then
    // equals the balance only if the journal's net effect is zero.
    tAccountLedger line{account.id,
                        account.name,
                        store.OpeningBalance(account.id).value_or(account.balance),
                        {},
                        account.balance,
                        Spendable(account),
                        LowestBalance(account),
                        {},                  {}};
    for (const auto &[number, order] : orders) {
      const auto effect = order.onAccounts.find(account.id);
      if (effect != order.onAccounts.end()) {
        line.journal += effect->second;
        // A closed order still counts in the account's journal sum but holds no claim. If it left
        // money behind, CheckOrder reports that on the order.
        if (!IsClosed(order.state)) line.held[number] = effect->second;
      }
      const auto running = order.runningOn.find(account.id);
      if (running != order.runningOn.end() && !IsClosed(order.state)) line.running[number] = running->second;
    }
    accounts.push_back(std::move(line));
  }
  return accounts;
}

// The map is keyed by order number, so the orders come out in ascending number, whatever order the
// store gave them in.
tLedger Assemble(const std::map<std::int32_t, tOrderLedger> &orders, std::vector<tAccountLedger> accounts) {
  tLedger ledger;
  for (const auto &[number, line] : orders) {
    ledger.orders.push_back(line);
    AddTotals(ledger.totals, line);
  }
  ledger.accounts = std::move(accounts);
  return ledger;
}

}  // namespace

// AccountLines must come last: it reads each order's state, its effect on every account and its
// running costs, which the three steps before it fill in.
tLedger Report(const tHostStore &store) {
  std::map<std::int32_t, tOrderLedger> orders;
  for (const auto &order : store.Orders()) ReadOrder(orders[order.number], order, store.Printed(order.number));
  SetRunning(orders, store.RunningSides());
  for (const auto &event : store.Journal()) AddEvent(orders, event);
  return Assemble(orders, AccountLines(store, orders));
}

// Reads the whole journal once. From then on Apply adds only new events to these sums.
tLedgerBook::tLedgerBook(const tHostStore &store) {
  for (const auto &order : store.Orders()) ReadOrder(orders_[order.number], order, store.Printed(order.number));
  SetRunning(orders_, store.RunningSides());
  for (const auto &event : store.Journal()) AddEvent(orders_, event);
  accounts_ = AccountLines(store, orders_);
}

// The events in the changes must be ones the book has not counted yet, since they are added to the
// sums. Orders and running sides are read again from the store, so the store must already hold the
// change when this is called.
void tLedgerBook::Apply(const tHostStore &store, const tStoreChanges &changes) {
  for (const auto number : changes.orders)
    if (const auto order = store.Order(number)) ReadOrder(orders_[number], *order, store.Printed(number));
  for (const auto &event : changes.events) AddEvent(orders_, event);
  if (changes.runningSides) SetRunning(orders_, store.RunningSides());
  if (changes.accounts || !changes.events.empty() || !changes.orders.empty()) accounts_ = AccountLines(store, orders_);
}

tLedger tLedgerBook::Ledger() const { return Assemble(orders_, accounts_); }

std::string FormatReport(const tLedger &ledger) {
  std::string text;
  // Appends to the text captured by reference; the orders and the totals share it, so their lines
  // have the same columns.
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
  // The blank's stored text and the journal record the customer's cash separately, so the two sums
  // must agree whatever the order's state.
  if (order.deposits != order.userAvance)
    found.push_back(name + "deposits " + MoneyText(order.deposits) + " but the stored text holds " +
                    MoneyText(order.userAvance));
  // Side charges are left out on purpose: the stored credit is the net amount transferred, not
  // what remains. With 100 in and 20 out it must be 80, even after a talk has cost 30.
  if (order.toAccount - order.fromAccount != order.accountCredit)
    found.push_back(name + "transfers to the account less those from it come to " +
                    MoneyText(order.toAccount - order.fromAccount) + " but the stored text holds " +
                    MoneyText(order.accountCredit));
  // The refund is journalled with the closing document, in one change; a host killed after it may
  // leave the order executed, so the document, not the state, says whether the change is due.
  if (order.settled) {
    // For example, 100 handed over against 70 due must show a change of 30.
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
  // Checked apart from the sum, because two refunds of 10 and 20 would match a change of 30 and
  // pass the comparison above.
  if (order.refundCount > 1)
    found.push_back(name + "the change handed back " + std::to_string(order.refundCount) + " times, " +
                    MoneyText(order.refunds) + " in all; an order hands it back once");
  const std::string state = StateName(order.state);
  if (IsClosed(order.state)) {
    if (order.closingDocuments != 1)
      found.push_back(name + state + " with " + std::to_string(order.closingDocuments) +
                      " closing documents printed; a closed order prints one");
    // Money left over gives a positive amount and money taken from others a negative one, so any
    // value but zero is reported. A side still running would charge the account after the order
    // was closed.
    if (HeldOnAccount(order) != rtl::Currency() || order.running != rtl::Currency())
      found.push_back(name + state + " but holds " + MoneyText(HeldOnAccount(order)) + " on the account" +
                      (order.running != rtl::Currency() ? " with sides running for " + MoneyText(order.running) : "") +
                      "; a closed order leaves nothing there and takes nothing another order put there");
    // With 100 moved in, 30 moved back and 70 charged, nothing is held and the due must be 70.
    if (order.settled && order.amountDue != order.sideCharges)
      found.push_back(name + "the closing document's due is " + MoneyText(order.amountDue) +
                      " but the account was charged " + MoneyText(order.sideCharges) + " for its talk");
  }
}

void CheckAccount(const tAccountLedger &account, std::vector<std::string> &found) {
  const std::string name = "account " + std::to_string(account.id) + ": ";
  if (account.opening + account.journal != account.balance)
    found.push_back(name + "opening " + MoneyText(account.opening) + " and journal " + MoneyText(account.journal) +
                    " do not make the balance " + MoneyText(account.balance));
  // Each open order's claim on the account: what it holds there, or what its running talk costs
  // when that is more (its money does not pay for it all).
  std::map<std::int32_t, std::pair<rtl::Currency, rtl::Currency>> claims;  // held and running, by order
  // Both loops write into one map, so an order that appears in only one of them has zero for the
  // other amount.
  for (const auto &[number, amount] : account.held) claims[number].first = amount;
  for (const auto &[number, cost] : account.running) claims[number].second = cost;
  rtl::Currency held;
  std::string orders;
  bool beyond = false;
  for (const auto &[number, claim] : claims) {
    const auto &[amount, running] = claim;
    // The larger of the two, not their sum, because a talk is paid from the order's own money
    // first. An order holding 50 with a talk at 70 claims 70; one holding 30 with a talk at 10
    // claims 30. Together they need 100.
    held += std::max(amount, running);
    if (amount == rtl::Currency() && running == rtl::Currency()) continue;
    orders += (orders.empty() ? "" : "; ") +
              ("order " + std::to_string(number) + ": " + MoneyText(std::max(amount, running)));
    if (running <= amount) continue;
    orders += " for its running talk, beyond its own " + MoneyText(amount);
    // Changes only the wording of the message; a talk beyond its order's money is reported only if
    // the claims together exceed what the account can give.
    beyond = true;
  }
  if (account.lowest && account.balance < *account.lowest)
    found.push_back(name + "balance " + MoneyText(account.balance) + " below the lowest its kind allows, " +
                    MoneyText(*account.lowest));
  // An unlimited account has neither a lowest balance nor a spendable amount, so neither check
  // applies to it. A debit account with 90 cannot meet claims of 100.
  if (account.spendable && held > *account.spendable)
    found.push_back(name + "its open orders hold " + MoneyText(held) + (orders.empty() ? "" : " (" + orders + ")") +
                    " but it can give back " + MoneyText(*account.spendable) +
                    (beyond ? ": a talk runs on another order's money" : ""));
}

// The shift's cash as a whole: what the customers handed over went to pay the closed orders, came
// back as change, or is still with the open orders.
void CheckCash(const tLedger &ledger, std::vector<std::string> &found) {
  // A closed order takes 100, is due 70 and gives back 30, and an open one takes 50: 150 must
  // equal 70 + 30 + 50. Refunds of open orders are taken off their part and counted among all
  // refunds, so they cancel out.
  rtl::Currency paid;
  rtl::Currency open;
  for (const auto &order : ledger.orders) {
    if (IsClosed(order.state))
      paid += order.amountDue;
    else
      open += order.deposits - order.refunds;
  }
  if (ledger.totals.deposits != paid + ledger.totals.refunds + open)
    found.push_back("the cash: " + MoneyText(ledger.totals.deposits) + " taken but closed orders were paid " +
                    MoneyText(paid) + ", " + MoneyText(ledger.totals.refunds) +
                    " went back as change and open orders hold " + MoneyText(open));
}

}  // namespace

// An empty result means that no comparison failed. Findings come by order, then by account, then
// for the cash as a whole.
std::vector<std::string> Check(const tLedger &ledger) {
  std::vector<std::string> found;
  for (const auto &order : ledger.orders) CheckOrder(order, found);
  for (const auto &account : ledger.accounts) CheckAccount(account, found);
  CheckCash(ledger, found);
  return found;
}

// Damage to the store's files is listed first, since the findings after it are worked out from
// what those files hold.
std::vector<std::string> Check(const tHostStore &store) {
  std::vector<std::string> found;
  for (const auto &damage : store.FindDamage()) found.push_back("the database: " + damage);
  for (auto &line : Check(Report(store))) found.push_back(std::move(line));
  return found;
}

// Treats every running side in the store as left over, so it must run before the host starts any
// talk; a live side would be ended and charged early. Returns the number of sides charged plus the
// number of order texts rewritten, so one order can count more than once.
int Reconcile(tHostStore &store) {
  int mended = 0;
  // Sides a stopped host left running are over: each is closed at its last update and charged.
  for (const auto &side : store.RunningSides()) {
    auto account = side.account != 0 ? store.Account(side.account) : std::nullopt;
    // With no account to debit, or nothing to pay, the side is only forgotten. No event is
    // journalled and it does not count as mended.
    if (!account || side.cost == rtl::Currency()) {
      store.EndRunningSide(side.serviceId, nullptr, nullptr);
      continue;
    }
    // Lowers a copy; the store takes it below together with the charge, as one change. The account
    // is read again for each side, so sides of 30 and 20 on a balance of 100 leave 70 and then 50.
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
    // A line may come from journal events alone, with no stored order behind it; then there is no
    // text to mend.
    if (!order) continue;
    std::string text = order->storedText;
    // The journal is taken as right and the text is changed to match it, never the other way
    // round.
    const rtl::Currency credit = line.toAccount - line.fromAccount;
    if (credit != line.accountCredit) text = WithStoredMoney(text, kAccountCreditKey, credit);
    // Charges the text has not seen yet (a side closed, or closed here, after the last save) are
    // booked on side B, the talk, so the reopened blank owes them.
    const rtl::Currency booked = StoredMoney(text, kSideACostKey) + StoredMoney(text, kSideBCostKey);
    // With 70 charged, 10 booked on side A and 40 on side B, side B becomes 40 + 70 - 50 = 60, so
    // both sides together make 70. A text that books more than the journal charged is left as it
    // is.
    if (line.sideCharges > booked)
      text = WithStoredMoney(text, kSideBCostKey, StoredMoney(text, kSideBCostKey) + line.sideCharges - booked);
    // An order already in agreement is neither written nor counted.
    if (text == order->storedText) continue;
    order->storedText = std::move(text);
    // Put without events: the journal already holds these amounts, and only the text was behind.
    store.PutOrder(*order);
    ++mended;
  }
  return mended;
}

}  // namespace pp::host
