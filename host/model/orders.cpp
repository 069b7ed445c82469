#include "host/model/orders.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "host/model/plugin_messages.h"
#include "host/model/requests.h"
#include "host/store/stored_keys.h"
#include "platform/os/clock.h"
#include "platform/rtl/little_endian.h"

namespace pp::host {
namespace {

// The state the blank's last close left its order in (the host answered it true).
tOrderState StateOf(const tHostBlank &blank) {
  if (!blank.closeAnswer) return tOrderState::Open;
  for (auto event = blank.events.rbegin(); event != blank.events.rend(); ++event) switch (*event) {
      case PTH_BLANK_ARCHIVE:
        return tOrderState::Archived;
      case PTH_BLANK_ANNUL:
        return tOrderState::Annulled;
      case PTH_BLANK_POSTPONE:
        return tOrderState::Postponed;
      case PTH_BLANK_EXECUTE:
        return tOrderState::Executed;
      default:
        break;
    }
  return tOrderState::Open;
}

}  // namespace

bool TakeStoredText(tHostModel &model, pt_handle hostBlank) {
  auto &store = model.Data();
  auto blank = store.Blank(hostBlank);
  if (!blank || blank->plugInBlank == 0 || model.PlugIn() == nullptr) return false;
  const auto text = AskStoredText(model.PlugIn(), blank->plugInBlank);
  if (!text) return false;
  // The host answers the blank's reload (0x30004) with the text it keeps.
  if (blank->orderNumber < 0) blank->orderNumber = store.NextOrderNumber();
  blank->storedText = *text;
  store.PutBlank(*blank);
  const double now = os::Now();
  const auto previous = store.Order(blank->orderNumber);
  tStoredOrder order = previous.value_or(tStoredOrder{});
  if (!previous) {
    order.number = blank->orderNumber;
    order.opened = now;
  }
  order.hostBlank = blank->handle;
  order.session = blank->session;
  order.storedText = *text;
  order.state = StateOf(*blank);
  order.saved = now;
  // The deposit is what the customer's money grew by since the text the host had; a kill between the
  // blank taking the money and this save loses nothing, as the blank keeps it in the text it reopens.
  const rtl::Currency deposit =
      StoredMoney(*text, kUserAvanceKey) - (previous ? StoredMoney(previous->storedText, kUserAvanceKey) : rtl::Currency());
  std::vector<tMoneyEvent> events;
  if (deposit != rtl::Currency()) events.push_back({0, order.number, tMoneyKind::Deposit, 0, deposit, now});
  store.PutOrder(order, events);
  return true;
}

bool HasClosingDocument(const tHostStore &store, pt_handle hostBlank) {
  const auto blank = store.Blank(hostBlank);
  if (!blank || blank->orderNumber < 0) return false;
  return std::ranges::any_of(store.Printed(blank->orderNumber), [](const tPrintedDocument &document) {
    return document.templateId == kPaidDocument || document.templateId == kAnnulledDocument;
  });
}

void KeepPrint(tHostModel &model, pt_handle hostBlank, pt_handle plugInBlank, std::int32_t templateId,
               std::string text) {
  auto &store = model.Data();
  auto blank = store.Blank(hostBlank);
  if (!blank) return;
  if (blank->plugInBlank == 0 && plugInBlank != 0) {
    blank->plugInBlank = plugInBlank;
    store.PutBlank(*blank);
  }
  const bool closing = templateId == kPaidDocument || templateId == kAnnulledDocument;
  // A closing document ends the order: its text is taken now, so the row exists and is up to date.
  if (closing || !store.Order(blank->orderNumber)) TakeStoredText(model, hostBlank);
  const std::int32_t number = store.Blank(hostBlank)->orderNumber;
  const double now = os::Now();
  store.AddPrinted({0, number, templateId, std::move(text), now});
  auto order = store.Order(number);
  if (!closing || !order || model.PlugIn() == nullptr) return;
  const auto due = AskMoney(model.PlugIn(), plugInBlank, "ALLSUMM", templateId);
  const auto change = AskMoney(model.PlugIn(), plugInBlank, "PP_PAYDIFF", templateId);
  std::vector<tMoneyEvent> events;
  // The change is handed back once, however often the document is printed.
  if (change && *change > rtl::Currency() && !order->change)
    events.push_back({0, number, tMoneyKind::Refund, 0, *change, now});
  if (due) order->amountDue = due;
  if (change) order->change = change;
  store.PutOrder(*order, events);
}

}  // namespace pp::host
