// Painting a window to SVG, so that a host or a test can see it (a browser opens the file).
//
// The SVG canvas writes each drawing call as an SVG element; code page 1251 texts become UTF-8
// here and nowhere earlier. PaintToSvg paints a control and its showing children, clipped to the
// window's shape when it is a form that has one. UI thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/toolkit/canvas.h"
#include "platform/toolkit/control.h"

namespace pp::toolkit {

class tSvgCanvas final : public tCanvas {
 public:
  void FillRect(os::tRect rect, tColour colour) override;
  void FrameRect(os::tRect rect, tColour colour) override;
  void FillEllipse(os::tRect rect, tColour colour) override;
  void Line(os::tPoint from, os::tPoint to, tColour colour) override;
  void Text(os::tPoint at, std::string_view text, const os::tFontSpec &font, tColour colour) override;
  void PushOrigin(os::tPoint offset, os::tRect clip) override;
  void PopOrigin() override;

  // The whole document, `width` x `height`, clipped to `shape` unless it is empty.
  std::string Document(int width, int height, const std::vector<os::tRect> &shape) const;

 private:
  std::string body_;
  int depth_ = 0;
  int nextClip_ = 0;
};

// Paints `control` and its showing children through `canvas`.
void PaintControl(const tControl &control, tCanvas &canvas);
// An SVG document of the window as it is now.
std::string PaintToSvg(const tControl &window);

}  // namespace pp::toolkit
