// The platform's printf-like format function: Format("%d:%2.2d", {minutes, seconds}).
//
// Directive: '%' [index ':'] ['-'] [width] ['.' precision] type, where index, width and precision are
// decimal numbers or '*' (taken from the next argument, which must be an integer). Types (case-
// insensitive): d u x (integers; precision = least digits, zeros after the sign; x upper case, a
// negative 32-bit value as 8 digits), s (text or char; precision cuts), e f g n m (double or
// Currency; m is money in the settings' currency format), p (pointer), %% (one '%'). Width pads with
// blanks on the left, on the right with '-', and never cuts. Arguments are used left to right; an
// explicit index (from 0) selects one and later directives continue after it. Extra arguments are
// ignored.
//
// An argument of the wrong kind, a missing argument, an unknown type letter or a lone '%' at the end
// raise tFormatError; the guards of the callers turn it into their status. Arguments are typed
// views: text arguments must outlive the call (they always do within one expression). Any thread may
// call it; it reads the settings passed in (by default the process-wide ones) at call time.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/rtl/currency.h"
#include "platform/rtl/settings.h"

namespace pp::rtl {

class tFormatArg {
 public:
  enum class tKind : std::uint8_t { Int32, Int64, Double, Currency, Text, Char, Pointer };

  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) constexpr tFormatArg(
      T v) {  // NOLINT: implicit, so that {1, "a"} lists read naturally
    if constexpr (sizeof(T) < 4 || (sizeof(T) == 4 && std::is_signed_v<T>)) {
      kind_ = tKind::Int32;
    } else {
      kind_ = tKind::Int64;
    }
    i_ = static_cast<std::int64_t>(v);
  }
  tFormatArg(bool) = delete;  // the platform has no directive for booleans
  constexpr tFormatArg(double v) : kind_(tKind::Double), d_(v) {}
  constexpr tFormatArg(float v) : kind_(tKind::Double), d_(v) {}
  constexpr tFormatArg(Currency v) : kind_(tKind::Currency), i_(v.Raw()) {}
  constexpr tFormatArg(char c) : kind_(tKind::Char), i_(static_cast<unsigned char>(c)) {}
  constexpr tFormatArg(std::string_view s) : kind_(tKind::Text), text_(s.data()), size_(s.size()) {}
  tFormatArg(const std::string &s) : kind_(tKind::Text), text_(s.data()), size_(s.size()) {}
  tFormatArg(const char *s) : tFormatArg(std::string_view(s == nullptr ? "" : s)) {}
  tFormatArg(const void *p)
      : kind_(tKind::Pointer), i_(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(p))) {}

  tKind Kind() const { return kind_; }
  std::int64_t Int() const { return i_; }
  double Double() const { return d_; }
  std::string_view Text() const { return {text_, size_}; }

 private:
  tKind kind_;
  union {
    std::int64_t i_;
    double d_;
    const char *text_;
  };
  std::size_t size_ = 0;
};

// Appends the formatted text to `out`.
void AppendFormat(std::string &out, std::string_view format, std::span<const tFormatArg> args,
                  const tFormatSettings &settings = Settings());

inline std::string Format(std::string_view format, std::initializer_list<tFormatArg> args,
                          const tFormatSettings &settings = Settings()) {
  std::string out;
  AppendFormat(out, format, std::span<const tFormatArg>(args.begin(), args.size()), settings);
  return out;
}

inline std::string Format(std::string_view format, std::span<const tFormatArg> args,
                          const tFormatSettings &settings = Settings()) {
  std::string out;
  AppendFormat(out, format, args, settings);
  return out;
}

}  // namespace pp::rtl
