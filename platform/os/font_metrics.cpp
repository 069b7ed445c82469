#include "platform/os/font_metrics.h"

#include <array>
#include <cstdint>

namespace pp::os {
namespace {

enum class tFace { kSans, kMono, kSymbol };

// Advance widths in thousandths of the em of the proportional sans-serif faces ("MS Sans Serif",
// "Arial", "Tahoma" and the serif fallback), for code page 1251.
constexpr std::array<std::uint16_t, 256> MakeSansWidths() {
  std::array<std::uint16_t, 256> w{};
  for (auto &width : w) width = 556;
  constexpr std::uint16_t kAscii[95] = {
      278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,   // space .. /
      556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,   // 0 .. ?
      1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,  // @ .. O
      667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,   // P .. _
      333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,   // ` .. o
      556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};       // p .. ~
  for (int i = 0; i < 95; ++i) w[32 + i] = kAscii[i];
  constexpr std::uint16_t kCyrillic[64] = {
      667, 656, 667, 542, 677, 667, 923, 604, 719, 719, 583, 656, 833, 722, 778, 719,  // А .. П
      667, 722, 611, 635, 760, 667, 740, 667, 917, 938, 792, 885, 656, 719, 1010, 722, // Р .. Я
      556, 573, 531, 365, 583, 556, 669, 458, 559, 559, 438, 583, 688, 552, 556, 542,  // а .. п
      556, 500, 458, 500, 823, 500, 573, 521, 802, 823, 625, 719, 521, 510, 750, 542}; // р .. я
  for (int i = 0; i < 64; ++i) w[0xC0 + i] = kCyrillic[i];
  w[0xA8] = 667;   // Ё
  w[0xB8] = 556;   // ё
  w[0xB9] = 1073;  // №
  w[0xA0] = 278;   // no-break space
  return w;
}

constexpr auto kSansWidths = MakeSansWidths();

tFace FaceOf(const std::string &name) {
  if (name == "Courier New" || name == "Courier") return tFace::kMono;
  if (name == "Wingdings" || name == "Symbol") return tFace::kSymbol;
  return tFace::kSans;
}

int CharWidth(tFace face, unsigned char ch) {
  if (ch == '\t' || ch == '\r' || ch == '\n') ch = ' ';
  switch (face) {
    case tFace::kMono: return 600;
    case tFace::kSymbol: return ch == ' ' ? 250 : 900;
    case tFace::kSans: break;
  }
  return kSansWidths[ch];
}

}  // namespace

int TextWidth(const tFontSpec &font, std::string_view text) {
  const tFace face = FaceOf(font.name);
  std::int64_t total = 0;
  for (const char ch : text) total += CharWidth(face, static_cast<unsigned char>(ch));
  // Bold strokes widen a proportional face by about 7%; a fixed-pitch face keeps its pitch.
  if (font.bold && face == tFace::kSans) total = total * 107 / 100;
  return static_cast<int>((total * font.height + 500) / 1000);
}

int LineHeight(const tFontSpec &font) { return (font.height * 115 + 50) / 100; }

int FontAscent(const tFontSpec &font) { return (font.height * 905 + 500) / 1000; }

int AverageCharWidth(const tFontSpec &font) {
  return TextWidth(font, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52;
}

int PointsToPixels(int points, int dpi) { return (points * dpi + 36) / 72; }

int PixelsToPoints(int pixels, int dpi) { return dpi <= 0 ? 0 : (pixels * 72 + dpi / 2) / dpi; }

}  // namespace pp::os
