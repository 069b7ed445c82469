/*
 * Carries presentational HTML attributes into litehtml's styling. Each parse_attributes override
 * does its own work first and then calls the base class, which goes on with the element as
 * prepared. The body and font elements add properties to m_style, while the table cell rewrites
 * its span attributes in place, so that the base class reads the corrected numbers.
 */
#include "platform/htmdraw/attribute_elements.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

namespace pp::htmdraw {
namespace {

// A margin attribute is a number of pixels; anything else is ignored, as it would be by a browser.
bool IsPixels(const char *text) {
  if (text == nullptr || *text == '\0') return false;
  for (const char *p = text; *p != '\0'; ++p)
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  // Six digits at most: "999999" passes, "1000000" is ignored like any other unusable value.
  return std::string(text).size() <= 6;
}

// A span attribute as the layout may take it: the number held to 1..`most`, 1 for no number.
std::string SpanValue(const char *text, long most) {
  if (text == nullptr) return "1";
  char *end = nullptr;
  // strtol sets errno only on failure, so an old ERANGE has to be cleared first.
  errno = 0;
  long value = std::strtol(text, &end, 10);
  if (end == text) return "1";
  // A number too big for long is settled by its sign before the clamp. With `most` at 1000, "5000"
  // gives 1000, "-5" gives 1 and "12abc" gives 12.
  if (errno == ERANGE) value = value < 0 ? 1 : most;
  return std::to_string(std::clamp(value, 1L, most));
}

}  // namespace

tBodyElement::tBodyElement(const std::shared_ptr<litehtml::document> &doc) : litehtml::el_body(doc) {}

void tBodyElement::parse_attributes() {
  struct tMargin {
    const char *attribute;
    const char *property;
  };
  // One attribute may feed two properties: marginheight="8" sets both margin-top and margin-bottom
  // to 8px.
  static constexpr tMargin kMargins[] = {
      {"marginheight", "margin-top"},  {"marginheight", "margin-bottom"}, {"marginwidth", "margin-left"},
      {"marginwidth", "margin-right"}, {"topmargin", "margin-top"},       {"bottommargin", "margin-bottom"},
      {"leftmargin", "margin-left"},   {"rightmargin", "margin-right"},
  };
  for (const auto &margin : kMargins) {
    const char *value = get_attr(margin.attribute);
    if (IsPixels(value))
      m_style.add_property(margin.property, (std::string(value) + "px").c_str(), nullptr, false, this);
  }
  if (const char *colour = get_attr("bgcolor")) m_style.add_property("background-color", colour, nullptr, false, this);
  if (const char *colour = get_attr("text")) m_style.add_property("color", colour, nullptr, false, this);
  litehtml::el_body::parse_attributes();
}

tFontElement::tFontElement(const std::shared_ptr<litehtml::document> &doc) : litehtml::el_font(doc) {}

void tFontElement::parse_attributes() {
  if (const char *face = get_attr("face")) m_style.add_property("font-family", face, nullptr, false, this);
  litehtml::el_font::parse_attributes();
}

tTableCellElement::tTableCellElement(const std::shared_ptr<litehtml::document> &doc) : litehtml::el_td(doc) {}

void tTableCellElement::parse_attributes() {
  // An absent attribute stays absent; only one that is present is rewritten, and it must be before
  // the base class parses it.
  for (const auto &[attribute, most] :
       {std::pair{"colspan", long{kMaxColSpan}}, std::pair{"rowspan", long{kMaxRowSpan}}})
    if (const char *value = get_attr(attribute)) set_attr(attribute, SpanValue(value, most).c_str());
  litehtml::el_td::parse_attributes();
}

}  // namespace pp::htmdraw
