/*
 * Expands a format string in one pass, appending straight to the caller's string. Run copies
 * literal text and hands each '%' to Directive, which parses index, width and precision, lets
 * Convert append the value, and then pads what was appended. The parts share next_, the position
 * of the next argument, which '*' and the conversions advance and an explicit index resets. If a
 * directive raises, the text written before it stays in the output.
 */
#include "platform/rtl/format.h"

#include <algorithm>

#include "platform/rtl/decimal.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/integers.h"

namespace pp::rtl {
namespace {

using tKind = tFormatArg::tKind;

class tFormatter {
 public:
  tFormatter(std::string &out, std::string_view format, std::span<const tFormatArg> args, const tFormatSettings &s)
      : out_(out), format_(format), args_(args), s_(s) {}

  void Run() {
    out_.reserve(out_.size() + format_.size() + 8 * args_.size());
    std::size_t i = 0;
    while (i < format_.size()) {
      const std::size_t percent = format_.find('%', i);
      if (percent == std::string_view::npos) {
        out_.append(format_.substr(i));
        return;
      }
      out_.append(format_.substr(i, percent - i));
      i = Directive(percent + 1);
    }
  }

 private:
  [[noreturn]] void Invalid() const {
    throw tFormatError("Format '" + std::string(format_) + "' invalid or incompatible with argument");
  }

  // The bounds check sits here because an explicit index is stored unchecked; a too large one is
  // refused when the argument is fetched.
  const tFormatArg &NextArg() {
    if (next_ >= args_.size()) throw tFormatError("No argument for format '" + std::string(format_) + "'");
    return args_[next_++];
  }

  // A decimal number or '*' (the next argument, an integer); -1 when neither is there.
  long Number(std::size_t &i) {
    if (i < format_.size() && format_[i] == '*') {
      ++i;
      const tFormatArg &arg = NextArg();
      if (arg.Kind() != tKind::Int32 && arg.Kind() != tKind::Int64) Invalid();
      // A negative '*' becomes -1 and thus counts as not given.
      return static_cast<long>(std::clamp<std::int64_t>(arg.Int(), -1, 1 << 20));
    }
    if (i >= format_.size() || format_[i] < '0' || format_[i] > '9') return -1;
    long v = 0;
    // Capping at 1048576 in each step keeps a long digit run from overflowing, while its digits
    // are still consumed.
    for (; i < format_.size() && format_[i] >= '0' && format_[i] <= '9'; ++i)
      v = std::min<long>(v * 10 + (format_[i] - '0'), 1 << 20);
    return v;
  }

  // Takes the index just past the '%' and returns the one past the directive.
  std::size_t Directive(std::size_t i) {
    if (i < format_.size() && format_[i] == '%') {
      out_ += '%';
      return i + 1;
    }
    // Whether this number is an index or a width shows at the next character: in "%2:5d" the ':'
    // makes 2 the index and 5 is read as the width later, in "%5d" the 5 is kept.
    long width = Number(i);
    if (i < format_.size() && format_[i] == ':') {
      if (width < 0) Invalid();
      next_ = static_cast<std::size_t>(width);
      ++i;
      width = -1;
    }
    bool left = false;
    if (i < format_.size() && format_[i] == '-') {
      left = true;
      ++i;
    }
    if (width < 0) width = Number(i);
    long precision = -1;
    if (i < format_.size() && format_[i] == '.') {
      ++i;
      // A '.' without a number means precision 0, whereas -1 stands for no precision and selects
      // the type's default.
      precision = std::max(0L, Number(i));
    }
    if (i >= format_.size()) Invalid();
    // Setting this bit turns an upper case ASCII letter into lower case.
    const char type = static_cast<char>(format_[i] | 0x20);
    const std::size_t start = out_.size();
    Convert(type, precision);
    const std::size_t length = out_.size() - start;
    if (width > 0 && static_cast<std::size_t>(width) > length) {
      // Padding is measured in bytes and goes before the sign: "%5d" with -42 gives two blanks and
      // then -42.
      const std::size_t pad = static_cast<std::size_t>(width) - length;
      if (left)
        out_.append(pad, ' ');
      else
        out_.insert(start, pad, ' ');
    }
    return i + 1;
  }

