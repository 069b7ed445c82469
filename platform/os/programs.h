// Running another program of the system, as a host does for a converter: found on the PATH by its
// bare name, started directly with a fixed argument vector (no shell, so no argument is ever read
// as shell syntax), and waited for. The child shares the terminal or console of this process. Any
// thread may call these; neither throws.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/os/export.h"

namespace pp::os {

// The full path of the program `name` (a bare file name; on Windows ".exe" is added when it has no
// extension) in the first folder of the PATH that holds it as an executable file. Empty when none
// does, when `name` holds a separator, and for empty or relative PATH entries: a program is never
// picked up from the working folder.
PPOS_API std::string FindProgram(std::string_view name);

// Runs the program at the absolute `path` with `args` after its own name and waits for it to end.
// Its exit code, or -1 when it could not be started or did not exit normally (killed by a signal).
PPOS_API int RunProgram(const std::string &path, const std::vector<std::string> &args);

}  // namespace pp::os
