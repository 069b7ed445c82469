/*
 * Saves a window's drawing as a numbered SVG and, where a converter was found, has that program
 * make a PNG from it. The constructor settles the folder and the converter once and throws if the
 * folder is unusable; taking a picture afterwards reports trouble in its result instead.
 */
#include "host/app/window_pictures.h"

#include <fstream>

#include "platform/os/files.h"
#include "platform/os/messages.h"
#include "platform/os/programs.h"

namespace pp::host {
namespace {

// Pads to two digits: 3 gives "step-03", 123 stays "step-123". The size test keeps the unsigned
// subtraction from wrapping round.
std::string StepName(int step, const char *extension) {
  const std::string number = std::to_string(step);
  return "step-" + std::string(number.size() < 2 ? 2 - number.size() : 0, '0') + number + extension;
}

bool WriteWhole(const std::filesystem::path &path, const std::string &bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing before the check brings out errors that show up when buffered bytes are written; a
  // failed open is caught here too.
  file.close();
  return !file.fail();
}

}  // namespace

tWindowPictures::tWindowPictures(const std::string &folder) : folder_(folder) {
  std::error_code error;
  if (std::filesystem::exists(folder_, error) && !std::filesystem::is_directory(folder_, error))
    throw tPictureError("--pictures " + folder + ": exists and is not a folder");
  if (folder.empty() || !os::ForceFolders(folder)) throw tPictureError("--pictures " + folder + ": cannot create the folder");
  absolute_ = std::filesystem::absolute(folder_, error);
  if (error) throw tPictureError("--pictures " + folder + ": " + error.message());
  converter_ = os::FindProgram("rsvg-convert");
}

tPicture tWindowPictures::Take(int step, std::uint32_t window) const {
  tPicture picture;
  const std::string svg = os::PrintWindowSvg(window);
  if (svg.empty()) {
    picture.problem = "the window drew no picture";
    return picture;
  }
  const std::string svgName = StepName(step, ".svg");
  if (!WriteWhole(absolute_ / svgName, svg)) {
    picture.problem = "cannot write " + (folder_ / svgName).string();
    return picture;
  }
  // Set before the conversion, so a failed PNG still leaves the SVG reported.
  picture.svg = (folder_ / svgName).string();
  if (converter_.empty()) return picture;
  const std::string pngName = StepName(step, ".png");
  const int exit = os::RunProgram(converter_, {"-o", (absolute_ / pngName).string(), (absolute_ / svgName).string()});
  if (exit == 0)
    picture.png = (folder_ / pngName).string();
  else
    picture.problem = converter_ + " could not make " + pngName +
                      (exit < 0 ? std::string(": it did not start or did not end normally")
                                : " (exit code " + std::to_string(exit) + ")");
  return picture;
}

}  // namespace pp::host
