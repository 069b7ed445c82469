// tBlankHistory: the time-stamped lines that tell what happened to an order (created or taken by an
// operator, calls attached and detached, postponed, archived, annulled). Every blank owns one; the
// blank window shows it, the print macros print it and the stored text carries it in the compact form.
//
// Each entry is one line "YYYYMMDDHHNNSS|text" in a sorted list that keeps duplicates and compares
// without regard to letter case, so entries are in time order and, within one second, in text order.
// The first "|" ends the time stamp; the text may hold further "|" but no line break.
//
// The compact form writes each date and hour once: a header line "H" + "YYYYMMDDHH" whenever the hour
// changes, then one item line "I" + "NNSS" + text per entry. A header whose date or hour is impossible
// makes loading fail with tHistoryError, which fails the load of the whole stored text.
// Used on the host's thread by the blank, its window and its stored text.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/rtl/date_time.h"
#include "platform/rtl/key_list.h"
#include "platform/rtl/string_list.h"

namespace pp::blank {

class tHistoryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class tBlankHistory {
 public:
  tBlankHistory();

  std::int32_t GetCount() const { return static_cast<std::int32_t>(lines_.Count()); }
  void Clear() { lines_.Clear(); }
  // Inserts the entry at its sorted place (fractions of a second are dropped); answers its index.
  std::int32_t Add(std::string_view text, rtl::tDateTime when);
  // For 0 <= index < count: the entry's date-time (0 when its stamp does not decode) and text, true.
  // Otherwise date-time 0, empty text, false.
  bool GetEntry(std::int32_t index, rtl::tDateTime &when, std::string &text) const;

  // Replaces the lines of `list` with the compact form; a null list is ignored.
  void SaveToList(rtl::tStringList *list) const;
  // Clears the history, then reads the compact form; a null list leaves it empty. Throws tHistoryError
  // for a header with an impossible date or an hour above 23.
  void LoadFromList(const rtl::tStringList *list);

  // The compact form inside a stored text: "H.Count" and H.0, H.1 ... Nothing is written for an empty
  // history. Loading clears the history first; a missing or unreadable count reads as no lines.
  void SaveToKeys(rtl::tKeyList &keys) const;
  void LoadFromKeys(const rtl::tKeyList &keys);

 private:
  rtl::tStringList lines_;
};

}  // namespace pp::blank
