// Value types the controls of the toolkit share: colours, fonts, anchors, alignment, and their text
// forms for the properties settable by name. Any unit of the toolkit or above may use them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/os/font_metrics.h"

namespace pp::toolkit {

// 0xRRGGBB.
using tColour = std::uint32_t;

inline constexpr tColour kBlack = 0x000000;
inline constexpr tColour kWhite = 0xFFFFFF;
inline constexpr tColour kRed = 0xFF0000;
inline constexpr tColour kGreen = 0x008000;
inline constexpr tColour kBlue = 0x0000FF;
inline constexpr tColour kNavy = 0x000080;
inline constexpr tColour kGray = 0x808080;
inline constexpr tColour kSilver = 0xC0C0C0;
inline constexpr tColour kButtonFace = 0xD4D0C8;
inline constexpr tColour kButtonShadow = 0x808080;
inline constexpr tColour kButtonHighlight = 0xFFFFFF;
inline constexpr tColour kWindowColour = 0xFFFFFF;
inline constexpr tColour kWindowText = 0x000000;
inline constexpr tColour kHighlight = 0x0A246A;
inline constexpr tColour kHighlightText = 0xFFFFFF;
inline constexpr tColour kCaptionColour = 0x0A246A;
inline constexpr tColour kCaptionText = 0xFFFFFF;

// Character set 204 is Cyrillic, 1 the default set.
struct tFont {
  os::tFontSpec spec;
  tColour colour = kWindowText;
  int charset = 1;
  friend bool operator==(const tFont &, const tFont &) = default;
};

enum tAnchor : unsigned { kAnchorLeft = 1, kAnchorTop = 2, kAnchorRight = 4, kAnchorBottom = 8 };

enum class tAlignment { kLeft, kRight, kCentre };

// "#RRGGBB", "$00BBGGRR" (the form designer's order) or a colour name such as clWhite.
std::optional<tColour> ParseColour(std::string_view text);
std::string ColourToText(tColour colour);
// "True"/"False" in any letter case.
std::optional<bool> ParseBool(std::string_view text);
std::optional<int> ParseInt(std::string_view text);
// "[akLeft,akTop]".
std::optional<unsigned> ParseAnchors(std::string_view text);
std::string AnchorsToText(unsigned anchors);

}  // namespace pp::toolkit
