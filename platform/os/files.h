// Folders and files for the log and for configuration files read whole.
//
// Appending opens and closes the file on every call and takes no lock of its own, so other programs
// may read the file at any time; callers that must not interleave their writes serialise them. Any
// thread may call these. No function throws: each answers whether it worked.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/os/export.h"

namespace pp::os {

// Makes sure the folder exists, creating every missing folder on the way. True when it exists
// afterwards (also when it existed already).
PPOS_API bool ForceFolders(std::string_view folder);

// Opens the file for writing at its end (creating it when missing), writes all of `bytes` and closes
// it. False when the file cannot be opened or the write does not complete.
PPOS_API bool AppendToFile(const std::string &path, std::string_view bytes);

// The whole content of a file, or nothing when it cannot be read.
PPOS_API std::optional<std::string> ReadWholeFile(const std::string &path);

}  // namespace pp::os
