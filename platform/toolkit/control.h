// The base of every visible control: a window of the window system (platform/os) inside its parent,
// with bounds, colours, a font, a caption, enabled and visible flags, tab stop and tab order,
// anchors, scaling, events, and painting.
//
// Every control gets a child window of its parent's window when it is given a parent; a form
// (form.h) is a top-level window. Input messages reach the control through its window and are
// handed to its form, which runs the key pipeline (form.h). Coordinates are in the parent's client
// area. UI thread only.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/os/input.h"
#include "platform/os/window_handles.h"
#include "platform/toolkit/canvas.h"
#include "platform/toolkit/component.h"
#include "platform/toolkit/types.h"

namespace pp::toolkit {

class tForm;
class tPopupMenu;

// How a control takes part in the Alt+letter accelerator search of its form.
enum class tAcceleratorRole { kNone, kLabel, kButton, kRadio, kGroup };

class tControl : public tComponent {
 public:
  tControl(tComponent *owner, std::string name);
  ~tControl() override;

  tControl *Parent() const { return parent_; }
  // Places the control in `parent` (last in the stacking and tab order). A control with children
  // may move to another parent; its windows are made anew there.
  void SetParent(tControl *parent);
  const std::vector<tControl *> &Children() const { return children_; }
  // The windowed children in tab order.
  const std::vector<tControl *> &TabList() const { return tabList_; }
  // The form the control lies on (itself for a form), or nullptr while it has no parent.
  tForm *Form() const;
  // The component that owns controls added to this one: its form, or itself outside a form.
  tComponent &ChildOwner();
  // The window of the control; 0 while it has no parent (a form always has one).
  std::uint32_t Handle() const { return handle_; }

  os::tRect Bounds() const { return bounds_; }
  virtual void SetBounds(os::tRect bounds);
  int Left() const { return bounds_.left; }
  int Top() const { return bounds_.top; }
  int Width() const { return bounds_.width; }
  int Height() const { return bounds_.height; }
  // Where the client area starts inside the control (borders and caption bars lie before it).
  virtual os::tPoint ClientOrigin() const { return {}; }
  virtual os::tRect ClientRect() const { return {0, 0, bounds_.width, bounds_.height}; }
  // A point of the client area in screen coordinates.
  os::tPoint ClientToScreen(os::tPoint point) const;

  tColour Colour() const { return colour_; }
  void SetColour(tColour colour);
  bool ParentColour() const { return parentColour_; }
  void SetParentColour(bool value);
  const tFont &Font() const { return font_; }
  void SetFont(const tFont &font);
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool value);

