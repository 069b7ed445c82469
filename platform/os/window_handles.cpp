/*
 * Keeps the window records in one shared table and answers questions about them by walking parent
 * or owner links. Functions look a handle up through Find and treat a null record as an unknown
 * window. Top-level windows and children are both listed bottom first, so hit testing reads the
 * lists backwards. Destroying a window also cleans up what other units keep in the table for it:
 * focus, timers and modal frames.
 */
#include "platform/os/window_handles.h"

#include <algorithm>

#include "platform/os/modal_loop.h"
#include "platform/os/window_table.h"

namespace pp::os {
namespace detail {

// Built on the first call, so it is ready whichever unit asks first.
tWindowTable &Table() {
  static tWindowTable table;
  return table;
}

// The pointer leads into the table itself, so it must not be used after the window is erased.
tWindowRecord *Find(std::uint32_t handle) {
  auto &windows = Table().windows;
  const auto it = windows.find(handle);
  return it == windows.end() ? nullptr : &it->second;
}

// A window counts as within itself. A parent takes precedence over an owner: for child 3 of window
// 2, which is owned by 1, the walk goes 3, 2, 1 and answers true for each of them. An ancestor of
// 0 answers false.
bool IsWithin(std::uint32_t handle, std::uint32_t ancestor) {
  // Owners and parents form chains that end at 0; a bounded walk guards against a cycle of owners.
  for (int steps = 0; handle != 0 && steps < 1000; ++steps) {
    if (handle == ancestor) return true;
    const auto *record = Find(handle);
    if (record == nullptr) return false;
    handle = record->parent != 0 ? record->parent : record->owner;
  }
  return false;
}

}  // namespace detail

using detail::Find;
using detail::Table;

namespace {

void Erase(std::vector<std::uint32_t> &list, std::uint32_t handle) { std::erase(list, handle); }

// Takes the topmost visible window that contains the point, then searches its children in its own
// coordinates. With a window at (100, 50), the point (130, 70) becomes (30, 20), which a 50 x 50
// child at (20, 10) contains, so the child is answered. A child is never hit outside its parent's
// bounds, and the enabled state plays no part.
std::uint32_t FindIn(const std::vector<std::uint32_t> &stack, tPoint point) {
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    const auto *record = Find(*it);
    if (record == nullptr || !record->visible || !record->bounds.Contains(point)) continue;
    const tPoint inner{point.x - record->bounds.left, point.y - record->bounds.top};
    const std::uint32_t child = FindIn(record->children, inner);
    return child != 0 ? child : *it;
  }
  return 0;
}

}  // namespace

std::uint32_t CreateWindowHandle(std::uint32_t owner) {
  auto &table = Table();
  const std::uint32_t handle = table.nextHandle++;
  detail::tWindowRecord record;
  record.owner = owner;
  table.windows.emplace(handle, std::move(record));
  // Takes the top place even while hidden; showing the window later raises it again.
  table.topLevel.push_back(handle);
  return handle;
}

std::uint32_t CreateChildWindow(std::uint32_t parent) {
  auto &table = Table();
  auto *parentRecord = Find(parent);
  if (parentRecord == nullptr) return 0;
  const std::uint32_t handle = table.nextHandle++;
  // Done before the new record is inserted, so parentRecord is not used after the table has
  // changed.
  parentRecord->children.push_back(handle);
  detail::tWindowRecord record;
  record.parent = parent;
  table.windows.emplace(handle, std::move(record));
  return handle;
}

void DestroyWindowHandle(std::uint32_t handle) {
  auto &table = Table();
  auto *record = Find(handle);
  if (record == nullptr) return;
  // A copy, because each child's destruction erases that child from this record's own list.
  const auto children = record->children;
  for (const auto child : children) DestroyWindowHandle(child);
  // Looked up afresh after the recursive calls, which have erased other records from the table.
  record = Find(handle);
  if (record->parent != 0) {
    if (auto *parent = Find(record->parent)) Erase(parent->children, handle);
  }
  Erase(table.topLevel, handle);
  if (table.focus == handle) table.focus = 0;
  std::erase_if(table.timers, [handle](const auto &entry) { return entry.first.first == handle; });
  // Marks every running loop of the window, where EndModal marks just one. Frames stay on the
  // stack until their loops return, and one that has already ended keeps its result.
  for (auto *frame : table.modalStack) {
    if (frame->handle == handle && !frame->ended) {
      frame->ended = true;
      frame->result = 2;
    }
  }
  table.windows.erase(handle);
}

bool IsWindow(std::uint32_t handle) { return Find(handle) != nullptr; }

