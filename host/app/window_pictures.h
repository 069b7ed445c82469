// Pictures of the plug-in's window along the road, one per step: FOLDER/step-NN.svg as the window
// draws itself when asked (kWmPrintSvg of the shared window system, sent to the handle the plug-in
// gave when it showed the window), and FOLDER/step-NN.png beside it when rsvg-convert is on the
// PATH. A picture that cannot be made is reported, never fatal to the road.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace pp::host {

class tPictureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What one step's picture left: the files as named under the folder given (empty when not
// written) and, in words, what could not be made.
struct tPicture {
  std::string svg;
  std::string png;
  std::string problem;
};

class tWindowPictures {
 public:
  // Creates `folder` (and its parents) when missing; tPictureError when it exists and is not a
  // folder, or cannot be created.
  explicit tWindowPictures(const std::string &folder);

  // Whether PNGs are made beside the SVGs: rsvg-convert was found on the PATH.
  bool MakesPng() const { return !converter_.empty(); }
  // The picture of `window` for step `step`; step-NN names the files (two digits or more).
  tPicture Take(int step, std::uint32_t window) const;

 private:
  std::filesystem::path folder_;    // as the user named it, for the transcript
  std::filesystem::path absolute_;  // for the converter: never read as one of its options
  std::string converter_;
};

}  // namespace pp::host
