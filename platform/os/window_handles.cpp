#include "platform/os/window_handles.h"

#include <mutex>
#include <unordered_map>

namespace pp::os {
namespace {

struct tWindowRecord {
  std::uint32_t owner = 0;
  bool visible = false;
};

struct tWindowTable {
  std::mutex lock;
  std::uint32_t nextHandle = 0x10000;  // well away from small numbers a host might use as ids
  std::unordered_map<std::uint32_t, tWindowRecord> windows;
};

tWindowTable &Table() {
  static tWindowTable table;
  return table;
}

}  // namespace

std::uint32_t CreateWindowHandle(std::uint32_t owner) {
  auto &table = Table();
  std::lock_guard guard(table.lock);
  const std::uint32_t handle = table.nextHandle++;
  table.windows.emplace(handle, tWindowRecord{owner, false});
  return handle;
}

void DestroyWindowHandle(std::uint32_t handle) {
  auto &table = Table();
  std::lock_guard guard(table.lock);
  table.windows.erase(handle);
}

bool IsWindow(std::uint32_t handle) {
  auto &table = Table();
  std::lock_guard guard(table.lock);
  return table.windows.contains(handle);
}

bool SetWindowVisible(std::uint32_t handle, bool visible) {
  auto &table = Table();
  std::lock_guard guard(table.lock);
  const auto it = table.windows.find(handle);
  if (it == table.windows.end()) return false;
  it->second.visible = visible;
  return true;
}

bool IsWindowVisible(std::uint32_t handle) {
  auto &table = Table();
  std::lock_guard guard(table.lock);
  const auto it = table.windows.find(handle);
  return it != table.windows.end() && it->second.visible;
}

std::uint32_t GetWindowOwner(std::uint32_t handle) {
  auto &table = Table();
  std::lock_guard guard(table.lock);
  const auto it = table.windows.find(handle);
  return it == table.windows.end() ? 0 : it->second.owner;
}

}  // namespace pp::os
