/*
 * Gives a form its frame geometry, focus handling, key routing, modal showing and painting. Keys
 * enter through the Route methods, which offer them to shortcuts, dialog keys, the form's handlers
 * and the target control until one of them consumes the key. Focus changes come back through
 * ControlFocused, which keeps activeControl_ and runs the exit and enter steps; Show, Tab handling
 * and the shortcut search all read that pointer. ShowModal wraps Show and Hide around the modal
 * loop, and SetModalResult ends the loop.
 */
#include "platform/toolkit/form.h"

#include <algorithm>
#include <cstring>

#include "platform/os/application.h"
#include "platform/os/focus.h"
#include "platform/os/messages.h"
#include "platform/os/modal_loop.h"
#include "platform/os/screen.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/accelerator.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/panel.h"
#include "platform/toolkit/svg_canvas.h"

namespace pp::toolkit {
namespace {

// Adds a control before the controls inside it, so a panel comes ahead of its own children. The
// starting container itself is not added.
void CollectTabOrder(const tControl &container, std::vector<tControl *> &list) {
  for (auto *control : container.TabList()) {
    list.push_back(control);
    CollectTabOrder(*control, list);
  }
}

// Of the modifiers only Alt rules a key out, so Shift+Tab still counts and DialogKey can read it
// as backward.
bool IsDialogKey(std::uint16_t key, std::uint32_t shift) {
  return (shift & os::kShiftAlt) == 0 && (key == os::kVkTab || key == os::kVkReturn || key == os::kVkEscape);
}

// The search of FindAccelerator over one container; matched stays nullptr when nothing matched.
tAcceleratorMatch SearchAccelerator(const tControl &container, char ch) {
  for (auto *child : container.Children()) {
    const auto role = child->AcceleratorRole();
    const bool usable = child->Visible() && child->Enabled();
    // Visibility is not tested here: a hidden or disabled control with a matching caption still
    // ends the search, and the match then carries no press. A later control with the same letter
    // is not reached.
    if (role != tAcceleratorRole::kNone && IsAccelerator(ch, child->Caption())) {
      tAcceleratorMatch match{child, nullptr, false};
      switch (role) {
        case tAcceleratorRole::kLabel: {
          // The state that counts is the focus control's, not the label's own.
          auto *focus = child->AcceleratorTarget();
          if (focus != nullptr && focus->Enabled() && focus->Visible()) match.target = focus;
          break;
        }
        case tAcceleratorRole::kButton:
        case tAcceleratorRole::kRadio:
          match.press = usable;
          break;
        // A group passes the focus to its first usable windowed child, taken in Children order
        // rather than tab order.
        case tAcceleratorRole::kGroup:
          if (usable) {
            for (auto *inner : child->Children())
              if (inner->IsWindowed() && inner->Enabled() && inner->Visible()) {
                match.target = inner;
                break;
              }
          }
          break;
        case tAcceleratorRole::kNone:
          break;
      }
      return match;
    }
    // Captions inside a hidden or disabled container are not searched, so their letters stay free
    // for controls further on.
    if (child->IsWindowed() && usable) {
      const auto inner = SearchAccelerator(*child, ch);
      if (inner.matched != nullptr) return inner;
    }
  }
  return {};
}

}  // namespace

tForm::tForm(tComponent *owner, std::string name) : tControl(owner, std::move(name)) {
  // The qualified call bypasses tForm::SetVisible, whose Hide would use Handle() before
  // AttachWindow has supplied the window.
  tControl::SetVisible(false);
  tFont font;
  font.spec = {"MS Sans Serif", 11, false, false};
  SetFont(font);
  AttachWindow(os::CreateWindowHandle(os::GetApplicationHandle()));
}

tForm::~tForm() {
  // Owned controls leave while the form is still whole.
  activeControl_ = nullptr;
  // Done here, not left to the base destructor: a dying control calls ForgetControl, which needs
  // the tForm members to exist still.
  DestroyComponents();
}

void tForm::SetBorderStyle(tBorderStyle style) {
  borderStyle_ = style;
  // The outer size stays and the client area gives way: going from kSizeable to kNone adds 8 to
  // the client width and 8 + 19 = 27 to its height.
  SetBounds(Bounds());
}

int tForm::FrameWidth() const {
  switch (borderStyle_) {
    case tBorderStyle::kNone:
      return 0;
    case tBorderStyle::kSizeable:
      return 4;
    default:
      return 3;
  }
}

int tForm::CaptionHeight() const {
  switch (borderStyle_) {
    case tBorderStyle::kNone:
      return 0;
    case tBorderStyle::kToolWindow:
      return 16;
    default:
      return 19;
  }
}

// The caption bar lies below the top frame, so kSizeable gives (4, 23) and kNone gives (0, 0).
os::tPoint tForm::ClientOrigin() const { return {FrameWidth(), FrameWidth() + CaptionHeight()}; }

// Clamped at 0 for a form smaller than its frame: a kSizeable form 100 by 20 has a client area of
// 92 by 0, not 92 by -7.
os::tRect tForm::ClientRect() const {
  return {0, 0, std::max(0, Width() - 2 * FrameWidth()), std::max(0, Height() - 2 * FrameWidth() - CaptionHeight())};
}

// The inverse of ClientRect under the current border style: 393 by 200 with kDialog makes the form
// 399 by 225. The top-left corner stays.
void tForm::SetClientSize(int width, int height) {
  auto bounds = Bounds();
  bounds.width = width + 2 * FrameWidth();
  bounds.height = height + 2 * FrameWidth() + CaptionHeight();
  SetBounds(bounds);
}

// A form larger than the screen gets a negative left or top, so it overhangs equally on both
// sides.
void tForm::CentreOnScreen() {
  auto bounds = Bounds();
  bounds.left = (os::ScreenWidth() - bounds.width) / 2;
  bounds.top = (os::ScreenHeight() - bounds.height) / 2;
  SetBounds(bounds);
}

// A control of another form is ignored. On a showing form the focus moves at once, and
// activeControl_ then follows through ControlFocused; if the form is hidden or the control
// refuses, the control is only remembered for the next Show. Passing nullptr clears the memory
// without moving the focus.
void tForm::SetActiveControl(tControl *control) {
  if (control != nullptr && control->Form() != this) return;
  if (control != nullptr && IsShowing() && control->SetFocus()) return;
  activeControl_ = control;
}

void tForm::SetVisible(bool visible) {
  if (visible)
    Show();
  else
    Hide();
}

void tForm::Show() {
  // ClassName is virtual and here, unlike in the constructor, answers for the derived class.
  os::SetWindowClassName(Handle(), std::string(ClassName()));
  tControl::SetVisible(true);
  // Runs before the target is chosen, so a handler can still pick the first control with
  // SetActiveControl or enable one.
  if (OnShow) OnShow(*this);
  tControl *target =
      activeControl_ != nullptr && activeControl_->CanFocus() ? activeControl_ : FindNextControl(nullptr, true, true);
  // The control is entered anew each time the form shows.
  activeControl_ = nullptr;
  // ControlFocused ignores a control that is already active, which is why the pointer was cleared
  // before this call. When SetFocus succeeds, ControlFocused stores the target; when the target
  // already has the focus or refuses it, the pointer is stored here. With no target the form's own
  // window takes the focus, so keys still reach the form.
  if (target == nullptr || os::GetFocus() == target->Handle() || !target->SetFocus()) {
    activeControl_ = target;
    if (target == nullptr) os::SetFocus(Handle());
  }
}

void tForm::Hide() {
  const bool wasVisible = Visible();
  tControl::SetVisible(false);
  // Releases the focus only if it lies in this form; a focus held by another window is left alone.
  if (os::GetTopLevelWindow(os::GetFocus()) == Handle()) os::SetFocus(0);
  if (wasVisible && OnHide) OnHide(*this);
}

std::int32_t tForm::ShowModal() {
  // Checked before anything changes, so a refused second call leaves the running loop's result
  // untouched.
  if (os::IsInModalLoop(Handle())) throw std::logic_error("the form is already shown modally");
  const std::uint32_t previousFocus = os::GetFocus();
  // Hides first, because Hide may drop the focus and OnHide may move it; the earlier focus is set
  // last. Its window may have been destroyed during the loop, hence the IsWindow test.
  auto restore = [this, previousFocus] {
    Hide();
    if (os::IsWindow(previousFocus)) os::SetFocus(previousFocus);
  };
  modalResult_ = kMrNone;
  Show();
  std::int32_t result = kMrNone;
  try {
    result = os::RunModalLoop(Handle());
  } catch (...) {
    restore();
    throw;
  }
  restore();
  modalResult_ = result;
  return result;
}

void tForm::SetModalResult(std::int32_t result) {
  modalResult_ = result;
  // kMrNone is stored but keeps the loop running. Outside a modal loop a result is only
  // remembered.
  if (result != kMrNone && os::IsInModalLoop(Handle())) os::EndModal(Handle(), result);
}

// Without an OnCloseQuery handler closing is allowed. A modal form is not hidden here: ending the
// loop brings ShowModal to its own Hide.
void tForm::Close() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(*this, canClose);
  if (!canClose) return;
  if (os::IsInModalLoop(Handle()))
    SetModalResult(kMrCancel);
  else
    Hide();
}

