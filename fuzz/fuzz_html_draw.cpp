// fuzz_html_draw: the input is a page for the information panel's drawing library (htmDraw.so), loaded
// by path and called through its one export, as the plug-in's panel calls it.
//
// The first byte picks how the page is made of the rest of the input, after a rectangle (width and
// height words, taken as signed, and left and top bytes, signed too):
//   0  the bytes as they are (a zero byte ends the page, as the export reads a zero-terminated text);
//   1  the page the panel makes of a text (windows::InfoPanelHtml), which a host's text may also
//      replace by a page of its own;
//   2  a page built from tokens: each byte opens a table, row, cell, block, font or style element
//      with attribute values from the next bytes (sizes, spans, colours, margins, negative and huge
//      included), or closes one, or adds text, an entity, a comment or a line break, so that nesting,
//      tables and sizes are reached in a few bytes.
// The surface is a little larger than the rectangle. The answer must be 0 or 1, nothing may be drawn
// for an empty rectangle, and nothing outside the rectangle. With PP_PRINT_PAGE set, the rectangle and
// the page are printed first, so a finding shows the page it drew.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fail.h"
#include "fuzz/fake_stack.h"
#include "fuzz/fuzz_input.h"
#include "platform/os/device_context.h"
#include "platform/os/paths.h"
#include "support/html_draw.h"
#include "windows/info_panel.h"