  // Caption of labels, buttons, panels and forms; the text of edits.
  const std::string &Caption() const { return caption_; }
  virtual void SetCaption(std::string caption);

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // The colour a control draws its text in: `colour`, or grey when the control itself is disabled. A
  // disabled parent only stops input; as on the platform, it does not grey its children's drawing.
  tColour TextColour(tColour colour) const { return enabled_ ? colour : kGray; }
  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);
  // Visible, and so is every parent up to a shown form.
  bool IsShowing() const;
  // Enabled, and so is every parent.
  bool IsEffectivelyEnabled() const;

  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool value) { tabStop_ = value; }
  // Position among the windowed children of the parent, 0 first; -1 for a control outside it.
  int TabOrder() const;
  void SetTabOrder(int order);
  unsigned Anchors() const { return anchors_; }
  void SetAnchors(unsigned anchors) { anchors_ = anchors; }
  tPopupMenu *PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(tPopupMenu *menu) { popupMenu_ = menu; }
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

  // Scales the size, the children's positions and sizes and the font heights by num / den; the
  // control's own position stays.
  virtual void ScaleBy(int num, int den);

  // A windowed control can hold the focus and appears in tab lists; labels and images cannot.
  virtual bool IsWindowed() const { return true; }
  // Windowed, showing and effectively enabled.
  bool CanFocus() const;
  bool Focused() const;
  // Gives the control the focus when it can take it; false otherwise.
  bool SetFocus();
  virtual tAcceleratorRole AcceleratorRole() const { return tAcceleratorRole::kNone; }
  // The control a matched label sends the focus to (its focus control), or nullptr.
  virtual tControl *AcceleratorTarget() const { return nullptr; }
  // True when the control handles this key itself instead of the form's dialog keys (a memo that
  // wants Enter, an edit that wants the arrows).
  virtual bool WantsKey(std::uint16_t key, std::uint32_t shift) const;

  // Events. Key handlers set the key (or character) to 0 to consume it.
  std::function<void(tControl &)> OnEnter;
  std::function<void(tControl &)> OnExit;
  std::function<void(tControl &)> OnClick;
  std::function<void(tControl &)> OnChange;
  std::function<void(tControl &, std::uint16_t &key, std::uint32_t shift)> OnKeyDown;
  std::function<void(tControl &, char &ch)> OnKeyPress;
  std::function<void(tControl &, os::tMouseButton button, std::uint32_t shift, os::tPoint point)> OnMouseDown;

  // Default processing of a key the pipeline gave the control; true when consumed.
  virtual bool KeyDown(std::uint16_t key, std::uint32_t shift);
  virtual bool CharInput(char ch);
  virtual void MouseDown(os::tMouseButton button, std::uint32_t shift, os::tPoint point);
  // Runs OnClick (a button also ends its modal form, button.h).
  virtual void Click();
  virtual void DoEnter();
  virtual void DoExit();

  // Paints the control in its own coordinates; children are painted afterwards by the painter.
  virtual void Paint(tCanvas &canvas) const;

  bool SetProperty(std::string_view name, std::string_view value) override;
  std::optional<std::string> GetProperty(std::string_view name) const override;
  bool IsTextProperty(std::string_view name) const override;

 protected:
  // Every message of the control's window comes here first.
  virtual std::int64_t HandleMessage(const os::tMessage &message);
  // For forms: a top-level window made by the form itself.
  void AttachWindow(std::uint32_t handle);
  virtual void FontChanged() {}
  virtual void BoundsChanged() {}
  void Changed();

 private:
  void CreateWindows();
  void DestroyWindows();
  void SyncWindow();
  std::int64_t GuardedMessage(const os::tMessage &message);
  // Moves and sizes the children by their anchors after this control changed size.
  void FollowAnchors(int widthChange, int heightChange);
  void PropagateParentValues();

  tControl *parent_ = nullptr;
  std::vector<tControl *> children_;
  std::vector<tControl *> tabList_;
  std::uint32_t handle_ = 0;
  os::tRect bounds_;
  tColour colour_ = kButtonFace;
  bool parentColour_ = false;
  tFont font_;
  bool parentFont_ = true;
  std::string caption_;
  bool enabled_ = true;
  bool visible_ = true;
  bool tabStop_ = false;
  unsigned anchors_ = kAnchorLeft | kAnchorTop;
  tPopupMenu *popupMenu_ = nullptr;
  int tag_ = 0;
};

// The guard of the toolkit's event boundary: an exception that escapes the handling of a window
// message (an event handler, a default action) goes to this handler and the message counts as
// handled, so a failing handler never unwinds through the window system. Without a handler the
// exception is dropped. A stalled modal loop (os::tModalLoopStalled) is a fault of the caller's
// script and passes through. Answers the handler it replaces.
using tEventErrorHandler = std::function<void(std::exception_ptr error)>;
tEventErrorHandler SetEventErrorHandler(tEventErrorHandler handler);

// Creates a control owned by the form of `parent` and places it in `parent`.
template <class T>
T &AddControl(tControl &parent, std::string name) {
  T &control = Make<T>(parent.ChildOwner(), std::move(name));
  control.SetParent(&parent);
  return control;
}

}  // namespace pp::toolkit
