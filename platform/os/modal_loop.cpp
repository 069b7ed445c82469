/*
 * Runs nested message loops as a stack of frames in the shared window table. Each RunModalLoop
 * call owns its frame and registers its address there; EndModal or the window's destruction only
 * marks the frame, and the loop leaves at its next check. Each turn tries messages, then input,
 * then the idle handler, and last a timer wait.
 */
#include "platform/os/modal_loop.h"

#include <algorithm>
#include <vector>

#include "platform/os/clock.h"
#include "platform/os/input.h"
#include "platform/os/messages.h"
#include "platform/os/timers.h"
#include "platform/os/window_table.h"

namespace pp::os {
namespace {

// The destructor also unregisters the frame when an exception such as tModalLoopStalled leaves the
// loop, so the stack keeps no pointer to a dead frame.
struct tFrameScope {
  explicit tFrameScope(detail::tModalFrame &frame) : frame_(frame) { detail::Table().modalStack.push_back(&frame); }
  ~tFrameScope() { std::erase(detail::Table().modalStack, &frame_); }
  tFrameScope(const tFrameScope &) = delete;
  tFrameScope &operator=(const tFrameScope &) = delete;

 private:
  detail::tModalFrame &frame_;
};

std::string Describe(std::uint32_t handle) {
  return "modal loop of window " + std::to_string(handle) + " (" + GetWindowClassName(handle) + ")";
}

void CallResponders(std::uint32_t handle) {
  const std::string className = GetWindowClassName(handle);
  // Matches are copied out first, so a responder may add or remove responders without disturbing
  // this iteration.
  std::vector<tModalResponder> matching;
  for (const auto &[id, entry] : detail::Table().responders)
    if (entry.first.empty() || entry.first == className) matching.push_back(entry.second);
  for (const auto &responder : matching) responder(handle);
}

// Real clock only: waits until the next timer tick is due.
void WaitForTimer(std::uint32_t handle) {
  const std::int64_t due = NextTimerDue();
  if (due < 0) throw tModalLoopStalled(Describe(handle) + ": no input source and no timer, it would never end");
  SleepTicks(due - TickMs());
  PostDueTimerTicks();
}

}  // namespace

std::int32_t RunModalLoop(std::uint32_t handle) {
  if (!IsWindow(handle)) throw std::invalid_argument("modal loop of an unknown window");
  detail::tModalFrame frame;
  frame.handle = handle;
  const tFrameScope scope(frame);
  CallResponders(handle);
  while (!frame.ended) {
    if (!IsVirtualClock()) PostDueTimerTicks();
    if (DispatchNextMessage() || DeliverNextInput()) continue;
    // Checked again so that a frame ended during the calls above neither waits nor throws.
    if (frame.ended) break;
    const auto &idle = detail::Table().idle;
    // Runs a copy, so a handler may replace itself through SetIdleHandler while it runs.
    if (idle && tIdleHandler(idle)()) continue;
    if (IsVirtualClock())
      throw tModalLoopStalled(Describe(handle) + ": no input, no message, and virtual time stands still");
    WaitForTimer(handle);
  }
  return frame.result;
}

// Searches from the innermost frame and skips ended ones: with two loops of window 7 nested, a
// second call before the inner one returns ends the outer.
bool EndModal(std::uint32_t handle, std::int32_t result) {
  auto &stack = detail::Table().modalStack;
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    if ((*it)->handle == handle && !(*it)->ended) {
      (*it)->ended = true;
      (*it)->result = result;
      return true;
    }
  }
  return false;
}

bool IsInModalLoop(std::uint32_t handle) {
  const auto &stack = detail::Table().modalStack;
  return std::any_of(stack.begin(), stack.end(), [handle](const auto *frame) { return frame->handle == handle; });
}

std::uint32_t ActiveModalWindow() {
  const auto &stack = detail::Table().modalStack;
  return stack.empty() ? 0 : stack.back()->handle;
}

int AddModalResponder(std::string className, tModalResponder responder) {
  auto &table = detail::Table();
  const int id = table.nextResponderId++;
  table.responders.emplace(id, std::make_pair(std::move(className), std::move(responder)));
  return id;
}

void RemoveModalResponder(int id) { detail::Table().responders.erase(id); }

// An empty handler uninstalls the current one.
void SetIdleHandler(tIdleHandler handler) { detail::Table().idle = std::move(handler); }

}  // namespace pp::os
