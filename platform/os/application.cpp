#include "platform/os/application.h"

#include <atomic>

namespace pp::os {
namespace {
std::atomic<std::uint32_t> gApplicationHandle{0};
}

std::uint32_t GetApplicationHandle() { return gApplicationHandle.load(); }
void SetApplicationHandle(std::uint32_t handle) { gApplicationHandle.store(handle); }

}  // namespace pp::os
