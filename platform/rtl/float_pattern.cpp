/*
 * Formats a decimal value by walking a number picture twice: Analyse counts what a section's
 * placeholders ask for, then tPictureWriter copies the section's text and puts the digits in their
 * places. FormatDecimal ties the steps together: it splits the picture, picks a section from the
 * rounded value and its sign, rounds to that section's layout and writes. Rounding must come
 * before Write, which takes the digits as they stand, and both must be given the layout of the
 * same section. The two public functions differ in how they obtain the decimal and in their digit
 * limit.
 */
#include "platform/rtl/float_pattern.h"

#include <array>

#include "platform/rtl/decimal.h"
#include "platform/rtl/integers.h"

namespace pp::rtl {
namespace {

bool IsQuote(char c) { return c == '"' || c == '\''; }

// The index past a quoted run that starts at `at`; an unclosed quote runs to the end.
std::size_t SkipQuoted(std::string_view picture, std::size_t at) {
  // The same quote character must close the run, so an apostrophe inside double quotes is plain
  // text.
  const std::size_t close = picture.find(picture[at], at + 1);
  return close == std::string_view::npos ? picture.size() : close + 1;
}

// The sign is required: an 'E' followed by anything else stays literal text.
bool IsExponentAt(std::string_view picture, std::size_t i) {
  return (picture[i] == 'E' || picture[i] == 'e') && i + 1 < picture.size() &&
         (picture[i + 1] == '+' || picture[i + 1] == '-');
}

std::array<std::string_view, 3> SplitSections(std::string_view picture) {
  std::array<std::string_view, 3> sections{};
  std::size_t start = 0, n = 0;
  // Stops after two separators, so the third section keeps a further ';' as text. Quoted runs are
  // jumped over because a ';' inside them does not split.
  for (std::size_t i = 0; i < picture.size() && n < 2;) {
    if (IsQuote(picture[i])) {
      i = SkipQuoted(picture, i);
    } else if (picture[i] == ';') {
      sections[n++] = picture.substr(start, i - start);
      start = ++i;
    } else {
      ++i;
    }
  }
  sections[n] = picture.substr(start);
  return sections;
}

// What the placeholders of one section ask for.
struct tLayout {
  int intPlaces = 0;  // '0' and '#' before the point
  int forcedInt = 0;  // of those, the ones from the first '0' on
  int minDecimals = 0, maxDecimals = 0;
  bool thousands = false;
  bool scientific = false;
  int exponentDigits = 0;
};

// For "#,##0.0#" this gives intPlaces 4, forcedInt 1, minDecimals 1, maxDecimals 2 and thousands
// set.
tLayout Analyse(std::string_view section) {
  tLayout l;
  bool point = false;
  int firstZero = -1;
  for (std::size_t i = 0; i < section.size();) {
    const char c = section[i];
    if (IsQuote(c)) {
      i = SkipQuoted(section, i);
      continue;
    }
    if (!l.scientific && IsExponentAt(section, i)) {
      l.scientific = true;
      for (i += 2; i < section.size() && section[i] == '0'; ++i) ++l.exponentDigits;
      continue;
    }
    if ((c == '0' || c == '#') && !l.scientific) {
      if (point) {
        ++l.maxDecimals;
        // A '0' also forces the decimals to its left: "0.#0" shows at least two.
        if (c == '0') l.minDecimals = l.maxDecimals;
      } else {
        if (c == '0' && firstZero < 0) firstZero = l.intPlaces;
        ++l.intPlaces;
      }
    } else if (c == '.') {
      point = true;
    } else if (c == ',') {
      l.thousands = true;
    }
    ++i;
  }
  l.forcedInt = firstZero < 0 ? 0 : l.intPlaces - firstZero;
  return l;
}

class tPictureWriter {
 public:
  tPictureWriter(std::string &out, const tFormatSettings &s) : out_(out), s_(s) {}

  // Rounds the value as the section's layout asks.
  static void Round(tDecimal &d, const tLayout &l, int maxDigits) {
    // d.exponent counts the digits before the point, so 1234.567 with two decimals keeps 4 + 2 = 6
    // digits. The scientific form has a digit count that does not depend on the value's size.
    if (l.scientific)
      RoundDecimal(d, std::max(1, l.intPlaces) + l.maxDecimals);
    else
      RoundDecimal(d, std::min(maxDigits, d.exponent + l.maxDecimals));
  }

