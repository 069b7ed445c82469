/*
 * Keeps one window handle and one title for the whole process and hands them out on request.
 */
#include "platform/os/application.h"

#include <atomic>
#include <optional>

#include "platform/os/paths.h"
#include "platform/os/system.h"

namespace pp::os {
namespace {

std::atomic<std::uint32_t> gApplicationHandle{0};
std::optional<std::string> gTitle;

std::string ExecutableStem() { return ChangeExtension(FileNameOf(detail::OwnExecutablePath()), ""); }

}  // namespace

std::uint32_t GetApplicationHandle() { return gApplicationHandle.load(); }
void SetApplicationHandle(std::uint32_t handle) { gApplicationHandle.store(handle); }

// The executable's name is worked out anew on each call and never stored; a title set to an empty
// string still counts as set.
std::string GetApplicationTitle() { return gTitle ? *gTitle : ExecutableStem(); }
void SetApplicationTitle(std::string title) { gTitle = std::move(title); }

}  // namespace pp::os
