/*
 * Packs the group, priority and flags of an offered code into one 32-bit word, keeps that word in
 * the list item's object slot and unpacks it when chosen codes are weighed. AddOfferedCode and
 * OfferedAttributes are the two ends of that slot; CodeListPriority runs a comma list through
 * CodePriority and folds the answers into one result. No state is kept between calls.
 */
#include "blank/service_priority.h"

#include <algorithm>
#include <cstdint>

#include "platform/rtl/integers.h"
#include "platform/rtl/text.h"
#include "pt_pp/tar_records.h"
#include "support/codecs.h"

namespace pp::blank {

tNameMarks ServiceNameMarks(std::string_view name) {
  tNameMarks marks;
  const std::string_view trimmed = rtl::TrimView(name);
  if (trimmed.starts_with(PT_TAR_PRIORITY_MARK)) {
    const std::string_view rest = trimmed.substr(1);
    // The search gives npos when the digits run to the end, so min cuts it to the length: "!12x"
    // reads 12, "!7" reads 7.
    const std::size_t digits = std::min(rest.find_first_not_of("0123456789"), rest.size());
    marks.priority = rtl::StrToIntDef(rest.substr(0, digits), 0);
    return marks;
  }
  for (const char c : trimmed) {
    if (c == '@')
      marks.flags |= PT_TAR_FLAG_AT;
    else if (c == '^')
      marks.flags |= PT_TAR_FLAG_CARET;
    else if (c == '~')
      marks.flags |= PT_TAR_FLAG_TILDE;
    else
      break;
  }
  return marks;
}

std::uint32_t ServiceAttributes(std::int32_t group, std::int32_t priority, std::int32_t flags) {
  // The priority is masked before the shift so that it cannot spill into the group: group 3,
  // priority 300 and flags 1 give 0x00032C01.
  return (static_cast<std::uint32_t>(group) << PT_TAR_VALUE_GROUP_SHIFT) |
         ((static_cast<std::uint32_t>(priority) & PT_TAR_VALUE_PRIORITY_MASK) << PT_TAR_VALUE_PRIORITY_SHIFT) |
         (static_cast<std::uint32_t>(flags) & PT_TAR_VALUE_FLAGS_MASK);
}

std::int32_t AttributeGroup(std::uint32_t attributes) {
  return static_cast<std::int32_t>(attributes >> PT_TAR_VALUE_GROUP_SHIFT);
}

std::uint32_t OfferedAttributes(const rtl::tStringList &offered, std::size_t i) {
  // The pointer is a number in disguise and must not be dereferenced.
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(offered.Object(i)));
}

void AddOfferedCode(rtl::tStringList &offered, std::string code, std::uint32_t attributes) {
  offered.Add(std::move(code), reinterpret_cast<void *>(static_cast<std::uintptr_t>(attributes)));
}

std::int32_t CodePriority(const rtl::tStringList *offered, std::string_view code, std::int32_t &flags) {
  flags = 0;
  const std::ptrdiff_t i = offered != nullptr ? offered->IndexOf(code) : -1;
  if (i < 0) return -1;
  const auto attributes = OfferedAttributes(*offered, static_cast<std::size_t>(i));
  flags = static_cast<std::int32_t>(attributes & PT_TAR_VALUE_FLAGS_MASK);
  return static_cast<std::int32_t>((attributes >> PT_TAR_VALUE_PRIORITY_SHIFT) & PT_TAR_VALUE_PRIORITY_MASK);
}

tListPriority CodeListPriority(const rtl::tStringList *offered, std::string_view commaList) {
  tListPriority best;
  for (const auto &code : rtl::SplitCommaText(commaList)) {
    std::int32_t flags = 0;
    const std::int32_t priority = CodePriority(offered, code, flags);
    // Flags count even for a code that loses on priority; a code not offered adds none, and its -1
    // cannot beat the starting 0.
    best.flags |= flags;
    // Only a strictly higher priority replaces the best, which starts at 0: codes of priority 0
    // never become the prior service.
    if (priority > best.priority) {
      best.priority = priority;
      best.code = code;
    }
  }
  return best;
}

bool SameCodes(std::string_view a, std::string_view b) {
  // One direction alone would accept a list that is only part of the other.
  return support::CommaListDifference(a, b).empty() && support::CommaListDifference(b, a).empty();
}

}  // namespace pp::blank
