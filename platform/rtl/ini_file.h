// An INI reader over text in memory, with the platform's memory-ini rules. The host's configuration
// file (section "Debug") and the language file are read with it.
//
// Each line is trimmed (bytes <= 20h); empty lines and lines starting with ';' are skipped; "[name]"
// starts a section (name trimmed); lines before the first section are dropped; other lines are kept as
// trimmed key "=" trimmed value, or as they are when they hold no '='. Quotes stay part of the value
// and a UTF-8 byte-order mark is not removed. Section and key names are compared without regard to
// letter case (code page 1251); for a name that occurs twice the LAST occurrence counts, as the
// platform's hashed lookup finds it. Whole sections read in file order. Read-only after construction,
// so any thread may read it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/string_list.h"

namespace pp::rtl {

class tMemIniFile {
 public:
  explicit tMemIniFile(std::string_view contents);

  bool SectionExists(std::string_view section) const { return FindSection(section) != nullptr; }
  bool ValueExists(std::string_view section, std::string_view key) const;
  // The value, or def when the section or key is missing; a key with an empty value gives ''.
  std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
  // ReadString, then the platform's integer parsing ("0x…" and "$…" are hexadecimal); def when that fails.
  std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const;
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;

  // The keys of the section in file order, duplicates included (lines without '=' give '').
  tStringList ReadSection(std::string_view section) const;
  // The stored lines of the section in file order.
  tStringList ReadSectionValues(std::string_view section) const;
  // Section names in file order.
  tStringList ReadSections() const;

 private:
  struct tSection {
    std::string name;
    std::vector<std::string> lines;
  };
  const tSection *FindSection(std::string_view name) const;
  const std::string *FindLine(std::string_view section, std::string_view key) const;

  std::vector<tSection> sections_;
};

}  // namespace pp::rtl
