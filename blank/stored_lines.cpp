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

// A count far beyond the lines the text holds would only add empty lines, one lookup each; reading
// stops after the last line the text could hold, so a forged count cannot stall the load.
std::int64_t LinesWorthReading(const rtl::tKeyList &keys, std::string_view prefix) {
  std::int64_t highest = -1;
  for (std::size_t i = 0; i < keys.Count(); ++i) {
    const auto key = keys.Key(i);
    if (key.size() <= prefix.size() || !rtl::SameText(key.substr(0, prefix.size()), prefix)) continue;
    std::int32_t index = 0;
    if (rtl::TryStrToInt(key.substr(prefix.size()), index) && index > highest) highest = index;
  }
  return std::max<std::int64_t>(highest + 1, static_cast<std::int64_t>(keys.Count()));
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
  const std::int64_t count =
      std::min<std::int64_t>(rtl::StrToIntDef(keys.Get(Key(prefix, "Count")), 0), LinesWorthReading(keys, prefix));
  for (std::int64_t i = 0; i < count; ++i) lines.Add(std::string(keys.Get(Key(prefix, rtl::IntToStr(i)))));
  return lines;
}

}  // namespace pp::blank
