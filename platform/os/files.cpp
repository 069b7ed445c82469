/*
 * Creates chains of folders and reads whole files, reporting failure through the return value.
 */
#include "platform/os/files.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/os/paths.h"
#include "platform/os/system.h"

namespace pp::os {

bool ForceFolders(std::string_view folder) {
  while (folder.size() > 1 && IsPathSeparator(folder.back())) folder.remove_suffix(1);
  if (folder.empty()) return false;
  const std::string path(folder);
  if (detail::IsFolder(path)) return true;
  // The length up to and including the last separator, or 0 without one: "a/b/c" gives 4, so "a/b"
  // is made first, while "/a" gives 1 and the root is not tried.
  const auto parent =
      static_cast<std::size_t>(folder.rend() - std::find_if(folder.rbegin(), folder.rend(), IsPathSeparator));
  if (parent > 1 && !ForceFolders(folder.substr(0, parent - 1))) return false;
  return detail::MakeFolder(path);
}

std::optional<std::string> ReadWholeFile(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream content;
  content << file.rdbuf();
  // An empty file sets the fail bit of `content` only, so it yields an empty string, not nothing.
  if (file.bad()) return std::nullopt;
  return std::move(content).str();
}

}  // namespace pp::os
