#include "platform/os/application.h"

#include <atomic>
#include <filesystem>
#include <optional>
#include <system_error>

namespace pp::os {
namespace {

std::atomic<std::uint32_t> gApplicationHandle{0};
std::optional<std::string> gTitle;

std::string ExecutableStem() {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.stem().string();
}

}  // namespace

std::uint32_t GetApplicationHandle() { return gApplicationHandle.load(); }
void SetApplicationHandle(std::uint32_t handle) { gApplicationHandle.store(handle); }

std::string GetApplicationTitle() { return gTitle ? *gTitle : ExecutableStem(); }
void SetApplicationTitle(std::string title) { gTitle = std::move(title); }

}  // namespace pp::os
