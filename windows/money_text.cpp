#include "windows/money_text.h"

#include "platform/rtl/format.h"
#include "platform/rtl/settings.h"
#include "platform/rtl/text.h"

namespace pp::windows {

std::string MoneyText(rtl::Currency value) {
  // A point whatever the workstation's decimal separator.
  rtl::tFormatSettings settings = rtl::Settings();
  settings.DecimalSeparator = '.';
  return rtl::Trim(rtl::Format("%11.2f", {value}, settings));
}

}  // namespace pp::windows
