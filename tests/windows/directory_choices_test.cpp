// The lines the order window's pop-up lists show for directory rows, and what a chosen row fills in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/cp1251.h"
#include "windows/directory_choices.h"

namespace pp::windows {
namespace {

using namespace pp::literals;

// The last name in the row is shown, so PETROGRAD wins over PETERBURG. It is trimmed, then cut or
// padded to 25 characters, and one space precedes the code. A row with a code alone shows it in
// both columns.
TEST(DirectoryChoices, PlaceLinesShowTheMatchedNameInAColumnOf25AndTheCode) {
  struct tCase {
    std::string row;
    std::string line;
  };
  const std::vector<tCase> cases = {
      {"495,MOSKVA", "MOSKVA                    495"},
      {"812,PETERBURG,PETROGRAD", "PETROGRAD                 812"},
      {"3,\"  A VERY LONG PLACE NAME INDEED \"", "A VERY LONG PLACE NAME IN 3"},
      {"495", "495                       495"},
  };
  for (const auto &c : cases) EXPECT_EQ(PlaceChoiceLine(c.row), c.line) << c.row;
}

// The phone takes 12 characters and the name 25, each followed by a tab even when nothing comes
// after. Longer items are cut, and the address is not padded.
TEST(DirectoryChoices, SubscriberLinesHaveColumnsForTheItemsTheRowHas) {
  struct tCase {
    std::string row;
    std::string line;
  };
  const std::vector<tCase> cases = {
      {"5551234,IVANOV,\"LENINA 5\"", "5551234     \t IVANOV                   \t LENINA 5"},
      {"5551234,IVANOV", "5551234     \t IVANOV                   \t"},
      {"5551234", "5551234     \t"},
      {"12345678901234,\"A NAME LONGER THAN TWENTY-FIVE\",X",
       "123456789012\t A NAME LONGER THAN TWENTY\t X"},
  };
  for (const auto &c : cases) EXPECT_EQ(SubscriberChoiceLine(c.row), c.line) << c.row;
}

// A place needs two items: "495" alone leaves even the code empty. The first name is taken, not
// the matched MOSK. A subscriber row with one item still yields its phone.
TEST(DirectoryChoices, AChosenRowFillsTrimmedFieldsAndEmptiesWhatItLacks) {
  const auto place = ChosenPlace("\" 495 \",\" MOSKVA \",MOSK");
  EXPECT_EQ(place.place, "MOSKVA");
  EXPECT_EQ(place.code, "495");
  const auto tooShort = ChosenPlace("495");
  EXPECT_EQ(tooShort.place, "");
  EXPECT_EQ(tooShort.code, "");

  const auto full = ChosenSubscriber("\" 5551234 \",IVANOV,\"LENINA 5 \"");
  EXPECT_EQ(full.phones, "5551234");
  EXPECT_EQ(full.name, "IVANOV");
  EXPECT_EQ(full.address, "LENINA 5");
  const auto phoneOnly = ChosenSubscriber("5551234");
  EXPECT_EQ(phoneOnly.phones, "5551234");
  EXPECT_EQ(phoneOnly.name, "");
  EXPECT_EQ(phoneOnly.address, "");
}

}  // namespace
}  // namespace pp::windows
