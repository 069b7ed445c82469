#include "platform/toolkit/edit.h"

#include <algorithm>

#include "platform/rtl/string_list.h"
#include "platform/rtl/text.h"

namespace pp::toolkit {
namespace {

// The memo's lines follow the run time's string list: CR LF, CR or LF end a line, and a final line
// break adds no empty line.
std::vector<std::string> SplitAtLineBreaks(std::string_view text) {
  rtl::tStringList list;
  list.SetText(text);
  std::vector<std::string> lines;
  lines.reserve(list.Count());
  for (std::size_t i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
  return lines;
}

// Breaks go between lines only: "a" and "" give "a\r\n", which SplitAtLineBreaks reads back as the
// single line "a".
std::string JoinLines(const std::vector<std::string> &lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i == 0 ? "" : "\r\n") + lines[i];
  return text;
}

}  // namespace

tEdit::tEdit(tComponent *owner, std::string name) : tControl(owner, std::move(name)) {
  SetTabStop(true);
  SetColour(kWindowColour);
}

void tEdit::SetCaption(std::string caption) {
  caption = ApplyCase(caption);
  tControl::SetCaption(std::move(caption));
  selStart_ = static_cast<int>(Caption().size());
  selLength_ = 0;
}

// Existing text is converted by setting it again, which also moves the caret to the end and drops
// the selection. Going back to normal does not restore the earlier letters.
void tEdit::SetCharCase(tCharCase value) {
  charCase_ = value;
  SetCaption(Caption());
}

std::string tEdit::ApplyCase(std::string_view text) const {
  switch (charCase_) {
    case tCharCase::kUpper:
      return rtl::AnsiUpperCase(text);
    case tCharCase::kLower:
      return rtl::AnsiLowerCase(text);
    case tCharCase::kNormal:
      break;
  }
  return std::string(text);
}

void tEdit::SetSelection(int start, int length) {
  const int size = static_cast<int>(Caption().size());
  // The start is clamped first so that the length can be held to what is left: in 5 bytes, start 3
  // and length 10 become 3 and 2. The substr calls below rely on this, as a start past the end
  // would throw.
  selStart_ = std::clamp(start, 0, size);
  selLength_ = std::clamp(length, 0, size - selStart_);
}

std::string tEdit::SelText() const {
  return Caption().substr(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_));
}

void tEdit::ReplaceSelection(std::string_view text) {
  std::string inserted = ApplyCase(text);
  const std::string &current = Caption();
  // Selected bytes count as free, since they are about to go. With a maximum of 5, 5 bytes held
  // and 2 selected, room is 5 - (5 - 2) = 2, and "abc" is cut to "ab". A maximum of 0 or less sets
  // no limit.
  if (maxLength_ > 0) {
    const int room = maxLength_ - (static_cast<int>(current.size()) - selLength_);
    if (room <= 0) return;
    if (static_cast<int>(inserted.size()) > room) inserted.resize(static_cast<std::size_t>(room));
  }
  std::string next = current.substr(0, static_cast<std::size_t>(selStart_)) + inserted +
                     current.substr(static_cast<std::size_t>(selStart_ + selLength_));
  UserChanged(std::move(next), selStart_ + static_cast<int>(inserted.size()));
}

void tEdit::UserChanged(std::string text, int caret) {
  // The base version is named because the virtual SetCaption would send the caret to the end; here
  // it must stay behind the inserted text.
  tControl::SetCaption(std::move(text));
  selStart_ = std::clamp(caret, 0, static_cast<int>(Caption().size()));
  selLength_ = 0;
  modified_ = true;
}

bool tEdit::WantsKey(std::uint16_t key, std::uint32_t) const {
  return key == os::kVkLeft || key == os::kVkRight || key == os::kVkUp || key == os::kVkDown || key == os::kVkHome ||
         key == os::kVkEnd || key == os::kVkDelete;
}

bool tEdit::KeyDown(std::uint16_t key, std::uint32_t) {
  const int size = static_cast<int>(Caption().size());
  switch (key) {
    case os::kVkLeft:
      // A selection collapses to its near edge without a further step: with start 2 and length 3,
      // Left gives 2 and Right gives 5. Steps past either end are clamped by SetSelection.
      SetSelection(selLength_ > 0 ? selStart_ : selStart_ - 1, 0);
      return true;
    case os::kVkRight:
      SetSelection(selLength_ > 0 ? selStart_ + selLength_ : selStart_ + 1, 0);
      return true;
    case os::kVkHome:
      SetSelection(0, 0);
      return true;
    case os::kVkEnd:
      SetSelection(size, 0);
      return true;
    case os::kVkDelete:
      if (readOnly_) return true;
      if (selLength_ == 0 && selStart_ < size) selLength_ = 1;
      if (selLength_ > 0) ReplaceSelection("");
      return true;
    default:
      return false;
  }
}

bool tEdit::CharInput(char ch) {
  // Where char is signed, Cyrillic letters of code page 1251 are negative and would fail the
  // control character test below without this cast.
  const auto byte = static_cast<unsigned char>(ch);
  if (ch == '\b') {
    if (readOnly_) return true;
    if (selLength_ == 0 && selStart_ > 0) SetSelection(selStart_ - 1, 1);
    if (selLength_ > 0) ReplaceSelection("");
    return true;
  }
  if (byte < 0x20) return false;
  if (!readOnly_) ReplaceSelection(std::string_view(&ch, 1));
  return true;
}

void tEdit::DoEnter() {
  if (autoSelect_) SelectAll();
  tControl::DoEnter();
}

