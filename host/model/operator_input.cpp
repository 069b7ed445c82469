#include "host/model/operator_input.h"

#include <string>

#include "platform/os/input.h"
#include "platform/os/messages.h"
#include "platform/os/modal_loop.h"

namespace pp::host {

int DepositThroughWindow(std::string_view amount) {
  int dialogs = 0;
  const std::string typed(amount);
  const int responder = os::AddModalResponder("TfrmAddCash", [&](std::uint32_t) {
    ++dialogs;
    os::QueueInput(os::Key(os::kVkBack));
    os::QueueText(typed);
    os::QueueInput(os::Key(os::kVkReturn));
  });
  // The menu opens on its first item; one step up wraps to its last, "Доплатить". A disabled item
  // is not chosen and the menu stays open: then the operator leaves it with Escape.
  os::QueueInput(os::Key(os::kVkUp));
  os::QueueInput(os::Key(os::kVkReturn));
  os::QueueInput(os::Call([&] {
    if (dialogs == 0) os::QueueInput(os::Key(os::kVkEscape));
  }));
  os::DeliverInput(os::Key(os::kVkApps));
  os::ProcessMessages();
  os::RemoveModalResponder(responder);
  os::ClearInput();
  return dialogs;
}

bool MarkFirstNoteThroughWindow() {
  int lists = 0;
  const int responder = os::AddModalResponder("TShowListForm", [&](std::uint32_t) {
    ++lists;
    os::QueueInput(os::Key(os::kVkSpace));
    os::QueueInput(os::Key(os::kVkReturn));
  });
  // "О" is the key J on the Russian layout.
  os::DeliverInput(os::KeyWithChar('J', static_cast<char>(0xCE), os::kShiftAlt));
  os::DeliverInput(os::Key(os::kVkSpace));
  os::ProcessMessages();
  os::RemoveModalResponder(responder);
  os::ClearInput();
  return lists == 1;
}

}  // namespace pp::host
