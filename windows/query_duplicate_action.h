// The duplicate-action dialog: when the operator duplicates an order blank, it asks what becomes of
// the current blank: postpone it (0), archive it (1) or annul it (2); -1 when the operator cancelled.
// The blank window's duplicate operation (duplicate_blank.h) runs it through QueryDuplicateAction.
// UI thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/toolkit/form.h"

namespace pp::toolkit {
class tLabel;
class tListBox;
}  // namespace pp::toolkit

namespace pp::windows {

inline constexpr int kDuplicatePostpone = 0;
inline constexpr int kDuplicateArchive = 1;
inline constexpr int kDuplicateAnnul = 2;
inline constexpr int kDuplicateCancelled = -1;

class TfmQueryDuplicateAction : public toolkit::tForm {
 public:
  TfmQueryDuplicateAction();
  std::string_view ClassName() const override { return "TfmQueryDuplicateAction"; }

  toolkit::tListBox &lbDuplicateAction() const { return *lbDuplicateAction_; }
  toolkit::tLabel &lMsg() const { return *lMsg_; }

  // Selects the first item, then the item `index` when it is in the list.
  void SelectAction(int index);
  // The selected item, -1 when none.
  int SelectedAction() const;

 private:
  void KeyPressed(std::uint16_t &key);
  void DrawItem(const toolkit::tListBox &list, int index, os::tRect rect, unsigned state,
                toolkit::tCanvas &canvas) const;

  toolkit::tListBox *lbDuplicateAction_;
  toolkit::tLabel *lMsg_;
};

// Builds the dialog owned by `owner`'s window (centred over it; on the screen without one), scaled
// down on screens narrower than 1024 pixels, not yet shown.
std::unique_ptr<TfmQueryDuplicateAction> CreateQueryDuplicateAction(std::uint32_t owner);

// Asks the operator over the form that has the focus; the first item is preselected. Answers the
// chosen action, or -1 when the dialog was cancelled or closed.
int QueryDuplicateAction();

}  // namespace pp::windows
