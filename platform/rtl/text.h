// Text helpers of the run time over code page 1251 bytes: case mapping, trimming, comparison,
// searching and cutting.
//
// Two families of case rules exist and callers pick the one the behaviour names:
// - UpperCase, LowerCase, CompareText and SameText change and compare ASCII letters only;
// - AnsiUpperCase, AnsiLowerCase, AnsiCompareText, AnsiSameText and AnsiCompareStr follow the
//   Cyrillic code page: every letter of code page 1251 has its case pair, and the Ansi comparisons
//   use the workstation's word-sort collation (symbols, then digits, then Latin, then Cyrillic; hyphen
//   and apostrophe only break ties). String lists and key lists compare this way.
// Lengths and positions count bytes. Any thread may call these; they keep no state.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pp::rtl {

// Code page 1251 case of one byte; bytes without a case pair come back unchanged.
char AnsiUpperChar(char c);
char AnsiLowerChar(char c);

std::string UpperCase(std::string_view s);  // ASCII a-z only
std::string LowerCase(std::string_view s);  // ASCII A-Z only
std::string AnsiUpperCase(std::string_view s);
std::string AnsiLowerCase(std::string_view s);

// Remove every byte <= 0x20 (blank, tab, CR, LF, #0 ...) from both ends, the left or the right end.
// The no-break space 0xA0 stays. The View forms return a part of their argument.
std::string_view TrimView(std::string_view s);
std::string_view TrimLeftView(std::string_view s);
std::string_view TrimRightView(std::string_view s);
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// Byte-wise after upper-casing ASCII letters only: the difference of the first differing bytes, else
// the difference of the lengths. Cyrillic letters are not folded.
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);
// Plain byte-wise comparison, same result convention.
int CompareStr(std::string_view a, std::string_view b);

// The workstation's collation, ignoring letter case: -1, 0 or 1. Returns 0 only for texts that are
// equal after AnsiUpperCase.
int AnsiCompareText(std::string_view a, std::string_view b);
// The same collation, where lower case sorts before upper case of the same letter: -1, 0 or 1.
int AnsiCompareStr(std::string_view a, std::string_view b);
// Equal after AnsiUpperCase.
bool AnsiSameText(std::string_view a, std::string_view b);

// 1-based index of the first occurrence of sub in s, 0 when absent or when sub is empty.
std::size_t Pos(std::string_view sub, std::string_view s);
// Up to count bytes from the 1-based index; an index below 1 counts as 1, one past the end gives ''.
std::string_view Copy(std::string_view s, std::ptrdiff_t index, std::ptrdiff_t count);

}  // namespace pp::rtl