tControl *tForm::FindNextControl(tControl *from, bool forward, bool checkTabStop) const {
  std::vector<tControl *> list;
  CollectTabOrder(*this, list);
  const int count = static_cast<int>(list.size());
  if (count == 0) return nullptr;
  const auto found = std::find(list.begin(), list.end(), from);
  // A `from` that is null or not in the list starts just outside it, so the first step lands on
  // index 0 going forward or count - 1 going backward. With three controls, forward from index 2
  // wraps to 0 and backward from 0 gives (0 - 1 + 3) % 3 = 2.
  int index = found == list.end() ? (forward ? -1 : count) : static_cast<int>(found - list.begin());
  for (int step = 0; step < count; ++step) {
    index = forward ? (index + 1) % count : (index - 1 + count) % count;
    tControl *candidate = list[static_cast<std::size_t>(index)];
    if (candidate == from) return nullptr;
    if (candidate->CanFocus() && (candidate->TabStop() || !checkTabStop)) return candidate;
  }
  return nullptr;
}

void tForm::SelectNext(tControl *from, bool forward, bool checkTabStop) {
  if (auto *next = FindNextControl(from, forward, checkTabStop)) next->SetFocus();
}

tAcceleratorMatch tForm::FindAccelerator(char ch) const { return SearchAccelerator(*this, ch); }

