/*
 * Finds a program by trying the absolute PATH folders in order and answering the first candidate
 * that is an executable file.
 */
#include "platform/os/programs.h"

#include <cstdlib>

#include "platform/os/paths.h"
#include "platform/os/system.h"

namespace pp::os {

std::string FindProgram(std::string_view name) {
  const std::string file = detail::ProgramFileName(name);
  if (file.empty()) return {};
  const char *path = std::getenv("PATH");
  if (path == nullptr) return {};
  const std::string_view folders(path);
  std::size_t start = 0;
  while (start <= folders.size()) {
    auto end = folders.find(detail::kPathListSeparator, start);
    if (end == std::string_view::npos) end = folders.size();
    const std::string_view folder = folders.substr(start, end - start);
    // Advanced before the checks, so that continue reaches the next entry; after the last one it
    // passes folders.size() and ends the loop.
    start = end + 1;
    if (!IsAbsolutePath(folder)) continue;
    std::string candidate(folder);
    if (!IsPathSeparator(candidate.back())) candidate += '/';
    candidate += file;
    if (detail::IsExecutableFile(candidate)) return candidate;
  }
  return {};
}

}  // namespace pp::os
