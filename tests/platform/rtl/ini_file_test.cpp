/*
 * A tMemIniFile is built from text in code page 1251 and then only read. Two tests share one
 * sample whose lines are mostly irregular, reading it first by section and key and then as whole
 * sections in file order. The last test uses its own text for a repeated section and a leading
 * byte order mark.
 */
#include "platform/rtl/ini_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/cp1251.h"

namespace {

using namespace pp::rtl;
using namespace pp::literals;

std::vector<std::string> ItemsOf(const tStringList &list) {
  std::vector<std::string> items;
  for (const auto &item : list) items.push_back(item.text);
  return items;
}

// The order of the lines matters: orphan must precede the first header, and level=4 must follow
// Level = 3 within the same section. Because "[A] ;x" opens no section, Debug runs on until the
// Cyrillic header.
const std::string kIni = Utf8ToCp1251(
    "orphan=1\r\n"
    "[Debug]\r\n"
    "  Level = 3 \r\n"
    "; comment=1\r\n"
    "#hash=2\r\n"
    "Path=\"C:\\x\"\r\n"
    "Note=a ; b\r\n"
    "Empty=\r\n"
    "Hex=0x1F\r\n"
    "Bad=12abc\r\n"
    "no equals sign\r\n"
    "level=4\r\n"
    "[A] ;x\r\n"
    "\r\n"
    "[ Сообщения ]\r\n"
    "0001=Текст\r\n");

// Names match without case, Cyrillic included, and blanks inside the header brackets are dropped.
// Quotes around a value stay part of it. A key with an empty value yields the empty text, while a
// missing key yields the default.
TEST(MemIniFile, ReadsValuesByThePlatformRules) {
  const tMemIniFile ini(kIni);
  struct tCase {
    std::string_view section, key, expected;
  };
  const tCase cases[] = {
      {"debug", "LEVEL", "4"},  // the last occurrence of a repeated key counts
      {"Debug", "#hash", "2"},  // '#' starts no comment
      {"Debug", "Path", "\"C:\\x\""},
      {"Debug", "Note", "a ; b"},
      {"Debug", "Empty", ""},
      {"Debug", "orphan", "def"},  // lines before the first section are dropped
      {"Debug", "comment", "def"},
      {"Debug", "[A] ;x", "def"},  // kept as a plain line of Debug, not a header
      {"A", "x", "def"},
      {"СООБЩЕНИЯ"_cp, "0001", "Текст"_cp},
      {"Missing", "Level", "def"},
  };
  for (const auto &c : cases) EXPECT_EQ(ini.ReadString(c.section, c.key, "def"), c.expected) << c.key;
  EXPECT_EQ(ini.ReadInteger("Debug", "Level", 0), 4);
  EXPECT_EQ(ini.ReadInteger("Debug", "Hex", 0), 31);
  // Text that is not wholly a number gives the default instead of its leading 12. An empty value
  // does too, although the key exists.
  EXPECT_EQ(ini.ReadInteger("Debug", "Bad", -5), -5);
  EXPECT_EQ(ini.ReadInteger("Debug", "Empty", -5), -5);
  EXPECT_TRUE(ini.ReadBool("Debug", "Level", false));
  EXPECT_TRUE(ini.ReadBool("Debug", "Missing", true));
  EXPECT_TRUE(ini.ValueExists("DEBUG", "empty"));
  EXPECT_FALSE(ini.SectionExists("A"));
}

TEST(MemIniFile, WholeSectionsKeepFileOrder) {
  const tMemIniFile ini(kIni);
  // The two empty names come from the lines without an equals sign, "no equals sign" and "[A] ;x".
  // Comment and blank lines leave no entry, and both spellings of the repeated key are listed.
  EXPECT_EQ(ItemsOf(ini.ReadSection("Debug")),
            (std::vector<std::string>{"Level", "#hash", "Path", "Note", "Empty", "Hex", "Bad", "", "level", ""}));
  // The blanks around name and value are gone, and the first occurrence keeps its own 3 although a
  // lookup by key answers 4.
  EXPECT_EQ(ItemsOf(ini.ReadSectionValues("debug")).front(), "Level=3");
  EXPECT_EQ(ItemsOf(ini.ReadSections()), (std::vector<std::string>{"Debug", std::string("Сообщения"_cp)}));
}

// With the mark in front, the first line does not start with a bracket, so k=1 belongs to no
// section. [T] and [t] are one name, yet their keys are not merged: k is lost although the later
// section does not mention it.
TEST(MemIniFile, RepeatedSectionAndByteOrderMark) {
  const tMemIniFile ini("\xEF\xBB\xBF[S]\r\nk=1\r\n[T]\r\nk=2\r\n[t]\r\nj=3\r\n");
  EXPECT_FALSE(ini.SectionExists("S"));                 // the mark stays part of the first line
  EXPECT_EQ(ini.ReadString("T", "k", "none"), "none");  // the last [t] wins as a whole
  EXPECT_EQ(ini.ReadString("T", "j", "none"), "3");
}

}  // namespace
