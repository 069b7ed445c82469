// Keyboard and mouse input: key codes, shift state, and input injection for hosts and tests.
//
// Input is delivered to windows as messages (messages.h). A key goes to the window with the focus
// (focus.h), or to the innermost modal window when nothing has focus: key-down (system key-down
// while Alt is held), then, when the window did not consume the key-down and the key makes a
// character, the character (system character while Alt is held). A click goes to the deepest
// showing window under the point. While a modal loop runs, input for windows outside the modal
// window (and the windows it owns) is dropped, and so is a click on a disabled window.
//
// Input can be delivered now (DeliverInput) or queued (QueueInput); modal loops and ProcessMessages
// take queued input one event at a time after the posted messages. UI thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/os/export.h"
#include "platform/os/window_handles.h"

namespace pp::os {

// Key codes.
inline constexpr std::uint16_t kVkBack = 0x08;
inline constexpr std::uint16_t kVkTab = 0x09;
inline constexpr std::uint16_t kVkReturn = 0x0D;
inline constexpr std::uint16_t kVkShift = 0x10;
inline constexpr std::uint16_t kVkControl = 0x11;
inline constexpr std::uint16_t kVkMenu = 0x12;  // Alt
inline constexpr std::uint16_t kVkPause = 0x13;
inline constexpr std::uint16_t kVkEscape = 0x1B;
inline constexpr std::uint16_t kVkSpace = 0x20;
inline constexpr std::uint16_t kVkPrior = 0x21;  // Page Up
inline constexpr std::uint16_t kVkNext = 0x22;   // Page Down
inline constexpr std::uint16_t kVkEnd = 0x23;
inline constexpr std::uint16_t kVkHome = 0x24;
inline constexpr std::uint16_t kVkLeft = 0x25;
inline constexpr std::uint16_t kVkUp = 0x26;
inline constexpr std::uint16_t kVkRight = 0x27;
inline constexpr std::uint16_t kVkDown = 0x28;
inline constexpr std::uint16_t kVkInsert = 0x2D;
inline constexpr std::uint16_t kVkDelete = 0x2E;
inline constexpr std::uint16_t kVkApps = 0x5D;  // the menu (application) key
inline constexpr std::uint16_t kVkF1 = 0x70;
inline constexpr std::uint16_t kVkF24 = 0x87;

// Shift state bits, as the host's key callback carries them.
inline constexpr std::uint32_t kShiftShift = 0x01;
inline constexpr std::uint32_t kShiftAlt = 0x02;
inline constexpr std::uint32_t kShiftCtrl = 0x04;
inline constexpr std::uint32_t kShiftLeft = 0x08;
inline constexpr std::uint32_t kShiftRight = 0x10;
inline constexpr std::uint32_t kShiftMiddle = 0x20;
inline constexpr std::uint32_t kShiftDouble = 0x40;

enum class tMouseButton { kLeft, kRight, kLeftDouble };

struct tInputEvent {
  enum class tKind { kKey, kKeyUp, kClick, kAdvanceClock, kCall };
  tKind kind = tKind::kKey;
  std::uint16_t key = 0;
  std::uint32_t shift = 0;
  char ch = 0;               // the character the key makes (code page 1251), 0 for none
  std::uint32_t window = 0;  // click: the window whose client point is given; 0: screen point
  tPoint point;
  tMouseButton button = tMouseButton::kLeft;
  std::int64_t ms = 0;         // kAdvanceClock
  std::function<void()> call;  // kCall: runs inside the loop, for scripted checks
};

// A key with the character a US keyboard gives it (letters follow Shift; Enter, Esc, Tab,
// Backspace, Space and digits make their control or ASCII characters); no character with Ctrl.
PPOS_API tInputEvent Key(std::uint16_t key, std::uint32_t shift = 0);
// A key that makes the given character (for example a Cyrillic letter on the Russian layout).
PPOS_API tInputEvent KeyWithChar(std::uint16_t key, char ch, std::uint32_t shift = 0);
PPOS_API tInputEvent KeyUp(std::uint16_t key, std::uint32_t shift = 0);
PPOS_API tInputEvent Click(std::uint32_t window, tPoint client, tMouseButton button = tMouseButton::kLeft);
PPOS_API tInputEvent ClickScreen(tPoint screen, tMouseButton button = tMouseButton::kLeft);
// Moves virtual time forward when the event's turn comes (clock.h AdvanceClock).
PPOS_API tInputEvent AdvanceBy(std::int64_t ms);
PPOS_API tInputEvent Call(std::function<void()> call);

PPOS_API void QueueInput(tInputEvent event);
// Queues one character key per byte of a code page 1251 text.
PPOS_API void QueueText(std::string_view text);
PPOS_API std::size_t QueuedInputCount();
PPOS_API void ClearInput();
// Takes the oldest queued event and delivers it; false when there is none.
PPOS_API bool DeliverNextInput();
PPOS_API void DeliverInput(const tInputEvent &event);

// The shift state of the input being delivered (0 between events): what a window asks when it
// wants to know whether Shift is physically held down right now.
PPOS_API std::uint32_t GetShiftState();

}  // namespace pp::os
