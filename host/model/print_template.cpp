/*
 * Fills a text template by handing each field in braces to a callback and putting the answer in
 * its place, and turns the plug-in's typed values into printable text. Fields are found from left
 * to right and numbered as they are met, so the callback can tell repeated names apart. Everything
 * outside a field is copied unchanged.
 */
#include "host/model/print_template.h"

#include <cstring>

#include "platform/rtl/currency.h"
#include "platform/rtl/date_format.h"

namespace pp::host {
namespace {

constexpr std::string_view kDefaultPicture = "DD.MM.YYYY HH:NN";

template <typename T>
T ReadLittleEndian(std::string_view data) {
  std::uint64_t bits = 0;
  // Starts at the last byte so that the first ends up lowest: 10 27 00 00 in hex gives 10000. The
  // caller must have checked that `data` holds sizeof(T) bytes.
  for (std::size_t i = sizeof(T); i-- > 0;) bits = bits << 8 | static_cast<std::uint8_t>(data[i]);
  T value;
  if constexpr (sizeof(T) == 8) {
    std::memcpy(&value, &bits, 8);
  } else {
    const auto low = static_cast<std::uint32_t>(bits);
    std::memcpy(&value, &low, 4);
  }
  return value;
}

// Reads the field that starts at the brace `open`; false when the text there is no field.
bool ParseField(std::string_view text, std::size_t open, std::size_t &close, tPrintField &field) {
  if (open + 1 >= text.size() || text[open + 1] != '\\') return false;
  close = text.find('}', open);
  if (close == std::string_view::npos) return false;
  std::string_view inner = text.substr(open + 2, close - open - 2);
  while (!inner.empty() && inner.back() == ' ') inner.remove_suffix(1);
  const auto comma = inner.find(',');
  // Without a comma the whole inner text is the name; `{\DATE,"DD.MM"}` gives the name DATE and
  // the picture DD.MM.
  field.name = std::string(inner.substr(0, comma));
  field.picture.clear();
  if (comma != std::string_view::npos) {
    std::string_view picture = inner.substr(comma + 1);
    if (picture.size() >= 2 && picture.front() == '"' && picture.back() == '"')
      picture = picture.substr(1, picture.size() - 2);
    field.picture = std::string(picture);
  }
  return true;
}

}  // namespace

std::string FillPrintTemplate(std::string_view text, const tFieldValue &value) {
  std::string out;
  tPrintField field;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto open = text.find('{', at);
    if (open == std::string_view::npos) break;
    std::size_t close = 0;
    if (!ParseField(text, open, close, field)) {
      // A brace that opens no field is plain text. Scanning resumes right behind it, so in
      // `{{\SUM}` the second brace still starts a field.
      out.append(text.substr(at, open + 1 - at));
      at = open + 1;
      continue;
    }
    out.append(text.substr(at, open - at));
    std::string printed = value(field);
    const std::size_t width = close - open + 1;
    // Padding to the field's own width, braces included, keeps the columns behind it in line:
    // "abc" in a 10-character field gets 7 spaces. A longer value is not cut and pushes the line
    // on.
    if (printed.size() < width) printed.append(width - printed.size(), ' ');
    out += printed;
    ++field.number;
    at = close + 1;
  }
  if (at < text.size()) out.append(text.substr(at));
  return out;
}

// Data of the wrong size for a number, money or date prints as empty, as does an unknown kind. The
// picture matters for dates alone.
std::string PrintTypedValue(std::uint8_t kind, std::string_view data, std::string_view picture) {
  switch (kind) {
    case 1:
      return std::string(data);
    case 2:
      return data.size() == 4 ? std::to_string(ReadLittleEndian<std::int32_t>(data)) : std::string();
    case 3: {
      if (data.size() != 8) return {};
      rtl::tFormatSettings settings = rtl::Settings();
      settings.DecimalSeparator = '.';
      return rtl::CurrToStrF(rtl::Currency::FromRaw(ReadLittleEndian<std::int64_t>(data)), rtl::tFloatFormat::Fixed, 2,
                             settings);
    }
    case 5:
      return data.size() == 8
                 ? rtl::FormatDateTime(picture.empty() ? kDefaultPicture : picture, ReadLittleEndian<double>(data))
                 : std::string();
    default:
      return {};
  }
}

}  // namespace pp::host
