// The masked edit: an edit whose text follows an edit mask (edit_mask.h). It shows EditText, one
// character per position with literals in place, and reads Text through the mask; typing fills
// the positions that take the character, skipping literals, and Backspace blanks the position
// before the caret. UI thread only.
#pragma once

#include "platform/toolkit/edit.h"
#include "platform/toolkit/edit_mask.h"

namespace pp::toolkit {

class tMaskEdit : public tEdit {
 public:
  tMaskEdit(tComponent *owner, std::string name);
  std::string_view ClassName() const override { return "TMaskEdit"; }

  const std::string &EditMask() const { return maskText_; }
  // Sets the mask; the text is kept as far as the new mask takes it. MaxLength becomes the number
  // of positions.
  void SetEditMask(std::string mask);
  const std::string &EditText() const { return Caption(); }
  std::string Text() const override { return mask_.TextOf(Caption()); }
  void SetText(std::string text) override;
  // Every required position is filled.
  bool IsComplete() const { return mask_.IsComplete(Caption()); }

  bool KeyDown(std::uint16_t key, std::uint32_t shift) override;
  bool CharInput(char ch) override;
  bool SetProperty(std::string_view name, std::string_view value) override;
  std::optional<std::string> GetProperty(std::string_view name) const override;
  bool IsTextProperty(std::string_view name) const override;

 private:
  // The shown text with the selection's positions blanked.
  std::string BlankSelection() const;

  std::string maskText_;
  tEditMask mask_;
};

}  // namespace pp::toolkit
