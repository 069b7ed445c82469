/*
 * Parses INI text once into sections of normalised lines and answers lookups by scanning them. The
 * constructor stores sections and lines in file order, duplicates included. FindSection and
 * FindLine search from the back, so a later entry wins, while the list functions walk forward. The
 * typed readers build on ReadString.
 */
#include "platform/rtl/ini_file.h"

#include "platform/rtl/integers.h"
#include "platform/rtl/text.h"

namespace pp::rtl {

tMemIniFile::tMemIniFile(std::string_view contents) {
  tStringList lines;
  lines.SetText(contents);
  tSection *current = nullptr;
  for (const auto &item : lines) {
    const std::string_view line = TrimView(item.text);
    if (line.empty() || line.front() == ';') continue;
    // A line that opens with '[' but does not end in ']' is treated as an ordinary line of the
    // current section.
    if (line.front() == '[' && line.back() == ']') {
      sections_.push_back(tSection{Trim(line.substr(1, line.size() - 2)), {}});
      // Must be set anew after push_back, which may move the sections and leave the old pointer
      // dangling.
      current = &sections_.back();
    } else if (current != nullptr) {
      const std::size_t eq = line.find('=');
      if (eq == std::string_view::npos) {
        current->lines.emplace_back(line);
      } else {
        // The first '=' separates: "a = b=c" is stored as "a=b=c", with key a and value b=c.
        std::string kept(TrimView(line.substr(0, eq)));
        kept += '=';
        kept += TrimView(line.substr(eq + 1));
        current->lines.push_back(std::move(kept));
      }
    }
  }
}

// Sections of the same name are not merged, so keys that stand just in an earlier one are not
// found.
const tMemIniFile::tSection *tMemIniFile::FindSection(std::string_view name) const {
  for (auto it = sections_.rbegin(); it != sections_.rend(); ++it)
    if (AnsiSameText(it->name, name)) return &*it;
  return nullptr;
}

// Lines without '=' never match. The pointer refers into sections_ and lives as long as the
// object.
const std::string *tMemIniFile::FindLine(std::string_view section, std::string_view key) const {
  const tSection *found = FindSection(section);
  if (found == nullptr) return nullptr;
  for (auto it = found->lines.rbegin(); it != found->lines.rend(); ++it) {
    const std::size_t eq = it->find('=');
    if (eq != std::string::npos && AnsiSameText(std::string_view(*it).substr(0, eq), key)) return &*it;
  }
  return nullptr;
}

bool tMemIniFile::ValueExists(std::string_view section, std::string_view key) const {
  return FindLine(section, key) != nullptr;
}

std::string tMemIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
  const std::string *line = FindLine(section, key);
  return line == nullptr ? std::string(def) : line->substr(line->find('=') + 1);
}

// A missing key reads as empty text, which does not parse, so missing, empty and malformed values
// all give def.
std::int32_t tMemIniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const {
  // The integer parsing reads "0x…" itself, so no rewriting to "$…" is needed here.
  return StrToIntDef(ReadString(section, key, {}), def);
}

// Any non-zero number is true; words such as "true" do not parse and give def.
bool tMemIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

// Yields one entry per stored line, so positions agree with ReadSectionValues.
tStringList tMemIniFile::ReadSection(std::string_view section) const {
  tStringList keys;
  if (const tSection *found = FindSection(section))
    for (const auto &line : found->lines) {
      const std::size_t eq = line.find('=');
      keys.Add(eq == std::string::npos ? std::string() : line.substr(0, eq));
    }
  return keys;
}

tStringList tMemIniFile::ReadSectionValues(std::string_view section) const {
  tStringList values;
  if (const tSection *found = FindSection(section))
    for (const auto &line : found->lines) values.Add(line);
  return values;
}

tStringList tMemIniFile::ReadSections() const {
  tStringList names;
  for (const auto &section : sections_) names.Add(section.name);
  return names;
}

}  // namespace pp::rtl
