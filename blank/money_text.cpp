#include "blank/money_text.h"

#include <limits>

#include "platform/rtl/errors.h"
#include "support/codecs.h"

namespace pp::blank {

std::string MoneyToText(rtl::Currency value) { return support::FloatToText(value.ToDouble()); }

rtl::Currency TextToMoney(std::string_view text, rtl::Currency def) {
  // A NaN marks the unreadable text, so that a default outside the doubles' exact range is kept.
  const double units = support::TextToFloat(text, std::numeric_limits<double>::quiet_NaN());
  if (units != units) return def;
  try {
    return rtl::Currency::FromDouble(units);
  } catch (const rtl::tConvertError &) {
    return def;
  }
}

}  // namespace pp::blank
