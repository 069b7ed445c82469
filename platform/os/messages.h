// Message codes of the window system, and sending and posting messages to windows.
//
// Posted messages wait in one queue in posting order until a modal loop or ProcessMessages
// dispatches them; sending calls the window procedure at once. The host posts its own codes (for
// example 2024, next or previous page) with PostMessage to a handle the plug-in gave it. UI thread
// only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/os/export.h"
#include "platform/os/window_handles.h"

namespace pp::os {

inline constexpr std::uint32_t kWmSetFocus = 0x0007;   // wParam: the window that lost focus
inline constexpr std::uint32_t kWmKillFocus = 0x0008;  // wParam: the window that gets focus
inline constexpr std::uint32_t kWmClose = 0x0010;
// Sent to a top-level window when the focus comes into it from another top-level window (or from
// none); wParam: the top-level window the focus left, 0 for none.
inline constexpr std::uint32_t kWmActivate = 0x0006;
inline constexpr std::uint32_t kWmKeyDown = 0x0100;  // wParam: key code, lParam: shift state
inline constexpr std::uint32_t kWmKeyUp = 0x0101;
inline constexpr std::uint32_t kWmChar = 0x0102;  // wParam: code page 1251 character
inline constexpr std::uint32_t kWmSysKeyDown = 0x0104;
inline constexpr std::uint32_t kWmSysKeyUp = 0x0105;
inline constexpr std::uint32_t kWmSysChar = 0x0106;
inline constexpr std::uint32_t kWmTimer = 0x0113;  // wParam: timer id
// Asks a window to draw itself, as it looks now, as an SVG document (UTF-8): how a host sees a
// window another module owns. wParam: the capacity of the sender's buffer in bytes; lParam: the
// buffer's address (PackAddress; 0 with capacity 0). The answer is the document's length in bytes;
// the window writes the document (no terminating zero) only when it fits whole, otherwise nothing,
// so a sender told more than its capacity asks again with that much room. 0: the window does not
// draw itself, or its drawing failed. PrintWindowSvg does both sends.
inline constexpr std::uint32_t kWmPrintSvg = 0x0317;
// Mouse buttons: wParam: shift state, lParam: client point (PackPoint).
inline constexpr std::uint32_t kWmLButtonDown = 0x0201;
inline constexpr std::uint32_t kWmLButtonDblClk = 0x0203;
inline constexpr std::uint32_t kWmRButtonDown = 0x0204;
inline constexpr std::uint32_t kWmUser = 0x0400;

constexpr std::int64_t PackPoint(tPoint p) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.y)) << 32 |
                                   static_cast<std::uint32_t>(p.x));
}
constexpr tPoint UnpackPoint(std::int64_t packed) {
  const auto bits = static_cast<std::uint64_t>(packed);
  return {static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)),
          static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 32))};
}

// The address of a sender's buffer as the long parameter of a message, and back.
inline std::int64_t PackAddress(void *address) {
  return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(address));
}
inline void *UnpackAddress(std::int64_t packed) {
  return reinterpret_cast<void *>(static_cast<std::uintptr_t>(packed));
}

// Appends a message to the queue; false for an unknown handle.
PPOS_API bool PostMessage(std::uint32_t handle, std::uint32_t code, std::uint32_t wParam, std::int64_t lParam);
// Calls the window procedure now and answers its result; 0 for an unknown handle or no procedure.
PPOS_API std::int64_t SendMessage(std::uint32_t handle, std::uint32_t code, std::uint32_t wParam, std::int64_t lParam);
// Dispatches the oldest posted message; false when the queue is empty. Messages for windows
// destroyed meanwhile, and ticks of timers killed meanwhile, are dropped.
PPOS_API bool DispatchNextMessage();
PPOS_API std::size_t PendingMessageCount();
// Dispatches posted messages and delivers queued input (input.h) until both are empty; answers how
// many it handled. Never waits.
PPOS_API int ProcessMessages();

// The window's picture: kWmPrintSvg sent first to learn the document's length, then with room for
// it. Empty when the window is unknown or does not draw itself.
PPOS_API std::string PrintWindowSvg(std::uint32_t handle);

}  // namespace pp::os
