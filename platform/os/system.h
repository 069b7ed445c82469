// What the operating system variants of libppos (the *_posix.cpp and *_win32.cpp units, one set chosen
// by the build) answer for the units every system shares. Only platform/os includes it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pp::os::detail {

// Local wall-clock time now, in milliseconds since 30 December 1899 00:00 (clock.h's scale).
std::int64_t SystemLocalMs();

// The full path of the running program's own file; empty when the system cannot tell.
std::string OwnExecutablePath();

// True when the path names an existing folder.
bool IsFolder(const std::string &path);
// Creates one folder whose parent exists. True when the folder exists afterwards, also when another
// thread or program created it first.
bool MakeFolder(const std::string &path);

// What separates the folders of the PATH.
#ifdef _WIN32
inline constexpr char kPathListSeparator = ';';
#else
inline constexpr char kPathListSeparator = ':';
#endif
// The file a program's bare name stands for ("" for a name that holds a separator).
std::string ProgramFileName(std::string_view name);
// True when the path names a file (not a folder) this process may run.
bool IsExecutableFile(const std::string &path);

}  // namespace pp::os::detail
