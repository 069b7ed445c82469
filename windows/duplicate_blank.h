// Duplicating an order blank from its window (menu item "Дубль бланка", Ins): the checks, the
// question of what becomes of the current blank, and the blank's duplicate operation. The window
// commits its pending edit first. UI thread only.
#pragma once

namespace pp::blank {
class tRMTBlank;
}

namespace pp::windows {

// With money already booked on the blank the operator only confirms archiving it ("Да" archives,
// anything else cancels, the box waits 10000 seconds for an answer); otherwise the duplicate-action
// dialog asks. A read-only view, a refusal of CanDuplicate (shown to the operator) or a cancelled
// question duplicates nothing. Answers the new blank, or null.
blank::tRMTBlank *DuplicateBlankAsking(blank::tRMTBlank &blank);

}  // namespace pp::windows
