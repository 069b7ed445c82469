/*
 * Checks conversion between UTF-8 and the Cyrillic code page 1251, by a literal suffix that works
 * at compile time and by run-time functions in both directions.
 */
#include "platform/rtl/cp1251.h"

#include <gtest/gtest.h>

namespace {

using namespace pp::literals;

TEST(Cp1251Literal, ConvertsAtCompileTimeWithATerminatingZero) {
  static_assert("ПП"_cp == std::string_view("\xCF\xCF"));
  constexpr std::string_view text = "Зависших объектов: %d"_cp;
  EXPECT_EQ(text, "\xC7\xE0\xE2\xE8\xF1\xF8\xE8\xF5 \xEE\xE1\xFA\xE5\xEA\xF2\xEE\xE2: %d");
  // Reads one position past the view, which is valid only because the literal stores a zero there,
  // so data() can serve as a C string.
  EXPECT_EQ(text.data()[text.size()], '\0');
}

TEST(Cp1251Literal, CoversTheLettersOutsideTheMainBlock) {
  struct tCase {
    std::string_view converted;
    std::string_view bytes;
  };
  const tCase cases[] = {
      {"Ёё"_cp, "\xA8\xB8"}, {"№"_cp, "\xB9"}, {"«»"_cp, "\xAB\xBB"},
      {"—"_cp, "\x97"},      {"Ђ"_cp, "\x80"}, {"яЯаА"_cp, "\xFF\xDF\xE0\xC0"},
  };
  for (const auto &c : cases) EXPECT_EQ(c.converted, c.bytes);
}

TEST(Cp1251Conversion, RoundTripsEveryByte) {
  std::string all;
  // Byte 0x98 has no character in the code page, yet must survive the round trip too.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(pp::rtl::Utf8ToCp1251(pp::rtl::Cp1251ToUtf8(all)), all);
}

TEST(Cp1251Conversion, UnknownAndMalformedInputBecomesQuestionMarks) {
  // The literal is split because b is a hex digit and would join the escape before it.
  EXPECT_EQ(pp::rtl::Utf8ToCp1251("a\xE4\xB8\xAD"
                                  "b"),
            "a?b");                               // a CJK letter has no byte
  EXPECT_EQ(pp::rtl::Utf8ToCp1251("\xD0"), "?");  // cut sequence
  EXPECT_EQ(pp::rtl::Utf8ToCp1251("\xFF"
                                  "x"),
            "?x");
  EXPECT_EQ(pp::rtl::Cp1251ToUtf8("\xCF\xCF"), "ПП");
}

}  // namespace
