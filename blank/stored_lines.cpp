#include "blank/stored_lines.h"

#include <algorithm>
#include <string>

#include "platform/rtl/integers.h"
#include "platform/rtl/text.h"

namespace pp::blank {
namespace {

std::string Key(std::string_view prefix, std::string_view suffix) {
  std::string key(prefix);
  key += suffix;
  return key;
}

// No list of a blank holds more lines than this; a count or line number beyond it is forged.
constexpr std::int64_t kMaxLines = 65536;

// How many lines are read of a list stating `count`: up to the last line below the count (and below
// kMaxLines) whose numbered key gives a non-empty value. The lines after it can only be empty; leaving
// them out keeps a forged count from stalling the load, and makes what is read depend on the list's own
// keys alone, so a list reads back as it was written.
std::int64_t LinesWorthReading(const rtl::tKeyList &keys, std::string_view prefix, std::int64_t count) {
  const std::int64_t limit = std::min(count, kMaxLines);
  std::int64_t highest = -1;
  for (std::size_t i = 0; i < keys.Count(); ++i) {
    const auto key = keys.Key(i);
    if (key.size() <= prefix.size() || !rtl::SameText(key.substr(0, prefix.size()), prefix)) continue;
    std::int32_t index = 0;
    if (!rtl::TryStrToInt(key.substr(prefix.size()), index) || index <= highest || index >= limit) continue;
    // The line as the reading finds it: the first key spelled that way.
    if (!keys.Get(Key(prefix, rtl::IntToStr(index))).empty()) highest = index;
  }
  return highest + 1;
}

}  // namespace

void SaveLineList(rtl::tKeyList &keys, std::string_view prefix, const rtl::tStringList &lines) {
  if (lines.Empty()) return;
  keys.Set(Key(prefix, "Count"), rtl::IntToStr(static_cast<std::int64_t>(lines.Count())));
  for (std::size_t i = 0; i < lines.Count(); ++i)
    keys.Set(Key(prefix, rtl::IntToStr(static_cast<std::int64_t>(i))), lines[i]);
}

rtl::tStringList LoadLineList(const rtl::tKeyList &keys, std::string_view prefix) {
  rtl::tStringList lines;
  const std::int64_t count = LinesWorthReading(keys, prefix, rtl::StrToIntDef(keys.Get(Key(prefix, "Count")), 0));
  for (std::int64_t i = 0; i < count; ++i) lines.Add(std::string(keys.Get(Key(prefix, rtl::IntToStr(i)))));
  return lines;
}

}  // namespace pp::blank