// Searches the components the form owns, so a button placed inside a panel is found too. The first
// one marked wins even if hidden or disabled; DialogKey tests that.
tButton *tForm::DefaultButton() const {
  for (const auto &component : Components())
    if (auto *button = dynamic_cast<tButton *>(component.get()); button != nullptr && button->Default()) return button;
  return nullptr;
}

tButton *tForm::CancelButton() const {
  for (const auto &component : Components())
    if (auto *button = dynamic_cast<tButton *>(component.get()); button != nullptr && button->Cancel()) return button;
  return nullptr;
}

// Answers true when the key is consumed. `key` is a local copy that the handlers change: 0 stops
// the routing, and another value is what the later steps see.
bool tForm::RouteKeyDown(tControl &target, std::uint16_t key, std::uint32_t shift) {
  // A character typed without a key (os::QueueText) has no key to route, and its character must
  // follow: the handlers below take a key they leave at 0 as consumed.
  if (key == 0) return false;
  if (IsShortCut(key, shift)) return true;
  // When DialogKey answers false, such as Enter on a form without a default button, the key goes
  // on to the handlers below.
  if (IsDialogKey(key, shift) && !target.WantsKey(key, shift) && DialogKey(key, shift)) return true;
  if ((keyPreview_ || &target == this) && OnKeyDown) {
    OnKeyDown(*this, key, shift);
    if (key == 0) return true;
  }
  // The form previews the keys of a control inside a disabled container, which takes none itself:
  // the focus it held when the container was disabled takes no input with it.
  if (&target == this || !target.IsEffectivelyEnabled()) return false;
  if (target.OnKeyDown) {
    target.OnKeyDown(target, key, shift);
    if (key == 0) return true;
  }
  return target.KeyDown(key, shift);
}

// The form's handler is the only stage for a key release; the target control's handlers are not
// called here.
bool tForm::RouteKeyUp(tControl &target, std::uint16_t key, std::uint32_t shift) {
  if ((keyPreview_ || &target == this) && OnKeyUp) {
    OnKeyUp(*this, key, shift);
    if (key == 0) return true;
  }
  return false;
}

