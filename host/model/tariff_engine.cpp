/*
 * Turns tariffs and service codes into prices, prices into the longest talk the money allows, and
 * finished sides into charges on an account. A blank's context ties this together: it leads to the
 * open account, to the payment type used to look up codes and, through the store, to the order
 * whose money is spent. A side is opened, started, updated and closed, and each of these steps
 * builds its answer through the same cost function and the same affordability search. Balances are
 * read from the store at each use and written back together with the money event that explains
 * them, while the engine keeps its own running total per account and order.
 */
#include "host/model/tariff_engine.h"

#include <algorithm>
#include <array>

#include "host/model/tariff_pricing.h"
#include "platform/os/clock.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/text.h"
#include "pt_pp/tar_records.h"

namespace pp::host {
namespace {

using namespace pp::literals;

struct tRefusal {
  tTarCode code;
  // Already placed in the high byte, so it can be combined with the code by a plain OR.
  std::uint32_t statusClass;
  std::string_view text;
};

// Every tTarCode needs a row here, because RefusalOf dereferences the search result without
// comparing it with the end of the table.
constexpr std::array kRefusals{
    tRefusal{kTarNoContext, PT_TAR_CLASS_SESSION, "Бланк не тарифицируется"_cp},
    tRefusal{kTarUnknownNumber, PT_TAR_CLASS_REQUEST, "Зона номера не найдена"_cp},
    tRefusal{kTarNoTariff, PT_TAR_CLASS_REQUEST, "Нет тарифа для номера"_cp},
    tRefusal{kTarUnknownService, PT_TAR_CLASS_REQUEST, "Услуга не предоставляется"_cp},
    tRefusal{kTarUnknownSide, PT_TAR_CLASS_REQUEST, "Тарификация стороны не открыта"_cp},
    tRefusal{kTarSideState, PT_TAR_CLASS_REQUEST, "Тарификация стороны в другом состоянии"_cp},
    tRefusal{kTarUnknownAccount, PT_TAR_CLASS_REQUEST, "Счет не найден"_cp},
    tRefusal{kTarAccountBlocked, PT_TAR_CLASS_ACCOUNT, "Счет заблокирован"_cp},
    tRefusal{kTarNoAccount, PT_TAR_CLASS_ACCOUNT, "Счет не открыт"_cp},
    tRefusal{kTarAccountNotActive, PT_TAR_CLASS_ACCOUNT, "Счет открыт только для просмотра"_cp},
    tRefusal{kTarWrongCurrency, PT_TAR_CLASS_REQUEST, "Валюта не совпадает с валютой счета"_cp},
    tRefusal{kTarNotEnoughMoney, PT_TAR_CLASS_ACCOUNT, "Недостаточно средств на счете"_cp},
    tRefusal{kTarBadValue, PT_TAR_CLASS_REQUEST, "Недопустимое значение в запросе"_cp},
};

const tRefusal &RefusalOf(tTarCode code) { return *std::ranges::find(kRefusals, code, &tRefusal::code); }

}  // namespace

// The status word joins class and code: kTarNotEnoughMoney (12) in the account class 0x03 gives
// 0x0300000C.
tTarStatus TarRefusal(tTarCode code) { return {RefusalOf(code).statusClass | code, kTarRefused}; }

// The whole word is compared, so a known code under another class finds no text.
std::optional<std::string> TarStatusText(std::uint32_t status) {
  for (const auto &refusal : kRefusals)
    if ((refusal.statusClass | refusal.code) == status) return std::string(refusal.text);
  return std::nullopt;
}

// An empty number succeeds and leaves the tariff empty, which the cost functions read as "services
// only". False therefore means a number was given and the store has no tariff for it.
bool tTariffEngine::TariffOf(std::string_view number, std::optional<tTariff> &tariff) const {
  tariff.reset();
  if (number.empty()) return true;
  tariff = store_.FindTariff(number);
  return tariff.has_value();
}

std::optional<rtl::Currency> tTariffEngine::PriceOfCode(tTarContext context, std::string_view code) const {
  const auto blank = blanks_.find(context);
  // Looked up with find, so that asking a price creates no state for the context; until an account
  // is opened the call-office payment type applies.
  const std::int32_t paymentType = blank != blanks_.end() ? blank->second.paymentType : kCallOfficePaymentType;
  const auto service = store_.FindTarService(paymentType, rtl::TrimView(code));
  if (!service) return std::nullopt;
  return service->price;
}

// On false the price holds the sum of the codes before the one that was not offered, so callers
// must not use it.
bool tTariffEngine::PriceOfCodes(tTarContext context, std::string_view codes, rtl::Currency &price) const {
  price = {};
  for (const auto &code : rtl::SplitCommaText(codes)) {
    const auto one = PriceOfCode(context, code);
    if (!one) return false;
    price += *one;
  }
  return true;
}

// The context keeps just the account's id. The record comes from the store on each call, so a
// balance changed through another context on the same account is seen here.
std::optional<tAccount> tTariffEngine::OpenAccountOf(tTarContext context) const {
  const auto blank = blanks_.find(context);
  if (blank == blanks_.end() || blank->second.account == -1) return std::nullopt;
  return store_.Account(blank->second.account);
}

// Events with account 0 belong to no account and are left out. An account without events gets an
// empty map, which callers read as nobody holding money there.
const std::map<std::int32_t, rtl::Currency> &tTariffEngine::HeldOn(std::int32_t account) const {
  if (!heldKnown_) {
    // First asked since the host started: the journal tells it; from then on the engine books what
    // it moves itself.
    heldKnown_ = true;
    for (const auto &event : store_.Journal())
      if (event.account != 0) held_[event.account][event.orderNumber] += AccountEffect(event);
  }
  return held_[account];
}

// Does nothing until HeldOn has read the journal: that first read will find the event there, and
// adding it here as well would count it twice.
void tTariffEngine::Book(const tMoneyEvent &event) {
  if (heldKnown_ && event.account != 0) held_[event.account][event.orderNumber] += AccountEffect(event);
}

// Works in two stages: first the money left for this talk, then the longest duration whose price
// fits in it. Without an open account the money stays zero, so just a free talk fits.
template <typename Price>
std::int32_t tTariffEngine::Affordable(tTarContext context, std::int32_t except, Price &&price) const {
  const auto account = OpenAccountOf(context);
  // Without an account there is no money to spend.
  rtl::Currency money;
  // The other side of the same talk (the context's latest running side of the other kind; of each
  // kind when no side asks) talks as long as this one: what it costs by then is spoken for, not only
  // what it costs so far, or a booth line priced like the called one would talk on money the order
  // does not have. Older running sides of the context are calls that went, and cost what they cost.
  std::vector<const tSide *> together;
  if (account) {
    // OpenSide asks before its side is in the map and MaxDuration passes 0, an id no side gets;
    // both count as no side asking.
    const auto asking = sides_.find(except);
    std::map<std::int32_t, const tSide *> latest;  // by side kind; the ids grow
    // The map runs in ascending id order and later entries overwrite earlier ones: of running
    // sides 4 and 7 of one kind, 7 remains.
    for (const auto &[id, side] : sides_)
      if (id != except && side.context == context && side.state == tSideState::Running &&
          (asking == sides_.end() || side.sideKind != asking->second.sideKind))
        latest[side.sideKind] = &side;
    for (const auto &[kind, side] : latest) together.push_back(side);
  }
  if (account) {
    const auto spendable = Spendable(*account);
    // No spendable figure means an unlimited account, so neither other orders nor running sides
    // matter.
    if (!spendable) return kLongestTalk;
    money = *spendable;
    // What the context's other running sides have cost so far is spoken for, and so is what every
    // other order holds on the account, or more while its sides cost more: an order's talk is never
    // paid with the money of the call office's other orders.
    const std::int32_t order = OrderOf(context);
    std::map<std::int32_t, rtl::Currency> running;
    rtl::Currency ownRunning;
    for (const auto &[id, side] : sides_) {
      if (id == except) continue;
      const auto other = blanks_.find(side.context);
      if (other == blanks_.end() || other->second.account != account->id) continue;
      // These sides are priced again for every duration tried at the end; taking their cost off
      // here too would charge them twice.
      if (std::ranges::find(together, &side) != together.end()) continue;
      const std::int32_t owner = side.context == context ? order : OrderOf(side.context);
      // A side of this order, or of a blank no order is known for, costs what it costs.
      if (owner == order || owner < 0) {
        money -= side.cost;
        // Kept apart as well, because the cap below starts from what the order holds and not from
        // the reduced money.
        if (owner == order) ownRunning += side.cost;
      } else {
        running[owner] += side.cost;
      }
    }
    // The account's own money (what no order holds there, its credit among it) pays for a talk
    // beyond its order's money only while no other order has money or a talk on the account: two
    // talks on it at once would each be allowed it.
    bool alone = true;
    rtl::Currency own;
    for (const auto &[number, held] : HeldOn(account->id)) {
      if (number == order) {
        own = held;
        continue;
      }
      // The larger of the two is reserved. On a debit account with 100, another order holding 30
      // whose sides have cost 45 takes 45 and leaves 55. An order with a negative holding and no
      // running sides takes 0 and so does not raise the money.
      money -= std::max(held, running[number]);
      alone = alone && held == rtl::Currency() && running[number] == rtl::Currency();
    }
    // Orders with a talk on the account but no journalled money there. The lookups above added
    // entries to running for orders that do hold money, and the contains test keeps those from
    // being taken off again.
    for (const auto &[number, cost] : running)
      if (number != order && !HeldOn(account->id).contains(number)) {
        money -= cost;
        alone = false;
      }
    // With 100 on a debit account, 20 held by this order and 30 by another, 70 is left above but
    // the cap allows 20. An order that holds nothing gets nothing while another is present.
    if (!alone) money = std::min(money, own - ownRunning);
  }
  if (together.empty()) return LongestWithin(price, money, kLongestTalk);
  const auto all = [&](std::int32_t d) {
    rtl::Currency sum = price(d);
    // The other side counts for at least what it has already cost: at 30 so far, it still counts
    // 30 for a short duration that would price it at 5.
    for (const tSide *side : together) sum += std::max(SideCost(*side, d), side->cost);
    return sum;
  };
  return LongestWithin(all, money, kLongestTalk);
}

// Services are a one-off part that does not grow with the duration; without a tariff they are the
// whole cost.
rtl::Currency tTariffEngine::SideCost(const tSide &side, std::int32_t duration) const {
  return side.services + (side.tariff ? TalkPrice(*side.tariff, side.moment, duration) : rtl::Currency{});
}

// An id that belongs to another context is treated as unknown, so a blank cannot change another
// blank's side.
tTariffEngine::tSide *tTariffEngine::FindSide(tTarContext context, std::int32_t serviceId) {
  const auto found = sides_.find(serviceId);
  return found != sides_.end() && found->second.context == context ? &found->second : nullptr;
}

void tTariffEngine::Answer(std::int32_t serviceId, const tSide &side, tSideAnswer &answer) const {
  answer.serviceId = serviceId;
  answer.step = side.tariff ? side.tariff->step : 0;
  answer.kept1 = side.sideKind;
  const auto account = OpenAccountOf(side.context);
  answer.kept2 = account ? account->id : -1;
  answer.kept3 = static_cast<std::int32_t>(side.tariff ? BilledSeconds(side.tariff->step, side.duration) : 0);
  answer.cost = side.cost;
  // The side is priced from the state passed in, which may be a copy not yet stored. Its id is
  // left out of the search so that the stored state is not counted beside it.
  answer.allowed = Affordable(side.context, serviceId, [&](std::int32_t d) { return SideCost(side, d); });
}

tTariffEngine::tTariffEngine(tHostStore &store) : store_(store) {
  // Just the ids are taken over; the sides themselves are not reopened. With 3 and 9 still
  // recorded as running, the next side gets 10.
  for (const auto &side : store_.RunningSides()) lastServiceId_ = std::max(lastServiceId_, side.serviceId);
}

// Splits the context back into the halves MakeTarContext joined: 0x0000000200000005 gives low 5
// and high 2.
std::int32_t tTariffEngine::OrderOf(tTarContext context) const {
  const auto blank = store_.BlankWithTarContext(static_cast<std::int32_t>(context & 0xFFFFFFFFu),
                                                static_cast<std::int32_t>(context >> 32));
  return blank ? blank->orderNumber : -1;
}

// The account must already carry the new balance, and the amount is positive, with the kind giving
// the direction. Booking comes after the store call, so an exception there leaves the engine's
// totals as they were.
void tTariffEngine::Post(tTarContext context, tMoneyKind kind, rtl::Currency amount, const tAccount &account) {
  const tMoneyEvent event{0, OrderOf(context), kind, account.id, amount, os::Now()};
  store_.PostMoney(event, &account);
  Book(event);
}

void tTariffEngine::KeepRunning(std::int32_t serviceId, const tSide &side) {
  const auto account = OpenAccountOf(side.context);
  // No account is written as 0 here, as in the journal, whereas a side answer uses -1.
  store_.PutRunningSide({serviceId, OrderOf(side.context), side.sideKind == PT_TAR_SIDE_A ? 'A' : 'B',
                         account ? account->id : 0, side.duration, side.cost, os::Now()});
}

tTarStatus tTariffEngine::OpenSession(tTarContext context, std::string_view callingNumber, tSessionAnswer &answer) {
  const auto number = rtl::TrimView(callingNumber);
  const auto zone = store_.FindZone(number);
  if (!zone) return TarRefusal(kTarUnknownNumber);
  answer.zone = zone->code;
  // Swaps the matched prefix for the known one: with prefix "8" and known prefix "7", "8123"
  // becomes "7123". The matched prefix must not be longer than the number, or substr throws.
  answer.number = zone->knownPrefix + std::string(number.substr(zone->prefix.size()));
  blanks_[context].session = answer;
  return {};
}

tTarStatus tTariffEngine::ReadAccount(tTarContext context, tAccount &account) const {
  const auto blank = blanks_.find(context);
  if (blank == blanks_.end() || blank->second.account == -1) return TarRefusal(kTarNoAccount);
  const auto found = store_.Account(blank->second.account);
  if (!found) return TarRefusal(kTarUnknownAccount);
  account = *found;
  return {};
}

tTarStatus tTariffEngine::OpenAccount(tTarContext context, std::int32_t id, bool viewOnly, std::int32_t paymentType,
                                      tAccount &account) {
  const auto found = store_.Account(id);
  if (!found) return TarRefusal(kTarUnknownAccount);
  if (found->blocked) return TarRefusal(kTarAccountBlocked);
  // The context's state is touched only after both refusals are ruled out. Sides hold no account
  // of their own, so those still open are charged to the account opened here from now on.
  auto &blank = blanks_[context];
  blank.account = id;
  blank.active = !viewOnly;
  blank.paymentType = paymentType;
  account = *found;
  return {};
}

tTarStatus tTariffEngine::Transfer(tTarContext context, rtl::Currency amount, std::int32_t currency) {
  const auto blank = blanks_.find(context);
  if (blank == blanks_.end() || blank->second.account == -1) return TarRefusal(kTarNoAccount);
  if (!blank->second.active) return TarRefusal(kTarAccountNotActive);
  auto account = store_.Account(blank->second.account);
  if (!account) return TarRefusal(kTarUnknownAccount);
  if (account->currency != currency) return TarRefusal(kTarWrongCurrency);
  const rtl::Currency balance = account->balance + amount;
  // A withdrawal may not take more than the account lets its holder spend; a deposit always goes in.
  if (amount < rtl::Currency{}) {
    const auto spendable = Spendable(*account);
    if (spendable && -amount > *spendable) return TarRefusal(kTarNotEnoughMoney);
  }
  account->balance = balance;
  // A zero transfer passes the same checks as any other but leaves no event in the journal.
  if (amount == rtl::Currency{}) return {};
  const bool in = amount > rtl::Currency{};
  // The sign moves into the kind: -50 is journalled as FromAccount with 50.
  Post(context, in ? tMoneyKind::ToAccount : tMoneyKind::FromAccount, in ? amount : -amount, *account);
  return {};
}

tTarStatus tTariffEngine::ServiceCost(tTarContext context, std::string_view codes, rtl::Currency &cost) const {
  if (!PriceOfCodes(context, codes, cost)) return TarRefusal(kTarUnknownService);
  return {};
}

tTarStatus tTariffEngine::TalkCost(tTarContext context, std::string_view number, std::string_view codes,
                                   rtl::tDateTime moment, std::int32_t duration, rtl::Currency &cost) const {
  // Set before the lookups, so that either failure returns with the unknown cost in place.
  cost = rtl::Currency::FromRaw(PT_TAR_UNKNOWN_COST);
  std::optional<tTariff> tariff;
  rtl::Currency services;
  if (!TariffOf(number, tariff) || !PriceOfCodes(context, codes, services)) return {};
  cost = services + (tariff ? TalkPrice(*tariff, moment, duration) : rtl::Currency{});
  return {};
}

tTarStatus tTariffEngine::MaxDuration(tTarContext context, std::span<const tDurationItem> items, rtl::tDateTime moment,
                                      std::int32_t &seconds) const {
  struct tPriced {
    std::optional<tTariff> tariff;
    rtl::Currency services;
  };
  // Tariffs and services are looked up once per item, since the search calls the price function
  // for many durations.
  std::vector<tPriced> priced(items.size());
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (!TariffOf(items[k].number, priced[k].tariff)) return TarRefusal(kTarNoTariff);
    if (!PriceOfCodes(context, items[k].codes, priced[k].services)) return TarRefusal(kTarUnknownService);
  }
  const auto price = [&](std::int32_t d) {
    rtl::Currency sum;
    for (const auto &item : priced)
      sum += item.services + (item.tariff ? TalkPrice(*item.tariff, moment, d) : rtl::Currency{});
    return sum;
  };
  // The search answers -1 when the money does not cover even 0 seconds; the caller gets 0 for
  // that.
  seconds = std::max(Affordable(context, 0, price), 0);
  return {};
}