namespace pp::fuzz {
namespace {

tDrawHTMLEx gDraw = nullptr;
std::uint32_t gDc = 0;

constexpr int kMaxSurface = 1600;
constexpr std::size_t kMaxTokens = 400;

std::string Number(tFuzzInput &in) {
  // Mostly small sizes, sometimes negative or far too large.
  const std::uint8_t pick = in.Byte();
  if (pick < 200) return std::to_string(pick);
  if (pick < 230) return std::to_string(-static_cast<int>(in.Byte()));
  return std::to_string(in.I32());
}

std::string Colour(tFuzzInput &in) {
  static constexpr std::string_view kNames[] = {"red", "black", "#FFFFC0", "#0f0", "nonsense", "", "#12345678"};
  const std::uint8_t pick = in.Byte();
  if (pick < std::size(kNames)) return std::string(kNames[pick]);
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%02X%02X%02X", in.Byte(), in.Byte(), in.Byte());
  return hex;
}

std::string Length(tFuzzInput &in) {
  static constexpr std::string_view kUnits[] = {"px", "%", "em", "pt", ""};
  return Number(in) + std::string(kUnits[in.Byte() % std::size(kUnits)]);
}

// The page of mode 2.
std::string BuildPage(tFuzzInput &in) {
  static constexpr std::string_view kFaces[] = {"serif,tahoma", "Arial", "", "Courier New", "no such face"};
  std::string page;
  std::vector<std::string_view> open;
  auto openTag = [&](std::string_view tag, const std::string &attributes) {
    page.append("<").append(tag).append(attributes).append(">");
    open.push_back(tag);
  };
  for (std::size_t i = 0; i < kMaxTokens && !in.Empty(); ++i) {
    switch (in.Byte() % 20) {
      case 0:
        openTag("table", " border=\"" + Number(in) + "\" width=\"" + Length(in) + "\" cellpadding=\"" + Number(in) +
                             "\" cellspacing=\"" + Number(in) + "\"");
        break;
      case 1:
        openTag("tr", " height=\"" + Length(in) + "\"");
        break;
      case 2:
        openTag("td", " colspan=\"" + Number(in) + "\" rowspan=\"" + Number(in) + "\" width=\"" + Length(in) +
                          "\" bgcolor=\"" + Colour(in) + "\" align=\"" + (in.Byte() & 1 ? "right" : "center") + "\"");
        break;
      case 3:
        openTag("div", " style=\"width:" + Length(in) + ";height:" + Length(in) + ";margin:" + Length(in) +
                           ";padding:" + Length(in) + (in.Byte() & 1 ? ";float:left" : ";overflow:hidden") + "\"");
        break;
      case 4:
        openTag("font", " size=\"" + Number(in) + "\" face=\"" + std::string(kFaces[in.Byte() % std::size(kFaces)]) +
                            "\" color=\"" + Colour(in) + "\"");
        break;
      case 5:
        openTag(in.Byte() & 1 ? "b" : "i", "");
        break;
      case 6:
        openTag("span",
                " style=\"font-size:" + Length(in) + ";color:" + Colour(in) + ";line-height:" + Length(in) + "\"");
        break;
      case 7:
        openTag("body", " bgcolor=\"" + Colour(in) + "\" topmargin=\"" + Number(in) + "\" leftmargin=\"" + Number(in) +
                            "\" rightmargin=\"" + Number(in) + "\" bottommargin=\"" + Number(in) + "\"");
        break;
      case 8:
        openTag(in.Byte() & 1 ? "ul" : "ol", "");
        openTag("li", "");
        break;
      case 9:
        openTag("p", " align=\"" + std::string(in.Byte() & 1 ? "justify" : "left") + "\"");
        break;
      case 10:
      case 11:
        if (!open.empty()) {
          page.append("</").append(open.back()).append(">");
          open.pop_back();
        }
        break;
      case 12:
        // A closing tag that may match nothing open.
        page.append("</").append(std::string_view("tabletrtdbdivfontbody").substr(in.Byte() % 20, 2)).append(">");
        break;
      case 13:
        page += "<br>";
        break;
      case 14:
        page += "<hr width=\"" + Length(in) + "\">";
        break;
      case 15: {
        static constexpr std::string_view kEntities[] = {"&amp;",   "&nbsp;", "&#1047;",    "&#x0;",
                                                         "&bogus;", "&",      "&#99999999;"};
        page += kEntities[in.Byte() % std::size(kEntities)];
        break;
      }
      case 16:
        page += "<!-- " + std::string(in.Bytes(in.Byte() % 16)) + " -->";
        break;
      case 17:
        page +=
            "<style>* {font-size:" + Length(in) + "; margin:" + Length(in) + "} td {width:" + Length(in) + "}</style>";
        break;
      default:
        // Text of any bytes but the zero that would end the page.
        for (const char c : in.Bytes(in.Byte() % 48)) page += c == 0 ? ' ' : c;
        break;
    }
  }
  return page;
}

bool Inside(os::tRect inner, os::tRect outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.Right() <= outer.Right() &&
         inner.Bottom() <= outer.Bottom();
}

void CheckDrawing(os::tRect rect, bool empty) {
  auto ops = os::DeviceContextOps(gDc);
  // The surface's own white fill comes first.
  if (!ops.empty()) ops.erase(ops.begin());
  if (empty && !ops.empty()) Fail("a page was drawn into an empty rectangle", 0, static_cast<std::int64_t>(ops.size()));
  for (const auto &op : ops) {
    bool inside = false;
    if (op.kind == os::tDrawOp::tKind::kText)
      inside = Inside(op.rect, rect) && op.from.y < rect.Bottom();
    else if (op.kind == os::tDrawOp::tKind::kLine)
      inside = rect.Contains(op.from) && rect.Contains(op.to);
    else
      inside = Inside(op.rect, rect);
    if (!inside) Fail("drawn outside the rectangle", static_cast<std::uint32_t>(op.kind), op.rect.left);
  }
}

}  // namespace
}  // namespace pp::fuzz

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  using namespace pp;
  // The library lies beside the harness, as it lies beside the plug-in.
  const std::string harness = os::ExecutablePath();
  support::LoadHtmlDrawLibrary(std::string(os::FolderOf(harness)));
  fuzz::gDraw = support::DrawHtmlEntry();
  if (fuzz::gDraw == nullptr) fuzz::Fail("no " PP_HTML_DRAW_LIBRARY " beside the harness", 0, 0);
  fuzz::gDc = os::CreateDeviceContext(1, 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace pp;
  using namespace pp::fuzz;
  FreeLeftFakeFrames();
  tFuzzInput in(data, size);
  const std::uint8_t mode = in.Byte() % 3;
  const auto width = static_cast<std::int16_t>(in.U16());
  const auto height = static_cast<std::int16_t>(in.U16());
  const auto left = static_cast<std::int8_t>(in.Byte());
  const auto top = static_cast<std::int8_t>(in.Byte());
  std::string page;
  if (mode == 2) {
    page = BuildPage(in);
  } else {
    const auto rest = in.Bytes(size);
    page.assign(rest.substr(0, rest.find('\0')));
    if (mode == 1) page = windows::InfoPanelHtml(page);
  }
  const int surfaceWidth = std::clamp(left + width + 10, 1, kMaxSurface);
  const int surfaceHeight = std::clamp(top + height + 10, 1, kMaxSurface);
  os::ResizeDeviceContext(gDc, surfaceWidth, surfaceHeight);
  if (std::getenv("PP_PRINT_PAGE") != nullptr)
    std::fprintf(stderr, "left %d top %d width %d height %d\n%s\n", left, top, width, height, page.c_str());
  const std::int32_t answer = gDraw(page.c_str(), 0, gDc, left, top, left + width, top + height);
  if (answer != 0 && answer != 1) Fail("an answer other than 0 or 1", 0, answer);
  const bool empty = width <= 0 || height <= 0;
  if (empty && answer != 0) Fail("a page was drawn into an empty rectangle", 0, answer);
  CheckDrawing({left, top, width, height}, empty);
  return 0;
}
