// The keys and values of an order blank's tariff cache: a key list in which each cost and duration
// question the blank has asked this minute names its answer. A key is a prefix and a text built from
// the question (the cache moment, the numbers, the codes ...), with every "=" written "|" so that it
// stays one key; the moment in the key is the minute of the question plus one second, so the next
// minute asks again.
//
// Prefixes: "1_" cost of a talk, value "cost,status" (the cost in currency units with five
// decimals); "3_" maximum duration of both sides, value "duration,status"; "2_" is kept for side B
// durations: nothing writes it, but limiting the ordered duration drops it with "3_". The key
// builders write into a buffer the caller keeps, so a question answered from the cache needs no new
// memory. Pure functions; used by the order blank.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/key_list.h"

namespace pp::blank {

inline constexpr std::string_view kCostKeyPrefix = "1_";
inline constexpr std::string_view kSideBDurationKeyPrefix = "2_";
inline constexpr std::string_view kDurationKeyPrefix = "3_";

// The moment text of a key: the cache moment (CacheMoment) as "YYYYMMDDHHNNSS".
std::string CacheStampOf(rtl::tDateTime moment);
// "1_" + the moment text, duration as 8 hex digits, the trimmed number right-aligned in 32,
// "FFFFFFFF" (the channel), the trimmed codes, the side (0 side B, 1 side A).
void BuildCostKey(std::string &key, std::string_view stamp, std::int32_t duration, std::string_view number,
                  std::string_view codes, bool sideA);
// "3_" + the moment text, the trimmed side B number right-aligned in 32, "FFFFFFFF", the trimmed
// codes, the trimmed side A number right-aligned in 32, "FFFFFFFF".
void BuildDurationKey(std::string &key, std::string_view stamp, std::string_view sideBNumber, std::string_view codes,
                      std::string_view sideANumber);

std::string CostValue(rtl::Currency cost, std::int32_t status);
// An unreadable cost gives -1.0, an unreadable status 0.
void ReadCostValue(std::string_view value, rtl::Currency &cost, std::int32_t &status);
std::string DurationValue(std::int32_t duration, std::int32_t status);
// Each part 0 when unreadable.
void ReadDurationValue(std::string_view value, std::int32_t &duration, std::int32_t &status);

// Removes every entry whose key begins with `prefix`.
void DropCacheEntries(rtl::tKeyList &cache, std::string_view prefix);

}  // namespace pp::blank
