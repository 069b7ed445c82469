// The state of the window system inside libppos.so: windows, focus, the message and input queues,
// timers and modal loops. Only the window-system units of platform/os include it.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/os/input.h"
#include "platform/os/modal_loop.h"
#include "platform/os/window_handles.h"

namespace pp::os::detail {

struct tWindowRecord {
  std::uint32_t owner = 0;
  std::uint32_t parent = 0;
  bool visible = false;
  bool enabled = true;
  tRect bounds;
  std::string className;
  tWindowProc proc;
  std::vector<std::uint32_t> children;  // stacking order, last on top
};

struct tTimerRecord {
  std::int64_t intervalMs = 0;
  std::int64_t nextDueMs = 0;
  std::int64_t generation = 0;
};

struct tModalFrame {
  std::uint32_t handle = 0;
  bool ended = false;
  std::int32_t result = 0;
};

struct tWindowTable {
  std::uint32_t nextHandle = 0x10000;  // well away from small numbers a host might use as ids
  std::unordered_map<std::uint32_t, tWindowRecord> windows;
  std::vector<std::uint32_t> topLevel;  // stacking order, last on top
  std::uint32_t focus = 0;
  std::deque<tMessage> posted;
  std::deque<tInputEvent> input;
  std::uint32_t shiftState = 0;
  std::map<std::pair<std::uint32_t, std::uint32_t>, tTimerRecord> timers;
  std::int64_t nextTimerGeneration = 1;
  bool clockHooked = false;
  std::vector<tModalFrame *> modalStack;  // innermost last
  int nextResponderId = 1;
  std::map<int, std::pair<std::string, tModalResponder>> responders;
  tIdleHandler idle;
};

tWindowTable &Table();
// The record of a live window, or nullptr.
tWindowRecord *Find(std::uint32_t handle);
// True when `handle` is `ancestor` or lies inside it (parents) or is owned by it (owners).
bool IsWithin(std::uint32_t handle, std::uint32_t ancestor);

}  // namespace pp::os::detail
