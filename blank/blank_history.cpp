#include "blank/blank_history.h"

#include "blank/stored_lines.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/integers.h"
#include "platform/rtl/text.h"
#include "support/codecs.h"

namespace pp::blank {
namespace {

constexpr char kStampEnd = '|';
constexpr std::string_view kKeyPrefix = "H.";

// A part of a compact line, positions counted from 0. It reads when it is a decimal integer whose low
// 16 bits are not all ones; the value is those 16 bits.
bool ReadPart(std::string_view line, std::size_t from, std::size_t length, std::int32_t &value) {
  const std::string_view part = from < line.size() ? line.substr(from, length) : std::string_view{};
  std::int32_t number = 0;
  if (!rtl::TryStrToInt(rtl::TrimView(part), number)) return false;
  if ((number & 0xFFFF) == 0xFFFF) return false;
  value = number & 0xFFFF;
  return true;
}

}  // namespace

tBlankHistory::tBlankHistory() {
  lines_.SetSorted(true);
  lines_.Duplicates = rtl::tStringList::tDuplicates::Accept;
}

std::int32_t tBlankHistory::Add(std::string_view text, rtl::tDateTime when) {
  std::string line = support::DateTimeToStamp(when);
  line += kStampEnd;
  line += text;
  return static_cast<std::int32_t>(lines_.Add(std::move(line)));
}

bool tBlankHistory::GetEntry(std::int32_t index, rtl::tDateTime &when, std::string &text) const {
  when = 0;
  text.clear();
  if (index < 0 || index >= GetCount()) return false;
  const std::string_view line = lines_[static_cast<std::size_t>(index)];
  const auto end = line.find(kStampEnd);
  when = support::StampToDateTime(line.substr(0, end), 0);
  if (end != std::string_view::npos) text = line.substr(end + 1);
  return true;
}

void tBlankHistory::SaveToList(rtl::tStringList *list) const {
  if (list == nullptr) return;
  list->Clear();
  rtl::tDateTime lastHour = 0;
  std::string text;
  for (std::int32_t i = 0; i < GetCount(); ++i) {
    rtl::tDateTime when = 0;
    GetEntry(i, when, text);
    // Hours are compared on the rounded millisecond count, like every date-time boundary.
    const rtl::tDateTime hour = rtl::StartOfHour(when);
    if (i == 0 || hour != lastHour) {
      list->Add(rtl::FormatDateTime("'H'YYYYMMDDHH", when));
      lastHour = hour;
    }
    list->Add(rtl::FormatDateTime("'I'NNSS", when) + text);
  }
}

void tBlankHistory::LoadFromList(const rtl::tStringList *list) {
  Clear();
  if (list == nullptr) return;
  rtl::tDateTime hour = 0;
  for (const auto &item : *list) {
    const std::string_view line = item.text;
    if (line.empty()) continue;
    if (line[0] == 'H') {
      std::int32_t year = 0, month = 0, day = 0, hh = 0;
      if (!ReadPart(line, 1, 4, year) || !ReadPart(line, 5, 2, month) || !ReadPart(line, 7, 2, day) ||
          !ReadPart(line, 9, 2, hh))
        continue;
      rtl::tDateTime date = 0;
      if (!rtl::TryEncodeDate(year, month, day, date) || hh > 23)
        throw tHistoryError("impossible history header " + std::string(line));
      hour = rtl::DayAndMsToDateTime(rtl::Trunc(date), std::int64_t{hh} * 3600000);
    } else if (line[0] == 'I') {
      std::int32_t minutes = 0, seconds = 0;
      if (!ReadPart(line, 1, 2, minutes) || !ReadPart(line, 3, 2, seconds)) continue;
      // Minutes and seconds are not held to 59: the entry lands that far after its header hour, also
      // before 1900, where adding to the double would move it backwards.
      Add(line.size() > 5 ? line.substr(5) : std::string_view{},
          rtl::IncMilliSecond(hour, (std::int64_t{minutes} * 60 + seconds) * 1000));
    }
  }
}

void tBlankHistory::SaveToKeys(rtl::tKeyList &keys) const {
  rtl::tStringList compact;
  SaveToList(&compact);
  SaveLineList(keys, kKeyPrefix, compact);
}

void tBlankHistory::LoadFromKeys(const rtl::tKeyList &keys) {
  Clear();
  const auto compact = LoadLineList(keys, kKeyPrefix);
  if (compact.Count() > 0) LoadFromList(&compact);
}

}  // namespace pp::blank
