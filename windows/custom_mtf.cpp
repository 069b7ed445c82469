/*
 * Binds one order blank at a time to a form built from layouts, shows its header, history and
 * pages, and runs the user's commands on it. SetBlank is the hub: it commits the field being
 * edited, releases the old blank, fills the controls and shows the form, while a null blank hides
 * it. The show and hide events come back through Shown and Hidden, which tell the host. Exit
 * handlers stored per control run when focus leaves, and lastFocused_ keeps one departure from
 * being handled twice. Archiving, annulling and similar commands go through OperableBlank and
 * ConfirmedOperation.
 */
#include "windows/custom_mtf.h"

#include <string>
#include <thread>

#include "blank/blank_class.h"
#include "blank/blank_history.h"
#include "blank/rmt_blank.h"
#include "dialogs/form_fonts.h"
#include "dialogs/message_box.h"
#include "hostlink/host_request.h"
#include "hostlink/rmt_call.h"
#include "hostlink/rmt_session.h"
#include "platform/os/input.h"
#include "platform/os/messages.h"
#include "platform/os/screen.h"
#include "platform/os/window_handles.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/date_time.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/layout.h"
#include "platform/toolkit/list_box.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/panel.h"
#include "platform/toolkit/tabs.h"
#include "resources/layouts.h"
#include "windows/form_shape.h"

