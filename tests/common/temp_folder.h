// A fresh folder under the system's temporary folder, removed with everything in it when the test ends.
// Tests that write files (the log, configuration files, planted libraries) work inside one.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace pp::test {

class tTempFolder {
 public:
  tTempFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "pp-test-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = name;
  }
  ~tTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  tTempFolder(const tTempFolder &) = delete;
  tTempFolder &operator=(const tTempFolder &) = delete;

  const std::filesystem::path &Path() const { return path_; }
  // The folder as a text with its trailing separator, the form folder texts take in the plug-in.
  std::string Folder() const { return path_.string() + "/"; }

 private:
  std::filesystem::path path_;
};

}  // namespace pp::test
