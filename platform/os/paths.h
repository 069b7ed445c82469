// Paths of the running program: the host executable, the module that holds a given address, and the
// text operations on paths that the log and the library loader need.
//
// The executable's path normally comes from the system; a host simulator or a test may point it
// somewhere else (a temporary folder), and everything that derives folders from it (the log, the
// host's .ini file, the log server client's fallback folder) follows. Paths are byte texts in the
// system's own form: on POSIX '/' separates folders and an absolute path starts with it; on Windows the
// backslash and '/' both separate, and an absolute path starts with a drive (C:\ or C:/) or a server
// (\\server\share\...). Any thread may call these.
#pragma once

#include <string>
#include <string_view>

#include "platform/os/export.h"

namespace pp::os {

// True for a character that separates folders in this system's paths.
PPOS_API bool IsPathSeparator(char c);
// True for a path that names its place without reference to a working folder or a current drive.
PPOS_API bool IsAbsolutePath(std::string_view path);

// The full path of the host executable: the override when one is set, else the program's own file.
// Empty when the system cannot tell.
PPOS_API std::string ExecutablePath();
// Makes ExecutablePath answer `path` from now on; an empty path returns to the program's own file.
PPOS_API void OverrideExecutablePath(std::string path);

// The full path of the loaded module (executable or shared library) that contains `address`, or empty
// when no module holds it.
PPOS_API std::string ModulePath(const void *address);

// The folder part of a path, with its trailing separator ("" when there is none).
PPOS_API std::string_view FolderOf(std::string_view path);
// The part after the last separator.
PPOS_API std::string_view FileNameOf(std::string_view path);
// The path with the extension of its file name (from the last '.' on) replaced by `extension`, or with
// `extension` added when the file name has none.
PPOS_API std::string ChangeExtension(std::string_view path, std::string_view extension);

}  // namespace pp::os
