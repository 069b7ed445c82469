// The Win32 side of running programs: CreateProcess with the path itself as the module (the PATH
// search is ours) and a command line quoted so the program's run time splits it back into exactly
// the arguments given.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <vector>

#include "platform/os/paths.h"
#include "platform/os/programs.h"
#include "platform/os/system.h"

namespace pp::os {
namespace {

// One argument as the C run time's command-line parser reads it back: quoted when it holds a space,
// a tab or a quote, with quotes and the backslashes before them escaped.
std::string Quoted(const std::string &arg) {
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
  std::string text = "\"";
  std::size_t backslashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    text.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    text += c;
  }
  text.append(backslashes * 2, '\\');
  return text + "\"";
}

}  // namespace

std::string detail::ProgramFileName(std::string_view name) {
  if (name.find_first_of("\\/:") != std::string_view::npos) return {};
  std::string file(name);
  if (!file.empty() && file.find('.') == std::string::npos) file += ".exe";
  return file;
}

bool detail::IsExecutableFile(const std::string &path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

int RunProgram(const std::string &path, const std::vector<std::string> &args) {
  if (!IsAbsolutePath(path)) return -1;
  std::string commandLine = Quoted(path);
  for (const auto &arg : args) commandLine += " " + Quoted(arg);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return -1;
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  const bool known = GetExitCodeProcess(process.hProcess, &code) != 0;
  CloseHandle(process.hProcess);
  return known ? static_cast<int>(code) : -1;
}

}  // namespace pp::os
