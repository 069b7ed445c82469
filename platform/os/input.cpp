/*
 * Turns input events into window messages. The builder functions describe an event, the queue
 * holds events in order, and DeliverNextInput takes the oldest and hands it to DeliverInput, which
 * acts by kind. Keys go to the focused window or, without one, to the innermost modal window;
 * clicks go to the window under the point. A key or click whose target lies outside the innermost
 * modal window is dropped, not redirected.
 */
#include "platform/os/input.h"

#include "platform/os/clock.h"
#include "platform/os/messages.h"
#include "platform/os/window_table.h"

namespace pp::os {
namespace {

char CharOfKey(std::uint16_t key, std::uint32_t shift) {
  if ((shift & kShiftCtrl) != 0) return 0;
  // Shift changes letters only: key 'A' gives 'A' with it and 'a' without, but '5' gives '5'
  // either way.
  if (key >= 'A' && key <= 'Z') return static_cast<char>((shift & kShiftShift) != 0 ? key : key - 'A' + 'a');
  if (key >= '0' && key <= '9') return static_cast<char>(key);
  switch (key) {
    case kVkReturn:
      return '\r';
    case kVkEscape:
      return '\x1B';
    case kVkTab:
      return '\t';
    case kVkBack:
      return '\b';
    case kVkSpace:
      return ' ';
    default:
      return 0;
  }
}

// Input may reach a window only when no modal loop runs or the window belongs to the innermost one.
bool MayReceiveInput(std::uint32_t handle) {
  const auto &stack = detail::Table().modalStack;
  return stack.empty() || detail::IsWithin(handle, stack.back()->handle);
}

std::uint32_t KeyTarget() {
  const auto &table = detail::Table();
  if (table.focus != 0) return table.focus;
  return table.modalStack.empty() ? 0 : table.modalStack.back()->handle;
}

// Holds the shift state for one delivery. The destructor clears it on early returns and exceptions
// too, so a finished key or click leaves nothing held for GetShiftState.
struct tShiftScope {
  explicit tShiftScope(std::uint32_t shift) { detail::Table().shiftState = shift; }
  ~tShiftScope() { detail::Table().shiftState = 0; }
  tShiftScope(const tShiftScope &) = delete;
  tShiftScope &operator=(const tShiftScope &) = delete;
};

void DeliverKey(const tInputEvent &event) {
  const std::uint32_t target = KeyTarget();
  if (target == 0 || !MayReceiveInput(target)) return;
  const tShiftScope scope(event.shift);
  const bool alt = (event.shift & kShiftAlt) != 0;
  if (event.kind == tInputEvent::tKind::kKeyUp) {
    SendMessage(target, alt ? kWmSysKeyUp : kWmKeyUp, event.key, event.shift);
    return;
  }
  const bool consumed = SendMessage(target, alt ? kWmSysKeyDown : kWmKeyDown, event.key, event.shift) != 0;
  // The key-down handler may have destroyed the window, so the handle is checked again before the
  // character goes out.
  if (consumed || event.ch == 0 || !IsWindow(target)) return;
  // Where char is signed, a code page 1251 letter such as 0xC0 would be negative without the cast;
  // with it the window gets 192.
  SendMessage(target, alt ? kWmSysChar : kWmChar, static_cast<unsigned char>(event.ch), event.shift);
}

void DeliverClick(const tInputEvent &event) {
  const tPoint screen = event.window != 0 ? ClientToScreen(event.window, event.point) : event.point;
  if (event.window != 0 && !IsWindow(event.window)) return;
  // This may be another window than the event names, so the client point is worked out again: (10,
  // 20) in a window at (100, 50) is (110, 70) on the screen and (5, 10) in a child at (105, 60).
  const std::uint32_t target = WindowFromPoint(screen);
  if (target == 0 || !IsWindowEffectivelyEnabled(target) || !MayReceiveInput(target)) return;
  const tPoint origin = ClientToScreen(target, {0, 0});
  const tPoint client{screen.x - origin.x, screen.y - origin.y};
  const std::uint32_t code = event.button == tMouseButton::kRight        ? kWmRButtonDown
                             : event.button == tMouseButton::kLeftDouble ? kWmLButtonDblClk
                                                                         : kWmLButtonDown;
  // The pressed button joins the shift keys, so the message parameter and GetShiftState both
  // report it.
  const tShiftScope scope(event.shift | (event.button == tMouseButton::kRight ? kShiftRight : kShiftLeft));
  SendMessage(target, code, detail::Table().shiftState, PackPoint(client));
}

}  // namespace

tInputEvent Key(std::uint16_t key, std::uint32_t shift) { return KeyWithChar(key, CharOfKey(key, shift), shift); }

tInputEvent KeyWithChar(std::uint16_t key, char ch, std::uint32_t shift) {
  tInputEvent event;
  event.kind = tInputEvent::tKind::kKey;
  event.key = key;
  event.ch = ch;
  event.shift = shift;
  return event;
}

tInputEvent KeyUp(std::uint16_t key, std::uint32_t shift) {
  tInputEvent event = KeyWithChar(key, 0, shift);
  event.kind = tInputEvent::tKind::kKeyUp;
  return event;
}

tInputEvent Click(std::uint32_t window, tPoint client, tMouseButton button) {
  tInputEvent event;
  event.kind = tInputEvent::tKind::kClick;
  event.window = window;
  event.point = client;
  event.button = button;
  return event;
}

tInputEvent ClickScreen(tPoint screen, tMouseButton button) { return Click(0, screen, button); }

tInputEvent AdvanceBy(std::int64_t ms) {
  tInputEvent event;
  event.kind = tInputEvent::tKind::kAdvanceClock;
  event.ms = ms;
  return event;
}

tInputEvent Call(std::function<void()> call) {
  tInputEvent event;
  event.kind = tInputEvent::tKind::kCall;
  event.call = std::move(call);
  return event;
}

void QueueInput(tInputEvent event) { detail::Table().input.push_back(std::move(event)); }

// Characters travel with key code 0 and bypass CharOfKey, so text is not limited to what that
// function can produce.
void QueueText(std::string_view text) {
  for (const char ch : text) QueueInput(KeyWithChar(0, ch));
}

std::size_t QueuedInputCount() { return detail::Table().input.size(); }

void ClearInput() { detail::Table().input.clear(); }

bool DeliverNextInput() {
  auto &queue = detail::Table().input;
  if (queue.empty()) return false;
  // The event leaves the queue before delivery, since a handler or a queued call may itself queue,
  // clear or deliver input.
  const tInputEvent event = std::move(queue.front());
  queue.pop_front();
  DeliverInput(event);
  return true;
}

void DeliverInput(const tInputEvent &event) {
  switch (event.kind) {
    case tInputEvent::tKind::kKey:
    case tInputEvent::tKind::kKeyUp:
      DeliverKey(event);
      break;
    case tInputEvent::tKind::kClick:
      DeliverClick(event);
      break;
    case tInputEvent::tKind::kAdvanceClock:
      // AdvanceBy does not check its argument, so a negative step throws here, at delivery.
      AdvanceClock(event.ms);
      break;
    case tInputEvent::tKind::kCall:
      if (event.call) event.call();
      break;
  }
}

std::uint32_t GetShiftState() { return detail::Table().shiftState; }

}  // namespace pp::os
