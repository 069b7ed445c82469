#include "platform/os/messages.h"

#include <limits>

#include "platform/os/clock.h"
#include "platform/os/input.h"
#include "platform/os/timers.h"
#include "platform/os/window_table.h"

namespace pp::os {

bool PostMessage(std::uint32_t handle, std::uint32_t code, std::uint32_t wParam, std::int64_t lParam) {
  if (!IsWindow(handle)) return false;
  detail::Table().posted.push_back({handle, code, wParam, lParam});
  return true;
}

std::int64_t SendMessage(std::uint32_t handle, std::uint32_t code, std::uint32_t wParam, std::int64_t lParam) {
  const auto *record = detail::Find(handle);
  if (record == nullptr || !record->proc) return 0;
  // A copy, because the procedure may destroy its own window.
  const tWindowProc proc = record->proc;
  return proc({handle, code, wParam, lParam});
}

bool DispatchNextMessage() {
  auto &table = detail::Table();
  while (!table.posted.empty()) {
    const tMessage message = table.posted.front();
    table.posted.pop_front();
    if (!IsWindow(message.handle)) continue;
    if (message.code == kWmTimer) {
      const auto it = table.timers.find({message.handle, message.wParam});
      // The generation in lParam tells ticks of a timer that was killed and set again apart.
      if (it == table.timers.end() || it->second.generation != message.lParam) continue;
    }
    SendMessage(message.handle, message.code, message.wParam, message.lParam);
    return true;
  }
  return false;
}

std::size_t PendingMessageCount() { return detail::Table().posted.size(); }

int ProcessMessages() {
  if (!IsVirtualClock()) PostDueTimerTicks();
  int handled = 0;
  while (DispatchNextMessage() || DeliverNextInput()) ++handled;
  return handled;
}

std::string PrintWindowSvg(std::uint32_t handle) {
  std::string document;
  auto length = SendMessage(handle, kWmPrintSvg, 0, 0);
  // A window whose picture grew between the two sends is asked again; one that keeps growing is
  // not believed.
  for (int attempt = 0; attempt < 3 && length > 0; ++attempt) {
    if (length > std::int64_t{std::numeric_limits<std::uint32_t>::max()}) return {};
    document.resize(static_cast<std::size_t>(length));
    const auto capacity = static_cast<std::uint32_t>(document.size());
    length = SendMessage(handle, kWmPrintSvg, capacity, PackAddress(document.data()));
    if (length > 0 && length <= capacity) {
      document.resize(static_cast<std::size_t>(length));
      return document;
    }
  }
  return {};
}

}  // namespace pp::os
