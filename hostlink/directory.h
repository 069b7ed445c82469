// Directory lookups: the host's directories of places, subscribers, currencies, input zones, number
// forms and number information, asked through the request transport (host message 0x50001). Each
// lookup builds its record, sends it and reads the answer only when the result code is 0; any other
// result is answered as it is and leaves the outputs as they were. No lookup raises. Used by the order
// blank and its window.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pp::hostlink {

// The number-forms directory's answer for a number: the prefix it matched and three replacements.
struct tNumberForms {
  std::string prefix;
  std::array<std::string, 3> replacements;
};

// The details of a place the order blank keeps as its destination.
struct tPlaceDetails {
  std::array<std::string, 4> texts;
  std::int32_t value = 0;
};

// A name with the code or id the host attached to it.
struct tCodedName {
  std::string name;
  std::int32_t code = 0;
  friend bool operator==(const tCodedName &, const tCodedName &) = default;
};

std::int32_t LookupNumberForms(std::int32_t zone, std::string_view number, tNumberForms &forms);
// `fullCode` is the long-distance prefix followed by the place code (at most 16 characters are sent).
// On success the place's names, upper-cased, are appended to `names` (one empty item when it has none)
// and its details are written to `details`.
std::int32_t LookupPlaceByCode(std::int32_t tarKind, std::string_view fullCode, std::vector<std::string> &names,
                               tPlaceDetails &details);
// Rows of comma texts: per place, one row for each name taken (a name beginning with `text`, or every
// name when `text` holds "%"), holding the code without the long-distance prefix and the names taken
// so far. The rows are appended to `rows`.
std::int32_t LookupPlacesByName(std::int32_t tarKind, std::string_view text, std::vector<std::string> &rows);
// Rows of comma texts: phone, name, address, for every subscriber with a phone. Appended to `rows`.
std::int32_t LookupSubscribers(std::int32_t tarKind, std::string_view name, std::vector<std::string> &rows);
// The names upper-cased with their codes; appended to `list`.
std::int32_t LoadCurrencies(std::vector<tCodedName> &list);
std::int32_t LoadInputZones(std::vector<tCodedName> &list);
std::int32_t LookupNumberInfo(std::string_view number, std::int32_t &value, std::string &text);

}  // namespace pp::hostlink
