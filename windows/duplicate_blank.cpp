/*
 * Decides whether an order blank may be duplicated and what becomes of it, then leaves the work to
 * the blank's own duplicate operation. The amount booked selects which of two questions supplies
 * the action code.
 */
#include "windows/duplicate_blank.h"

#include <string>

#include "blank/rmt_blank.h"
#include "dialogs/message_box.h"
#include "platform/rtl/cp1251.h"
#include "windows/query_duplicate_action.h"

namespace pp::windows {
namespace {

using namespace pp::literals;

// Long enough that the question never answers itself while the operator is at the desk.
constexpr int kArchiveQuestionSeconds = 10000;

int ActionForBookedBlank() {
  const std::string text = std::string("После дублирования текущий"_cp) + "\r\n" +
                           std::string(" бланк будет архивирован! "_cp) + "\r\n" +
                           std::string("        Продолжить?"_cp);
  // Only an explicit yes archives; any other result of the box counts as cancelling.
  return ShowMessageBox(text, kMtWarning, kMbYesNo, kMrNo, kArchiveQuestionSeconds) == kMrYes ? kDuplicateArchive
                                                                                              : kDuplicateCancelled;
}

}  // namespace

blank::tRMTBlank *DuplicateBlankAsking(blank::tRMTBlank &blank) {
  if (blank.ReadOnlyView()) return nullptr;
  // Emptied first, so that the text shown after a refusal is not left over from an earlier
  // operation.
  blank.SetLastError("");
  if (!blank.CanDuplicate()) {
    blank.ShowLastError();
    return nullptr;
  }
  const int action = blank.GetCurrentCost() > rtl::Currency{} ? ActionForBookedBlank() : QueryDuplicateAction();
  // A negative action ends here with null.
  return action >= 0 ? blank.Duplicate(action) : nullptr;
}

}  // namespace pp::windows
