// Priorities and flags of service and note codes. The tarification offers the codes of a blank's
// payment type in a string list, each item a code with its 32-bit attribute word as the item's tag:
// bits 0-7 flags, bits 8-15 priority, bits 16-31 the group. The order blank derives from the chosen
// codes its prior service (the first code of the highest priority above 0), that priority, and the
// union of the flags. Pure functions over the lists given; used by the order blank.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/string_list.h"

namespace pp::blank {

// What the name of an offered code says of it: a trimmed name that begins with "!" gives the
// priority in the decimal digits after it (0 when there are none) and no flags; otherwise each
// leading "@", "^" or "~" sets the flag 1, 2 or 4 and the priority is 0.
struct tNameMarks {
  std::int32_t priority = 0;
  std::int32_t flags = 0;
};
tNameMarks ServiceNameMarks(std::string_view name);

// The attribute word of a group, a priority (kept modulo 256) and flags.
std::uint32_t ServiceAttributes(std::int32_t group, std::int32_t priority, std::int32_t flags);
// The group in an attribute word.
std::int32_t AttributeGroup(std::uint32_t attributes);
// The attribute word kept with item i of the offered list.
std::uint32_t OfferedAttributes(const rtl::tStringList &offered, std::size_t i);
// Appends an offered code with its attribute word.
void AddOfferedCode(rtl::tStringList &offered, std::string code, std::uint32_t attributes);

// The priority of an offered code (its flags in `flags`), or -1 with no flags when the list does not
// offer it (letter case ignored). A missing list offers nothing.
std::int32_t CodePriority(const rtl::tStringList *offered, std::string_view code, std::int32_t &flags);

struct tListPriority {
  std::string code;           // the first code of the highest priority above 0; empty when none
  std::int32_t priority = 0;  // its priority, 0 when none
  std::int32_t flags = 0;     // the union of the flags of every code
};
tListPriority CodeListPriority(const rtl::tStringList *offered, std::string_view commaList);

// Whether two comma lists hold the same codes the same number of times, letter case ignored.
bool SameCodes(std::string_view a, std::string_view b);

}  // namespace pp::blank
