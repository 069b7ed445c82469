/*
 * Keeps the host's data in maps and vectors, and holds the account arithmetic and the text search,
 * which do not depend on where the data lies. Lookups answer copies, so a caller changes a record
 * by putting it back. Money goes in by PutOrder, PostMoney and EndRunningSide, which add to one
 * journal; an account's new balance is worked out by the caller and stored along with its event.
 * Live objects can be dropped apart from the rest.
 */
#include "host/store/memory_store.h"

#include <algorithm>
#include <iterator>

#include "platform/rtl/text.h"
#include "pt_pp/tar_records.h"

namespace pp::host {
namespace {

// The key type is left open so that a map ordered by std::less<> can be asked with a string_view
// without building a string. The answer is a copy, and nullopt tells a missing key from a stored
// zero or empty text.
template <typename Map, typename Key>
auto Lookup(const Map &map, const Key &key) -> std::optional<typename Map::mapped_type> {
  const auto found = map.find(key);
  if (found == map.end()) return std::nullopt;
  return found->second;
}

// The item whose prefix is the longest that begins `number`; null when none does.
template <typename Item>
const Item *LongestPrefix(const std::vector<Item> &items, std::string_view number) {
  // Only a strictly longer prefix replaces the one found, so of two items with the same prefix the
  // first added wins. With prefixes "7" and "749", the number "7495" gets "749" and "7812" gets
  // "7". An empty prefix begins every number and serves as the fallback.
  const Item *best = nullptr;
  for (const auto &item : items)
    if (number.starts_with(item.prefix) && (best == nullptr || item.prefix.size() > best->prefix.size())) best = &item;
  return best;
}

template <typename Item>
std::optional<Item> Copy(const Item *item) {
  if (item == nullptr) return std::nullopt;
  return *item;
}

// '%' any run of characters, '_' any one character. The pattern is what the operator typed: trying
// every split at every '%' took exponential time on a run of them, so only the last '%' is ever
// tried again, which is enough and takes at most text × pattern steps.
bool MatchFrom(std::string_view text, std::string_view pattern) {
  constexpr auto kNone = std::string_view::npos;
  std::size_t t = 0;
  std::size_t p = 0;
  std::size_t star = kNone;  // the last '%' met, and where in the text it began to match
  std::size_t starText = 0;
  // Text "ABAC" against "%AC": the '%' first takes nothing, 'A' matches and 'B' fails against 'C';
  // the '%' then takes "A", then "AB", and "AC" matches the rest. The '%' is tested before
  // equality, since a '%' standing in the text would otherwise use up the wildcard as a plain
  // character.
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '%') {
      star = p++;
      starText = t;
    } else if (p < pattern.size() && (pattern[p] == '_' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (star != kNone) {
      p = star + 1;
      t = ++starText;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '%') ++p;
  return p == pattern.size();
}

}  // namespace

// The signed change an event makes to its account's balance: 100 moved to the account, a side
// charge of 30 and 20 taken back come to 100 - 30 - 20 = 50. A kind without a case counts as zero,
// so a new kind that touches an account needs one.
rtl::Currency AccountEffect(const tMoneyEvent &event) {
  switch (event.kind) {
    case tMoneyKind::ToAccount:
      return event.amount;
    case tMoneyKind::FromAccount:
    case tMoneyKind::SideCharge:
      return -event.amount;
    default:
      return {};
  }
}

// nullopt means no floor at all, which is not a floor of zero. A credit account may go down to
// minus its limit, and a kind not named here stops at zero.
std::optional<rtl::Currency> LowestBalance(const tAccount &account) {
  switch (account.type) {
    case PT_TAR_ACCOUNT_UNLIMITED:
      return std::nullopt;
    case PT_TAR_ACCOUNT_CREDIT:
      return -account.creditLimit;
    default:
      return rtl::Currency{};
  }
}

std::optional<rtl::Currency> Spendable(const tAccount &account) {
  const auto lowest = LowestBalance(account);
  if (!lowest) return std::nullopt;
  // A credit account with a limit of 500 and a balance of -200 can still give 300. One already
  // below its floor, say at -600, would come to -100 and is held at zero.
  return std::max(account.balance - *lowest, rtl::Currency{});
}

// The current session is cleared together with the sessions, so it cannot name one that is gone.
// Running sides, orders and the journal stay, which lets a host that starts again close the talks
// it was in.
void tMemoryStore::ForgetLiveObjects() {
  currentSession_ = 0;
  sessions_.clear();
  calls_.clear();
  connections_.clear();
  blanks_.clear();
}

// The added '%' makes a search match from the beginning of the text: "iva" finds "Ivanov", "%nov"
// finds it too, and an empty pattern finds everything. Both sides are put in upper case first, so
// case does not count.
bool MatchesSearch(std::string_view text, std::string_view pattern) {
  return MatchFrom(rtl::AnsiUpperCase(text), rtl::AnsiUpperCase(pattern) + "%");
}

std::optional<std::int32_t> tMemoryStore::Setting(std::int32_t number) const { return Lookup(settings_, number); }
void tMemoryStore::SetSetting(std::int32_t number, std::int32_t value) { settings_[number] = value; }
std::optional<std::string> tMemoryStore::SettingText(std::int32_t number) const {
  return Lookup(settingTexts_, number);
}
void tMemoryStore::SetSettingText(std::int32_t number, std::string text) { settingTexts_[number] = std::move(text); }

std::optional<std::string> tMemoryStore::ChannelText(std::int32_t channel, std::int32_t attribute) const {
  return Lookup(channelTexts_, std::pair{channel, attribute});
}
void tMemoryStore::SetChannelText(std::int32_t channel, std::int32_t attribute, std::string text) {
  channelTexts_[{channel, attribute}] = std::move(text);
}

std::optional<std::int32_t> tMemoryStore::NumberCheck(std::string_view number) const {
  return Lookup(numberChecks_, number);
}
void tMemoryStore::SetNumberCheck(std::string number, std::int32_t value) { numberChecks_[std::move(number)] = value; }

std::optional<std::string> tMemoryStore::ErrorText(std::int32_t tarKind, std::int32_t code) const {
  return Lookup(errorTexts_, std::pair{tarKind, code});
}
void tMemoryStore::SetErrorText(std::int32_t tarKind, std::int32_t code, std::string text) {
  errorTexts_[{tarKind, code}] = std::move(text);
}

std::optional<std::string> tMemoryStore::PrintTemplate(std::int32_t id) const { return Lookup(printTemplates_, id); }
void tMemoryStore::SetPrintTemplate(std::int32_t id, std::string text) { printTemplates_[id] = std::move(text); }

void tMemoryStore::AddPlace(tPlace place) { places_.push_back(std::move(place)); }

std::optional<tPlace> tMemoryStore::FindPlaceByCode(std::string_view code) const {
  for (const auto &place : places_)
    if (place.code == code) return place;
  return std::nullopt;
}

std::vector<tPlace> tMemoryStore::FindPlacesByName(std::string_view text, std::size_t limit) const {
  std::vector<tPlace> found;
  for (const auto &place : places_) {
    if (found.size() >= limit) break;
    std::string_view names = place.names;
    for (std::size_t start = 0;;) {
      // The names are one string split at commas, and the place is taken once, at the first name
      // that matches. After the last name `comma` is npos; npos - start is then longer than the
      // rest, and substr cuts it to the end.
      const std::size_t comma = names.find(',', start);
      if (MatchesSearch(names.substr(start, comma - start), text)) {
        found.push_back(place);
        break;
      }
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
  }
  return found;
}

void tMemoryStore::AddSubscriber(tSubscriber subscriber) { subscribers_.push_back(std::move(subscriber)); }

std::vector<tSubscriber> tMemoryStore::FindSubscribers(std::string_view name, std::size_t limit) const {
  std::vector<tSubscriber> found;
  for (const auto &subscriber : subscribers_)
    if (found.size() < limit && MatchesSearch(subscriber.name, name)) found.push_back(subscriber);
  return found;
}

void tMemoryStore::AddCurrency(tCodedName currency) { currencies_.push_back(std::move(currency)); }
std::vector<tCodedName> tMemoryStore::Currencies() const { return currencies_; }
void tMemoryStore::AddInputZone(tCodedName zone) { inputZones_.push_back(std::move(zone)); }
std::vector<tCodedName> tMemoryStore::InputZones() const { return inputZones_; }

void tMemoryStore::AddNumberForm(tNumberForm form) { numberForms_.push_back(std::move(form)); }

std::optional<tNumberForm> tMemoryStore::FindNumberForm(std::int32_t zone, std::string_view number) const {
  const tNumberForm *best = nullptr;
  for (const auto &form : numberForms_) {
    // A form with zone -1 holds for every zone but ranks no lower for it: the longest prefix
    // decides, and between equal lengths the form added first.
    if ((form.zone != -1 && form.zone != zone) || !number.starts_with(form.prefix)) continue;
    if (best == nullptr || form.prefix.size() > best->prefix.size()) best = &form;
  }
  return Copy(best);
}

void tMemoryStore::SetNumberInfo(std::string number, tNumberInfo info) {
  numberInfo_[std::move(number)] = std::move(info);
}
std::optional<tNumberInfo> tMemoryStore::NumberInfo(std::string_view number) const {
  return Lookup(numberInfo_, number);
}

void tMemoryStore::AddTariff(tTariff tariff) { tariffs_.push_back(std::move(tariff)); }
std::optional<tTariff> tMemoryStore::FindTariff(std::string_view number) const {
  return Copy(LongestPrefix(tariffs_, number));
}
void tMemoryStore::AddZone(tZone zone) { zones_.push_back(std::move(zone)); }
std::optional<tZone> tMemoryStore::FindZone(std::string_view number) const {
  return Copy(LongestPrefix(zones_, number));
}

void tMemoryStore::AddTarService(tTarService service) { tarServices_.push_back(std::move(service)); }
std::vector<tTarService> tMemoryStore::TarServices(std::int32_t paymentType) const {
  std::vector<tTarService> found;
  for (const auto &service : tarServices_)
    if (service.paymentType == paymentType) found.push_back(service);
  return found;
}
std::optional<tTarService> tMemoryStore::FindTarService(std::int32_t paymentType, std::string_view code) const {
  for (const auto &service : tarServices_)
    if (service.paymentType == paymentType && rtl::AnsiSameText(service.code, code)) return service;
  return std::nullopt;
}

// The first balance an account is put with becomes its opening balance; later puts replace the
// record and keep its place in the list. Put with 100 and then with 70, it has balance 70 and
// opening 100, so the journal must hold events worth -30 for the ledger's Check to pass.
void tMemoryStore::PutAccount(const tAccount &account) {
  const auto found = std::ranges::find(accounts_, account.id, &tAccount::id);
  if (found != accounts_.end()) {
    *found = account;
  } else {
    accounts_.push_back(account);
    openings_[account.id] = account.balance;
  }
}
std::optional<rtl::Currency> tMemoryStore::OpeningBalance(std::int32_t id) const { return Lookup(openings_, id); }
std::optional<tAccount> tMemoryStore::Account(std::int32_t id) const {
  const auto found = std::ranges::find(accounts_, id, &tAccount::id);
  if (found == accounts_.end()) return std::nullopt;
  return *found;
}
std::vector<tAccount> tMemoryStore::Accounts() const { return accounts_; }

std::optional<tSession> tMemoryStore::Session(pt_handle handle) const { return Lookup(sessions_, handle); }
void tMemoryStore::PutSession(const tSession &session) { sessions_[session.handle] = session; }
std::optional<tCall> tMemoryStore::Call(pt_handle handle) const { return Lookup(calls_, handle); }
void tMemoryStore::PutCall(const tCall &call) { calls_[call.handle] = call; }
std::optional<tConnection> tMemoryStore::Connection(pt_handle handle) const { return Lookup(connections_, handle); }
void tMemoryStore::PutConnection(const tConnection &connection) { connections_[connection.handle] = connection; }
std::optional<tHostBlank> tMemoryStore::Blank(pt_handle handle) const { return Lookup(blanks_, handle); }
std::optional<tHostBlank> tMemoryStore::BlankWithTarContext(std::int32_t low, std::int32_t high) const {
  for (const auto &[handle, blank] : blanks_)
    if (blank.tarLow == low && blank.tarHigh == high) return blank;
  return std::nullopt;
}
void tMemoryStore::PutBlank(const tHostBlank &blank) { blanks_[blank.handle] = blank; }

std::optional<tStoredOrder> tMemoryStore::Order(std::int32_t number) const { return Lookup(orders_, number); }
std::vector<tStoredOrder> tMemoryStore::Orders() const {
  std::vector<tStoredOrder> all;
  for (const auto &[number, order] : orders_) all.push_back(order);
  return all;
}
// The events' own ids are ignored: each gets its place in the journal, counted from 1. The last
// number is raised to the order's, so after order 57 is stored NextOrderNumber answers at least
// 58.
void tMemoryStore::PutOrder(const tStoredOrder &order, const std::vector<tMoneyEvent> &events) {
  orders_[order.number] = order;
  lastOrderNumber_ = std::max(lastOrderNumber_, order.number);
  for (auto event : events) {
    event.id = static_cast<std::int64_t>(journal_.size()) + 1;
    journal_.push_back(event);
  }
}
std::int32_t tMemoryStore::NextOrderNumber() { return ++lastOrderNumber_; }

std::int64_t tMemoryStore::AddPrinted(tPrintedDocument document) {
  document.id = static_cast<std::int64_t>(printed_.size()) + 1;
  printed_.push_back(std::move(document));
  return printed_.back().id;
}
std::vector<tPrintedDocument> tMemoryStore::Printed(std::int32_t orderNumber) const {
  std::vector<tPrintedDocument> found;
  std::ranges::copy_if(printed_, std::back_inserter(found),
                       [&](const tPrintedDocument &d) { return d.orderNumber == orderNumber; });
  return found;
}

std::int64_t tMemoryStore::OpenOperatorSession(std::int32_t operatorNumber, double time) {
  operatorSessions_.push_back({static_cast<std::int64_t>(operatorSessions_.size()) + 1, operatorNumber, time, 0});
  return operatorSessions_.back().id;
}
// The closing time is 0 until it is set here. An id not in the list is passed over without an
// error.
void tMemoryStore::CloseOperatorSession(std::int64_t id, double time) {
  const auto found = std::ranges::find(operatorSessions_, id, &tOperatorSession::id);
  if (found != operatorSessions_.end()) found->closed = time;
}
std::vector<tOperatorSession> tMemoryStore::OperatorSessions() const { return operatorSessions_; }

// A null account means that no balance is to be stored with the event. The answer is the id given
// here, not the one the caller's event held.
std::int64_t tMemoryStore::PostMoney(tMoneyEvent event, const tAccount *account) {
  event.id = static_cast<std::int64_t>(journal_.size()) + 1;
  journal_.push_back(event);
  if (account != nullptr) PutAccount(*account);
  return event.id;
}
std::vector<tMoneyEvent> tMemoryStore::Journal() const { return journal_; }

void tMemoryStore::PutRunningSide(const tRunningSide &side) { runningSides_[side.serviceId] = side; }
std::vector<tRunningSide> tMemoryStore::RunningSides() const {
  std::vector<tRunningSide> all;
  for (const auto &[id, side] : runningSides_) all.push_back(side);
  return all;
}
// Without a charge the account is not stored either, even when one is given: here a balance
// changes only along with an event.
void tMemoryStore::EndRunningSide(std::int32_t serviceId, const tMoneyEvent *charge, const tAccount *account) {
  runningSides_.erase(serviceId);
  if (charge != nullptr) PostMoney(*charge, account);
}

}  // namespace pp::host
