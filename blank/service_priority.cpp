#include "blank/service_priority.h"

#include <cstdint>

#include "support/codecs.h"

namespace pp::blank {

std::uint32_t ServiceAttributes(std::int32_t group, std::int32_t priority, std::int32_t flags) {
  return (static_cast<std::uint32_t>(group) << 16) | ((static_cast<std::uint32_t>(priority) & 0xFF) << 8) |
         (static_cast<std::uint32_t>(flags) & 0xFF);
}

void AddOfferedCode(rtl::tStringList &offered, std::string code, std::uint32_t attributes) {
  offered.Add(std::move(code), reinterpret_cast<void *>(static_cast<std::uintptr_t>(attributes)));
}

std::int32_t CodePriority(const rtl::tStringList *offered, std::string_view code, std::int32_t &flags) {
  flags = 0;
  const std::ptrdiff_t i = offered != nullptr ? offered->IndexOf(code) : -1;
  if (i < 0) return -1;
  const auto attributes =
      static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(offered->Object(static_cast<std::size_t>(i))));
  flags = static_cast<std::int32_t>(attributes & 0xFF);
  return static_cast<std::int32_t>((attributes >> 8) & 0xFF);
}

tListPriority CodeListPriority(const rtl::tStringList *offered, std::string_view commaList) {
  tListPriority best;
  for (const auto &code : rtl::SplitCommaText(commaList)) {
    std::int32_t flags = 0;
    const std::int32_t priority = CodePriority(offered, code, flags);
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
  return support::CommaListDifference(a, b).empty() && support::CommaListDifference(b, a).empty();
}

std::size_t CountOfferedInGroups(const rtl::tStringList *offered, std::int32_t first, std::int32_t last) {
  if (offered == nullptr) return 0;
  std::size_t count = 0;
  for (std::size_t i = 0; i < offered->Count(); ++i) {
    const auto group = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(offered->Object(i))) >> 16);
    if (group >= first && group <= last) ++count;
  }
  return count;
}

}  // namespace pp::blank
