// How the host model fills a print template: fields with their widths and pictures, text that only
// looks like a field, and the typed values it prints.
#include "host/model/print_template.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/rtl/date_time.h"

namespace {

using namespace pp::host;

TEST(PrintTemplate, FieldsArePaddedToTheirWidthAndOtherTextStaysAsWritten) {
  struct tCase {
    std::string_view text;
    std::string_view printed;
  };
  const tCase cases[] = {
      {"A {\\X} B", "A <0:X> B"},             // a value as wide as the field
      {"{\\X     }|", "<0:X>    |"},          // padded with blanks
      {"{\\LongName}", "<0:LongName>"},       // a longer value is printed whole
      {"{\\X}{\\Y}", "<0:X><1:Y>"},           // fields are numbered in order
      {"{\\T,\"DD.MM\"} ", "<0:T:DD.MM>  "},  // the picture goes with the field
      {"{X} {\\X", "{X} {\\X"},               // no backslash, no closing brace: text
      {"", ""},
  };
  for (const auto &c : cases) {
    const auto printed = FillPrintTemplate(c.text, [](const tPrintField &field) {
      std::string value = "<" + std::to_string(field.number) + ":" + field.name;
      if (!field.picture.empty()) value += ":" + field.picture;
      return value + ">";
    });
    EXPECT_EQ(printed, c.printed) << c.text;
  }
}

TEST(PrintTemplate, TypedValuesPrintAsTextIntegerMoneyAndDateTime) {
  const auto bytes = [](const auto &value) {
    std::string data(sizeof(value), '\0');
    std::memcpy(data.data(), &value, sizeof(value));
    return data;
  };
  double when = 0;
  ASSERT_TRUE(pp::rtl::TryEncodeDateTime(2024, 1, 15, 11, 20, 5, 0, when));
  EXPECT_EQ(PrintTypedValue(1, "ПП", ""), "ПП");
  EXPECT_EQ(PrintTypedValue(2, bytes(std::int32_t{-345}), ""), "-345");
  EXPECT_EQ(PrintTypedValue(3, bytes(std::int64_t{745'000}), ""), "74.50");
  EXPECT_EQ(PrintTypedValue(3, bytes(std::int64_t{-255'000}), ""), "-25.50");
  EXPECT_EQ(PrintTypedValue(3, bytes(std::int64_t{1'255}), ""), "0.13");  // half away from zero
  EXPECT_EQ(PrintTypedValue(5, bytes(when), ""), "15.01.2024 11:20");
  EXPECT_EQ(PrintTypedValue(5, bytes(when), "HH:NN:SS"), "11:20:05");
  EXPECT_EQ(PrintTypedValue(3, "short", ""), "");  // data of the wrong length
  EXPECT_EQ(PrintTypedValue(9, "x", ""), "");
}

}  // namespace
