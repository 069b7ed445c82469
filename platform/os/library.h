// Loading shared libraries at run time and looking up their exports.
//
// A library is loaded either from an absolute path or by its bare file name through the system's
// library search. The bare-name search never looks in the working folder: on POSIX it covers the
// environment's library path, the folders the loading module was built with and the system folders;
// on Windows the program's folder and the system folders. A name that holds a folder separator (or on
// Windows a drive colon) is refused, since the loader would take it as a path relative to the working
// folder. On Windows a library loaded from a path finds its dependencies beside it first, as $ORIGIN in
// a run path makes it on POSIX. Any thread may call these.
#pragma once

#include <string>

#include "platform/os/export.h"

namespace pp::os {

// One loaded library; unloads it when destroyed. Moves, never copies.
class PPOS_API tLibrary {
 public:
  tLibrary() = default;
  ~tLibrary();
  tLibrary(tLibrary &&other) noexcept;
  tLibrary &operator=(tLibrary &&other) noexcept;
  tLibrary(const tLibrary &) = delete;
  tLibrary &operator=(const tLibrary &) = delete;

  // Loads the library at an absolute path (paths.h: IsAbsolutePath); an empty library when it cannot be
  // loaded.
  static tLibrary FromPath(const std::string &path);
  // Loads the library by its file name through the system's search; an empty library when it is not
  // found, cannot be loaded, or the name is not a bare file name.
  static tLibrary ByName(const std::string &name);

  // Why the last load on this thread failed, in the system's words; empty when it gave none (a path
  // that is not absolute, a name that is not bare).
  static std::string LastLoadError();

  bool IsLoaded() const { return handle_ != nullptr; }
  // The address of an exported symbol, or null when the library has no such export (or none is loaded).
  void *FindExport(const char *name) const;
  // Unloads now; the object is empty afterwards.
  void Free();

 private:
  explicit tLibrary(void *handle) : handle_(handle) {}
  void *handle_ = nullptr;
};

}  // namespace pp::os
