/*
 * An edit whose text follows a mask: literal positions stay fixed, and deleting puts blanks in
 * place of characters instead of shortening the text. Typing, Backspace and Delete each build a
 * changed copy of the caption and hand it to UserChanged with the new caret. With an empty mask
 * the keys go to the plain edit.
 */
#include "platform/toolkit/mask_edit.h"

#include "platform/rtl/text.h"

namespace pp::toolkit {

tMaskEdit::tMaskEdit(tComponent *owner, std::string name) : tEdit(owner, std::move(name)) {}

void tMaskEdit::SetEditMask(std::string mask) {
  // The text is read before the mask is replaced and set again afterwards, so it is laid out anew
  // by the new mask.
  const std::string text = Text();
  maskText_ = std::move(mask);
  mask_ = tEditMask(maskText_);
  if (!mask_.Empty()) SetMaxLength(static_cast<int>(mask_.Size()));
  SetText(text);
}

void tMaskEdit::SetText(std::string text) { tEdit::SetText(mask_.EditTextOf(text)); }

// Works on a copy and leaves literals alone, so the length never changes.
std::string tMaskEdit::BlankSelection() const {
  std::string edit = Caption();
  for (int i = SelStart(); i < SelStart() + SelLength(); ++i)
    if (!mask_.IsLiteral(static_cast<std::size_t>(i))) edit[static_cast<std::size_t>(i)] = mask_.Blank();
  return edit;
}

bool tMaskEdit::KeyDown(std::uint16_t key, std::uint32_t shift) {
  if (mask_.Empty() || key != os::kVkDelete) return tEdit::KeyDown(key, shift);
  if (ReadOnly() || SelStart() >= static_cast<int>(mask_.Size())) return true;
  // Without a selection, Delete takes the one position at the caret.
  if (SelLength() == 0) SetSelection(SelStart(), 1);
  const int caret = SelStart();
  UserChanged(BlankSelection(), caret);
  return true;
}

bool tMaskEdit::CharInput(char ch) {
  if (mask_.Empty()) return tEdit::CharInput(ch);
  const auto byte = static_cast<unsigned char>(ch);
  if (ch == '\b') {
    if (ReadOnly()) return true;
    if (SelLength() > 0) {
      const int caret = SelStart();
      UserChanged(BlankSelection(), caret);
      return true;
    }
    // Backspace steps over literals: in 12.34 with the caret after the dot, it blanks the 2 and
    // leaves the caret before it.
    int position = SelStart() - 1;
    while (position >= 0 && mask_.IsLiteral(static_cast<std::size_t>(position))) --position;
    if (position < 0) return true;
    std::string edit = Caption();
    edit[static_cast<std::size_t>(position)] = mask_.Blank();
    UserChanged(std::move(edit), position);
    return true;
  }
  if (byte < 0x20) return false;
  if (ReadOnly()) return true;
  // Typing replaces the selection, but only in the copy, so a refused character leaves the
  // selected text as it was.
  std::string edit = BlankSelection();
  // Literals are skipped forward: typing before the dot in 12.34 replaces the 3.
  auto position = static_cast<std::size_t>(SelStart());
  while (position < mask_.Size() && mask_.IsLiteral(position)) ++position;
  const char accepted = mask_.Accept(position, ch);
  // A character the position does not take is refused, as the platform beeps.
  if (accepted == 0) return true;
  edit[position] = accepted;
  UserChanged(std::move(edit), static_cast<int>(position) + 1);
  return true;
}

bool tMaskEdit::SetProperty(std::string_view name, std::string_view value) {
  if (rtl::SameText(name, "EditMask")) {
    SetEditMask(std::string(value));
    return true;
  }
  if (rtl::SameText(name, "Text")) {
    SetText(std::string(value));
    return true;
  }
  return tEdit::SetProperty(name, value);
}

bool tMaskEdit::IsTextProperty(std::string_view name) const {
  return rtl::SameText(name, "EditMask") || tEdit::IsTextProperty(name);
}

std::optional<std::string> tMaskEdit::GetProperty(std::string_view name) const {
  if (rtl::SameText(name, "EditMask")) return maskText_;
  if (rtl::SameText(name, "Text")) return Text();
  return tEdit::GetProperty(name);
}

}  // namespace pp::toolkit
