// Code page 1251, the single-byte Cyrillic code page every text of the plug-in is kept in.
//
// Source files are UTF-8. A Russian literal becomes code page 1251 at compile time with the `_cp`
// suffix: "ПП"_cp is a std::string_view of the bytes CF CF, backed by static storage with a zero
// after the last byte, so .data() is also a valid C string for the life of the program. A character
// outside the code page is a compile error. The run-time conversions serve the edges meant for people
// (console, SVG); nothing inside the plug-in holds UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace pp::rtl {

// Unicode code point of every byte 0x80..0xFF of code page 1251 (0x98 has no character and keeps
// its own value).
inline constexpr std::array<char16_t, 128> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// The code page 1251 byte of a code point, or -1 when the code page has no such character.
constexpr int CodePointToCp1251(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<int>(cp - 0x0410 + 0xC0);
  for (std::size_t i = 0; i < kCp1251High.size(); ++i)
    if (kCp1251High[i] == cp) return static_cast<int>(0x80 + i);
  return -1;
}

constexpr char32_t Cp1251ToCodePoint(unsigned char byte) {
  return byte < 0x80 ? char32_t{byte} : char32_t{kCp1251High[byte - 0x80u]};
}

// Decodes one UTF-8 sequence at text[pos] and advances pos past it. A malformed sequence gives
// U+FFFD and skips its lead byte only, so a caller always makes progress.
constexpr char32_t DecodeUtf8(std::string_view text, std::size_t &pos) {
  const auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) return lead;
  std::size_t extra = 0;
  char32_t cp = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    return 0xFFFD;
  }
  if (text.size() - pos < extra) return 0xFFFD;
  for (std::size_t i = 0; i < extra; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (next & 0x3F);
  }
  pos += extra;
  return cp;
}

namespace detail {

template <std::size_t N>
struct tUtf8Literal {
  char bytes[N]{};
  constexpr tUtf8Literal(const char (&text)[N]) {  // NOLINT: implicit on purpose, for the literal
    for (std::size_t i = 0; i < N; ++i) bytes[i] = text[i];
  }
  constexpr std::string_view view() const { return {bytes, N - 1}; }
};

template <tUtf8Literal S>
constexpr std::size_t Cp1251Length() {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < S.view().size(); ++n) DecodeUtf8(S.view(), pos);
  return n;
}

template <tUtf8Literal S>
constexpr auto ToCp1251Array() {
  std::array<char, Cp1251Length<S>() + 1> out{};
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < S.view().size();) {
    const int byte = CodePointToCp1251(DecodeUtf8(S.view(), pos));
    if (byte < 0) throw "character outside code page 1251";  // a compile error in constant evaluation
    out[n++] = static_cast<char>(byte);
  }
  return out;
}

template <tUtf8Literal S>
inline constexpr auto kCp1251Storage = ToCp1251Array<S>();

}  // namespace detail

// Run-time conversions for the edges meant for people. Characters without a code page 1251 form
// become '?'.
std::string Cp1251ToUtf8(std::string_view text);
std::string Utf8ToCp1251(std::string_view text);

}  // namespace pp::rtl

namespace pp::literals {

template <pp::rtl::detail::tUtf8Literal S>
constexpr std::string_view operator""_cp() {
  constexpr auto &storage = pp::rtl::detail::kCp1251Storage<S>;
  return {storage.data(), storage.size() - 1};
}

}  // namespace pp::literals
