// The Win32 side of the path unit: the program's and the modules' files from the loader, drive letters
// and server paths.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/os/paths.h"
#include "platform/os/system.h"

namespace pp::os {
namespace {

// The file a loaded module (null: the program) was loaded from; the buffer grows until the whole path
// fits, since the answer is cut without notice at the buffer's size.
std::string ModuleFile(HMODULE module) {
  std::string buffer(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetModuleFileNameA(module, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      return buffer;
    }
    buffer.resize(buffer.size() * 2);
  }
}

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::string detail::OwnExecutablePath() { return ModuleFile(nullptr); }

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

bool IsAbsolutePath(std::string_view path) {
  // "C:\..." names a drive's root; "C:..." without the separator would start in that drive's current
  // folder. Two separators start a server path (or a device path such as \\?\C:\...).
  if (path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == ':' && IsPathSeparator(path[2])) return true;
  return path.size() >= 2 && IsPathSeparator(path[0]) && IsPathSeparator(path[1]);
}

std::string ModulePath(const void *address) {
  // A null address lies in no module; the loader would otherwise answer for the program itself.
  if (address == nullptr) return {};
  HMODULE module = nullptr;
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCSTR>(address), &module))
    return {};
  return ModuleFile(module);
}

}  // namespace pp::os
