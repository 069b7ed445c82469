/*
 * Holds the state of a control (bounds, font, colour, flags) and mirrors part of it into a window
 * that exists only while the parent has one. Setters change the fields first, then SyncWindow
 * pushes them to the window and PropagateParentValues carries font and colour down the tree.
 * Messages come back through GuardedMessage to HandleMessage, which passes keys to the form and
 * mouse presses to MouseDown. The parent tree used here is separate from the ownership tree of
 * tComponent, so destruction has to untie both.
 */
#include "platform/toolkit/control.h"

#include <algorithm>

#include "platform/os/focus.h"
#include "platform/os/messages.h"
#include "platform/os/modal_loop.h"
#include "platform/os/mul_div.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/menu.h"

namespace pp::toolkit {
namespace {

// The handler lives in a function-local static, so it is constructed on first use and may be set
// during static initialisation elsewhere.
tEventErrorHandler &EventErrorHandler() {
  static tEventErrorHandler handler;
  return handler;
}

std::string FontStyleText(const os::tFontSpec &spec) {
  std::string text = "[";
  if (spec.bold) text += "fsBold";
  // The comma appears only after fsBold, giving "[fsBold,fsItalic]", "[fsItalic]" or, with neither
  // style, "[]".
  if (spec.italic) text += spec.bold ? ",fsItalic" : "fsItalic";
  return text + "]";
}

}  // namespace

tEventErrorHandler SetEventErrorHandler(tEventErrorHandler handler) {
  // The swap leaves the previous handler in the parameter, which is returned so that a caller can
  // put it back later.
  std::swap(EventErrorHandler(), handler);
  return handler;
}

tControl::tControl(tComponent *owner, std::string name) : tComponent(owner, std::move(name)) {}

tControl::~tControl() {
  // Owned components go first, while this control is still whole: each one that is a child erases
  // itself from children_, so the loop below meets only children owned elsewhere.
  DestroyComponents();
  if (auto *form = Form(); form != nullptr && form != this) form->ForgetControl(this);
  // Children still here belong to a parent that goes first (they were moved into it later); the
  // window system frees their windows with ours.
  for (auto *child : children_) {
    // Without this the child would later reach through parent_ into a destroyed control, for
    // instance from its own destructor.
    child->parent_ = nullptr;
    child->DestroyWindows();
  }
  if (parent_ != nullptr) {
    std::erase(parent_->children_, this);
    std::erase(parent_->tabList_, this);
  }
  if (handle_ != 0) os::DestroyWindowHandle(handle_);
}

void tControl::SetParent(tControl *parent) {
  // Setting the same parent again is a no-op and keeps the place in the tab order; a control
  // cannot become its own parent.
  if (parent == parent_ || parent == this) return;
  if (parent_ != nullptr) {
    std::erase(parent_->children_, this);
    std::erase(parent_->tabList_, this);
    // The old windows were created under the former parent's window, so they are dropped here and
    // CreateWindows builds new ones under the new parent. With a null parent the control stays
    // without a window.
    DestroyWindows();
  }
  parent_ = parent;
  if (parent_ == nullptr) return;
  parent_->children_.push_back(this);
  // Only windowed controls enter the tab list, always at the end; SetTabOrder can move them
  // afterwards.
  if (IsWindowed()) parent_->tabList_.push_back(this);
  PropagateParentValues();
  CreateWindows();
}

tForm *tControl::Form() const {
  // The search goes to the topmost ancestor, not the nearest form, and yields null while that root
  // is not a form, as in a panel that has no parent yet.
  const tControl *control = this;
  while (control->parent_ != nullptr) control = control->parent_;
  return dynamic_cast<tForm *>(const_cast<tControl *>(control));
}

tComponent &tControl::ChildOwner() {
  if (auto *form = Form()) return *form;
  return *this;
}

void tControl::AttachWindow(std::uint32_t handle) {
  handle_ = handle;
  // The callback captures this, so the window must not outlive the control; the destructor
  // destroys the handle for that reason.
  os::SetWindowProc(handle_, [this](const os::tMessage &message) { return GuardedMessage(message); });
  SyncWindow();
}

std::int64_t tControl::GuardedMessage(const os::tMessage &message) {
  try {
    return HandleMessage(message);
  } catch (const os::tModalLoopStalled &) {
    // A stalled modal loop must reach the code that runs the loop, so it passes through and is not
    // reported as an event error.
    throw;
  } catch (...) {
    // A copy, as the handler may replace itself.
    if (const auto handler = EventErrorHandler()) handler(std::current_exception());
    // A message whose handler threw counts as handled, the same 1 that HandleMessage returns for a
    // consumed message. Without an installed handler the exception ends here silently.
    return 1;
  }
}

void tControl::CreateWindows() {
  // A control whose parent has no window yet simply waits. Once the parent gets one, its
  // CreateWindows reaches the children, so a tree can be assembled first and given windows later
  // from the top down.
  if (parent_ == nullptr || parent_->handle_ == 0 || handle_ != 0) return;
  AttachWindow(os::CreateChildWindow(parent_->handle_));
  for (auto *child : children_) child->CreateWindows();
}

void tControl::DestroyWindows() {
  if (handle_ != 0) os::DestroyWindowHandle(handle_);
  // A zero handle marks the control as windowless, which lets CreateWindows build it again and
  // turns SyncWindow into a no-op meanwhile.
  handle_ = 0;
  for (auto *child : children_) child->DestroyWindows();
}

void tControl::SyncWindow() {
  if (handle_ == 0) return;
  os::tRect bounds = bounds_;
  if (parent_ != nullptr) {
    // bounds_ is relative to the parent's client area, while the window is placed relative to the
    // parent's window: left 10 under a client origin of x = 2 puts the window at 12.
    const auto origin = parent_->ClientOrigin();
    bounds.left += origin.x;
    bounds.top += origin.y;
  }
  os::SetWindowBounds(handle_, bounds);
  os::SetWindowVisible(handle_, visible_);
  os::SetWindowEnabled(handle_, enabled_);
}

void tControl::PropagateParentValues() {
  if (parent_ == nullptr) return;
  // FontChanged runs only on a real difference. A control with its own font or colour keeps it,
  // yet the walk continues below it, since its children may follow that value.
  if (parentFont_ && font_ != parent_->font_) {
    font_ = parent_->font_;
    FontChanged();
  }
  if (parentColour_) colour_ = parent_->colour_;
  for (auto *child : children_) child->PropagateParentValues();
}

void tControl::Changed() {
  if (OnChange) OnChange(*this);
}

void tControl::SetBounds(os::tRect bounds) {
  // The changes are measured before bounds_ is overwritten, because FollowAnchors needs the
  // difference between old and new size.
  const int widthChange = bounds.width - bounds_.width;
  const int heightChange = bounds.height - bounds_.height;
  bounds_ = bounds;
  SyncWindow();
  FollowAnchors(widthChange, heightChange);
  BoundsChanged();
  // Children that no anchor moved are placed again too, using the client origin that holds after
  // BoundsChanged.
  for (auto *child : children_) child->SyncWindow();
}

void tControl::FollowAnchors(int widthChange, int heightChange) {
  if (widthChange == 0 && heightChange == 0) return;
  for (auto *child : children_) {
    auto b = child->bounds_;
    const unsigned anchors = child->anchors_;
    // For a width change of 20, a child anchored on both sides grows by 20, one anchored right
    // only moves by 20, one anchored left only stays, and one with neither moves by 10. The
    // halving truncates, so a change of 5 moves it 2 and a change of 1 not at all.
    auto follow = [](int &position, int &size, int change, bool nearEdge, bool farEdge) {
      if (nearEdge && farEdge)
        size += change;
      else if (farEdge)
        position += change;
      else if (!nearEdge)
        position += change / 2;
    };
    follow(b.left, b.width, widthChange, (anchors & kAnchorLeft) != 0, (anchors & kAnchorRight) != 0);
    follow(b.top, b.height, heightChange, (anchors & kAnchorTop) != 0, (anchors & kAnchorBottom) != 0);
    // SetBounds on the child makes its own children follow in turn, so the resize spreads down
    // only as far as sizes really change.
    if (b != child->bounds_) child->SetBounds(b);
  }
}

os::tPoint tControl::ClientToScreen(os::tPoint point) const {
  const auto origin = ClientOrigin();
  return os::ClientToScreen(handle_, {point.x + origin.x, point.y + origin.y});
}

void tControl::SetColour(tColour colour) {
  colour_ = colour;
  // An explicit colour ends following the parent; otherwise the next propagation would overwrite
  // it.
  parentColour_ = false;
  for (auto *child : children_) child->PropagateParentValues();
}

void tControl::SetParentColour(bool value) {
  // Switching this on takes the parent's colour at once; switching it off keeps the current
  // colour.
  parentColour_ = value;
  PropagateParentValues();
}

void tControl::SetFont(const tFont &font) {
  font_ = font;
  parentFont_ = false;
  FontChanged();
  for (auto *child : children_) child->PropagateParentValues();
}

void tControl::SetParentFont(bool value) {
  parentFont_ = value;
  PropagateParentValues();
}

void tControl::SetCaption(std::string caption) {
  // An equal caption returns early, so OnChange fires only for a real change.
  if (caption == caption_) return;
  caption_ = std::move(caption);
  Changed();
}

void tControl::SetEnabled(bool enabled) {
  enabled_ = enabled;
  SyncWindow();
}

void tControl::SetVisible(bool visible) {
  visible_ = visible;
  SyncWindow();
}

bool tControl::IsShowing() const { return handle_ != 0 && os::IsWindowShowing(handle_); }

bool tControl::IsEffectivelyEnabled() const {
  // enabled_ is each control's own flag and is not copied down, so a disabled ancestor is found by
  // walking up.
  for (const tControl *control = this; control != nullptr; control = control->parent_)
    if (!control->enabled_) return false;
  return true;
}

int tControl::TabOrder() const {
  if (parent_ == nullptr) return -1;
  const auto &list = parent_->tabList_;
  const auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void tControl::SetTabOrder(int order) {
  if (parent_ == nullptr || TabOrder() < 0) return;
  auto &list = parent_->tabList_;
  std::erase(list, this);
  // The control has already left the list, so the upper limit is the end of the rest: in a list of
  // four, order 9 becomes 3 and puts it last. Negative orders become 0.
  order = std::clamp(order, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + order, this);
}

void tControl::ScaleBy(int num, int den) {
  if (num <= 0 || den <= 0) return;
  // The control's own size and font, then the positions of its children, each of which scales
  // itself in turn; positions of the control itself are its parent's business.
  bounds_.width = os::MulDiv(bounds_.width, num, den);
  // Sizes are written straight to bounds_ instead of through SetBounds, which would make anchored
  // children follow the growth and then be scaled as well. At 120 to 96, a width of 100 becomes
  // 125.
  bounds_.height = os::MulDiv(bounds_.height, num, den);
  // An inherited font is left alone and arrives already scaled from the parent through
  // PropagateParentValues. The own font is scaled before the loop, so the children pick up the new
  // height.
  if (!parentFont_) font_.spec.height = os::MulDiv(font_.spec.height, num, den);
  for (auto *child : children_) {
    child->bounds_.left = os::MulDiv(child->bounds_.left, num, den);
    child->bounds_.top = os::MulDiv(child->bounds_.top, num, den);
    child->ScaleBy(num, den);
  }
  SyncWindow();
  FontChanged();
  PropagateParentValues();
  BoundsChanged();
}

bool tControl::CanFocus() const { return IsWindowed() && IsShowing() && IsEffectivelyEnabled(); }

bool tControl::Focused() const { return handle_ != 0 && os::GetFocus() == handle_; }

bool tControl::SetFocus() {
  if (!CanFocus()) return false;
  os::SetFocus(handle_);
  return true;
}

bool tControl::WantsKey(std::uint16_t, std::uint32_t) const { return false; }

bool tControl::KeyDown(std::uint16_t, std::uint32_t) { return false; }

bool tControl::CharInput(char) { return false; }

void tControl::MouseDown(os::tMouseButton button, std::uint32_t shift, os::tPoint point) {
  // Focus moves before OnMouseDown and OnClick run, so handlers see this control focused if it
  // could take focus. A right press leaves the focus where it is.
  if (button != os::tMouseButton::kRight && CanFocus() && !Focused()) SetFocus();
  if (OnMouseDown) OnMouseDown(*this, button, shift, point);
  // A double press arrives as kLeftDouble and does not click here.
  if (button == os::tMouseButton::kLeft) Click();
  if (button == os::tMouseButton::kRight) {
    // The nearest menu up the parent chain opens, at the point converted from this control's
    // coordinates, whichever ancestor supplies the menu.
    for (tControl *control = this; control != nullptr; control = control->parent_) {
      if (control->popupMenu_ != nullptr) {
        control->popupMenu_->Popup(ClientToScreen(point));
        break;
      }
    }
  }
}

void tControl::Click() {
  if (OnClick) OnClick(*this);
}

void tControl::DoEnter() {
  if (OnEnter) OnEnter(*this);
}

void tControl::DoExit() {
  if (OnExit) OnExit(*this);
}

void tControl::Paint(tCanvas &canvas) const { canvas.FillRect(ClientRect(), colour_); }

std::int64_t tControl::HandleMessage(const os::tMessage &message) {
  auto *form = Form();
  // wParam and lParam are read here in their keyboard meaning; the mouse cases below take the
  // shift state from wParam and the point from lParam instead.
  const auto key = static_cast<std::uint16_t>(message.wParam);
  const auto shift = static_cast<std::uint32_t>(message.lParam);
  const auto ch = static_cast<char>(message.wParam);
  switch (message.code) {
    case os::kWmKeyDown:
    case os::kWmSysKeyDown:
      // The form decides where a key goes. A control outside a form reports the key as not
      // handled.
      return form != nullptr && form->RouteKeyDown(*this, key, shift) ? 1 : 0;
    case os::kWmKeyUp:
    case os::kWmSysKeyUp:
      return form != nullptr && form->RouteKeyUp(*this, key, shift) ? 1 : 0;
    case os::kWmChar:
      return form != nullptr && form->RouteChar(*this, ch) ? 1 : 0;
    case os::kWmSysChar:
      return form != nullptr && form->RouteSysChar(*this, ch) ? 1 : 0;
    case os::kWmSetFocus:
      if (form != nullptr) form->ControlFocused(*this);
      return 0;
    case os::kWmLButtonDown:
      MouseDown(os::tMouseButton::kLeft, message.wParam, os::UnpackPoint(message.lParam));
      return 1;
    case os::kWmLButtonDblClk:
      MouseDown(os::tMouseButton::kLeftDouble, message.wParam, os::UnpackPoint(message.lParam));
      return 1;
    case os::kWmRButtonDown:
      MouseDown(os::tMouseButton::kRight, message.wParam, os::UnpackPoint(message.lParam));
      return 1;
    default:
      return 0;
  }
}

bool tControl::SetProperty(std::string_view name, std::string_view value) {
  using rtl::SameText;
  // The value is read as a number or a flag only for a property that takes one: most of a window's
  // description is texts and names.
  std::optional<int> number;
  std::optional<bool> flag;
  auto isNumber = [&] { return (number = ParseInt(value)).has_value(); };
  auto isFlag = [&] { return (flag = ParseBool(value)).has_value(); };
  auto bounds = bounds_;
  // A value that does not parse makes its branch fail, and the name then falls through to
  // tComponent, which rejects it: "Width" with "abc" returns false and changes nothing.
  if (SameText(name, "Left") && isNumber())
    bounds.left = *number;
  else if (SameText(name, "Top") && isNumber())
    bounds.top = *number;
  else if (SameText(name, "Width") && isNumber())
    bounds.width = *number;
  else if (SameText(name, "Height") && isNumber())
    bounds.height = *number;
  else if (SameText(name, "Caption") || SameText(name, "Text"))
    SetCaption(std::string(value));
  else if (SameText(name, "Color")) {
    const auto colour = ParseColour(value);
    if (!colour) return false;
    SetColour(*colour);
  } else if (SameText(name, "ParentColor") && isFlag())
    SetParentColour(*flag);
  else if (SameText(name, "ParentFont") && isFlag())
    SetParentFont(*flag);
  else if (SameText(name, "Enabled") && isFlag())
    SetEnabled(*flag);
  else if (SameText(name, "Visible") && isFlag())
    SetVisible(*flag);
  else if (SameText(name, "TabStop") && isFlag())
    SetTabStop(*flag);
  else if (SameText(name, "TabOrder") && isNumber())
    SetTabOrder(*number);
  else if (SameText(name, "Tag") && isNumber())
    SetTag(*number);
  else if (SameText(name, "PopupMenu")) {
    auto *form = Form();
    auto *menu = form == nullptr ? nullptr : dynamic_cast<tPopupMenu *>(form->FindComponent(value));
    // An empty value removes the menu, whereas a name the form does not own is refused. The menu
    // must therefore exist before this property is set.
    if (menu == nullptr && !value.empty()) return false;
    SetPopupMenu(menu);
  } else if (SameText(name, "Anchors")) {
    const auto anchors = ParseAnchors(value);
    if (!anchors) return false;
    SetAnchors(*anchors);
  } else if (rtl::SameText(name.substr(0, 5), "Font.")) {
    // One part is changed in a copy and SetFont applies the whole, so setting any part of the font
    // also stops the control from following its parent's font.
    tFont font = font_;
    const auto part = name.substr(5);
    if (SameText(part, "Name"))
      font.spec.name = std::string(value);
    else if (SameText(part, "Height") && isNumber())
      font.spec.height = *number < 0 ? -*number : *number;
    else if (SameText(part, "Size") && isNumber())
      font.spec.height = os::PointsToPixels(*number, 96);
    else if (SameText(part, "Charset") && isNumber())
      font.charset = *number;
    else if (SameText(part, "Color") && ParseColour(value))
      font.colour = *ParseColour(value);
    else if (SameText(part, "Style")) {
      // Styles are found by substring, so "[fsBold]" sets bold and clears italic, "[]" clears
      // both, and other style names are ignored.
      const auto upper = rtl::UpperCase(value);
      font.spec.bold = upper.find("FSBOLD") != std::string::npos;
      font.spec.italic = upper.find("FSITALIC") != std::string::npos;
    } else {
      return false;
    }
    SetFont(font);
  } else {
    return tComponent::SetProperty(name, value);
  }
  if (bounds != bounds_) SetBounds(bounds);
  return true;
}

bool tControl::IsTextProperty(std::string_view name) const {
  return rtl::SameText(name, "Caption") || rtl::SameText(name, "Text") || tComponent::IsTextProperty(name);
}

std::optional<std::string> tControl::GetProperty(std::string_view name) const {
  using rtl::SameText;
  auto boolText = [](bool value) { return std::string(value ? "True" : "False"); };
  if (SameText(name, "Left")) return std::to_string(bounds_.left);
  if (SameText(name, "Top")) return std::to_string(bounds_.top);
  if (SameText(name, "Width")) return std::to_string(bounds_.width);
  if (SameText(name, "Height")) return std::to_string(bounds_.height);
  if (SameText(name, "Caption") || SameText(name, "Text")) return caption_;
  if (SameText(name, "Color")) return ColourToText(colour_);
  if (SameText(name, "Enabled")) return boolText(enabled_);
  if (SameText(name, "Visible")) return boolText(visible_);
  if (SameText(name, "TabStop")) return boolText(tabStop_);
  if (SameText(name, "TabOrder")) return std::to_string(TabOrder());
  if (SameText(name, "Tag")) return std::to_string(tag_);
  if (SameText(name, "Anchors")) return AnchorsToText(anchors_);
  if (SameText(name, "Font.Name")) return font_.spec.name;
  // The height is stored positive and written negated, so 11 reads back as "-11"; SetProperty
  // drops the sign again.
  if (SameText(name, "Font.Height")) return std::to_string(-font_.spec.height);
  if (SameText(name, "Font.Charset")) return std::to_string(font_.charset);
  if (SameText(name, "Font.Color")) return ColourToText(font_.colour);
  if (SameText(name, "Font.Style")) return FontStyleText(font_.spec);
  return tComponent::GetProperty(name);
}

}  // namespace pp::toolkit
