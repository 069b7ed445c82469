// Font metrics of the fonts the windows name, from a fixed table compiled in, so that text sizes and
// every layout computed from them are the same on every machine.
//
// The proportional faces ("MS Sans Serif", "Arial", "Tahoma" and unknown names) all measure as
// Liberation Sans, the metric-compatible stand-in for Arial whose widths sans_metrics.h holds, and
// the pictures of the windows name that family first, so a renderer draws each text at the width
// measured here. A font's height is its em in pixels (a font of 16 pixels is what a form designer
// calls height -16). Callable from any layer above rtl.
#pragma once

#include <string>
#include <string_view>

#include "platform/os/export.h"

namespace pp::os {

struct tFontSpec {
  std::string name = "MS Sans Serif";
  int height = 13;  // em in pixels
  bool bold = false;
  bool italic = false;
  friend bool operator==(const tFontSpec &, const tFontSpec &) = default;
};

// Width in pixels of a code page 1251 text on one line (tabs and line breaks measure as spaces).
PPOS_API int TextWidth(const tFontSpec &font, std::string_view text);
// Height of one line of text (cell height).
PPOS_API int LineHeight(const tFontSpec &font);
// Distance from the top of a line to its base line.
PPOS_API int FontAscent(const tFontSpec &font);
// The width of "A..Za..z" divided by 52, rounded down: the dialog unit of the font.
PPOS_API int AverageCharWidth(const tFontSpec &font);
// Pixels of a size in points at a resolution: round(points * dpi / 72).
PPOS_API int PointsToPixels(int points, int dpi);
PPOS_API int PixelsToPoints(int pixels, int dpi);

}  // namespace pp::os
