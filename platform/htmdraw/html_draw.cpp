// htmDraw (htmDraw.so): draws an HTML text into a rectangle of a device context of libppos, for the
// information panel of the plug-in. The text is code page 1251; the page is laid out at the width of
// the rectangle and drawn from its top-left corner, clipped to it. The answer is 1 when the page was
// drawn and 0 when nothing was: no text, an unknown device context, an empty rectangle or a page the
// layout failed on.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/htmdraw/dc_container.h"
#include "platform/htmdraw/html_draw_api.h"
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
  htmdraw::tDcContainer container(dc, rect);
  const std::string utf8 = rtl::Cp1251ToUtf8(htmdraw::CutDeepNesting(html));
  const auto doc = litehtml::document::createFromUTF8(utf8.c_str(), &container, &Context());
  if (doc == nullptr) return 0;
  CutDeepTables(doc->root(), 0);
  doc->render(rect.width);
  const litehtml::position clip(rect.left, rect.top, rect.width, rect.height);
  doc->draw(dc, rect.left, rect.top, &clip);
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