tTarStatus tTariffEngine::OpenSide(tTarContext context, std::int32_t sideKind, std::string_view number,
                                   std::string_view codes, rtl::tDateTime moment, tSideAnswer &answer) {
  tSide side;
  if (!TariffOf(number, side.tariff)) return TarRefusal(kTarNoTariff);
  if (!PriceOfCodes(context, codes, side.services)) return TarRefusal(kTarUnknownService);
  side.context = context;
  side.sideKind = sideKind;
  side.moment = moment;
  const std::int32_t id = lastServiceId_ + 1;
  // Answered before the id is taken and the side stored, so an exception while pricing uses up no
  // id and leaves no side behind. An opened side is not recorded as running in the store; that
  // begins with StartSide.
  Answer(id, side, answer);
  lastServiceId_ = id;
  sides_.emplace(id, std::move(side));
  return {};
}

// Start, update and close work on a copy of the side and keep it only once the answer is priced, so
// that a price out of range leaves the side as it was.
tTarStatus tTariffEngine::StartSide(tTarContext context, std::int32_t serviceId, std::string_view number,
                                    std::string_view codes, rtl::tDateTime tariffMoment, tSideAnswer &answer) {
  tSide *side = FindSide(context, serviceId);
  if (side == nullptr) return TarRefusal(kTarUnknownSide);
  if (side->state != tSideState::Opened) return TarRefusal(kTarSideState);
  tSide started = *side;
  if (!TariffOf(number, started.tariff)) return TarRefusal(kTarNoTariff);
  if (!PriceOfCodes(context, codes, started.services)) return TarRefusal(kTarUnknownService);
  started.moment = tariffMoment;
  started.state = tSideState::Running;
  // The cost at 0 seconds already includes the services, so they are reserved from the start of
  // the talk.
  started.cost = SideCost(started, 0);
  Answer(serviceId, started, answer);
  *side = std::move(started);
  KeepRunning(serviceId, *side);
  return {};
}

