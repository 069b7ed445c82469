// htmDraw (htmDraw.so): draws an HTML text into a rectangle of a device context of libppos, for the
// information panel of the plug-in. The text is code page 1251; the page is laid out at the width of
// the rectangle and drawn from its top-left corner, clipped to it. The answer is 1 when the page was
// drawn and 0 when nothing was: no text, an unknown device context, an empty rectangle or a page the
// layout failed on.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/htmdraw/dc_container.h"
#include "platform/htmdraw/html_draw_api.h"
#include "platform/htmdraw/layout_bounds.h"
#include "platform/htmdraw/master_css.h"
#include "platform/htmdraw/nesting_limit.h"
#include "platform/os/device_context.h"
#include "platform/rtl/cp1251.h"

namespace {

using namespace pp;

litehtml::context &Context() {
  static litehtml::context context = [] {
    litehtml::context made;
    made.load_master_stylesheet(htmdraw::kMasterCss);
    return made;
  }();
  return context;
}

// A page laid out for a rectangle on a surface of a size. The window draws the same few pages again
// and again (each blank's account line, each time it is shown): parsing and laying out a page costs
// far more than drawing it, so the last pages are kept laid out and only drawn again.
struct tLaidOut {
  std::string html;
  os::tRect rect;
  os::tPoint surface;
  std::unique_ptr<htmdraw::tDcContainer> container;  // the document draws through it
  litehtml::document::ptr doc;
  // The document lets go of its fonts through the container, so it goes first.
  ~tLaidOut() { doc.reset(); }
};
constexpr std::size_t kPagesKept = 16;

std::vector<std::unique_ptr<tLaidOut>> &Pages() {
  static std::vector<std::unique_ptr<tLaidOut>> pages;
  return pages;
}

// Takes out every table nested deeper than kMaxTableDepth in the document as parsed: the text's own
// count (CutDeepNesting) cannot see how the parser nests tables the page leaves open or closes out of
// place, nor tables made by style sheets, and tables deep with spanning cells took seconds.
void CutDeepTables(const litehtml::element::ptr &element, int tables) {
  for (std::size_t i = element->get_children_count(); i-- > 0;) {
    const auto child = element->get_child(static_cast<int>(i));
    const auto display = child->get_display();
    const int depth = tables + (display == litehtml::display_table || display == litehtml::display_inline_table);
    if (depth > htmdraw::kMaxTableDepth)
      element->removeChild(child);
    else
      CutDeepTables(child, depth);
  }
}

int32_t Draw(const char *html, uint32_t dc, os::tRect rect) {
  auto &pages = Pages();
  const os::tPoint surface = os::DeviceContextSize(dc);
  const auto same = [&](const std::unique_ptr<tLaidOut> &page) {
    return page->rect.left == rect.left && page->rect.top == rect.top && page->rect.width == rect.width &&
           page->rect.height == rect.height && page->surface.x == surface.x && page->surface.y == surface.y &&
           page->html == html;
  };
  auto found = std::find_if(pages.begin(), pages.end(), same);
  if (found == pages.end()) {
    auto page = std::make_unique<tLaidOut>();
    page->html = html;
    page->rect = rect;
    page->surface = surface;
    page->container = std::make_unique<htmdraw::tDcContainer>(dc, rect);
    const std::string utf8 = rtl::Cp1251ToUtf8(htmdraw::CutDeepNesting(html));
    page->doc = litehtml::document::createFromUTF8(utf8.c_str(), page->container.get(), &Context());
    if (page->doc == nullptr) return 0;
    CutDeepTables(page->doc->root(), 0);
    htmdraw::BoundLayout(page->doc->root());
    page->doc->render(std::min(rect.width, htmdraw::kMaxLength));
    if (pages.size() == kPagesKept) pages.erase(pages.begin());
    pages.push_back(std::move(page));
    found = std::prev(pages.end());
  }
  auto &page = **found;
  page.container->DrawInto(dc);
  const litehtml::position clip(rect.left, rect.top, rect.width, rect.height);
  page.doc->draw(dc, rect.left, rect.top, &clip);
  return 1;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t PT_STDCALL DrawHTMLEx(const char *html, uint32_t window, uint32_t dc,
                                                                     int32_t left, int32_t top, int32_t right,
                                                                     int32_t bottom) {
  (void)window;  // the surface is all the drawing needs
  const std::int64_t width = std::int64_t{right} - left;
  const std::int64_t height = std::int64_t{bottom} - top;
  if (html == nullptr || !os::IsDeviceContext(dc) || width <= 0 || height <= 0 || width > INT32_MAX ||
      height > INT32_MAX)
    return 0;
  try {
    return Draw(html, dc, {left, top, static_cast<int>(width), static_cast<int>(height)});
  } catch (...) {  // a page the layout cannot take draws nothing more, and the caller goes on
    return 0;
  }
}

}  // extern "C"

// The plug-in calls this through the header's type; a definition of another convention or signature
// would build and then corrupt the caller's stack on 32-bit Windows.
static_assert(std::is_same_v<decltype(&DrawHTMLEx), tDrawHTMLEx>);
