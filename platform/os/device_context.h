// Device contexts: drawing surfaces of a given size that record what is drawn on them, in order,
// so that a window can show the drawing (the toolkit's SVG canvas replays it) and a test can read
// it. The image control's bitmap is one; the HTML drawing library draws into one by its handle.
//
// Colours are 0xRRGGBB. Coordinates are the surface's own; every operation is clipped to the
// surface, and text also to an optional clip rectangle. Handles come from the window-handle counter
// space of their own, never 0. UI thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/export.h"
#include "platform/os/font_metrics.h"
#include "platform/os/window_handles.h"

namespace pp::os {

struct tDrawOp {
  enum class tKind { kFillRect, kFrameRect, kFillEllipse, kLine, kText };
  tKind kind = tKind::kFillRect;
  tRect rect;       // fill, frame, ellipse: the shape; text: the clip rectangle
  tPoint from, to;  // line ends; text: from is the top-left corner of the text
  std::uint32_t colour = 0;
  std::string text;  // code page 1251
  tFontSpec font;
};

// A white surface of the given size.
PPOS_API std::uint32_t CreateDeviceContext(int width, int height);
PPOS_API void DestroyDeviceContext(std::uint32_t dc);
PPOS_API bool IsDeviceContext(std::uint32_t dc);
// Gives the surface a new size and clears it to white.
PPOS_API bool ResizeDeviceContext(std::uint32_t dc, int width, int height);
PPOS_API tPoint DeviceContextSize(std::uint32_t dc);

PPOS_API bool DcFillRect(std::uint32_t dc, tRect rect, std::uint32_t colour);
PPOS_API bool DcFrameRect(std::uint32_t dc, tRect rect, std::uint32_t colour);
PPOS_API bool DcFillEllipse(std::uint32_t dc, tRect rect, std::uint32_t colour);
PPOS_API bool DcLine(std::uint32_t dc, tPoint from, tPoint to, std::uint32_t colour);
// Text on one line with its top-left corner at `at`, clipped to `clip` (the surface without one).
PPOS_API bool DcTextOut(std::uint32_t dc, tPoint at, std::string_view text, const tFontSpec &font, std::uint32_t colour,
                        std::optional<tRect> clip = std::nullopt);

// What has been drawn since the surface was created or last resized, in order.
PPOS_API std::vector<tDrawOp> DeviceContextOps(std::uint32_t dc);

}  // namespace pp::os
