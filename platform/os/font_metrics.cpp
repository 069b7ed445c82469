#include "platform/os/font_metrics.h"

#include <array>
#include <cstdint>

#include "platform/os/mul_div.h"

namespace pp::os {
namespace {

enum class tFace { kSans, kMono, kSymbol };

struct tWidthRows {
  std::uint16_t ascii[95];     // space .. ~
  std::uint16_t cyrillic[64];  // А .. я
  std::uint16_t yo[2];         // Ё, ё
};

// Advance widths in thousandths of the em of the proportional sans-serif faces ("MS Sans Serif",
// "Arial", "Tahoma" and the serif fallback), regular and bold, for code page 1251.
constexpr tWidthRows kRegularRows = {
    {278,  278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,   // space .. /
     556,  556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,   // 0 .. ?
     1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,   // @ .. O
     667,  778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,   // P .. _
     333,  556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,   // ` .. o
     556,  556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584},       // p .. ~
    {667, 656, 667, 542, 677, 667, 923, 604, 719, 719, 583, 656, 833, 722, 778,  719,   // А .. П
     667, 722, 611, 635, 760, 667, 740, 667, 917, 938, 792, 885, 656, 719, 1010, 722,   // Р .. Я
     556, 573, 531, 365, 583, 556, 669, 458, 559, 559, 438, 583, 688, 552, 556,  542,   // а .. п
     556, 500, 458, 500, 823, 500, 573, 521, 802, 823, 625, 719, 521, 510, 750,  542},  // р .. я
    {667, 556}};

constexpr tWidthRows kBoldRows = {
    {278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278,       // space .. /
     556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611,       // 0 .. ?
     975, 722, 722, 722, 722, 667, 611, 778, 722, 278, 556, 722, 611, 833, 722, 778,       // @ .. O
     667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 333, 278, 333, 584, 556,       // P .. _
     333, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889, 611, 611,       // ` .. o
     611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584},           // p .. ~
    {722, 719, 722, 586, 719, 667, 1042, 635, 719,  719,  656, 719, 833, 722, 778,  719,   // А .. П
     667, 722, 611, 667, 854, 667, 740,  688, 1000, 1021, 844, 958, 698, 719, 1073, 719,   // Р .. Я
     556, 611, 573, 417, 635, 556, 823,  500, 615,  615,  490, 604, 719, 604, 611,  604,   // а .. п
     611, 556, 490, 556, 906, 556, 625,  583, 885,  906,  740, 823, 573, 552, 854,  583},  // р .. я
    {667, 556}};

constexpr std::array<std::uint16_t, 256> MakeWidths(const tWidthRows &rows) {
  std::array<std::uint16_t, 256> w{};
  for (auto &width : w) width = 556;
  for (int i = 0; i < 95; ++i) w[32 + i] = rows.ascii[i];
  for (int i = 0; i < 64; ++i) w[0xC0 + i] = rows.cyrillic[i];
  w[0xA8] = rows.yo[0];
  w[0xB8] = rows.yo[1];
  w[0xB9] = 1073;  // №
  w[0xA0] = 278;   // no-break space
  return w;
}

constexpr auto kSansWidths = MakeWidths(kRegularRows);
constexpr auto kSansBoldWidths = MakeWidths(kBoldRows);

tFace FaceOf(const std::string &name) {
  if (name == "Courier New" || name == "Courier") return tFace::kMono;
  if (name == "Wingdings" || name == "Symbol") return tFace::kSymbol;
  return tFace::kSans;
}

int CharWidth(tFace face, bool bold, unsigned char ch) {
  if (ch == '\t' || ch == '\r' || ch == '\n') ch = ' ';
  switch (face) {
    case tFace::kMono:
      return 600;
    case tFace::kSymbol:
      return ch == ' ' ? 250 : 900;
    case tFace::kSans:
      break;
  }
  return bold ? kSansBoldWidths[ch] : kSansWidths[ch];
}

}  // namespace

int TextWidth(const tFontSpec &font, std::string_view text) {
  const tFace face = FaceOf(font.name);
  std::int64_t total = 0;
  for (const char ch : text) total += CharWidth(face, font.bold, static_cast<unsigned char>(ch));
  return static_cast<int>((total * font.height + 500) / 1000);
}

int LineHeight(const tFontSpec &font) { return (font.height * 115 + 50) / 100; }

int FontAscent(const tFontSpec &font) { return (font.height * 905 + 500) / 1000; }

int AverageCharWidth(const tFontSpec &font) {
  return TextWidth(font, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52;
}

int PointsToPixels(int points, int dpi) { return MulDiv(points, dpi, 72); }

int PixelsToPoints(int pixels, int dpi) { return dpi <= 0 ? 0 : (pixels * 72 + dpi / 2) / dpi; }

}  // namespace pp::os