tTarStatus tTariffEngine::UpdateSide(tTarContext context, std::int32_t serviceId, std::int32_t duration, bool final,
                                     std::string_view codes, tSideAnswer &answer) {
  tSide *side = FindSide(context, serviceId);
  if (side == nullptr) return TarRefusal(kTarUnknownSide);
  // A side marked final still accepts updates, and it stays final when a later one comes without
  // the flag.
  if (side->state == tSideState::Opened) return TarRefusal(kTarSideState);
  if (duration < 0) return TarRefusal(kTarBadValue);
  tSide updated = *side;
  if (!PriceOfCodes(context, codes, updated.services)) return TarRefusal(kTarUnknownService);
  // The duration is the total so far, not an addition: updates of 60 and then 90 make 90 seconds.
  updated.duration = duration;
  updated.cost = SideCost(updated, duration);
  // A final side is no longer priced as talking along with the other side; Affordable takes off
  // just the cost it reached.
  if (final) updated.state = tSideState::Final;
  Answer(serviceId, updated, answer);
  *side = std::move(updated);
  KeepRunning(serviceId, *side);
  return {};
}

tTarStatus tTariffEngine::CloseSide(tTarContext context, std::int32_t serviceId, std::int32_t duration,
                                    std::string_view codes, tSideAnswer &answer) {
  tSide *side = FindSide(context, serviceId);
  if (side == nullptr) return TarRefusal(kTarUnknownSide);
  // Any state is accepted, even a side that was opened and not started. The tariff and moment stay
  // those the side had.
  tSide closed = *side;
  closed.services = {};
  for (const auto &code : rtl::SplitCommaText(codes))
    closed.services += PriceOfCode(context, code).value_or(rtl::Currency{});
  closed.duration = std::max(duration, 0);
  closed.cost = SideCost(closed, closed.duration);
  End(serviceId, closed, answer);
  return {};
}

