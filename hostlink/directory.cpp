/*
 * Asks the host for directory data such as number forms, places, subscribers and currencies. Each
 * look-up fills a record with its key and, for lists, the room it offers, sends it through Ask and
 * reads the answer out of the same record. The host's result is returned, and outputs change only
 * when it is 0 and the answer could be read. Place names, place rows and subscriber rows are
 * appended to the caller's vector, while coded-name lists and single values replace what was
 * there.
 */
#include "hostlink/directory.h"

#include <algorithm>

#include "hostlink/host_services.h"
#include "hostlink/host_transport.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/text.h"
#include "pt_pp/plugin_api.h"

namespace pp::hostlink {
namespace {

using namespace pp::literals;

constexpr std::size_t kPlaceTextMax = 128;
constexpr std::size_t kPlaceCodeSent = 16;
constexpr std::size_t kPlaceCodeMax = 16;
constexpr std::size_t kDetailTextMax = 80;
constexpr std::size_t kNumberMax = 64;
constexpr std::size_t kSubscriberTextMax = 100;
constexpr std::size_t kHouseMax = 10;
constexpr std::size_t kCurrencyNameMax = 32;
constexpr std::size_t kZoneNameMax = 256;
constexpr std::int32_t kLongDistancePrefixSetting = 111;

// Sends a directory record; `read` runs only on result 0.
template <typename Read>
std::int32_t Ask(std::int32_t kind, tHostRecord &record, tTarContext context, Read &&read) {
  // `read` must gather into locals and assign the outputs last, because an exception halfway
  // through is swallowed below. The result is then still 0, so a caller can tell an unreadable
  // answer only by its unchanged outputs.
  const std::int32_t result = SendHostRequest(kind, &record, kNoRequestLimit, nullptr, context);
  if (result != 0) return result;
  try {
    auto view = record.View();
    read(view);
  } catch (...) {
    // An answer that cannot be read leaves the outputs as they were.
  }
  return result;
}

// The entries the host says it filled, never more than the capacity the record offered.
std::size_t Filled(const tBlock &record, std::size_t countOffset) {
  // A count of -3 becomes 0 and one above PT_DIR_MAX_ENTRIES becomes that maximum, so a loop over
  // it stays within the entries offered.
  return static_cast<std::size_t>(std::clamp(record.GetInt32(countOffset), 0, PT_DIR_MAX_ENTRIES));
}

// The place names of a directory entry are separated by plain commas.
std::vector<std::string> SplitNames(std::string_view names) {
  // Empty parts are kept and spaces are not trimmed: "a,,b" gives A, an empty name and B, and an
  // empty text gives one empty name. At the last part `comma` is npos, and substr cuts the huge
  // count to what is left.
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const std::size_t comma = names.find(',', start);
    parts.push_back(rtl::AnsiUpperCase(names.substr(start, comma - start)));
    if (comma == std::string_view::npos) return parts;
    start = comma + 1;
  }
}

// Currency and zone entries differ in size and name length but share the offsets of name and code,
// so one reader steps through both by `entrySize`.
std::vector<tCodedName> ReadCodedNames(const tBlock &record, std::uint32_t entrySize, std::size_t nameMax) {
  std::vector<tCodedName> list;
  const std::size_t count = Filled(record, PT_DIR_LIST_CAPACITY);
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t entry = PT_DIR_LIST_ENTRIES + k * entrySize;
    list.push_back({rtl::AnsiUpperCase(record.GetZText(entry + PT_LIST_ENTRY_NAME, nameMax)),
                    record.GetInt32(entry + PT_LIST_ENTRY_CODE)});
  }
  return list;
}

std::int32_t LoadCodedNames(std::int32_t kind, std::uint32_t size, std::uint32_t entrySize, std::size_t nameMax,
                            std::vector<tCodedName> &list) {
  auto record = InitRecord(size);
  auto view = record.View();
  // This field carries the capacity out and the number of filled entries back, where Filled reads
  // it.
  view.SetInt32(PT_DIR_LIST_CAPACITY, PT_DIR_MAX_ENTRIES);
  view.SetInt32(PT_DIR_LIST_FIRST, PT_DIR_LIST_ENTRIES);
  // One entry more than the capacity offered is prepared; Filled keeps the reader from reaching
  // it.
  InitEntries(view, PT_DIR_LIST_ENTRIES, PT_DIR_MAX_ENTRIES + 1, entrySize);
  return Ask(kind, record, tTarContext::ForKind(0), [&](tBlock &r) { list = ReadCodedNames(r, entrySize, nameMax); });
}

}  // namespace

