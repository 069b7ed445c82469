/*
 * Passes each write to the inner store first and notes it only afterwards, so a write that throws
 * leaves no note of itself. The notes gather in changes_ from call to call. TakeChanges hands them
 * over and leaves empty ones for the next round.
 */
#include "host/store/watched_store.h"

#include <utility>

namespace pp::host {

tStoreChanges tWatchedStore::TakeChanges() { return std::exchange(changes_, {}); }

void tWatchedStore::PutAccount(const tAccount &account) {
  inner_.PutAccount(account);
  changes_.accounts = true;
}

void tWatchedStore::PutOrder(const tStoredOrder &order, const std::vector<tMoneyEvent> &events) {
  inner_.PutOrder(order, events);
  changes_.orders.insert(order.number);
  changes_.events.insert(changes_.events.end(), events.begin(), events.end());
}

std::int64_t tWatchedStore::AddPrinted(tPrintedDocument document) {
  // Read before the document is moved into the inner store.
  const std::int32_t order = document.orderNumber;
  const std::int64_t id = inner_.AddPrinted(std::move(document));
  changes_.orders.insert(order);
  return id;
}

std::int64_t tWatchedStore::PostMoney(tMoneyEvent event, const tAccount *account) {
  // The event goes down as a copy, so the one noted below is as the caller gave it, without the
  // returned id.
  const std::int64_t id = inner_.PostMoney(event, account);
  changes_.events.push_back(event);
  if (account != nullptr) changes_.accounts = true;
  return id;
}

void tWatchedStore::PutRunningSide(const tRunningSide &side) {
  inner_.PutRunningSide(side);
  changes_.runningSides = true;
}

void tWatchedStore::EndRunningSide(std::int32_t serviceId, const tMoneyEvent *charge, const tAccount *account) {
  inner_.EndRunningSide(serviceId, charge, account);
  changes_.runningSides = true;
  if (charge != nullptr) changes_.events.push_back(*charge);
  if (account != nullptr) changes_.accounts = true;
}

}  // namespace pp::host
