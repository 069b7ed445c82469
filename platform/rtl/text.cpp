#include "platform/rtl/text.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace pp::rtl {
namespace {

using tByteTable = std::array<unsigned char, 256>;

// Upper case of every lower-case letter of code page 1251 besides a-z and а-я.
constexpr unsigned char kExtraCasePairs[][2] = {
    {0xA2, 0xA1}, {0xB3, 0xB2}, {0xBA, 0xAA}, {0xBF, 0xAF}, {0xB4, 0xA5}, {0xBC, 0xA3}, {0xBE, 0xBD}, {0x90, 0x80},
    {0x83, 0x81}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9D, 0x8D}, {0x9E, 0x8E}, {0x9F, 0x8F}, {0xB8, 0xA8},
};

constexpr tByteTable MakeCaseTable(bool upper) {
  tByteTable t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
  for (int i = 0; i < 26; ++i) {
    if (upper)
      t['a' + i] = static_cast<unsigned char>('A' + i);
    else
      t['A' + i] = static_cast<unsigned char>('a' + i);
  }
  for (int i = 0; i < 32; ++i) {
    if (upper)
      t[0xE0 + i] = static_cast<unsigned char>(0xC0 + i);
    else
      t[0xC0 + i] = static_cast<unsigned char>(0xE0 + i);
  }
  for (const auto &pair : kExtraCasePairs) {
    if (upper)
      t[pair[0]] = pair[1];
    else
      t[pair[1]] = pair[0];
  }
  return t;
}

constexpr tByteTable kUpper = MakeCaseTable(true);
constexpr tByteTable kLower = MakeCaseTable(false);

// Primary weights of the word sort, by lower-case byte. 0 marks bytes that only break ties (hyphen,
// apostrophe, soft hyphen, control characters). Symbols come first in the order the workstation sorts
// them, then digits, Latin and Cyrillic letters.
constexpr char kSymbolOrder[] = " !\"#$%&()*,./:;?@[\\]^_`{|}~+<=>";
constexpr unsigned char kHighSymbols[] = {0x82, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8B, 0x91, 0x92, 0x93,
                                          0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9B, 0xA0, 0xA4, 0xA6, 0xA7,
                                          0xA9, 0xAB, 0xAC, 0xAE, 0xB0, 0xB1, 0xB5, 0xB6, 0xB7, 0xB9, 0xBB};
// а б в г ґ д ђ ѓ е ё є ж з ѕ и і ї й ј к л љ м н њ о п р с т ћ ќ у ў ф х ц ч џ ш щ ъ ы ь э ю я
constexpr unsigned char kCyrillicOrder[] = {0xE0, 0xE1, 0xE2, 0xE3, 0xB4, 0xE4, 0x90, 0x83, 0xE5, 0xB8, 0xBA, 0xE6,
                                            0xE7, 0xBE, 0xE8, 0xB3, 0xBF, 0xE9, 0xBC, 0xEA, 0xEB, 0x9A, 0xEC, 0xED,
                                            0x9C, 0xEE, 0xEF, 0xF0, 0xF1, 0xF2, 0x9E, 0x9D, 0xF3, 0xA2, 0xF4, 0xF5,
                                            0xF6, 0xF7, 0x9F, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF};

constexpr std::array<std::uint16_t, 256> MakeWeights() {
  std::array<std::uint16_t, 256> w{};
  std::uint16_t next = 1;
  for (const char c : std::string_view(kSymbolOrder)) w[static_cast<unsigned char>(c)] = next++;
  for (const unsigned char c : kHighSymbols) w[c] = next++;
  for (char c = '0'; c <= '9'; ++c) w[static_cast<unsigned char>(c)] = next++;
  for (char c = 'a'; c <= 'z'; ++c) w[static_cast<unsigned char>(c)] = next++;
  for (const unsigned char c : kCyrillicOrder) w[c] = next++;
  // Upper-case letters weigh as their lower-case forms.
  for (int i = 0; i < 256; ++i)
    if (kLower[i] != i) w[i] = w[kLower[i]];
  // Every byte not placed above (the hyphen, apostrophe, soft hyphen and control bytes) stays 0.
  return w;
}

constexpr auto kWeights = MakeWeights();

unsigned char U(char c) { return static_cast<unsigned char>(c); }

int Sign(int v) { return (v > 0) - (v < 0); }