std::int32_t LookupNumberForms(std::int32_t zone, std::string_view number, tNumberForms &forms) {
  auto record = InitRecord(PT_DIR_NUMBER_FORMS_SIZE);
  auto view = record.View();
  view.SetInt32(PT_DIR_NUMBER_FORMS_ZONE, zone);
  view.SetZText(PT_DIR_NUMBER_FORMS_NUMBER, kNumberMax, number);
  return Ask(PT_DIR_NUMBER_FORMS, record, tTarContext::ForKind(0), [&](tBlock &r) {
    forms = {r.GetZText(PT_DIR_NUMBER_FORMS_PREFIX, kNumberMax),
             {r.GetZText(PT_DIR_NUMBER_FORMS_FORM1, kNumberMax), r.GetZText(PT_DIR_NUMBER_FORMS_FORM2, kNumberMax),
              r.GetZText(PT_DIR_NUMBER_FORMS_FORM3, kNumberMax)}};
  });
}

std::int32_t LookupPlaceByCode(std::int32_t tarKind, std::string_view fullCode, std::vector<std::string> &names,
                               tPlaceDetails &details) {
  auto record = InitRecord(PT_DIR_PLACE_BY_CODE_SIZE);
  auto view = record.View();
  // At most the first 16 characters of the code are sent.
  view.SetZText(PT_DIR_PLACES_TEXT, kPlaceTextMax, fullCode.substr(0, kPlaceCodeSent));
  // One request kind serves both place look-ups: this flag is 0 to search by code and 1 to search
  // by name.
  view.SetInt32(PT_DIR_PLACES_BY_NAME, 0);
  view.SetInt32(PT_DIR_PLACES_CAPACITY, 1);
  view.SetInt32(PT_DIR_PLACES_FIRST, PT_DIR_PLACES_ENTRIES);
  InitEntries(view, PT_DIR_PLACES_ENTRIES, 1, PT_PLACE_DETAILS_SIZE);
  return Ask(PT_DIR_PLACES, record, tTarContext::ForKind(tarKind), [&](tBlock &r) {
    const std::size_t entry = PT_DIR_PLACES_ENTRIES;
    auto found = SplitNames(r.GetZText(entry + PT_PLACE_NAMES, kPlaceTextMax));
    tPlaceDetails read;
    for (std::size_t k = 0; k < read.texts.size(); ++k)
      read.texts[k] = r.GetZText(entry + PT_PLACE_DETAIL_TEXT + k * PT_PLACE_DETAIL_TEXT_STEP, kDetailTextMax);
    read.value = r.GetInt32(entry + PT_PLACE_VALUE_502);
    names.insert(names.end(), found.begin(), found.end());
    details = read;
  });
}

std::int32_t LookupPlacesByName(std::int32_t tarKind, std::string_view text, std::vector<std::string> &rows) {
  auto record = InitRecord(PT_DIR_PLACES_BY_NAME_SIZE);
  auto view = record.View();
  view.SetZText(PT_DIR_PLACES_TEXT, kPlaceTextMax, text);
  view.SetInt32(PT_DIR_PLACES_BY_NAME, 1);
  view.SetInt32(PT_DIR_PLACES_CAPACITY, PT_DIR_MAX_ENTRIES);
  view.SetInt32(PT_DIR_PLACES_FIRST, PT_DIR_PLACES_ENTRIES);
  InitEntries(view, PT_DIR_PLACES_ENTRIES, PT_DIR_MAX_ENTRIES + 1, PT_PLACE_SIZE);
  return Ask(PT_DIR_PLACES, record, tTarContext::ForKind(tarKind), [&](tBlock &r) {
    const std::size_t count = Filled(r, PT_DIR_PLACES_CAPACITY);
    if (count == 0) return;
    const std::string prefix = GetHostSettingText(kLongDistancePrefixSetting, "8");
    // A % in the text keeps every name of the returned entries. Otherwise a name must start with
    // `text`. The names are upper-cased and the comparison is exact, so `text` has to come in
    // upper case to match.
    const bool takeAll = text.find('%') != std::string_view::npos;
    std::vector<std::string> found;
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t entry = PT_DIR_PLACES_ENTRIES + k * PT_PLACE_SIZE;
      std::string code = r.GetZText(entry + PT_PLACE_CODE, kPlaceCodeMax);
      // With prefix 8 a code 8495 becomes 495; a code without the prefix stays whole.
      if (code.starts_with(prefix)) code.erase(0, prefix.size());
      // The row lives across all names of one entry, so a later row also carries the earlier
      // matches: code 495 with names A and AB gives a row of 495, A and then a row of 495, A, AB.
      std::vector<std::string> row{code};
      for (auto &name : SplitNames(r.GetZText(entry + PT_PLACE_NAMES, kPlaceTextMax))) {
        if (!takeAll && !name.starts_with(text)) continue;
        row.push_back(std::move(name));
        found.push_back(rtl::JoinCommaText(row));
      }
    }
    rows.insert(rows.end(), found.begin(), found.end());
  });
}

