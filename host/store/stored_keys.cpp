#include "host/store/stored_keys.h"

#include "platform/rtl/key_list.h"
#include "platform/rtl/settings.h"

namespace pp::host {
namespace {

rtl::tFormatSettings PointSettings() {
  rtl::tFormatSettings settings = rtl::Settings();
  settings.DecimalSeparator = '.';
  return settings;
}

}  // namespace

std::string StoredValue(std::string_view text, std::string_view key) { return std::string(rtl::tKeyList(text).Get(key)); }

rtl::Currency StoredMoney(std::string_view text, std::string_view key) {
  return rtl::StrToCurrDef(StoredValue(text, key), rtl::Currency(), PointSettings());
}

std::string WithStoredMoney(std::string_view text, std::string_view key, rtl::Currency value) {
  rtl::tKeyList keys(text);
  keys.Set(key, rtl::CurrToStrF(value, rtl::tFloatFormat::Fixed, 5, PointSettings()));
  return keys.Text();
}

}  // namespace pp::host
