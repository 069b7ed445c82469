// The Win32 side of the file unit. Files are written through the system's own handles, so bytes go
// out as given (no text-mode line ends), and the handles are never inherited by child processes.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>

#include "platform/os/files.h"
#include "platform/os/system.h"

namespace pp::os {

bool detail::IsFolder(const std::string &path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool detail::MakeFolder(const std::string &path) {
  return CreateDirectoryA(path.c_str(), nullptr) || (GetLastError() == ERROR_ALREADY_EXISTS && IsFolder(path));
}

bool AppendToFile(const std::string &path, std::string_view bytes) {
  // Appending only: every write lands at the end even when another program appends too. Readers,
  // writers and deleters are all let in, as on POSIX.
  const HANDLE file =
      CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool complete = true;
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) {
      complete = false;
      break;
    }
    bytes.remove_prefix(written);
  }
  return CloseHandle(file) && complete;
}

}  // namespace pp::os