  void Convert(char type, long precision) {
    switch (type) {
      case 'd':
      case 'u':
      case 'x': {
        const tFormatArg &arg = NextArg();
        if (arg.Kind() != tKind::Int32 && arg.Kind() != tKind::Int64) Invalid();
        const int minDigits = static_cast<int>(std::max(0L, precision));
        const bool is32 = arg.Kind() == tKind::Int32;
        // A 32-bit argument is stored widened to 64 bits, so it is cut back first; otherwise -1
        // under 'x' would print sixteen F instead of eight.
        const std::uint64_t bits = is32 ? static_cast<std::uint32_t>(arg.Int()) : static_cast<std::uint64_t>(arg.Int());
        if (type == 'x') {
          AppendHex(out_, bits, minDigits);
        } else if (type == 'u') {
          AppendDecimal(out_, bits, minDigits);
        } else {
          const std::int64_t v = arg.Int();
          if (v < 0) out_ += '-';
          // Negating as unsigned also works for the lowest 64-bit value, whose magnitude does not
          // fit the signed type. With the sign already written, "%.3d" turns -7 into -007.
          AppendDecimal(out_, v < 0 ? 0u - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v), minDigits);
        }
        return;
      }
      case 's': {
        const tFormatArg &arg = NextArg();
        if (arg.Kind() == tKind::Char) {
          if (precision != 0) out_ += static_cast<char>(arg.Int());
          return;
        }
        if (arg.Kind() != tKind::Text) Invalid();
        std::string_view text = arg.Text();
        // Cuts by bytes; a precision beyond the length keeps the whole text.
        if (precision >= 0) text = text.substr(0, static_cast<std::size_t>(precision));
        out_.append(text);
        return;
      }
      case 'e':
      case 'f':
      case 'g':
      case 'n':
      case 'm': {
        const tFormatArg &arg = NextArg();
        tDecimal value;
        int maxDigits = 18;
        if (arg.Kind() == tKind::Double) {
          value = DecimalOfDouble(arg.Double());
        } else if (arg.Kind() == tKind::Currency) {
          // For a currency argument Int() holds the raw fixed-point integer, which needs up to 19
          // digits.
          value = DecimalOfCurrency(arg.Int());
          maxDigits = 19;
        } else {
          Invalid();
        }
        // Still negative when no precision was given, which the cases below replace by their
        // defaults.
        const int p = static_cast<int>(std::min(precision, 18L));
        switch (type) {
          case 'e':
            AppendDecimal(out_, value, tFloatFormat::Exponent, p < 0 ? 15 : p, 3, s_);
            return;
          case 'g':
            AppendDecimal(out_, value, tFloatFormat::General, p < 0 ? 15 : p, 3, s_);
            return;
          case 'f':
            AppendDecimal(out_, value, tFloatFormat::Fixed, maxDigits, p < 0 ? 2 : p, s_);
            return;
          case 'n':
            AppendDecimal(out_, value, tFloatFormat::Number, maxDigits, p < 0 ? 2 : p, s_);
            return;
          default:
            AppendDecimal(out_, value, tFloatFormat::Currency, maxDigits, p < 0 ? s_.CurrencyDecimals : p, s_);
            return;
        }
      }
      case 'p': {
        const tFormatArg &arg = NextArg();
        if (arg.Kind() != tKind::Pointer) Invalid();
        // Eight digits are the minimum; a larger address prints longer.
        AppendHex(out_, static_cast<std::uint64_t>(arg.Int()), 8);
        return;
      }
      default:
        Invalid();
    }
  }

  std::string &out_;
  const std::string_view format_;
  const std::span<const tFormatArg> args_;
  const tFormatSettings &s_;
  std::size_t next_ = 0;
};

}  // namespace

void AppendFormat(std::string &out, std::string_view format, std::span<const tFormatArg> args,
                  const tFormatSettings &settings) {
  tFormatter(out, format, args, settings).Run();
}

}  // namespace pp::rtl