void tEdit::Paint(tCanvas &canvas) const {
  canvas.FillRect(ClientRect(), Colour());
  if (bordered_) canvas.FrameRect(ClientRect(), kButtonShadow);
  const auto &font = Font();
  const int inset = bordered_ ? 3 : 1;
  canvas.Text({inset, (Height() - os::LineHeight(font.spec)) / 2}, Caption(), font.spec,
              TextColour(font.colour));
}

bool tEdit::SetProperty(std::string_view name, std::string_view value) {
  const auto flag = ParseBool(value);
  if (rtl::SameText(name, "ReadOnly") && flag)
    readOnly_ = *flag;
  else if (rtl::SameText(name, "AutoSelect") && flag)
    autoSelect_ = *flag;
  else if (rtl::SameText(name, "MaxLength") && ParseInt(value))
    maxLength_ = *ParseInt(value);
  else if (rtl::SameText(name, "BorderStyle"))
    bordered_ = rtl::SameText(value, "bsSingle");
  else if (rtl::SameText(name, "CharCase")) {
    if (rtl::SameText(value, "ecUpperCase"))
      SetCharCase(tCharCase::kUpper);
    else if (rtl::SameText(value, "ecLowerCase"))
      SetCharCase(tCharCase::kLower);
    else if (rtl::SameText(value, "ecNormal"))
      SetCharCase(tCharCase::kNormal);
    else
      return false;
  } else {
    return tControl::SetProperty(name, value);
  }
  return true;
}

std::optional<std::string> tEdit::GetProperty(std::string_view name) const {
  if (rtl::SameText(name, "ReadOnly")) return std::string(readOnly_ ? "True" : "False");
  if (rtl::SameText(name, "MaxLength")) return std::to_string(maxLength_);
  return tControl::GetProperty(name);
}

tMemo::tMemo(tComponent *owner, std::string name) : tEdit(owner, std::move(name)) { SetAutoSelect(false); }

void tMemo::SetLines(std::vector<std::string> lines) { SetCaption(JoinLines(lines)); }

void tMemo::SetCaption(std::string caption) {
  tEdit::SetCaption(std::move(caption));
  lines_ = SplitAtLineBreaks(Caption());
}

bool tMemo::WantsKey(std::uint16_t key, std::uint32_t shift) const {
  if (key == os::kVkReturn) return wantReturns_;
  if (key == os::kVkTab) return wantTabs_;
  return tEdit::WantsKey(key, shift);
}

bool tMemo::CharInput(char ch) {
  if (ch == '\r' && wantReturns_) {
    if (!ReadOnly()) ReplaceSelection("\r\n");
  } else if (ch == '\t' && wantTabs_) {
    if (!ReadOnly()) ReplaceSelection("\t");
  } else if (!tEdit::CharInput(ch)) {
    return false;
  }
  // UserChanged bypasses tMemo::SetCaption, so the lines are split again here for Paint to show
  // what was typed.
  lines_ = SplitAtLineBreaks(Caption());
  return true;
}

void tMemo::Paint(tCanvas &canvas) const {
  canvas.FillRect(ClientRect(), Colour());
  if (Bordered()) canvas.FrameRect(ClientRect(), kButtonShadow);
  int y = 2;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    os::tFontSpec font = Font().spec;
    tColour colour = Font().colour;
    LineStyle(i, font, colour);
    canvas.Text({3, y}, lines_[i], font, TextColour(colour));
    y += os::LineHeight(font);
  }
}

bool tMemo::IsTextProperty(std::string_view name) const { return tComponent::IsTextProperty(name); }

bool tMemo::SetProperty(std::string_view name, std::string_view value) {
  const auto flag = ParseBool(value);
  if (rtl::SameText(name, "WantReturns") && flag)
    wantReturns_ = *flag;
  else if (rtl::SameText(name, "WantTabs") && flag)
    wantTabs_ = *flag;
  else if (rtl::SameText(name, "Lines"))
    SetLines(rtl::SplitCommaText(value));
  else
    return tEdit::SetProperty(name, value);
  return true;
}

std::vector<std::string> *tMemo::ListProperty(std::string_view name) {
  return rtl::SameText(name, "Lines") ? &lines_ : tEdit::ListProperty(name);
}

// ListProperty hands out the lines themselves, so after a change through that pointer the caption
// is out of date until this call joins them again.
void tMemo::ListPropertyChanged(std::string_view name) {
  if (rtl::SameText(name, "Lines")) SetLines(std::vector<std::string>(lines_));
}

tRichEdit::tRichEdit(tComponent *owner, std::string name) : tMemo(owner, std::move(name)) { SetReadOnly(true); }

void tRichEdit::AddLine(std::string text, tTextStyle style) {
  auto lines = Lines();
  lines.push_back(std::move(text));
  // Pads lines that came without a style with plain ones and cuts surplus styles, so the new style
  // lands at the new line's index: with 3 lines and 1 style, two plain ones are added first.
  styles_.resize(lines.size() - 1);
  styles_.push_back(style);
  SetLines(std::move(lines));
}

const tTextStyle &tRichEdit::StyleOfLine(std::size_t index) const {
  static const tTextStyle kPlain;
  return index < styles_.size() ? styles_[index] : kPlain;
}

void tRichEdit::Clear() {
  styles_.clear();
  SetLines({});
}

void tRichEdit::LineStyle(std::size_t index, os::tFontSpec &font, tColour &colour) const {
  const auto &style = StyleOfLine(index);
  font.bold = font.bold || style.bold;
  if (style.colour) colour = *style.colour;
}

}  // namespace pp::toolkit
