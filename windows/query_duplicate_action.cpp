#include "windows/query_duplicate_action.h"

#include "dialogs/form_fonts.h"
#include "platform/os/focus.h"
#include "platform/os/font_metrics.h"
#include "platform/os/screen.h"
#include "platform/os/window_handles.h"
#include "platform/toolkit/canvas.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/layout.h"
#include "platform/toolkit/list_box.h"
#include "platform/toolkit/window_drag.h"
#include "resources/layouts.h"
#include "support/translation.h"
#include "windows/form_shape.h"

namespace pp::windows {
namespace {

// The shadow strips of the layout.
constexpr int kRightShadow = 4;
constexpr int kBottomShadow = 6;

}  // namespace

TfmQueryDuplicateAction::TfmQueryDuplicateAction() : tForm(nullptr, "fmQueryDuplicateAction") {
  toolkit::ApplyLayout(*this, resources::FindLayout("TfmQueryDuplicateAction"));
  lbDuplicateAction_ = &toolkit::LayoutComponent<toolkit::tListBox>(*this, "lbDuplicateAction");
  lMsg_ = &toolkit::LayoutComponent<toolkit::tLabel>(*this, "lMsg");
  lbDuplicateAction_->OnDrawItem = [this](const toolkit::tListBox &list, int index, os::tRect rect, unsigned state,
                                          toolkit::tCanvas &canvas) { DrawItem(list, index, rect, state, canvas); };
  lbDuplicateAction_->OnMouseDown = [this](tControl &, os::tMouseButton button, std::uint32_t, os::tPoint) {
    if (button == os::tMouseButton::kLeftDouble && SelectedAction() >= 0) SetModalResult(toolkit::kMrOk);
  };
  OnKeyDown = [this](tControl &, std::uint16_t &key, std::uint32_t) { KeyPressed(key); };
  // The caption bar is cut away: the message is what the operator grabs to move the dialog.
  toolkit::DragFormByControl(*lMsg_);
  SetActiveControl(lbDuplicateAction_);
}

void TfmQueryDuplicateAction::SelectAction(int index) {
  // The first item is the fallback: with three items, an index of 7 or -1 leaves item 0 selected.
  lbDuplicateAction_->SetItemIndex(0);
  if (index >= 0 && index < lbDuplicateAction_->Count()) lbDuplicateAction_->SetItemIndex(index);
}

int TfmQueryDuplicateAction::SelectedAction() const { return lbDuplicateAction_->ItemIndex(); }

void TfmQueryDuplicateAction::KeyPressed(std::uint16_t &key) {
  if (key == os::kVkEscape) {
    SetModalResult(toolkit::kMrCancel);
    key = 0;
  } else if (key == os::kVkReturn || key == os::kVkSpace) {
    SetModalResult(toolkit::kMrOk);
    key = 0;
  }
}

void TfmQueryDuplicateAction::DrawItem(const toolkit::tListBox &list, int index, os::tRect rect, unsigned state,
                                       toolkit::tCanvas &canvas) const {
  // The selection stays highlighted while another window is in front, so the operator still sees
  // what Enter would choose.
  const bool foreground = os::GetTopLevelWindow(os::GetFocus()) == Handle();
  // While the focus is in another window, the row at ItemIndex is highlighted even without
  // kOdFocused; otherwise that flag alone decides.
  const bool plain = (state & toolkit::kOdFocused) == 0 && (foreground || index != list.ItemIndex());
  canvas.FillRect(rect, plain ? list.Colour() : toolkit::kHighlight);
  const auto &font = list.Font();
  const auto &text = list.Items()[static_cast<std::size_t>(index)];
  const int textWidth = os::TextWidth(font.spec, text);
  const int textHeight = os::LineHeight(font.spec);
  canvas.Text({rect.left + (rect.width - textWidth) / 2, rect.top + (list.ItemHeight() - textHeight) / 2}, text,
              font.spec, plain ? toolkit::kWindowText : toolkit::kHighlightText);
}

std::unique_ptr<TfmQueryDuplicateAction> CreateQueryDuplicateAction(std::uint32_t owner) {
  auto dialog = std::make_unique<TfmQueryDuplicateAction>();
  const int screenWidth = os::ScreenWidth();
  // A screen 800 pixels wide scales the form by 800/1024, about 78 percent. The row height and
  // centring below use the resulting sizes, so this comes first.
  if (screenWidth < 1024) dialog->ScaleBy(screenWidth, 1024);
  SetShadowShape(*dialog, kRightShadow, kBottomShadow);
  auto &list = dialog->lbDuplicateAction();
  // The three items fill the list exactly.
  if (list.Count() > 0) list.SetItemHeight(list.ClientRect().height / list.Count());
  support::TranslateForm(dialog.get());
  AdaptFontsToScreen(*dialog, true);
  if (owner != 0 && os::IsWindow(owner)) {
    os::SetWindowOwner(dialog->Handle(), owner);
    const auto over = os::GetWindowBounds(owner);
    // An owner at left 100 and 800 wide puts a dialog 300 wide at 350. A dialog larger than its
    // owner overlaps it evenly on both sides.
    dialog->SetBounds({over.left + (over.width - dialog->Width()) / 2, over.top + (over.height - dialog->Height()) / 2,
                       dialog->Width(), dialog->Height()});
  } else {
    dialog->CentreOnScreen();
  }
  return dialog;
}

int QueryDuplicateAction() {
  auto dialog = CreateQueryDuplicateAction(os::GetTopLevelWindow(os::GetFocus()));
  dialog->SelectAction(kDuplicatePostpone);
  // Cancelling must be tested before the list is read, because the preselected item would
  // otherwise come back as a choice.
  if (dialog->ShowModal() != toolkit::kMrOk) return kDuplicateCancelled;
  return dialog->SelectedAction();
}

}  // namespace pp::windows
