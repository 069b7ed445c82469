/*
 * Keeps a table from handles to surfaces, where a surface is a size plus a list of drawing
 * operations and holds no pixels. The drawing functions build an operation and pass it to one
 * recorder, which appends it when the handle is known and otherwise answers false. Resizing starts
 * the list afresh, and readers get a copy of it.
 */
#include "platform/os/device_context.h"

#include <unordered_map>

namespace pp::os {
namespace {

struct tSurface {
  int width = 0;
  int height = 0;
  std::vector<tDrawOp> ops;
};

struct tSurfaces {
  std::uint32_t next = 0x40000000;  // apart from window handles, so the two are never confused
  std::unordered_map<std::uint32_t, tSurface> map;
};

tSurfaces &Surfaces() {
  static tSurfaces surfaces;
  return surfaces;
}

// The pointer survives the adding of other surfaces, since an unordered_map keeps its elements in
// place, but not the destruction of this one.
tSurface *FindSurface(std::uint32_t dc) {
  auto &map = Surfaces().map;
  const auto it = map.find(dc);
  return it == map.end() ? nullptr : &it->second;
}

bool Record(std::uint32_t dc, tDrawOp op) {
  auto *surface = FindSurface(dc);
  if (surface == nullptr) return false;
  surface->ops.push_back(std::move(op));
  return true;
}

tDrawOp Shape(tDrawOp::tKind kind, tRect rect, std::uint32_t colour) {
  tDrawOp op;
  op.kind = kind;
  op.rect = rect;
  op.colour = colour;
  return op;
}

}  // namespace

std::uint32_t CreateDeviceContext(int width, int height) {
  auto &surfaces = Surfaces();
  const std::uint32_t dc = surfaces.next++;
  surfaces.map.emplace(dc, tSurface{});
  // The entry must be in the map before this call, which finds it by its handle.
  ResizeDeviceContext(dc, width, height);
  return dc;
}

void DestroyDeviceContext(std::uint32_t dc) { Surfaces().map.erase(dc); }

bool IsDeviceContext(std::uint32_t dc) { return FindSurface(dc) != nullptr; }

bool ResizeDeviceContext(std::uint32_t dc, int width, int height) {
  auto *surface = FindSurface(dc);
  if (surface == nullptr) return false;
  // A negative size becomes 0: a request for -5 by 20 leaves a surface of 0 by 20.
  surface->width = width < 0 ? 0 : width;
  surface->height = height < 0 ? 0 : height;
  surface->ops.clear();
  // The white background is itself the first operation, so a replay needs no separate clearing,
  // and a new surface has one operation, not none.
  surface->ops.push_back(Shape(tDrawOp::tKind::kFillRect, {0, 0, surface->width, surface->height}, 0xFFFFFF));
  return true;
}

tPoint DeviceContextSize(std::uint32_t dc) {
  const auto *surface = FindSurface(dc);
  return surface == nullptr ? tPoint{} : tPoint{surface->width, surface->height};
}

bool DcFillRect(std::uint32_t dc, tRect rect, std::uint32_t colour) {
  return Record(dc, Shape(tDrawOp::tKind::kFillRect, rect, colour));
}

bool DcFrameRect(std::uint32_t dc, tRect rect, std::uint32_t colour) {
  return Record(dc, Shape(tDrawOp::tKind::kFrameRect, rect, colour));
}

bool DcFillEllipse(std::uint32_t dc, tRect rect, std::uint32_t colour) {
  return Record(dc, Shape(tDrawOp::tKind::kFillEllipse, rect, colour));
}

bool DcLine(std::uint32_t dc, tPoint from, tPoint to, std::uint32_t colour) {
  tDrawOp op = Shape(tDrawOp::tKind::kLine, {}, colour);
  op.from = from;
  op.to = to;
  return Record(dc, std::move(op));
}

bool DcTextOut(std::uint32_t dc, tPoint at, std::string_view text, const tFontSpec &font, std::uint32_t colour,
               std::optional<tRect> clip) {
  const auto *surface = FindSurface(dc);
  if (surface == nullptr) return false;
  // The default clip is the surface's size at this moment; it cannot go stale, because a resize
  // drops the recorded texts.
  tDrawOp op = Shape(tDrawOp::tKind::kText, clip.value_or(tRect{0, 0, surface->width, surface->height}), colour);
  op.from = at;
  op.text = std::string(text);
  op.font = font;
  return Record(dc, std::move(op));
}

std::vector<tDrawOp> DeviceContextOps(std::uint32_t dc) {
  const auto *surface = FindSurface(dc);
  return surface == nullptr ? std::vector<tDrawOp>{} : surface->ops;
}

}  // namespace pp::os
