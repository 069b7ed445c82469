// The platform's edit mask language, "mask;save;blank", as the masked edit control uses it: which
// positions take which characters, the text shown (EditText, one character per position) and the
// text read (Text), and assigning a text. Separators come from the workstation's regional settings
// (platform/rtl/settings.h) when the mask is parsed. Texts are code page 1251. Any unit may use it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pp::toolkit {

class tEditMask {
 public:
  // An empty mask has no positions and takes any text.
  explicit tEditMask(std::string_view mask = {});

  bool Empty() const { return positions_.empty(); }
  std::size_t Size() const { return positions_.size(); }
  // The "!" flag: unfilled optional positions show as leading blanks.
  bool RightAligned() const { return rightAligned_; }
  // The save field: literals kept in Text (1, the default) or left out (0).
  bool SavesLiterals() const { return saveLiterals_; }
  char Blank() const { return blank_; }

  bool IsLiteral(std::size_t position) const;
  bool IsRequired(std::size_t position) const;
  // The character `ch` becomes at `position` (case changed as the mask says), or 0 when the
  // position does not take it.
  char Accept(std::size_t position, char ch) const;

  // Literals in place, the blank character everywhere else.
  std::string EmptyEditText() const;
  // What Text reads for a shown EditText.
  std::string TextOf(std::string_view editText) const;
  // What the control shows after Text is assigned `text`.
  std::string EditTextOf(std::string_view text) const;
  // Every required position holds a character.
  bool IsComplete(std::string_view editText) const;

 private:
  enum class tCase { kKeep, kUpper, kLower };
  struct tPosition {
    char kind = 0;  // a mask character, or 0 for a literal
    char literal = 0;
    tCase letterCase = tCase::kKeep;
  };

  std::vector<tPosition> positions_;
  bool rightAligned_ = false;
  bool saveLiterals_ = true;
  char blank_ = '_';
};

}  // namespace pp::toolkit