std::string MapBytes(std::string_view s, const tByteTable &table) {
  std::string out(s.size(), '\0');
  for (std::size_t i = 0; i < s.size(); ++i) out[i] = static_cast<char>(table[U(s[i])]);
  return out;
}

// Compares the primary weights, skipping the tie-break-only bytes.
int ComparePrimary(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  for (;;) {
    while (i < a.size() && kWeights[U(a[i])] == 0) ++i;
    while (j < b.size() && kWeights[U(b[j])] == 0) ++j;
    if (i == a.size() || j == b.size()) return Sign(int(i < a.size()) - int(j < b.size()));
    const int d = int(kWeights[U(a[i])]) - int(kWeights[U(b[j])]);
    if (d != 0) return Sign(d);
    ++i;
    ++j;
  }
}

// Byte-wise after folding through the table, for the final tie-break.
int CompareFolded(std::string_view a, std::string_view b, const tByteTable &table) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int d = int(table[U(a[i])]) - int(table[U(b[i])]);
    if (d != 0) return Sign(d);
  }
  return Sign(int(a.size() > b.size()) - int(a.size() < b.size()));
}

bool IsBlank(char c) { return U(c) <= 0x20; }

}  // namespace

char AnsiUpperChar(char c) { return static_cast<char>(kUpper[U(c)]); }
char AnsiLowerChar(char c) { return static_cast<char>(kLower[U(c)]); }

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char &c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string LowerCase(std::string_view s) {
  std::string out(s);
  for (char &c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string AnsiUpperCase(std::string_view s) { return MapBytes(s, kUpper); }
std::string AnsiLowerCase(std::string_view s) { return MapBytes(s, kLower); }

std::string_view TrimLeftView(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  return s.substr(i);
}

std::string_view TrimRightView(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && IsBlank(s[n - 1])) --n;
  return s.substr(0, n);
}

std::string_view TrimView(std::string_view s) { return TrimRightView(TrimLeftView(s)); }
std::string Trim(std::string_view s) { return std::string(TrimView(s)); }
std::string TrimLeft(std::string_view s) { return std::string(TrimLeftView(s)); }
std::string TrimRight(std::string_view s) { return std::string(TrimRightView(s)); }

int CompareText(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = U(a[i]), y = U(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return int(x) - int(y);
  }
  return int(a.size()) - int(b.size());
}

bool SameText(std::string_view a, std::string_view b) { return a.size() == b.size() && CompareText(a, b) == 0; }

int CompareStr(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return int(U(a[i])) - int(U(b[i]));
  return int(a.size()) - int(b.size());
}

int AnsiCompareText(std::string_view a, std::string_view b) {
  // The same bytes are equal by any weights; a sorted list of many equal names compares little else.
  if (a == b) return 0;
  if (const int primary = ComparePrimary(a, b); primary != 0) return primary;
  return CompareFolded(a, b, kUpper);
}

int AnsiCompareStr(std::string_view a, std::string_view b) {
  if (a == b) return 0;
  if (const int primary = ComparePrimary(a, b); primary != 0) return primary;
  // Same letters: the first letter whose case differs decides, lower case first.
  for (std::size_t i = 0, j = 0;; ++i, ++j) {
    while (i < a.size() && kWeights[U(a[i])] == 0) ++i;
    while (j < b.size() && kWeights[U(b[j])] == 0) ++j;
    if (i == a.size() || j == b.size()) break;
    const bool upperA = kLower[U(a[i])] != U(a[i]);
    const bool upperB = kLower[U(b[j])] != U(b[j]);
    if (upperA != upperB) return upperA ? 1 : -1;
  }
  if (const int folded = CompareFolded(a, b, kUpper); folded != 0) return folded;
  return Sign(CompareStr(a, b));
}

bool AnsiSameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (kUpper[U(a[i])] != kUpper[U(b[i])]) return false;
  return true;
}

std::size_t Pos(std::string_view sub, std::string_view s) {
  if (sub.empty()) return 0;
  const std::size_t at = s.find(sub);
  return at == std::string_view::npos ? 0 : at + 1;
}

std::string_view Copy(std::string_view s, std::ptrdiff_t index, std::ptrdiff_t count) {
  if (index < 1) index = 1;
  if (count <= 0 || static_cast<std::size_t>(index) > s.size()) return {};
  return s.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count));
}

}  // namespace pp::rtl
