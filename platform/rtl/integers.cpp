/*
 * Converts integers to and from text. Reading goes through ParseInteger, which yields an unsigned
 * magnitude and a sign within limits given by the caller; the Try functions then fold both into
 * the signed type, and the raising and defaulting variants wrap them. Writing works on unsigned
 * magnitudes, with the sign put out beforehand by the caller. Keeping the arithmetic unsigned lets
 * the lowest negative value pass without signed overflow.
 */
#include "platform/rtl/integers.h"

#include <charconv>

#include "platform/rtl/errors.h"

namespace pp::rtl {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads the text as the platform does into a magnitude and a sign. maxDecimal is the largest
// positive decimal value; maxHex the largest hexadecimal one (all bits of the type).
bool ParseInteger(std::string_view s, std::uint64_t maxDecimal, std::uint64_t maxHex, std::uint64_t &magnitude,
                  bool &negative) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  bool hex = false;
  // The sign comes before the prefix, so "-$10" reads as -16.
  if (i < s.size() && s[i] == '$') {
    hex = true;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  // Refuses empty text, a lone sign and a prefix without digits.
  if (i == s.size()) return false;
  std::uint64_t v = 0;
  for (; i < s.size(); ++i) {
    if (hex) {
      const int d = HexDigit(s[i]);
      // Checked before the shift, so no set bit is pushed out of the type; leading zeros do not
      // count against the limit.
      if (d < 0 || v > (maxHex >> 4)) return false;
      v = (v << 4) | static_cast<std::uint64_t>(d);
    } else {
      // A trailing blank is refused here too, unlike leading ones.
      if (s[i] < '0' || s[i] > '9') return false;
      const auto d = static_cast<std::uint64_t>(s[i] - '0');
      // A negative decimal may reach one past the largest positive value.
      if (v > (maxDecimal + 1 - d) / 10) return false;
      v = v * 10 + d;
    }
  }
  // With the 32-bit limit, 2147483648 passes the loop because the sign could make it valid, and is
  // refused here when positive; 2147483649 already fails in the loop. Hexadecimal may use the full
  // width.
  if (!hex && !negative && v > maxDecimal) return false;
  magnitude = v;
  return true;
}

[[noreturn]] void ThrowNotInteger(std::string_view s) {
  throw tConvertError("'" + std::string(s) + "' is not a valid integer value");
}

}  // namespace

// Leaves `value` unchanged on failure.
bool TryStrToInt(std::string_view s, std::int32_t &value) {
  std::uint64_t m = 0;
  bool negative = false;
  if (!ParseInteger(s, 0x7FFFFFFF, 0xFFFFFFFF, m, negative)) return false;
  const auto bits = static_cast<std::uint32_t>(m);
  // Hexadecimal input is taken as a bit pattern, so "$FFFFFFFF" gives -1. For "-2147483648" the
  // unsigned negation yields the same bits again, which are the lowest value.
  value = static_cast<std::int32_t>(negative ? 0u - bits : bits);
  return true;
}

bool TryStrToInt64(std::string_view s, std::int64_t &value) {
  std::uint64_t m = 0;
  bool negative = false;
  if (!ParseInteger(s, 0x7FFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF, m, negative)) return false;
  value = static_cast<std::int64_t>(negative ? 0u - m : m);
  return true;
}

std::int32_t StrToInt(std::string_view s) {
  std::int32_t v = 0;
  if (!TryStrToInt(s, v)) ThrowNotInteger(s);
  return v;
}

std::int64_t StrToInt64(std::string_view s) {
  std::int64_t v = 0;
  if (!TryStrToInt64(s, v)) ThrowNotInteger(s);
  return v;
}

std::int32_t StrToIntDef(std::string_view s, std::int32_t def) {
  std::int32_t v = 0;
  return TryStrToInt(s, v) ? v : def;
}

std::int64_t StrToInt64Def(std::string_view s, std::int64_t def) {
  std::int64_t v = 0;
  return TryStrToInt64(s, v) ? v : def;
}

// Takes no sign, so that the padding zeros land between a sign written earlier and the digits. The
// buffer is ample for the 20 digits of the largest value.
void AppendDecimal(std::string &out, std::uint64_t magnitude, int minDigits) {
  char buf[24];
  const auto end = std::to_chars(buf, buf + sizeof buf, magnitude).ptr;
  const auto n = static_cast<int>(end - buf);
  if (minDigits > n) out.append(static_cast<std::size_t>(minDigits - n), '0');
  out.append(buf, end);
}

// Fills the buffer from its end, lowest digit first; 16 places hold 64 bits exactly. The loop runs
// at least once, so zero prints as "0", and 255 with minDigits 4 gives 00FF.
void AppendHex(std::string &out, std::uint64_t value, int minDigits) {
  char buf[16];
  int n = 0;
  do {
    buf[15 - n++] = "0123456789ABCDEF"[value & 0xF];
    value >>= 4;
  } while (value != 0);
  if (minDigits > n) out.append(static_cast<std::size_t>(minDigits - n), '0');
  out.append(buf + 16 - n, buf + 16);
}

std::string IntToStr(std::int64_t value) {
  std::string out;
  if (value < 0) out += '-';
  AppendDecimal(out, value < 0 ? 0u - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value));
  return out;
}

// Going through the unsigned 32-bit type keeps a negative value at eight digits: -1 gives
// FFFFFFFF, where the 64-bit overload gives sixteen F.
std::string IntToHex(std::int32_t value, int digits) {
  std::string out;
  AppendHex(out, static_cast<std::uint32_t>(value), digits);
  return out;
}

std::string IntToHex(std::int64_t value, int digits) {
  std::string out;
  AppendHex(out, static_cast<std::uint64_t>(value), digits);
  return out;
}

}  // namespace pp::rtl
