// A fresh folder under the system's temporary folder, removed with everything in it when the test ends.
// Tests that write files (the log, configuration files, planted libraries) work inside one.
#pragma once

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

namespace pp::test {

class tTempFolder {
 public:
  tTempFolder() {
    // create_directory answers false for a folder that exists, so a name is never shared.
    std::random_device seed;
    std::mt19937_64 random(seed());
    const auto temp = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
      auto candidate = temp / ("pp-test-" + std::to_string(random() % 1000000000));
      if (std::filesystem::create_directory(candidate)) {
        path_ = std::move(candidate);
        return;
      }
    }
    throw std::runtime_error("no fresh temporary folder");
  }
  ~tTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  tTempFolder(const tTempFolder &) = delete;
  tTempFolder &operator=(const tTempFolder &) = delete;

  const std::filesystem::path &Path() const { return path_; }
  // The folder as a text with its trailing separator, the form folder texts take in the plug-in.
  std::string Folder() const { return path_.string() + static_cast<char>(std::filesystem::path::preferred_separator); }

 private:
  std::filesystem::path path_;
};

}  // namespace pp::test
