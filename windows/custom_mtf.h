// TfmCustomMTF: the base of the one blank window, in which the operator views and edits one blank at
// a time. It owns what does not depend on the kind of blank: the frame with its drop shadow, the
// header (source glyph, date, payment type, order number), the three pages switched by the tab strip,
// the pop-up menu of blank operations with its shortcuts and confirmations, the keyboard scheme
// (Tab/Enter, Alt+letter, keys offered to the host), the exit handlers through which derived windows
// validate and store each field, binding to a blank, the history page and the read-only view of a
// stored blank text.
//
// The window is created once, at plug-in start, by the registration unit, and is the host link's
// window (hostlink::tPlugInWindow) and its blanks' window (blank::tBlankWindowLink). Bound blanks
// are not owned. UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "blank/window_link.h"
#include "hostlink/plugin_window.h"
#include "platform/toolkit/form.h"

namespace pp::hostlink {
class tRMTSession;
}

namespace pp::blank {
class tBlankClass;
class tBlankHistory;
}  // namespace pp::blank

namespace pp::toolkit {
class tLabel;
class tMenuItem;
class tPageControl;
class tPanel;
class tPopupMenu;
class tRichEdit;
class tTabSet;
}  // namespace pp::toolkit

namespace pp::windows {

// Exit handler modes: the operator leaves by keyboard and the focus has not moved yet; or the focus
// has moved already (or the window commits its edits before an operation).
inline constexpr int kExitByKey = 0;
inline constexpr int kExitDone = 1;

// An exit handler: the control being left, the mode, and the next control it may ask for (none when
// called; honoured after Enter only).
using tExitProc = std::function<void(toolkit::tControl &control, int mode, toolkit::tControl *&next)>;

// One registered exit handler.
class tExitProcHolder {
 public:
  explicit tExitProcHolder(tExitProc proc) : proc_(std::move(proc)) {}
  void Call(toolkit::tControl &control, int mode, toolkit::tControl *&next) const { proc_(control, mode, next); }

 private:
  tExitProc proc_;
};

class TfmCustomMTF : public toolkit::tForm, public hostlink::tPlugInWindow, public blank::tBlankWindowLink {
 public:
  // `blankClass` makes the view blank (the descriptor's blank class).
  explicit TfmCustomMTF(const blank::tBlankClass &blankClass);
  ~TfmCustomMTF() override;
  TfmCustomMTF(const TfmCustomMTF &) = delete;
  TfmCustomMTF &operator=(const TfmCustomMTF &) = delete;
  std::string_view ClassName() const override { return "TfmCustomMTF"; }

  // --- The host link's window and the blanks' window
  pt_handle Handle() const override { return tForm::Handle(); }
  void Hide() override { tForm::Hide(); }
  bool IsVisible() const override { return Visible(); }
  void ShowBlankText(std::optional<std::string_view> storedText) override;
  hostlink::tScreenPoint GetScreenOrigin() const override;
  void SetBlank(blank::tRMTBlank *blank) override;
  blank::tRMTBlank *CurrentBlank() const override { return blank_; }
  std::int32_t UpdateLock() const override { return updateLock_; }
  void RefreshAll() override;
  void ShowSourceGlyph() override;
  void UpdateEnabledState() override;
  void CommitEdits() override;
  void FocusField(std::int32_t) override {}
  void ShowTariffChange(std::string_view) override {}

  // --- Overridable steps
  virtual std::unique_ptr<blank::tRMTBlank> CreateViewBlank();
  virtual void Activated() {}
  virtual bool IsEditModified(toolkit::tControl &control) const;
  virtual void ClearControls();
  virtual void ShowHistory(const blank::tBlankHistory &history);
  virtual void RefreshFields();
  virtual void ClearFields() {}
  virtual void RefreshContents();
  virtual void UpdateMenu() {}
  virtual void ArchiveBlank();
  virtual void AnnulBlank();
  virtual void PostponeBlank();
  virtual void ExecuteBlank();
  virtual void DuplicateBlank();