bool tForm::RouteChar(tControl &target, char ch) {
  if ((keyPreview_ || &target == this) && OnKeyPress) {
    OnKeyPress(*this, ch);
    if (ch == 0) return true;
  }
  if (&target == this || !target.IsEffectivelyEnabled()) return false;
  if (target.OnKeyPress) {
    target.OnKeyPress(target, ch);
    if (ch == 0) return true;
  }
  return target.CharInput(ch);
}

// The target does not matter: accelerators are searched over the whole form.
bool tForm::RouteSysChar(tControl &, char ch) { return SysChar(ch); }

bool tForm::IsShortCut(std::uint16_t key, std::uint32_t shift) {
  if (OnShortCut && OnShortCut(key, shift)) return true;
  for (const tControl *control = activeControl_ != nullptr ? activeControl_ : this; control != nullptr;
       control = control->Parent()) {
    // The nearest menu decides alone. If a list has its own menu, a shortcut found only in the
    // menu of the panel around it does not fire.
    if (control->PopupMenu() != nullptr) return control->PopupMenu()->IsShortCut(key, shift);
  }
  return false;
}

bool tForm::DialogKey(std::uint16_t key, std::uint32_t shift) {
  switch (key) {
    case os::kVkTab:
      // Tab counts as consumed even when no other control can take the focus.
      SelectNext(activeControl_, (shift & os::kShiftShift) == 0, true);
      return true;
    case os::kVkReturn: {
      tButton *button = dynamic_cast<tButton *>(activeControl_);
      // A focused button takes Enter ahead of the default button. The cast gives nullptr for any
      // other active control, or for none.
      if (button == nullptr || !button->Focused()) button = DefaultButton();
      if (button == nullptr || !button->Visible() || !button->IsEffectivelyEnabled()) return false;
      button->Click();
      return true;
    }
    case os::kVkEscape: {
      tButton *button = CancelButton();
      if (button == nullptr || !button->Visible() || !button->IsEffectivelyEnabled()) return false;
      button->Click();
      return true;
    }
    default:
      return false;
  }
}

bool tForm::SysChar(char ch) {
  const auto match = FindAccelerator(ch);
  // A match without press or target still consumes the character.
  if (match.matched == nullptr) return false;
  AcceleratorMatched(match);
  return true;
}

void tForm::AcceleratorMatched(const tAcceleratorMatch &match) {
  if (match.press) match.matched->Click();
  if (match.target != nullptr) match.target->SetFocus();
}

void tForm::ActiveControlChanged(tControl *) {}

void tForm::ControlFocused(tControl &control) {
  if (&control == this || activeControl_ == &control) return;
  tControl *previous = activeControl_;
  // Set before DoExit, so that a focus change made by the exit handler is seen as coming from the
  // new control. If leaving A for B sends the focus to C, the nested call handles C, and this one
  // finds C active and stops before entering B.
  activeControl_ = &control;
  if (previous != nullptr) previous->DoExit();
  // An exit handler may have moved the focus on already.
  if (activeControl_ != &control) return;
  control.DoEnter();
  ActiveControlChanged(previous);
}

void tForm::ForgetControl(tControl *control) {
  // Keeps the focus and shortcut code from using a pointer to a destroyed control.
  if (activeControl_ == control) activeControl_ = nullptr;
}

std::int64_t tForm::HandleMessage(const os::tMessage &message) {
  if (message.code == os::kWmClose) {
    Close();
    // The message counts as handled even when OnCloseQuery refused.
    return 1;
  }
  if (message.code == os::kWmPrintSvg) return PrintSvg(message.wParam, os::UnpackAddress(message.lParam));
  return tControl::HandleMessage(message);
}

std::int64_t tForm::PrintSvg(std::uint32_t capacity, void *buffer) const {
  try {
    const std::string document = PaintToSvg(*this);
    // Copies the whole document or nothing, without a terminator. The full length is returned
    // either way, so a sender with 4096 bytes for a document of 5000 learns the size it needs.
    if (buffer != nullptr && document.size() <= capacity) std::memcpy(buffer, document.data(), document.size());
    return static_cast<std::int64_t>(document.size());
  } catch (...) {
    // The sender gets no picture rather than an error event of a window it merely looked at.
    return 0;
  }
}

