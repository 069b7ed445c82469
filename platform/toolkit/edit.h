// Text edits: the one-line edit (upper-case and read-only modes, modified flag, selection and
// caret, maximum length), the multi-line memo, and the rich edit, a read-only-minded memo whose
// lines carry a style. Texts are code page 1251. UI thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/toolkit/control.h"

namespace pp::toolkit {

enum class tCharCase { kNormal, kUpper, kLower };

class tEdit : public tControl {
 public:
  tEdit(tComponent *owner, std::string name);
  std::string_view ClassName() const override { return "TEdit"; }

  // What the edit holds; a masked edit reads it through its mask.
  virtual std::string Text() const { return Caption(); }
  // Sets the text by program: the caret goes to the end, the modified flag stays as it is.
  virtual void SetText(std::string text) { SetCaption(std::move(text)); }
  void SetCaption(std::string caption) override;
  tCharCase CharCase() const { return charCase_; }
  void SetCharCase(tCharCase value);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value) { readOnly_ = value; }
  // Set by typing, cleared only by the program.
  bool Modified() const { return modified_; }
  void SetModified(bool value) { modified_ = value; }
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int value) { maxLength_ = value; }
  // Selection start (the caret when nothing is selected) and length, in bytes.
  int SelStart() const { return selStart_; }
  int SelLength() const { return selLength_; }
  void SetSelection(int start, int length);
  void SelectAll() { SetSelection(0, static_cast<int>(Caption().size())); }
  std::string SelText() const;
  // Replaces the selection as typing would (honours MaxLength and the case mode, not ReadOnly).
  void ReplaceSelection(std::string_view text);
  bool AutoSelect() const { return autoSelect_; }
  void SetAutoSelect(bool value) { autoSelect_ = value; }
  bool Bordered() const { return bordered_; }
  void SetBordered(bool value) { bordered_ = value; }

  bool WantsKey(std::uint16_t key, std::uint32_t shift) const override;
  bool KeyDown(std::uint16_t key, std::uint32_t shift) override;
  bool CharInput(char ch) override;
  void DoEnter() override;
  void Paint(tCanvas &canvas) const override;
  bool SetProperty(std::string_view name, std::string_view value) override;
  std::optional<std::string> GetProperty(std::string_view name) const override;

 protected:
  // Typing changed the text: sets the modified flag and runs OnChange.
  void UserChanged(std::string text, int caret);
  std::string ApplyCase(std::string_view text) const;

 private:
  tCharCase charCase_ = tCharCase::kNormal;
  bool readOnly_ = false;
  bool modified_ = false;
  int maxLength_ = 0;
  int selStart_ = 0;
  int selLength_ = 0;
  bool autoSelect_ = true;
  bool bordered_ = true;
};

class tMemo : public tEdit {
 public:
  tMemo(tComponent *owner, std::string name);
  std::string_view ClassName() const override { return "TMemo"; }

  // The text split at CR LF; setting the lines joins them with CR LF.
  const std::vector<std::string> &Lines() const { return lines_; }
  void SetLines(std::vector<std::string> lines);
  void SetCaption(std::string caption) override;
  bool WantReturns() const { return wantReturns_; }
  void SetWantReturns(bool value) { wantReturns_ = value; }
  bool WantTabs() const { return wantTabs_; }
  void SetWantTabs(bool value) { wantTabs_ = value; }

  bool WantsKey(std::uint16_t key, std::uint32_t shift) const override;
  bool CharInput(char ch) override;
  void Paint(tCanvas &canvas) const override;
  bool SetProperty(std::string_view name, std::string_view value) override;
  // A memo's texts are its lines (a list property), not a caption or text of the whole memo.
  bool IsTextProperty(std::string_view name) const override;
  std::vector<std::string> *ListProperty(std::string_view name) override;
  void ListPropertyChanged(std::string_view name) override;

 protected:
  // Style of a line as painted; plain in a memo.
  virtual void LineStyle(std::size_t, os::tFontSpec &, tColour &) const {}

 private:
  std::vector<std::string> lines_;
  bool wantReturns_ = true;
  bool wantTabs_ = false;
};

struct tTextStyle {
  bool bold = false;
  std::optional<tColour> colour;  // none: the font's colour
};

class tRichEdit : public tMemo {
 public:
  tRichEdit(tComponent *owner, std::string name);
  std::string_view ClassName() const override { return "TRichEdit"; }

  // Appends a line in a style (the caret moves to the end, as after scrolling it into view).
  void AddLine(std::string text, tTextStyle style = {});
  const tTextStyle &StyleOfLine(std::size_t index) const;
  void Clear();
  // Painting is suspended while the count is above 0.
  void BeginUpdate() { ++updating_; }
  void EndUpdate() { updating_ = updating_ > 0 ? updating_ - 1 : 0; }
  bool Updating() const { return updating_ > 0; }

 protected:
  void LineStyle(std::size_t index, os::tFontSpec &font, tColour &colour) const override;

 private:
  std::vector<tTextStyle> styles_;
  int updating_ = 0;
};

}  // namespace pp::toolkit
