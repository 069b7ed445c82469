// What the operator does at the blank's window, as input queued in the shared window system the way a
// workstation's keyboard would deliver it. The window must be shown and hold the focus.
#pragma once

#include <string_view>

namespace pp::host {

// "Доплатить": the window's menu opened with the context-menu key, its last item chosen, and the
// add-cash dialog answered with `amount` typed over the suggested sum. Answers how many add-cash
// dialogs came up: 0 when the item was disabled (the menu is then left with Escape).
int DepositThroughWindow(std::string_view amount);

// The first mark the call office offers ticked in the order's "Отметки" list, as an operator marks an
// order before annulling it: Alt+О to the list, Space for the check-list of marks, Space ticks the
// first, Enter takes it. Answers whether the check-list came up.
bool MarkFirstNoteThroughWindow();

}  // namespace pp::host