  void Write(std::string_view section, const tLayout &l, const tDecimal &d) {
    // The integer digits, the decimals and the exponent the placeholders will show.
    const int mantissaInt = l.scientific ? std::max(1, l.intPlaces) : d.exponent;
    // Under "0.00E+00", 1234.5 is rounded to the digits 123 with d.exponent 4; one digit stands
    // before the point, so the exponent shown is 3, as in 1.23E+03. Zero has no digits and gets
    // exponent 0.
    int exponent = l.scientific && d.count > 0 ? d.exponent - mantissaInt : 0;
    std::string digitsInt;
    for (int i = 0; i < mantissaInt; ++i) digitsInt += At(d, i);
    if (static_cast<int>(digitsInt.size()) < l.forcedInt)
      digitsInt.insert(0, static_cast<std::size_t>(l.forcedInt) - digitsInt.size(), '0');
    std::string decimals;
    // Below 0.1 the index starts negative and At supplies the zeros after the point: 0.05 has
    // d.exponent -1 and gives "05".
    for (int i = 0; i < l.maxDecimals; ++i) decimals += At(d, mantissaInt + i);
    while (static_cast<int>(decimals.size()) > l.minDecimals && decimals.back() == '0') decimals.pop_back();

    const int len = static_cast<int>(digitsInt.size());
    // How many integer digits exceed the placeholders. The surplus goes out at the first
    // placeholder, so 1234567 under "#,##0" has lead 3 and loses no digit.
    const int lead = len - l.intPlaces;
    int intSeen = 0, decSeen = 0;
    bool point = false;
    for (std::size_t i = 0; i < section.size();) {
      const char c = section[i];
      if (IsQuote(c)) {
        const std::size_t close = section.find(c, i + 1);
        const std::size_t end = close == std::string_view::npos ? section.size() : close;
        out_.append(section.substr(i + 1, end - i - 1));
        i = close == std::string_view::npos ? end : end + 1;
        continue;
      }
      if (l.scientific && IsExponentAt(section, i) && exponent != kDone) {
        out_ += c;
        if (exponent < 0)
          out_ += '-';
        else if (section[i + 1] == '+')
          out_ += '+';
        AppendDecimal(out_, static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent), l.exponentDigits);
        // From here on a further "E+" in the section is copied as text instead of printing the
        // exponent again.
        exponent = kDone;
        i += 2;
        while (i < section.size() && section[i] == '0') ++i;
        continue;
      }
      if ((c == '0' || c == '#') && !point) {
        if (intSeen == 0)
          for (int p = 0; p < lead; ++p) Digit(digitsInt, p, l.thousands);
        // A negative p means a '#' with no digit left for it, which prints nothing. A '0' cannot
        // get there, because digitsInt was padded to forcedInt.
        if (const int p = lead + intSeen; p >= 0) Digit(digitsInt, p, l.thousands);
        ++intSeen;
      } else if ((c == '0' || c == '#') && point) {
        if (decSeen < static_cast<int>(decimals.size())) out_ += decimals[static_cast<std::size_t>(decSeen)];
        ++decSeen;
      } else if (c == '.' && !point) {
        point = true;
        // Without integer placeholders the integer digits would have no place of their own, so
        // they go in front of the point: ".00" with 12.5 prints 12.50.
        if (l.intPlaces == 0) out_ += digitsInt;
        if (!decimals.empty()) out_ += s_.DecimalSeparator;
      } else if (c != ',') {
        out_ += c;
      }
      ++i;
    }
  }

 private:
  static constexpr int kDone = 1 << 30;

  // Positions outside the stored digits read as '0', before the first digit as well as after the
  // last.
  static char At(const tDecimal &d, int i) { return i >= 0 && i < d.count ? d.digits[i] : '0'; }

  void Digit(const std::string &digits, int p, bool thousands) {
    out_ += digits[static_cast<std::size_t>(p)];
    const int after = static_cast<int>(digits.size()) - p - 1;
    if (thousands && after > 0 && after % 3 == 0) out_ += s_.ThousandSeparator;
  }

  std::string &out_;
  const tFormatSettings &s_;
};

std::string FormatDecimal(std::string_view picture, tDecimal value, int maxDigits, const tFormatSettings &s) {
  std::string out;
  if (value.special != tDecimal::tSpecial::None || picture.empty()) {
    AppendDecimal(out, value, tFloatFormat::General, 15, 0, s);
    return out;
  }
  const auto sections = SplitSections(picture);
  // The positive section's rounding decides whether the zero section applies.
  tDecimal rounded = value;
  tPictureWriter::Round(rounded, Analyse(sections[0]), maxDigits);
  std::string_view section = sections[0];
  bool minus = false;
  // Tested after rounding: 0.004 under "0.00;;nil" counts as zero and prints nil.
  if (rounded.count == 0) {
    if (!sections[2].empty()) section = sections[2];
  } else if (value.negative) {
    // An own negative section brings its own sign text: -5 under "0;(0)" prints (5).
    if (!sections[1].empty())
      section = sections[1];
    else
      minus = true;
  }
  const tLayout layout = Analyse(section);
  // Starts again from the unrounded value, since the chosen section may ask for other decimals and
  // rounding twice could change the last digit.
  tPictureWriter::Round(value, layout, maxDigits);
  if (minus && value.count > 0) out += '-';
  tPictureWriter(out, s).Write(section, layout, value);
  return out;
}

}  // namespace

std::string FormatFloat(std::string_view picture, double value, const tFormatSettings &settings) {
  return FormatDecimal(picture, DecimalOfDouble(value), 18, settings);
}

// The raw value is a 64-bit integer of at most 19 digits, so this limit cuts none of them.
std::string FormatCurr(std::string_view picture, Currency value, const tFormatSettings &settings) {
  return FormatDecimal(picture, DecimalOfCurrency(value.Raw()), 19, settings);
}

}  // namespace pp::rtl
