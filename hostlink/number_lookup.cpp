/*
 * Answers number questions from a cache keyed by the trimmed number and turns to the directory
 * only on a miss. Answers are stored as comma text, so a cached line is split and checked before
 * use, and one that does not parse is dropped and asked again. Whatever the directory says, the
 * outcome is stored before it is returned.
 */
#include "hostlink/number_lookup.h"

#include <vector>

#include "hostlink/directory.h"
#include "platform/rtl/integers.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/text.h"

namespace pp::hostlink {

tNumberFormsResult ResolveNumber(rtl::tKeyList *cache, const std::function<std::int32_t()> &zone,
                                 std::string_view number) {
  const std::string trimmed = rtl::Trim(number);
  tNumberFormsResult result{trimmed, trimmed, trimmed};
  if (trimmed.empty() || cache == nullptr) return result;

  if (cache->Contains(trimmed)) {
    const auto items = rtl::SplitCommaText(cache->Get(trimmed));
    if (items.size() >= 3) return {items[0], items[1], items[2]};
    cache->Remove(trimmed);  // unreadable: asked anew below
  }

  tNumberForms forms;
  // All three conditions guard the cut below: a failed lookup, an empty prefix or one the number
  // does not start with leaves the three forms equal to the number.
  if (LookupNumberForms(zone(), trimmed, forms) == 0 && !forms.prefix.empty() && trimmed.starts_with(forms.prefix)) {
    // With number "00123", prefix "00" and replacements "A", "B" and "C", the rest is "123" and
    // the forms become "A123", "B123" and "C123".
    const std::string_view rest = std::string_view(trimmed).substr(forms.prefix.size());
    result = {forms.replacements[0] + std::string(rest), forms.replacements[1] + std::string(rest),
              forms.replacements[2] + std::string(rest)};
  }
  result.form1 = rtl::Trim(result.form1);
  // Reached after a failed lookup too, so the unchanged number is cached and the directory is not
  // asked again while the line stays.
  cache->Set(trimmed, rtl::JoinCommaText({result.form1, result.form2, result.form3}));
  return result;
}

std::optional<std::int32_t> GetNumberInfo(rtl::tKeyList &cache, std::string_view number) {
  const std::string trimmed = rtl::Trim(number);
  if (trimmed.empty()) return std::nullopt;

  if (cache.Contains(trimmed)) {
    const auto items = rtl::SplitCommaText(cache.Get(trimmed));
    std::int32_t value = 0;
    if (items.size() >= 2 && rtl::TryStrToInt(items[0], value)) return value;
    cache.Remove(trimmed);  // unreadable: asked anew below
  }

  std::int32_t value = -1;
  std::string text;
  // Any nonzero result forces -1, whatever the lookup left in the variable.
  if (LookupNumberInfo(trimmed, value, text) != 0) value = -1;
  // The text is kept with the value; a single space stands for an empty one.
  cache.Set(trimmed, rtl::JoinCommaText({rtl::IntToStr(value), text.empty() ? std::string(" ") : text}));
  return value;
}

}  // namespace pp::hostlink