std::int32_t LookupSubscribers(std::int32_t tarKind, std::string_view name, std::vector<std::string> &rows) {
  auto record = InitRecord(PT_DIR_SUBSCRIBERS_SIZE);
  auto view = record.View();
  view.SetInt32(PT_REQ_HEADER_SIZE, 1);
  view.SetZText(PT_DIR_SUBSCRIBERS_NAME, kSubscriberTextMax, name);
  view.SetInt32(PT_DIR_SUBSCRIBERS_CAPACITY, PT_DIR_MAX_ENTRIES);
  view.SetInt32(PT_DIR_SUBSCRIBERS_FIRST, PT_DIR_SUBSCRIBERS_ENTRIES);
  InitEntries(view, PT_DIR_SUBSCRIBERS_ENTRIES, PT_DIR_MAX_ENTRIES + 1, PT_SUBSCRIBER_SIZE);
  return Ask(PT_DIR_SUBSCRIBERS, record, tTarContext::ForKind(tarKind), [&](tBlock &r) {
    std::vector<std::string> found;
    const std::size_t count = Filled(r, PT_DIR_SUBSCRIBERS_CAPACITY);
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t entry = PT_DIR_SUBSCRIBERS_ENTRIES + k * PT_SUBSCRIBER_SIZE;
      const std::string phone = rtl::Trim(r.GetZText(entry + PT_SUBSCRIBER_PHONE, kNumberMax));
      if (phone.empty()) continue;
      std::string address = rtl::Trim(r.GetZText(entry + PT_SUBSCRIBER_STREET, kSubscriberTextMax));
      const std::string house = rtl::Trim(r.GetZText(entry + PT_SUBSCRIBER_HOUSE, kHouseMax));
      // House and flat are added only to a known street: street A, house 5 and flat 12 give "A 5
      // кв. 12", while without a street both are dropped and the address stays empty. A missing
      // house does not hold back the flat.
      if (!address.empty() && !house.empty()) address += ' ' + house;
      const std::string flat = rtl::Trim(r.GetZText(entry + PT_SUBSCRIBER_FLAT, kHouseMax));
      if (!address.empty() && !flat.empty()) address += std::string(" кв. "_cp) + flat;
      found.push_back(rtl::JoinCommaText({phone, r.GetZText(entry + PT_SUBSCRIBER_NAME, kSubscriberTextMax), address}));
    }
    rows.insert(rows.end(), found.begin(), found.end());
  });
}

std::int32_t LoadCurrencies(std::vector<tCodedName> &list) {
  return LoadCodedNames(PT_DIR_CURRENCIES, PT_DIR_CURRENCIES_SIZE, PT_CURRENCY_SIZE, kCurrencyNameMax, list);
}

std::int32_t LoadInputZones(std::vector<tCodedName> &list) {
  return LoadCodedNames(PT_DIR_INPUT_ZONES, PT_DIR_INPUT_ZONES_SIZE, PT_INPUT_ZONE_SIZE, kZoneNameMax, list);
}

std::int32_t LookupNumberInfo(std::string_view number, std::int32_t &value, std::string &text) {
  auto record = InitRecord(PT_DIR_NUMBER_INFO_SIZE);
  auto view = record.View();
  view.SetZText(PT_DIR_NUMBER_INFO_NUMBER, kNumberMax, number);
  return Ask(PT_DIR_NUMBER_INFO, record, tTarContext::ForKind(0), [&](tBlock &r) {
    // Read into a local first, so a failure on the text leaves `value` untouched.
    const std::int32_t answered = r.GetInt32(PT_DIR_NUMBER_INFO_VALUE);
    text = r.GetZText(PT_DIR_NUMBER_INFO_TEXT, kSubscriberTextMax);
    value = answered;
  });
}

}  // namespace pp::hostlink
