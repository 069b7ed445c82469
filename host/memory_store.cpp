/*
 * Holds settings, texts, directory entries and the live sessions, calls, connections and blanks in
 * maps and lists that last as long as the object. Reads hand out copies and give an empty optional
 * for an unknown key, so a caller that changes a record has to put it back. Setters and puts
 * replace the whole entry under its key, while the Add methods append, even when an equal entry is
 * there. Name searches share one case-blind pattern match, MatchesSearch.
 */
#include "host/memory_store.h"

#include "platform/rtl/text.h"

namespace pp::host {
namespace {

// The key type is separate from the map's own so that a string_view can search a map keyed by
// strings without building a string; such a map needs a transparent comparator.
template <typename Map, typename Key>
auto Lookup(const Map &map, const Key &key) -> std::optional<typename Map::mapped_type> {
  const auto found = map.find(key);
  if (found == map.end()) return std::nullopt;
  return found->second;
}

bool MatchFrom(std::string_view text, std::string_view pattern) {
  if (pattern.empty()) return text.empty();
  if (pattern[0] == '%') {
    for (std::size_t skip = 0; skip <= text.size(); ++skip)
      if (MatchFrom(text.substr(skip), pattern.substr(1))) return true;
    return false;
  }
  if (text.empty() || (pattern[0] != '_' && pattern[0] != text[0])) return false;
  return MatchFrom(text.substr(1), pattern.substr(1));
}

}  // namespace

// The added '%' makes this a search by beginning: "mos" finds "Moscow", while "cow" needs a
// leading '%' to do so. An empty pattern matches everything.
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
  // If two places share a code, the one added first is found.
  for (const auto &place : places_)
    if (place.code == code) return place;
  return std::nullopt;
}

std::vector<tPlace> tMemoryStore::FindPlacesByName(std::string_view text, std::size_t limit) const {
  std::vector<tPlace> found;
  for (const auto &place : places_) {
    // Tested before each place, so a limit of 0 finds nothing.
    if (found.size() >= limit) break;
    std::string_view names = place.names;
    for (std::size_t start = 0;;) {
      const std::size_t comma = names.find(',', start);
      // For "Kyiv,Kiev" the first round takes four characters and the second starts at 5, where no
      // comma is left and substr cuts the huge length down to the end of the text. Spaces after a
      // comma are kept and would spoil a match by beginning.
      if (MatchesSearch(names.substr(start, comma - start), text)) {
        found.push_back(place);
        // Leaving at the first fitting name keeps a place with several fitting names from being
        // listed twice.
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
    // Zone -1 in a form fits every zone, and an empty prefix fits every number, so such a form can
    // serve as the fallback.
    if ((form.zone != -1 && form.zone != zone) || !number.starts_with(form.prefix)) continue;
    // The longest prefix wins: of "0" and "044", the number "0441234" gets "044". On equal length
    // the form added first stays, even if a later one names the zone exactly.
    if (best == nullptr || form.prefix.size() > best->prefix.size()) best = &form;
  }
  if (best == nullptr) return std::nullopt;
  return *best;
}

void tMemoryStore::SetNumberInfo(std::string number, tNumberInfo info) {
  numberInfo_[std::move(number)] = std::move(info);
}
std::optional<tNumberInfo> tMemoryStore::NumberInfo(std::string_view number) const {
  return Lookup(numberInfo_, number);
}

std::optional<tSession> tMemoryStore::Session(pt_handle handle) const { return Lookup(sessions_, handle); }
// The record's own handle is the key, so putting a changed copy back overwrites the earlier one;
// the puts below work the same way.
void tMemoryStore::PutSession(const tSession &session) { sessions_[session.handle] = session; }
std::optional<tCall> tMemoryStore::Call(pt_handle handle) const { return Lookup(calls_, handle); }
void tMemoryStore::PutCall(const tCall &call) { calls_[call.handle] = call; }
std::optional<tConnection> tMemoryStore::Connection(pt_handle handle) const { return Lookup(connections_, handle); }
void tMemoryStore::PutConnection(const tConnection &connection) { connections_[connection.handle] = connection; }
std::optional<tHostBlank> tMemoryStore::Blank(pt_handle handle) const { return Lookup(blanks_, handle); }
void tMemoryStore::PutBlank(const tHostBlank &blank) { blanks_[blank.handle] = blank; }

}  // namespace pp::host
