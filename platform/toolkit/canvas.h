// The surface controls paint on. A control paints itself in its own coordinates; the painter moves
// the origin and the clip to each child before the child paints. The SVG canvas (svg_canvas.h) is
// the one we ship; a test may record calls with its own. Texts are code page 1251.
#pragma once

#include <string_view>
#include <vector>

#include "platform/os/font_metrics.h"
#include "platform/os/window_handles.h"
#include "platform/toolkit/types.h"

namespace pp::toolkit {

class tCanvas {
 public:
  virtual ~tCanvas() = default;
  virtual void FillRect(os::tRect rect, tColour colour) = 0;
  virtual void FrameRect(os::tRect rect, tColour colour) = 0;
  virtual void FillEllipse(os::tRect rect, tColour colour) = 0;
  virtual void Line(os::tPoint from, os::tPoint to, tColour colour) = 0;
  // One line of text with its top-left corner at `at`.
  virtual void Text(os::tPoint at, std::string_view text, const os::tFontSpec &font, tColour colour) = 0;
  // Moves the origin by `offset` and clips to `clip` (in the new coordinates) until PopOrigin.
  virtual void PushOrigin(os::tPoint offset, os::tRect clip) = 0;
  virtual void PopOrigin() = 0;
};

}  // namespace pp::toolkit
