// The append-only mode of the phone lists: what entering and leaving make of the text, which Backspace
// and which typed characters a read-only list accepts, and where the caret ends.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/cp1251.h"
#include "windows/phone_list_entry.h"

namespace pp::windows {
namespace {

using namespace pp::literals;

// The protected length counts the trimmed text without its closing comma: "  123, 456  " becomes
// the 8 characters "123, 456", and the comma is put behind them. " 123 , " already has its comma
// and keeps the blank before it, so 4 characters are protected. A blank list gets no comma and
// protects nothing.
TEST(PhoneListEntry, EnteringEndsTheListWithOneCommaAndProtectsWhatWasThere) {
  struct tCase {
    std::string text;
    std::string shown;
    int protectedLength;
  };
  const std::vector<tCase> cases = {
      {"123", "123,", 3},
      {"  123, 456  ", "123, 456,", 8},
      {"123,", "123,", 3},
      {" 123 , ", "123 ,", 4},
      {"", "", 0},
      {"   ", "", 0},
  };
  for (const auto &c : cases) {
    // Starts at -1, which no case expects, so an EnterPhoneList that leaves the output unset fails
    // every case, the empty lists with their 0 included.
    int protectedLength = -1;
    const auto entered = EnterPhoneList(c.text, protectedLength);
    EXPECT_EQ(entered.text, c.shown) << c.text;
    EXPECT_EQ(entered.caret, static_cast<int>(c.shown.size())) << c.text;
    EXPECT_EQ(protectedLength, c.protectedLength) << c.text;
  }
}

// The outer blanks go first, then a single comma, and nothing is trimmed after that: " 123,45 , "
// keeps the blank that stood before its last comma, and "123,," keeps one comma.
TEST(PhoneListEntry, LeavingDropsBlanksAndOneTrailingComma) {
  EXPECT_EQ(LeavePhoneList("123,"), "123");
  EXPECT_EQ(LeavePhoneList(" 123,45 , "), "123,45 ");
  EXPECT_EQ(LeavePhoneList("123,,"), "123,");
  EXPECT_EQ(LeavePhoneList(","), "");
  EXPECT_EQ(LeavePhoneList("  "), "");
}

// With 3 protected characters the comma stands at index 3, so in these 6 characters only the
// carets 5 and 6 have something deletable before them. The caret moves back with the deleted
// character.
TEST(PhoneListEntry, BackspaceDeletesOnlyBehindTheProtectedPartAndItsComma) {
  struct tCase {
    int caret;
    std::optional<tPhoneListText> result;
  };
  // "123" was there on entering; "45" typed since.
  const std::string text = "123,45";
  const std::vector<tCase> cases = {
      {6, tPhoneListText{"123,4", 5}},
      {5, tPhoneListText{"123,5", 4}},
      {4, std::nullopt},  // the comma
      {3, std::nullopt},  // the protected number
      {1, std::nullopt},
      {0, std::nullopt},
      {7, std::nullopt},  // a caret beyond the text
  };
  for (const auto &c : cases) EXPECT_EQ(PhoneListBackspace(text, c.caret, 3), c.result) << "caret " << c.caret;
}

TEST(PhoneListEntry, TypedCharactersAreTakenOnlyWhereAndAsTheyMayBeAppended) {
  struct tCase {
    const char *what;
    std::string text;
    int selStart;
    int selLength;
    char ch;
    std::optional<tPhoneListText> result;
  };
  // In code page 1251 the letter is a single byte, so it fits one char and moves the caret by 1.
  // Where char is signed its value is negative, which a plain range check on the character must
  // allow for.
  const char cyrillic = "Ж"_cp[0];
  // All cases protect 3 characters. At caret 3 a comma or a space is taken because it cannot
  // lengthen the number before it, while a 4 would turn 123 into 1234. Replacing a selection cuts
  // it out first: "123,456" loses "56" and gets the 9 at index 5, which leaves the caret at 6.
  const std::vector<tCase> cases = {
      {"a digit after the comma", "123,", 4, 0, '7', tPhoneListText{"123,7", 5}},
      {"a Cyrillic letter after the comma", "123,", 4, 0, cyrillic, tPhoneListText{std::string("123,") + cyrillic, 5}},
      {"Latin letters, dash, dot, underscore", "123,4", 5, 0, '_', tPhoneListText{"123,4_", 6}},
      {"a comma right after the protected part", "123", 3, 0, ',', tPhoneListText{"123,", 4}},
      {"a space right after the protected part", "123,", 3, 0, ' ', tPhoneListText{"123 ,", 4}},
      {"a digit right after the protected part", "123,", 3, 0, '4', std::nullopt},
      {"anything inside the protected part", "123,", 2, 0, ',', std::nullopt},
      {"a character that is no part of a number", "123,", 4, 0, '+', std::nullopt},
      {"a control character", "123,", 4, 0, '\b', std::nullopt},
      {"the selection is replaced", "123,456", 5, 2, '9', tPhoneListText{"123,49", 6}},
      {"a caret beyond the text", "123,", 5, 0, '1', std::nullopt},
  };
  for (const auto &c : cases)
    EXPECT_EQ(PhoneListTyped(c.text, c.selStart, c.selLength, c.ch, 3), c.result) << c.what;
}

TEST(PhoneListEntry, AtMostAHundredCharactersFollowingTheSelectionAreKept) {
  const std::string tail(150, '5');
  // Here only the first character is protected, and the caret stands behind the comma with 150
  // fives after it. The typed 7 is kept with the first 100 of them, 103 characters in all.
  const auto typed = PhoneListTyped("1," + tail, 2, 0, '7', 1);
  // An assertion that ends the test, since the lines below dereference the optional.
  ASSERT_TRUE(typed.has_value());
  EXPECT_EQ(typed->text, "1,7" + tail.substr(0, 100));
  EXPECT_EQ(typed->caret, 3);
}

}  // namespace
}  // namespace pp::windows
