#include "platform/os/font_metrics.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/os/mul_div.h"
#include "platform/os/sans_metrics.h"

namespace pp::os {
namespace {

enum class tFace { kSans, kMono, kSymbol };

// Names are compared exactly, case included, so "courier new" measures as the sans face.
tFace FaceOf(const std::string &name) {
  if (name == "Courier New" || name == "Courier") return tFace::kMono;
  if (name == "Wingdings" || name == "Symbol") return tFace::kSymbol;
  return tFace::kSans;
}

// Advance width in font units of sans::kUnitsPerEm.
int CharWidth(tFace face, bool bold, unsigned char ch) {
  if (ch == '\t' || ch == '\r' || ch == '\n') ch = ' ';
  switch (face) {
    case tFace::kMono:
      return sans::kUnitsPerEm * 600 / 1000;
    case tFace::kSymbol:
      return ch == ' ' ? sans::kUnitsPerEm / 4 : sans::kUnitsPerEm * 900 / 1000;
    case tFace::kSans:
      break;
  }
  return bold ? sans::kBoldWidths[ch] : sans::kRegularWidths[ch];
}

// A measure of a font a page may ask to be a thousand million pixels tall, held to the range of int
// (the largest int for anything larger) rather than wrapped round to a negative one.
int Saturated(std::int64_t value) {
  return static_cast<int>(
      std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int Scale(std::int64_t units, int height) {
  // Units are never negative; a product past 64 bits is far past int.
  if (height > 0 && units > std::numeric_limits<std::int64_t>::max() / 2 / height)
    return std::numeric_limits<int>::max();
  return Saturated((units * height + sans::kUnitsPerEm / 2) / sans::kUnitsPerEm);
}

}  // namespace

int TextWidth(const tFontSpec &font, std::string_view text) {
  const tFace face = FaceOf(font.name);
  std::int64_t total = 0;
  for (const char ch : text) total += CharWidth(face, font.bold, static_cast<unsigned char>(ch));
  // Widths are summed in font units and rounded once: ten Courier New characters at height 13 take
  // 78 pixels, while rounding each 7.8 to 8 would give 80.
  return Scale(total, font.height);
}

// The cell holds the face's ascent and descent, rounded up so that no glyph is cut.
int LineHeight(const tFontSpec &font) {
  return Saturated((static_cast<std::int64_t>(sans::kAscent + sans::kDescent) * font.height + sans::kUnitsPerEm - 1) /
                   sans::kUnitsPerEm);
}

int FontAscent(const tFontSpec &font) { return Scale(sans::kAscent, font.height); }

int AverageCharWidth(const tFontSpec &font) {
  return TextWidth(font, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52;
}

int PointsToPixels(int points, int dpi) { return MulDiv(points, dpi, 72); }

// Adding half of dpi rounds to the nearest point: 13 pixels at 96 dpi are 984 / 96, which gives
// 10.
int PixelsToPoints(int pixels, int dpi) { return dpi <= 0 ? 0 : (pixels * 72 + dpi / 2) / dpi; }

}  // namespace pp::os
