// The Win32 side of library loading. Every load names the folders to search: a library loaded from a
// path finds its own dependencies beside it first (as a run path of $ORIGIN does on POSIX), and a bare
// name is looked for in the program's folder and the system folders only. Neither search ever covers
// the working folder or PATH, which the loader's default order would.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/os/library.h"
#include "platform/os/paths.h"

namespace pp::os {
namespace {

void *Open(const std::string &file, DWORD search) {
  // A missing or broken file is the caller's to handle: no error box from the system.
  DWORD previousMode = 0;
  const bool quiet = SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
  const HMODULE module = LoadLibraryExA(file.c_str(), nullptr, search);
  if (quiet) SetThreadErrorMode(previousMode, nullptr);
  return module;
}

}  // namespace

tLibrary tLibrary::FromPath(const std::string &path) {
  if (!IsAbsolutePath(path)) return {};
  // The loader takes only backslashes in a path that limits its search.
  std::string native = path;
  std::replace(native.begin(), native.end(), '/', '\\');
  return tLibrary(Open(native, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS));
}

tLibrary tLibrary::ByName(const std::string &name) {
  // A separator or a drive colon would make the name a path relative to a working folder.
  if (name.empty() || name.find_first_of("\\/:") != std::string::npos) return {};
  return tLibrary(Open(name, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS));
}

std::string tLibrary::LastLoadError() {
  const DWORD code = GetLastError();
  if (code == 0) return {};
  char text[512] = {};
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                      sizeof text, nullptr);
  std::string message(text, length);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
    message.pop_back();
  return message.empty() ? "error " + std::to_string(code) : message;
}

void *tLibrary::FindExport(const char *name) const {
  if (handle_ == nullptr) return nullptr;
  const FARPROC address = GetProcAddress(static_cast<HMODULE>(handle_), name);
  void *result = nullptr;
  static_assert(sizeof result == sizeof address);
  std::memcpy(&result, &address, sizeof result);
  return result;
}

void tLibrary::Free() {
  if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(std::exchange(handle_, nullptr)));
}

}  // namespace pp::os