  // --- State
  blank::tRMTBlank &ViewBlank() const { return *viewBlank_; }
  hostlink::tRMTSession *GetBlankSession() const;
  // Negative values store 0.
  void SetUpdateLock(std::int32_t value) { updateLock_ = value < 0 ? 0 : value; }
  // Registers or replaces the handler of a control; an empty handler is refused.
  bool SetExitHandler(toolkit::tControl &control, tExitProc handler);
  // Runs the control's handler, if any, swallowing its errors; the control is then no longer the one
  // whose stay is open.
  void CallExitHandler(toolkit::tControl &control, int mode, toolkit::tControl *&next);
  toolkit::tControl *LastFocused() const { return lastFocused_; }
  // Counts one more showing of the bound blank.
  void MarkShown();

  // --- Controls
  toolkit::tPanel &MainPanel() const { return *mainPanel_; }
  toolkit::tPanel &pnlHeader() const { return *pnlHeader_; }
  toolkit::tLabel &lblSource() const { return *lblSource_; }
  toolkit::tLabel &lblDate() const { return *lblDate_; }
  toolkit::tLabel &lblPaymType() const { return *lblPaymType_; }
  toolkit::tLabel &lblNOrder() const { return *lblNOrder_; }
  toolkit::tPageControl &pcPages() const { return *pcPages_; }
  toolkit::tTabSet &tbsPages() const { return *tbsPages_; }
  toolkit::tRichEdit &edHistory() const { return *edHistory_; }
  toolkit::tPopupMenu &BlankMenu() const { return *blankMenu_; }

 protected:
  // For derived windows: their layouts, base first, are applied after this window's own and before
  // the creation steps, so that scaling, the shadow shape and the font adaptation cover the whole
  // window.
  TfmCustomMTF(const blank::tBlankClass &blankClass, const std::vector<std::string_view> &derivedLayouts);

  std::int64_t HandleMessage(const os::tMessage &message) override;
  bool DialogKey(std::uint16_t key, std::uint32_t shift) override;
  bool SysChar(char ch) override;
  void AcceleratorMatched(const toolkit::tAcceleratorMatch &match) override;
  void ActiveControlChanged(toolkit::tControl *previous) override;
  // Selects a tab and its page.
  void SelectPage(int index);

 private:
  void PreviewKey(std::uint16_t &key, std::uint32_t shift);
  // The focus came into the window: the host may veto; otherwise to the top, and Activated.
  void WindowActivated();
  void Shown();
  void Hidden();
  // True when the blank may run an operation: bound, not a read-only view; commits the edits then.
  blank::tRMTBlank *OperableBlank();
  void ConfirmedOperation(bool allowed, std::string_view question, const std::function<void()> &operation);
  void ReturnToQueue();
  void AttachAs(char side);
  void SetReadOnlyLook();

  std::unique_ptr<blank::tRMTBlank> viewBlank_;
  blank::tRMTBlank *blank_ = nullptr;
  std::int32_t updateLock_ = 0;
  std::map<toolkit::tControl *, std::unique_ptr<tExitProcHolder>> exitHandlers_;
  toolkit::tControl *lastFocused_ = nullptr;
  bool binding_ = false;

  toolkit::tPanel *mainPanel_;
  toolkit::tPanel *pnlHeader_;
  toolkit::tLabel *lblSource_;
  toolkit::tLabel *lblDate_;
  toolkit::tLabel *lblPaymType_;
  toolkit::tLabel *lblNOrder_;
  toolkit::tPageControl *pcPages_;
  toolkit::tTabSet *tbsPages_;
  toolkit::tRichEdit *edHistory_;
  toolkit::tPopupMenu *blankMenu_;
  const blank::tBlankClass &blankClass_;
};

}  // namespace pp::windows