void tTariffEngine::CloseSidesOf(tTarContext context) {
  // The ids are gathered first because End erases from the map being walked.
  std::vector<std::int32_t> running;
  for (const auto &[id, side] : sides_)
    if (side.context == context) running.push_back(id);
  for (const auto id : running) {
    tSideAnswer answer;
    End(id, sides_.at(id), answer);
  }
}

void tTariffEngine::End(std::int32_t serviceId, const tSide &closed, tSideAnswer &answer) {
  const tTarContext context = closed.context;
  auto account = OpenAccountOf(context);
  // Changes the local copy only; the store gets the new balance together with the charge below.
  if (account) account->balance -= closed.cost;
  // Must come before the store call: the search reads the stored balance and prices this side in
  // full, so a balance already debited would count its cost twice.
  Answer(serviceId, closed, answer);
  const tMoneyEvent charge{0,           OrderOf(context), tMoneyKind::SideCharge, account ? account->id : 0,
                           closed.cost, os::Now()};
  // Without an account there is nothing to charge, and the store is told only that the side has
  // ended.
  store_.EndRunningSide(serviceId, account ? &charge : nullptr, account ? &*account : nullptr);
  if (account) Book(charge);
  // Comes last because CloseSidesOf passes a reference to the map's own element, and `closed` is
  // dangling once it is erased.
  sides_.erase(serviceId);
}

}  // namespace pp::host
