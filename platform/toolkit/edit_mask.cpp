/*
 * Parses a mask of up to three fields (picture, save mark and blank character) into a list of
 * positions, each a literal or a slot that takes one kind of character. The constructor builds the
 * list and the other methods only read it. An empty edit text holds one character per position, so
 * an index into it is also a mask position; EditTextOf fills such a text from a value, and TextOf
 * draws the value out of it.
 */
#include "platform/toolkit/edit_mask.h"

#include "platform/rtl/settings.h"
#include "platform/rtl/text.h"

namespace pp::toolkit {
namespace {

// A letter is a character whose upper and lower case differ, so digits and signs do not count.
bool IsLetter(char ch) { return rtl::AnsiUpperChar(ch) != rtl::AnsiLowerChar(ch); }
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Splits "mask;save;blank" at the semicolons that no backslash escapes.
std::vector<std::string> SplitFields(std::string_view mask) {
  std::vector<std::string> fields(1);
  for (std::size_t i = 0; i < mask.size(); ++i) {
    // The backslash stays in the picture with its character, for the constructor to read: "0\;0;0"
    // yields the picture "0\;0" and the save field "0".
    if (mask[i] == '\\' && i + 1 < mask.size() && fields.size() == 1) {
      fields.back() += mask.substr(i, 2);
      ++i;
    } else if (mask[i] == ';') {
      fields.emplace_back();
    } else {
      fields.back() += mask[i];
    }
  }
  return fields;
}

}  // namespace

tEditMask::tEditMask(std::string_view mask) {
  if (mask.empty()) return;
  const auto fields = SplitFields(mask);
  if (fields.size() > 1 && !fields[1].empty()) saveLiterals_ = fields[1][0] != '0';
  if (fields.size() > 2 && !fields[2].empty()) blank_ = fields[2][0];
  const std::string &picture = fields[0];
  tCase letterCase = tCase::kKeep;
  const auto &settings = rtl::Settings();
  for (std::size_t i = 0; i < picture.size(); ++i) {
    const char ch = picture[i];
    tPosition position;
    // Each position keeps the case mode in force where it stands; marks such as "!" and "<" leave
    // by continue and take up no position.
    position.letterCase = letterCase;
    switch (ch) {
      case '!':
        rightAligned_ = true;
        continue;
      case '>':
        letterCase = tCase::kUpper;
        if (i + 1 < picture.size() && picture[i + 1] == '<') {
          letterCase = tCase::kKeep;
          ++i;
        }
        continue;
      case '<':
        letterCase = tCase::kLower;
        continue;
      case '\\':
        if (i + 1 < picture.size())
          position.literal = picture[++i];
        else
          continue;
        break;
      case 'L':
      case 'l':
      case 'A':
      case 'a':
      case 'C':
      case 'c':
      case '0':
      case '9':
      case '#':
        position.kind = ch;
        break;
      case ':':
        // Read once here, so a later change of the separator does not reach a mask already built.
        position.literal = settings.TimeSeparator;
        break;
      case '/':
        position.literal = settings.DateSeparator;
        break;
      default:
        position.literal = ch;  // "_" too: in practice a literal, not a space
    }
    positions_.push_back(position);
  }
}

bool tEditMask::IsLiteral(std::size_t position) const {
  return position < positions_.size() && positions_[position].kind == 0;
}

// The kinds L and l accept the same characters and differ only here, as do A and a, C and c, and 0
// and 9.
bool tEditMask::IsRequired(std::size_t position) const {
  if (position >= positions_.size()) return false;
  const char kind = positions_[position].kind;
  return kind == 'L' || kind == 'A' || kind == 'C' || kind == '0';
}

// Answers 0 for a refused character, for a literal and for a position past the end; otherwise the
// character in the position's case.
char tEditMask::Accept(std::size_t position, char ch) const {
  if (position >= positions_.size() || IsLiteral(position)) return 0;
  const auto &spec = positions_[position];
  bool fits = false;
  switch (spec.kind) {
    case 'L':
    case 'l':
      fits = IsLetter(ch);
      break;
    case 'A':
    case 'a':
      fits = IsLetter(ch) || IsDigit(ch);
      break;
    case 'C':
    case 'c':
      fits = static_cast<unsigned char>(ch) >= 0x20;
      break;
    case '0':
    case '9':
      fits = IsDigit(ch);
      break;
    case '#':
      fits = IsDigit(ch) || ch == '+' || ch == '-';
      break;
    default:
      break;
  }
  if (!fits) return 0;
  if (spec.letterCase == tCase::kUpper) return rtl::AnsiUpperChar(ch);
  if (spec.letterCase == tCase::kLower) return rtl::AnsiLowerChar(ch);
  return ch;
}

std::string tEditMask::EmptyEditText() const {
  std::string text;
  for (const auto &position : positions_) text += position.kind == 0 ? position.literal : blank_;
  return text;
}

std::string tEditMask::TextOf(std::string_view editText) const {
  if (Empty()) return std::string(editText);
  std::string text;
  if (saveLiterals_) {
    text = editText;
  } else {
    for (std::size_t i = 0; i < editText.size() && i < positions_.size(); ++i)
      if (!IsLiteral(i)) text += editText[i];
    // Only blanks on the open side are cut; those between characters stay and become spaces. With
    // the mask "0000;0;_", the edit text "1_2_" gives "1 2".
    const auto first = text.find_first_not_of(blank_);
    if (first == std::string::npos)
      text.clear();
    else if (rightAligned_)
      text.erase(0, first);
    else
      text.erase(text.find_last_not_of(blank_) + 1);
  }
  for (auto &ch : text)
    if (ch == blank_) ch = ' ';
  return text;
}

std::string tEditMask::EditTextOf(std::string_view text) const {
  if (Empty()) return std::string(text);
  std::string edit = EmptyEditText();
  auto place = [this, &edit](std::size_t position, char ch) { edit[position] = ch == ' ' ? blank_ : ch; };
  if (!saveLiterals_) {
    std::vector<std::size_t> slots;
    for (std::size_t i = 0; i < positions_.size(); ++i)
      if (!IsLiteral(i)) slots.push_back(i);
    if (text.size() > slots.size())
      text = rightAligned_ ? text.substr(text.size() - slots.size()) : text.substr(0, slots.size());
    // Right-aligned text skips the leading slots: 2 characters in 4 slots start at slot 2. Text
    // that was too long has by now lost its start in that case, or its end otherwise.
    const std::size_t offset = rightAligned_ ? slots.size() - text.size() : 0;
    for (std::size_t i = 0; i < text.size(); ++i) place(slots[offset + i], text[i]);
    return edit;
  }
  // Segment by segment: each run of positions takes the text up to the literal that follows it.
  std::size_t position = 0;
  while (position < positions_.size()) {
    if (IsLiteral(position)) {
      ++position;
      continue;
    }
    std::size_t end = position;
    while (end < positions_.size() && !IsLiteral(end)) ++end;
    std::string_view piece = text;
    if (end < positions_.size()) {
      // When the literal is missing, this run takes all the remaining text and later runs stay
      // blank.
      const auto at = text.find(positions_[end].literal);
      piece = text.substr(0, at);
      text = at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
    } else {
      text = {};
    }
    const std::size_t width = end - position;
    if (piece.size() > width) piece = rightAligned_ ? piece.substr(piece.size() - width) : piece.substr(0, width);
    const std::size_t offset = rightAligned_ ? width - piece.size() : 0;
    for (std::size_t i = 0; i < piece.size(); ++i) place(position + offset + i, piece[i]);
    position = end;
  }
  return edit;
}

// Optional positions may stay blank; text shorter than the mask fails if a required position lies
// past its end. Only presence is tested here, not whether a character suits its position.
bool tEditMask::IsComplete(std::string_view editText) const {
  for (std::size_t i = 0; i < positions_.size(); ++i)
    if (IsRequired(i) && (i >= editText.size() || editText[i] == blank_)) return false;
  return true;
}

}  // namespace pp::toolkit