os::tRect tForm::CloseBox() const {
  const int caption = CaptionHeight();
  if (caption == 0) return {};
  const int size = caption - 5;
  // The box ends at the inner edge of the right frame. A kSizeable form 300 wide has size 19 - 5 =
  // 14, so left is 300 - 4 - 14 - 2 = 280 and the box is 16 by 14.
  return {Width() - FrameWidth() - size - 2, FrameWidth() + 2, size + 2, size};
}

void tForm::MouseDown(os::tMouseButton button, std::uint32_t shift, os::tPoint point) {
  // The window system gives a form's clicks in window coordinates, the caption bar included.
  if (button == os::tMouseButton::kLeft && CloseBox().Contains(point)) {
    Close();
    return;
  }
  tControl::MouseDown(button, shift, point);
}

void tForm::Paint(tCanvas &canvas) const {
  const int frame = FrameWidth();
  const int caption = CaptionHeight();
  if (frame > 0 || caption > 0) {
    canvas.FillRect({0, 0, Width(), Height()}, kButtonFace);
    canvas.FrameRect({0, 0, Width(), Height()}, kButtonShadow);
    if (caption > 0) {
      // One pixel less than the caption height, which leaves a line of button face between the bar
      // and the client area.
      canvas.FillRect({frame, frame, Width() - 2 * frame, caption - 1}, kCaptionColour);
      os::tFontSpec font{"MS Sans Serif", 11, true, false};
      canvas.Text({frame + 4, frame + (caption - 1 - os::LineHeight(font)) / 2}, Caption(), font, kCaptionText);
      const auto box = CloseBox();
      canvas.FillRect(box, kButtonFace);
      PaintBevel(canvas, box, tBevel::kRaised);
      canvas.Line({box.left + 4, box.top + 3}, {box.Right() - 5, box.Bottom() - 4}, kBlack);
      canvas.Line({box.left + 4, box.Bottom() - 4}, {box.Right() - 5, box.top + 3}, kBlack);
    }
  }
  const auto origin = ClientOrigin();
  const auto client = ClientRect();
  // ClientRect starts at (0, 0), so the client origin is added to reach window coordinates.
  canvas.FillRect({origin.x, origin.y, client.width, client.height}, Colour());
}

bool tForm::SetProperty(std::string_view name, std::string_view value) {
  if (rtl::SameText(name, "ClientWidth") || rtl::SameText(name, "ClientHeight")) {
    const auto number = ParseInt(value);
    if (!number) return false;
    // The outer size is worked out with the border style in force now, so BorderStyle has to be
    // set first: ClientWidth 393 under kSizeable makes the form 401 wide, and a later bsDialog
    // leaves a client width of 395.
    if (rtl::SameText(name, "ClientWidth"))
      SetClientSize(*number, ClientHeight());
    else
      SetClientSize(ClientWidth(), *number);
    return true;
  }
  if (rtl::SameText(name, "KeyPreview")) {
    const auto flag = ParseBool(value);
    if (!flag) return false;
    keyPreview_ = *flag;
    return true;
  }
  if (rtl::SameText(name, "BorderStyle")) {
    static constexpr std::pair<std::string_view, tBorderStyle> kStyles[] = {
        {"bsNone", tBorderStyle::kNone},
        {"bsSingle", tBorderStyle::kSingle},
        {"bsSizeable", tBorderStyle::kSizeable},
        {"bsDialog", tBorderStyle::kDialog},
        {"bsToolWindow", tBorderStyle::kToolWindow}};
    for (const auto &[text, style] : kStyles) {
      if (rtl::SameText(text, value)) {
        SetBorderStyle(style);
        return true;
      }
    }
    return false;
  }
  return tControl::SetProperty(name, value);
}

std::optional<std::string> tForm::GetProperty(std::string_view name) const {
  if (rtl::SameText(name, "ClientWidth")) return std::to_string(ClientWidth());
  if (rtl::SameText(name, "ClientHeight")) return std::to_string(ClientHeight());
  if (rtl::SameText(name, "KeyPreview")) return std::string(keyPreview_ ? "True" : "False");
  return tControl::GetProperty(name);
}

}  // namespace pp::toolkit
