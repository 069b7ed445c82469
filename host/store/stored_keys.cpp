#include "host/store/stored_keys.h"

#include "platform/rtl/key_list.h"
#include "platform/rtl/settings.h"
#include "platform/rtl/text.h"

namespace pp::host {
namespace {

rtl::tFormatSettings PointSettings() {
  rtl::tFormatSettings settings = rtl::Settings();
  settings.DecimalSeparator = '.';
  return settings;
}

}  // namespace

std::string StoredValue(std::string_view text, std::string_view key) {
  // The key list's rules, read off the text line by line: the ledger reads a few keys of every
  // order's text each time it checks, and building the whole list for each would cost more than all
  // the rest of the check.
  text = text.substr(0, text.find('\0'));
  const std::string wanted = rtl::AnsiUpperCase(key);
  while (!text.empty()) {
    const auto end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    const auto equals = line.find('=');
    if (equals == key.size() && rtl::AnsiUpperCase(line.substr(0, equals)) == wanted)
      return std::string(line.substr(equals + 1));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1));
  }
  return {};
}

rtl::Currency StoredMoney(std::string_view text, std::string_view key) {
  return rtl::StrToCurrDef(StoredValue(text, key), rtl::Currency(), PointSettings());
}

std::string WithStoredMoney(std::string_view text, std::string_view key, rtl::Currency value) {
  rtl::tKeyList keys(text);
  keys.Set(key, rtl::CurrToStrF(value, rtl::tFloatFormat::Fixed, 5, PointSettings()));
  return keys.Text();
}

}  // namespace pp::host
