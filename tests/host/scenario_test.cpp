// pp-host's scenario reader and the escaping of what its messages show of a scenario's words: a
// terminal is shown whole UTF-8 and no control character, and every refusal names the file and line.
#include "host/app/scenario.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace pp::host {
namespace {

TEST(Scenario, PrintableEscapesWhatIsNotWholeUtf8OrIsAControlCharacter) {
  struct tCase {
    std::string_view what;
    std::string_view text;
    std::string_view shown;
  };
  // Only the offending bytes are escaped, each as a backslash, an x and two uppercase hex digits:
  // the escape sequence row keeps its [31m. Being well formed is not enough: C2 85 is a valid
  // U+0085 and EF BB BF a valid U+FEFF, yet both are escaped. F4 8F BF BF is U+10FFFF and stays,
  // while F4 90 80 80 is one past it. The NUL row gives its length because a view of the bare
  // literal would end at the NUL.
  const tCase cases[] = {
      {"Cyrillic", "ЦЕНТР", "ЦЕНТР"},
      {"four bytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"the highest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
      {"NUL", std::string_view("a\0b", 3), "a\\x00b"},
      {"escape sequence", "\x1B[31m", "\\x1B[31m"},
      {"DEL", "\x7F", "\\x7F"},
      {"C1 control", "\xC2\x85", "\\xC2\\x85"},
      {"byte-order mark", "\xEF\xBB\xBF", "\\xEF\\xBB\\xBF"},
      {"a lead byte alone", "\xD0", "\\xD0"},
      {"overlong NUL", "\xC0\x80", "\\xC0\\x80"},
      {"overlong slash", "\xE0\x80\xAF", "\\xE0\\x80\\xAF"},
      {"overlong four bytes", "\xF0\x80\x80\xAF", "\\xF0\\x80\\x80\\xAF"},
      {"surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
      {"lead byte F5", "\xF5\x9A\x8D\x9C", "\\xF5\\x9A\\x8D\\x9C"},
  };
  for (const auto &c : cases) EXPECT_EQ(Printable(c.text), c.shown) << c.what;
}

TEST(Scenario, ARefusalNamesTheFileAndLineInPrintableBytes) {
  struct tCase {
    std::string_view text;
    std::string message;
  };
  const tCase cases[] = {
      {"order caller=1 code=812 phone=5551234\nstopd\xF5\x9A\x8D\x9Cve\n",
       "x.txt:2: unknown step \"stopd\\xF5\\x9A\\x8D\\x9Cve\""},
      {"order caller=1 code=812 phone=5551234\n\ntalk \xC0\xB9\n",
       "x.txt:3: seconds expected (1 to 86400), not \"\\xC0\\xB9\""},
      {"# only a comment\n\n", "x.txt: no steps, only comments and blank lines; a scenario begins with an order step"},
  };
  for (const auto &c : cases) {
    try {
      ParseScenario(c.text, "x.txt");
      // Without this a text that parses would pass unnoticed; it is non-fatal, so the remaining
      // cases still run.
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const tScenarioError &error) {
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace pp::host
