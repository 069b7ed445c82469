// Line lists inside a stored text: a count key (prefix + "Count", decimal) and one key per line
// (prefix + the line number in decimal, counted from 0). An empty line writes no key, since a key with
// an empty value is never stored; reading a missing numbered key gives an empty line. The history
// ("H."), the message ("17.") and the information values ("F.") of a blank use this form.
#pragma once

#include <string_view>

#include "platform/rtl/key_list.h"
#include "platform/rtl/string_list.h"

namespace pp::blank {

// Writes the count and every non-empty line; an empty list writes nothing at all.
void SaveLineList(rtl::tKeyList &keys, std::string_view prefix, const rtl::tStringList &lines);
// The lines stored under `prefix`; a missing count, one that is not a number or one not above 0 gives
// no lines. Empty lines at the end are not kept (the list never writes them), and no list reads more
// than 65,536 lines.
rtl::tStringList LoadLineList(const rtl::tKeyList &keys, std::string_view prefix);

}  // namespace pp::blank
