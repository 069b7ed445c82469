// The order blank's number questions to the host's directories, each with a per-blank cache so that a
// number is asked about once: ResolveNumber (three forms of a number from the number-forms directory)
// and GetNumberInfo (the number-information directory). The blank owns the caches (key lists, one
// line per number) and passes them in; a null cache means the blank keeps none.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/rtl/key_list.h"

namespace pp::hostlink {

struct tNumberFormsResult {
  std::string form1;
  std::string form2;
  std::string form3;
};

// The three forms of a number: each a replacement of the host's number-forms directory followed by
// the rest of the number after the prefix it matched; the trimmed number itself when the directory
// has no match, the number is empty or there is no cache. `zone` gives the zone code to ask with (the
// zone of the blank's tarification session, else its input zone id); it is called only when the
// directory is asked, so a cached number costs no request at all, not even the zone's.
tNumberFormsResult ResolveNumber(rtl::tKeyList *cache, const std::function<std::int32_t()> &zone,
                                 std::string_view number);

// The host's number information of a number: its value, -1 when the lookup fails; none for an empty
// number. Failures are cached too.
std::optional<std::int32_t> GetNumberInfo(rtl::tKeyList &cache, std::string_view number);

}  // namespace pp::hostlink