bool SetWindowVisible(std::uint32_t handle, bool visible) {
  auto *record = Find(handle);
  if (record == nullptr) return false;
  record->visible = visible;
  // Children keep their creation order, and hiding a window leaves its place in the stack
  // unchanged.
  if (visible && record->parent == 0) BringWindowToTop(handle);
  return true;
}

bool IsWindowVisible(std::uint32_t handle) {
  const auto *record = Find(handle);
  return record != nullptr && record->visible;
}

// Follows parents only, so a hidden owner does not stop the windows it owns from showing.
bool IsWindowShowing(std::uint32_t handle) {
  if (handle == 0) return false;
  for (; handle != 0;) {
    const auto *record = Find(handle);
    if (record == nullptr || !record->visible) return false;
    handle = record->parent;
  }
  return true;
}

bool SetWindowEnabled(std::uint32_t handle, bool enabled) {
  auto *record = Find(handle);
  if (record == nullptr) return false;
  record->enabled = enabled;
  return true;
}

bool IsWindowEnabled(std::uint32_t handle) {
  const auto *record = Find(handle);
  return record != nullptr && record->enabled;
}

// As with showing, a disabled owner has no influence here; only the window and its parents count.
bool IsWindowEffectivelyEnabled(std::uint32_t handle) {
  if (handle == 0) return false;
  for (; handle != 0;) {
    const auto *record = Find(handle);
    if (record == nullptr || !record->enabled) return false;
    handle = record->parent;
  }
  return true;
}

std::uint32_t GetWindowOwner(std::uint32_t handle) {
  const auto *record = Find(handle);
  return record == nullptr ? 0 : record->owner;
}

// Refuses child windows, whose place in the hierarchy comes from their parent.
bool SetWindowOwner(std::uint32_t handle, std::uint32_t owner) {
  auto *record = Find(handle);
  if (record == nullptr || record->parent != 0) return false;
  record->owner = owner;
  return true;
}

std::uint32_t GetWindowParent(std::uint32_t handle) {
  const auto *record = Find(handle);
  return record == nullptr ? 0 : record->parent;
}

// Climbs until a record has no parent; owners are not followed, so an owned window is its own top
// level.
std::uint32_t GetTopLevelWindow(std::uint32_t handle) {
  for (const auto *record = Find(handle); record != nullptr && record->parent != 0; record = Find(handle))
    handle = record->parent;
  return IsWindow(handle) ? handle : 0;
}

// Children need no update, since their bounds are relative to this window and they move along with
// it.
bool SetWindowBounds(std::uint32_t handle, tRect bounds) {
  auto *record = Find(handle);
  if (record == nullptr) return false;
  record->bounds = bounds;
  return true;
}

tRect GetWindowBounds(std::uint32_t handle) {
  const auto *record = Find(handle);
  return record == nullptr ? tRect{} : record->bounds;
}

// Adds the offset of the window and of each parent: for a child at (20, 10) in a window at (100,
// 50), point (5, 5) becomes (25, 15) and then (125, 65). An unknown handle leaves the point
// unchanged.
tPoint ClientToScreen(std::uint32_t handle, tPoint point) {
  for (const auto *record = Find(handle); record != nullptr; record = Find(record->parent)) {
    point.x += record->bounds.left;
    point.y += record->bounds.top;
    if (record->parent == 0) break;
  }
  return point;
}

// The end of the list is the top. Child windows are not in this list, so for them nothing happens.
void BringWindowToTop(std::uint32_t handle) {
  auto &stack = Table().topLevel;
  const auto it = std::find(stack.begin(), stack.end(), handle);
  if (it == stack.end()) return;
  stack.erase(it);
  stack.push_back(handle);
}

std::uint32_t WindowFromPoint(tPoint screen) { return FindIn(Table().topLevel, screen); }

std::vector<std::uint32_t> ShowingTopLevelWindows() {
  std::vector<std::uint32_t> showing;
  for (const auto handle : Table().topLevel)
    if (IsWindowShowing(handle)) showing.push_back(handle);
  return showing;
}

// Modal responders are matched when a loop starts, so the name has to be set before RunModalLoop.
void SetWindowClassName(std::uint32_t handle, std::string className) {
  if (auto *record = Find(handle)) record->className = std::move(className);
}

std::string GetWindowClassName(std::uint32_t handle) {
  const auto *record = Find(handle);
  return record == nullptr ? std::string() : record->className;
}

void SetWindowProc(std::uint32_t handle, tWindowProc proc) {
  if (auto *record = Find(handle)) record->proc = std::move(proc);
}

}  // namespace pp::os