namespace pp::windows {
namespace {

using namespace pp::literals;
using toolkit::LayoutComponent;
using toolkit::tControl;

// The shadow strips of the layout.
constexpr int kRightShadow = 8;
constexpr int kBottomShadow = 10;

// Glyphs of the "Wingdings" face in the header.
constexpr char kGlyphConnected = '\xF6';
constexpr char kGlyphSessionCall = '\xF1';
constexpr char kGlyphSideCall = '\xF5';
constexpr char kGlyphSession = '\xF7';
constexpr char kGlyphAnnulled = '\xFD';
constexpr char kGlyphArchived = '4';

// The block of a key offered to the host (callback 1).
constexpr std::uint32_t kKeyBlockSize = 16;
// The key code takes bytes 9 and 10, low byte first, the shift state bytes 11 to 14, and the
// host's answer flag byte 15, the last of the 16.
constexpr std::size_t kKeyOffset = 9;
constexpr std::size_t kKeyShiftOffset = 11;
constexpr std::size_t kKeyHandledOffset = 15;

// Confirmations close by themselves after this many seconds as "Отмена".
constexpr int kConfirmationSeconds = 10;

void ForEachControl(tControl &parent, const std::function<void(tControl &)> &visit) {
  for (auto *child : parent.Children()) {
    visit(*child);
    ForEachControl(*child, visit);
  }
}

bool IsReadOnlyState(blank::tRMTBlank &blank) {
  const auto status = blank.GetStatus();
  return status == blank::stArchived || status == blank::stAnnulled;
}

// Offers a key to the host; true when the host consumed it. The host may change the key.
bool OfferKeyToHost(std::uint16_t &key, std::uint32_t shift) {
  std::uint16_t answeredKey = key;
  bool handled = false;
  const bool answered = hostlink::AskHost(
      0, PTH_KEY_PRESS, kKeyBlockSize,
      [&](hostlink::tBlock &b) {
        b.SetByte(kKeyOffset, static_cast<std::uint8_t>(key & 0xFF));
        b.SetByte(kKeyOffset + 1, static_cast<std::uint8_t>(key >> 8));
        b.SetUInt32(kKeyShiftOffset, shift);
      },
      [&](hostlink::tBlock &b) {
        const auto low = b.GetByte(kKeyOffset);
        const auto high = b.GetByte(kKeyOffset + 1);
        handled = b.GetByte(kKeyHandledOffset) != 0;
        answeredKey = static_cast<std::uint16_t>(low | high << 8);
      });
  // The new key and the flag count only when AskHost reports an answer, so an unanswered request
  // leaves the caller's key as it was.
  if (!answered) return false;
  key = answeredKey;
  return handled;
}

}  // namespace

TfmCustomMTF::TfmCustomMTF(const blank::tBlankClass &blankClass) : TfmCustomMTF(blankClass, {}) {}

TfmCustomMTF::TfmCustomMTF(const blank::tBlankClass &blankClass,
                           const std::vector<std::string_view> &derivedLayouts)
    : tForm(nullptr, "fmCustomMTF"), blankClass_(blankClass) {
  // Derived layouts go on top of the base layout before components are looked up, so the pointers
  // taken below are found in the finished form.
  toolkit::ApplyLayout(*this, resources::FindLayout("TfmCustomMTF"));
  for (const auto layout : derivedLayouts) toolkit::ApplyLayout(*this, resources::FindLayout(layout));
  mainPanel_ = &LayoutComponent<toolkit::tPanel>(*this, "MainPanel");
  pnlHeader_ = &LayoutComponent<toolkit::tPanel>(*this, "pnlHeader");
  lblSource_ = &LayoutComponent<toolkit::tLabel>(*this, "lblSource");
  lblDate_ = &LayoutComponent<toolkit::tLabel>(*this, "lblDate");
  lblPaymType_ = &LayoutComponent<toolkit::tLabel>(*this, "lblPaymType");
  lblNOrder_ = &LayoutComponent<toolkit::tLabel>(*this, "lblNOrder");
  pcPages_ = &LayoutComponent<toolkit::tPageControl>(*this, "pcPages");
  tbsPages_ = &LayoutComponent<toolkit::tTabSet>(*this, "tbsPages");
  edHistory_ = &LayoutComponent<toolkit::tRichEdit>(*this, "edHistory");
  blankMenu_ = &LayoutComponent<toolkit::tPopupMenu>(*this, "BlankMenu");

  const std::pair<std::string_view, std::function<void()>> actions[] = {
      {"miDuplicate", [this] { DuplicateBlank(); }}, {"miArchivate", [this] { ArchiveBlank(); }},
      {"miAnnulate", [this] { AnnulBlank(); }},      {"miPostpone", [this] { PostponeBlank(); }},
      {"miCancel", [this] { ReturnToQueue(); }},     {"miAttachAsA", [this] { AttachAs('A'); }},
      {"miAttachAsB", [this] { AttachAs('B'); }},    {"miExecute", [this] { ExecuteBlank(); }}};
  // Each handler keeps its own copy of the action, since the table is a local of the constructor.
  for (const auto &[name, action] : actions)
    LayoutComponent<toolkit::tMenuItem>(*this, name).OnClick = [action](toolkit::tMenuItem &) { action(); };
  blankMenu_->OnPopup = [this](toolkit::tPopupMenu &) { UpdateMenu(); };
  tbsPages_->OnClick = [this](tControl &) { pcPages_->SetActivePageIndex(tbsPages_->TabIndex()); };
  OnKeyDown = [this](tControl &, std::uint16_t &key, std::uint32_t shift) { PreviewKey(key, shift); };
  // Releasing Alt is zeroed here as pressing it is in PreviewKey, so both halves of a lone Alt are
  // treated alike.
  OnKeyUp = [](tControl &, std::uint16_t &key, std::uint32_t) {
    if (key == os::kVkMenu) key = 0;
  };
  OnShow = [this](tForm &) { Shown(); };
  OnHide = [this](tForm &) { Hidden(); };

  SetCaption("");
  viewBlank_ = CreateViewBlank();
  ClearControls();
  // Scaling moves controls but never stretches them.
  ForEachControl(*this, [](tControl &control) {
    control.SetAnchors((control.Anchors() | toolkit::kAnchorLeft) & ~toolkit::kAnchorRight);
  });
  // The pages' own tabs are hidden because the strip tbsPages switches them, with tab n showing
  // page n.
  for (auto *page : pcPages_->Pages()) page->SetTabVisible(false);
  pcPages_->SetActivePageIndex(0);
  const int screenWidth = os::ScreenWidth();
  if (screenWidth < 1024) ScaleBy(screenWidth, 1024);
  SetShadowShape(*this, kRightShadow, kBottomShadow);
  LayoutComponent<toolkit::tPanel>(*this, "pnlHdrFreeSpace").SetParentColour(true);
  SelectPage(0);
  lblPaymType_->SetCaption(blankClass_.GetShortName());
  SetCaption(blankClass_.GetShortName());
  AdaptFontsToScreen(*this, true);
}

// OnHide is dropped before the base class tears the form down, so a late hide event cannot run
// Hidden on a half-destroyed window. The exit handlers go while the controls that key them still
// exist. A blank that has moved to another window keeps that window.
TfmCustomMTF::~TfmCustomMTF() {
  // Bound blanks are not ours; they only forget this window.
  if (blank_ != nullptr && blank_->Window() == this) blank_->SetWindow(nullptr);
  blank_ = nullptr;
  OnHide = nullptr;
  exitHandlers_.clear();
}

std::unique_ptr<blank::tRMTBlank> TfmCustomMTF::CreateViewBlank() { return blankClass_.Create(0, 0, -1, -1); }

hostlink::tScreenPoint TfmCustomMTF::GetScreenOrigin() const {
  const auto point = mainPanel_->ClientToScreen({3, 3});
  return {point.x, point.y};
}

hostlink::tRMTSession *TfmCustomMTF::GetBlankSession() const {
  return blank_ != nullptr ? blank_->GetSession() : nullptr;
}

// --- Binding

void TfmCustomMTF::SetBlank(blank::tRMTBlank *blank) {
  if (binding_) return;  // hiding below unbinds through the hide event
  binding_ = true;
  // Clears the flag on every way out, the early return for a null blank and an exception included;
  // a flag left set would make later calls do nothing.
  struct tDone {
    bool &flag;
    ~tDone() { flag = false; }
  } done{binding_};
  // Edits are committed while blank_ is still the old blank, so the exit handlers work on the
  // right order. A blank that another window has taken over meanwhile is neither committed nor
  // unbound.
  if (blank_ != nullptr && blank_->Window() == this) {
    CommitEdits();
    blank_->SetWindow(nullptr);
  }
  blank_ = blank;
  ClearFields();
  if (blank == nullptr) {
    lastFocused_ = nullptr;
    // blank_ is already null here, so the hide event that follows finds nothing to unbind and
    // Hidden only tells the host.
    tForm::Hide();
    return;
  }
  // The lock is a count, so the nested raise in RefreshContents does not end it; it is lowered
  // once header, fields and menu agree.
  ++updateLock_;
  SetEnabled(true);
  tbsPages_->SetEnabled(true);
  pcPages_->SetEnabled(true);
  if (blank == viewBlank_.get()) {
    SetReadOnlyLook();
    SetPopupMenu(nullptr);
  } else {
    pnlHeader_->SetEnabled(true);
    SetPopupMenu(blankMenu_);
  }
  if (tbsPages_->Visible()) SelectPage(0);
  blank->SetWindow(this);
  lblNOrder_->SetCaption(std::to_string(blank->GetOrderNumber()));
  lblDate_->SetCaption(rtl::FormatDateTime("DD.MM.YYYY HH:NN", blank->GetOrderTime()));
  const std::string shortName = blank->BlankClass().GetShortName();
  lblPaymType_->SetCaption(shortName);
  SetCaption(shortName);
  RefreshContents();
  UpdateMenu();
  SetUpdateLock(updateLock_ - 1);
  MarkShown();
  if (!Visible()) Show();
}

void TfmCustomMTF::MarkShown() {
  if (blank_ != nullptr) blank_->MarkShown();
}

// Leaves only the last page enabled: of three pages, 0 and 1 are disabled and 2 stays usable.
// Callers enable the page control first, because a disabled parent would block that page too.
void TfmCustomMTF::SetReadOnlyLook() {
  pnlHeader_->SetEnabled(false);
  const auto pages = pcPages_->Pages();
  for (std::size_t i = 0; i < pages.size(); ++i) pages[i]->SetEnabled(i + 1 == pages.size());
}

void TfmCustomMTF::ShowBlankText(std::optional<std::string_view> storedText) {
  if (!storedText) {
    ClearFields();
    Show();
    return;
  }
  // Unbinds first: viewBlank_ may be the blank on display, and loading new text into it while
  // bound would change it under the controls.
  SetBlank(nullptr);
  viewBlank_->LoadFromText(*storedText);
  viewBlank_->SetReadOnlyView(true);
  SetBlank(viewBlank_.get());
  SetEnabled(true);
  tbsPages_->SetEnabled(true);
  pcPages_->SetEnabled(true);
  SetReadOnlyLook();
}

void TfmCustomMTF::Shown() {
  hostlink::TellHost(0, PTH_WINDOW_SHOWN);
  SelectPage(0);
  // Each showing starts at the first field in tab order, not where the last blank was left.
  SetActiveControl(nullptr);
}

void TfmCustomMTF::Hidden() {
  if (blank_ != nullptr) SetBlank(nullptr);
  hostlink::TellHost(0, PTH_WINDOW_HIDDEN);
}

// --- Refreshing

void TfmCustomMTF::RefreshAll() {
  ++updateLock_;
  RefreshContents();
  UpdateMenu();
  SetUpdateLock(updateLock_ - 1);
}

void TfmCustomMTF::RefreshContents() {
  ++updateLock_;
  ShowSourceGlyph();
  RefreshFields();
  UpdateEnabledState();
  SetUpdateLock(updateLock_ - 1);
}

void TfmCustomMTF::RefreshFields() {
  if (blank_ != nullptr) ShowHistory(blank_->History());
}

// A blank with a session shows the state of its link whatever its status, with a connection
// ranking above a session call and that above a side call; only a blank without a session can show
// the annulled or archived sign.
void TfmCustomMTF::ShowSourceGlyph() {
  if (blank_ == nullptr) return;
  auto font = lblSource_->Font();
  char glyph = 0;
  if (blank_->GetSession() != nullptr) {
    font.colour = toolkit::kBlack;
    if (blank_->GetConnection() != nullptr)
      glyph = kGlyphConnected;
    else if (blank_->GetSessionCall() != nullptr)
      glyph = kGlyphSessionCall;
    else if (blank_->GetSideCall('A') != nullptr || blank_->GetSideCall('B') != nullptr)
      glyph = kGlyphSideCall;
    else
      glyph = kGlyphSession;
  } else if (blank_->GetStatus() == blank::stAnnulled) {
    font.colour = toolkit::kRed;
    glyph = kGlyphAnnulled;
  } else if (blank_->GetStatus() == blank::stArchived) {
    font.colour = toolkit::kBlue;
    glyph = kGlyphArchived;
  }
  lblSource_->SetFont(font);
  lblSource_->SetCaption(glyph == 0 ? std::string() : std::string(1, glyph));
}

// The view blank and archived or annulled ones share the read-only look. Other blanks get the
// header and all pages switched back on, which undoes the look left by the one before. Menu items
// are hidden as well as disabled.
void TfmCustomMTF::UpdateEnabledState() {
  if (blank_ == nullptr) return;
  const bool readOnly = blank_ == viewBlank_.get() || IsReadOnlyState(*blank_);
  if (readOnly) {
    tbsPages_->SetEnabled(true);
    pcPages_->SetEnabled(true);
    SetReadOnlyLook();
  } else {
    pcPages_->SetEnabled(true);
    pnlHeader_->SetEnabled(true);
    for (auto *page : pcPages_->Pages()) page->SetEnabled(true);
  }
  for (auto *item : blankMenu_->Items()) {
    item->SetEnabled(!readOnly);
    item->SetVisible(!readOnly);
  }
}

void TfmCustomMTF::ShowHistory(const blank::tBlankHistory &history) {
  edHistory_->BeginUpdate();
  struct tResume {
    toolkit::tRichEdit &box;
    ~tResume() { box.EndUpdate(); }
  } resume{*edHistory_};
  edHistory_->Clear();
  int headingDay = 0;
  for (std::int32_t i = 0; i < history.GetCount(); ++i) {
    rtl::tDateTime when = 0;
    std::string text;
    if (!history.GetEntry(i, when, text)) continue;
    const int day = static_cast<int>(when);
    // The whole part of the date-time is the day, so 45306.375 and 45306.9 fall under one heading
    // and 45307.0 starts the next. The i == 0 test gives the first entry a heading even if its day
    // number equals the starting 0.
    if (i == 0 || day != headingDay) {
      edHistory_->AddLine(rtl::FormatDateTime("DD MMMM YYYY", when), {true, toolkit::kNavy});
      headingDay = day;
    }
    edHistory_->AddLine(rtl::FormatDateTime("\"    \"HH:NN:SS\" \"", when) + text);
  }
}

bool TfmCustomMTF::IsEditModified(toolkit::tControl &control) const {
  const auto *edit = dynamic_cast<const toolkit::tEdit *>(&control);
  return edit != nullptr && edit->Modified() && blank_ != nullptr;
}

void TfmCustomMTF::ClearControls() {
  ForEachControl(*this, [](tControl &control) {
    if (auto *list = dynamic_cast<toolkit::tListBox *>(&control))
      list->Clear();
    else if (auto *rich = dynamic_cast<toolkit::tRichEdit *>(&control))
      rich->Clear();
    else if (auto *edit = dynamic_cast<toolkit::tEdit *>(&control))
      edit->SetText("");
  });
}

// --- Exit handlers and focus

bool TfmCustomMTF::SetExitHandler(toolkit::tControl &control, tExitProc handler) {
  if (!handler) return false;
  exitHandlers_[&control] = std::make_unique<tExitProcHolder>(std::move(handler));
  return true;
}

// Clearing lastFocused_ at the end, even for a control with no handler, marks this departure as
// done, so ActiveControlChanged does not run the handler again when focus moves.
void TfmCustomMTF::CallExitHandler(toolkit::tControl &control, int mode, toolkit::tControl *&next) {
  const auto found = exitHandlers_.find(&control);
  if (found != exitHandlers_.end()) {
    try {
      found->second->Call(control, mode, next);
    } catch (...) {
      // A failing field check must not break the focus handling.
    }
  }
  if (lastFocused_ == &control) lastFocused_ = nullptr;
}

void TfmCustomMTF::CommitEdits() {
  auto *focused = ActiveControl();
  if (focused == nullptr || !focused->Focused() || !focused->IsEffectivelyEnabled()) return;
  toolkit::tControl *next = nullptr;
  CallExitHandler(*focused, kExitDone, next);
}

void TfmCustomMTF::ActiveControlChanged(toolkit::tControl *) {
  // Focus has already moved, so lastFocused_ names the control just left, unless DialogKey or
  // CallExitHandler has cleared it.
  if (lastFocused_ != nullptr) {
    toolkit::tControl *ignored = nullptr;
    CallExitHandler(*lastFocused_, kExitDone, ignored);
  }
  lastFocused_ = ActiveControl();
}

bool TfmCustomMTF::DialogKey(std::uint16_t key, std::uint32_t shift) {
  if (key != os::kVkTab && key != os::kVkReturn) return tForm::DialogKey(key, shift);
  // The handler is run from here, so the coming focus change must not run it a second time.
  lastFocused_ = nullptr;
  auto *focused = ActiveControl();
  if (focused == nullptr || !focused->Focused() || !focused->IsEffectivelyEnabled())
    return tForm::DialogKey(key, shift);
  toolkit::tControl *next = nullptr;
  CallExitHandler(*focused, kExitByKey, next);
  bool forward = true;
  // Tab follows the tab order and ignores the field the handler proposed; Enter goes to the
  // proposed field if it is showing and enabled, else to the next one forward.
  if (key == os::kVkTab) {
    next = nullptr;
    forward = (os::GetShiftState() & os::kShiftShift) == 0;
  }
  if (next != nullptr && next->IsShowing() && next->IsEffectivelyEnabled()) {
    next->SetFocus();
  } else if (auto *following = FindNextControl(focused, forward, true); following != nullptr && following != focused) {
    following->SetFocus();
  }
  return true;
}

bool TfmCustomMTF::SysChar(char ch) {
  tForm::SysChar(ch);
  return true;  // never on to a menu bar or a beep
}

void TfmCustomMTF::AcceleratorMatched(const toolkit::tAcceleratorMatch &match) {
  if (match.press) match.matched->Click();
  if (match.target == nullptr) return;
  if (auto *focused = ActiveControl(); focused != nullptr && focused->IsShowing() && focused->IsEffectivelyEnabled()) {
    toolkit::tControl *ignored = nullptr;
    CallExitHandler(*focused, kExitByKey, ignored);
  }
  if (match.target->IsShowing() && match.target->IsEffectivelyEnabled()) match.target->SetFocus();
}

// --- Keys and pages

void TfmCustomMTF::PreviewKey(std::uint16_t &key, std::uint32_t shift) {
  if (key == 0) return;
  switch (key) {
    case os::kVkEscape:
      SetBlank(nullptr);
      key = 0;
      return;
    case os::kVkMenu:
      key = 0;
      return;
    case os::kVkPause:
    case os::kVkApps:
      if (blank_ != nullptr && PopupMenu() != nullptr) {
        const auto header = pnlHeader_->ClientToScreen({0, pnlHeader_->Height()});
        PopupMenu()->Popup(header);
      }
      key = 0;
      return;
    default:
      break;
  }
  // Function keys go to the host even with Alt held, other keys only without it. A key that the
  // host consumed is set to 0.
  if (key >= os::kVkF1 && key <= os::kVkF24 && OfferKeyToHost(key, shift)) {
    key = 0;
    return;
  }
  if ((shift & os::kShiftAlt) == 0 && OfferKeyToHost(key, shift)) key = 0;
}

void TfmCustomMTF::SelectPage(int index) {
  // The page follows the index that the strip reports after the change, not the one asked for, so
  // the two stay in step even if the strip settles on another tab.
  tbsPages_->SelectTab(index);
  pcPages_->SetActivePageIndex(tbsPages_->TabIndex());
}

void TfmCustomMTF::WindowActivated() {
  if (hostlink::AskHostInt32(0, PTH_CAN_ACTIVATE, 0) != 0) {
    std::this_thread::yield();
    return;
  }
  os::BringWindowToTop(tForm::Handle());
  Activated();
}

std::int64_t TfmCustomMTF::HandleMessage(const os::tMessage &message) {
  if (message.code == os::kWmActivate) {
    WindowActivated();
    return 0;
  }
  if (message.code == PT_WM_PAGE) {
    const int count = static_cast<int>(tbsPages_->Tabs().size());
    if (count > 0) {
      // Steps wrap round: with 3 tabs, going back adds 2, so tab 0 leads to (0 + 2) % 3 = 2. The
      // count test above keeps % from dividing by zero.
      const int step = message.wParam == 0 ? 1 : count - 1;
      SelectPage((tbsPages_->TabIndex() + step) % count);
    }
    return 1;
  }
  return tForm::HandleMessage(message);
}

// --- Menu operations

blank::tRMTBlank *TfmCustomMTF::OperableBlank() {
  // A null result stops the command. Edits are committed before the blank is returned, so that the
  // callers' checks, such as CanArchive, come after the exit handler has run.
  if (blank_ == nullptr || blank_->ReadOnlyView()) return nullptr;
  CommitEdits();
  return blank_;
}

// A refused operation shows the blank's own last error. An empty question, as from ExecuteBlank,
// skips the box; a box that times out answers Cancel, so nothing is done without a clear OK.
void TfmCustomMTF::ConfirmedOperation(bool allowed, std::string_view question, const std::function<void()> &operation) {
  if (!allowed) {
    blank_->ShowLastError();
    return;
  }
  if (!question.empty() && ShowMessageBox(question, kMtWarning, kMbOkCancel, kMrCancel, kConfirmationSeconds) != kMrOk)
    return;
  operation();
}

void TfmCustomMTF::ArchiveBlank() {
  // The operation holds the blank found at the start, not blank_, so a change of binding while the
  // box is open cannot redirect it to another order.
  if (auto *blank = OperableBlank())
    ConfirmedOperation(blank->CanArchive(), "Архивировать бланк?"_cp, [blank] { blank->Archive(0); });
}

void TfmCustomMTF::AnnulBlank() {
  if (auto *blank = OperableBlank())
    ConfirmedOperation(blank->CanAnnul(), "Аннулировать заказ?"_cp, [blank] { blank->Annul(0); });
}

void TfmCustomMTF::PostponeBlank() {
  if (auto *blank = OperableBlank())
    ConfirmedOperation(blank->CanPostpone(), "Отложить заказ?"_cp, [blank] { blank->Postpone(); });
}

void TfmCustomMTF::ExecuteBlank() {
  if (auto *blank = OperableBlank()) ConfirmedOperation(blank->CanExecute(), {}, [blank] { blank->Execute(); });
}

void TfmCustomMTF::DuplicateBlank() {
  if (auto *blank = OperableBlank())
    ConfirmedOperation(blank->CanDuplicate(), "Создать дубль бланка?"_cp, [blank] { blank->Duplicate(0); });
}

void TfmCustomMTF::ReturnToQueue() {
  // Read before unbinding, as GetBlankSession finds nothing once blank_ is null; the requeue comes
  // after the window has let go of the blank.
  auto *session = GetBlankSession();
  SetBlank(nullptr);
  if (session != nullptr) session->RequeueBlank();
}

void TfmCustomMTF::AttachAs(char side) {
  if (blank_ == nullptr) return;
  // Two sessions are in play: the call comes from the current session, but it is attached to the
  // session of the blank on display. Without a current call the user gets a message and nothing is
  // attached.
  auto *current = hostlink::GetCurrentSession();
  auto *call = current != nullptr ? current->GetCurrentCall() : nullptr;
  if (call == nullptr) {
    blank_->ShowHostMessage("Не указан вызов для привязки!"_cp);
    return;
  }
  if (!blank_->CanAttachSide(side)) {
    blank_->ShowLastError();
    return;
  }
  if (auto *session = GetBlankSession()) session->AttachCall(side, call->HostHandle());
}

}  // namespace pp::windows
