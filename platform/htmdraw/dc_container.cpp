/*
 * Answers litehtml's callbacks by measuring and drawing on a device context through the os
 * functions. Layout obtains font handles and text widths here, and painting later comes back with
 * those handles and with boxes to draw. Painting is limited to clip_, which starts as outer_, is
 * narrowed by set_clip and is rebuilt by del_clip. Text arrives as UTF-8 and is turned into cp1251
 * both for measuring and for drawing, so the two agree.
 */
#include "platform/htmdraw/dc_container.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/htmdraw/attribute_elements.h"
#include "platform/htmdraw/font_faces.h"
#include "platform/htmdraw/layout_bounds.h"
#include "platform/os/font_metrics.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/text.h"

namespace pp::htmdraw {
namespace {

// Pages are laid out as on a screen of this resolution, where 12 points are 16 pixels.
constexpr int kDpi = 96;
constexpr int kDefaultFontSize = 16;
// The CSS weight from which a font counts as bold: 700 is bold, 500 is not.
constexpr int kBoldWeight = 600;

// Packs red, green and blue as 0xRRGGBB, so 255, 128, 0 becomes 0xFF8000. Alpha is dropped: a
// partly transparent colour comes out solid.
std::uint32_t RgbOf(const litehtml::web_color &colour) {
  return (std::uint32_t{colour.red} << 16) | (std::uint32_t{colour.green} << 8) | std::uint32_t{colour.blue};
}

os::tRect RectOf(const litehtml::position &pos) { return {pos.x, pos.y, pos.width, pos.height}; }

// The right and bottom edges in 64 bits: a box the layout places far out (a width of a thousand million
// pixels at a large offset) has edges past the range of int.
std::int64_t RightOf(os::tRect r) { return std::int64_t{r.left} + r.width; }
std::int64_t BottomOf(os::tRect r) { return std::int64_t{r.top} + r.height; }
// A coordinate worked out in 64 bits, held to the range of int: a box that far out is clipped away.
int Clamped(std::int64_t value) {
  return static_cast<int>(
      std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The common part of two boxes, or nullopt when they share no area; boxes that merely touch share
// none. For {0, 0, 100, 50} and {80, 10, 40, 100} the result is {80, 10, 20, 40}.
std::optional<os::tRect> Intersection(os::tRect a, os::tRect b) {
  const int left = std::max(a.left, b.left);
  const int top = std::max(a.top, b.top);
  const std::int64_t right = std::min(RightOf(a), RightOf(b));
  const std::int64_t bottom = std::min(BottomOf(a), BottomOf(b));
  if (right <= left || bottom <= top) return std::nullopt;
  // Inside both, so the sizes fit an int as theirs do.
  return os::tRect{left, top, static_cast<int>(right - left), static_cast<int>(bottom - top)};
}

// Edges may coincide: a box counts as inside itself.
bool Inside(os::tRect inner, os::tRect outer) {
  return inner.left >= outer.left && inner.top >= outer.top && RightOf(inner) <= RightOf(outer) &&
         BottomOf(inner) <= BottomOf(outer);
}

// The text of a numbered list marker, as a browser writes it before the item.
std::string MarkerText(const litehtml::list_marker &marker) {
  const int index = marker.index;
  switch (marker.marker_type) {
    case litehtml::list_style_type_decimal:
      return std::to_string(index) + ".";
    case litehtml::list_style_type_decimal_leading_zero:
      // 7 gives "07.", while 12 and -3 stay "12." and "-3.".
      return (index < 10 && index >= 0 ? "0" : "") + std::to_string(index) + ".";
    case litehtml::list_style_type_lower_alpha:
    case litehtml::list_style_type_lower_latin:
    case litehtml::list_style_type_upper_alpha:
    case litehtml::list_style_type_upper_latin: {
      // Letters start at 1, so zero and negative numbers are written in digits.
      if (index < 1) return std::to_string(index) + ".";
      const bool upper = marker.marker_type == litehtml::list_style_type_upper_alpha ||
                         marker.marker_type == litehtml::list_style_type_upper_latin;
      std::string letters;
      // Counting in letters has no zero digit, hence the n - 1 in both places. 26 gives "z"; for
      // 28 the first pass writes "b" and leaves 1, the second puts "a" before it, giving "ab".
      for (int n = index; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>((upper ? 'A' : 'a') + (n - 1) % 26));
      return letters + ".";
    }
    // Types without a case of their own are numbered in decimal.
    default:
      return std::to_string(index) + ".";
  }
}

}  // namespace

tDcContainer::tDcContainer(std::uint32_t dc, os::tRect clip) : dc_(dc), outer_(clip), clip_(clip) {}

// Aims further drawing at another context and drops any clip left from before. The fonts stay, so
// handles given out earlier remain usable.
void tDcContainer::DrawInto(std::uint32_t dc) {
  dc_ = dc;
  clip_ = outer_;
  clipStack_.clear();
}

litehtml::uint_ptr tDcContainer::create_font(const char *faceName, int size, int weight, litehtml::font_style italic,
                                             unsigned int decoration, litehtml::font_metrics *fm) {
  auto font = std::make_unique<tFont>();
  font->spec.name = FaceOf(faceName != nullptr ? faceName : "");
  // Held to at least 1, so a size of zero or less still gives a font with a height.
  font->spec.height = std::clamp(size, 1, kMaxFontSize);
  font->spec.bold = weight >= kBoldWeight;
  font->spec.italic = italic == litehtml::fontStyleItalic;
  font->underline = (decoration & litehtml::font_decoration_underline) != 0;
  font->strikeOut = (decoration & litehtml::font_decoration_linethrough) != 0;
  // The metrics are optional; the font is made and stored without them too.
  if (fm != nullptr) {
    fm->height = os::LineHeight(font->spec);
    fm->ascent = os::FontAscent(font->spec);
    fm->descent = fm->height - fm->ascent;
    fm->x_height = os::TextWidth(font->spec, "x");
    // Spaces need drawing only when a line runs under or through them; otherwise it would break
    // between words.
    fm->draw_spaces = font->underline || font->strikeOut;
  }
  fonts_.push_back(std::move(font));
  return fonts_.size();  // handle n is fonts_[n - 1]; 0 stays "no font"
}

// The slot is emptied, not erased: erasing would shift the fonts behind it and make their handles
// point to the wrong ones.
void tDcContainer::delete_font(litehtml::uint_ptr hFont) {
  if (hFont >= 1 && hFont <= fonts_.size()) fonts_[hFont - 1].reset();
}

// Gives null for handle 0, for one out of range and for a deleted font. Callers take null as zero
// width or nothing to draw.
const tDcContainer::tFont *tDcContainer::FontOf(litehtml::uint_ptr hFont) const {
  return hFont >= 1 && hFont <= fonts_.size() ? fonts_[hFont - 1].get() : nullptr;
}

int tDcContainer::text_width(const char *text, litehtml::uint_ptr hFont) {
  const tFont *font = FontOf(hFont);
  if (font == nullptr || text == nullptr) return 0;
  return os::TextWidth(font->spec, rtl::Utf8ToCp1251(text));
}

void tDcContainer::draw_text(litehtml::uint_ptr, const char *text, litehtml::uint_ptr hFont, litehtml::web_color color,
                             const litehtml::position &pos) {
  const tFont *font = FontOf(hFont);
  if (font == nullptr || text == nullptr || color.alpha == 0) return;
  const std::string cp = rtl::Utf8ToCp1251(text);
  // Measured again from the text, not taken from pos; the underline and the strike-out get the
  // same length.
  const int width = os::TextWidth(font->spec, cp);
  const os::tRect box{pos.x, pos.y, width, os::LineHeight(font->spec)};
  // Text wholly outside the clip is skipped together with its lines. Text partly inside is passed
  // on whole, with clip_ to cut it.
  if (!Clipped(box)) return;
  const std::uint32_t colour = RgbOf(color);
  os::DcTextOut(dc_, {pos.x, pos.y}, cp, font->spec, colour, clip_);
  const int ascent = os::FontAscent(font->spec);
  // A fourteenth of the font height but at least one pixel: 1 at height 16, 2 at height 28.
  const int thickness = std::max(1, font->spec.height / 14);
  // The line starts one thickness below the base line: with ascent 13 and thickness 1, 14 pixels
  // under the top of the text.
  if (font->underline) Fill({pos.x, Clamped(std::int64_t{pos.y} + ascent + thickness), width, thickness}, colour);
  // A third of the ascent above the base line: with ascent 13, 9 pixels under the top.
  if (font->strikeOut) Fill({pos.x, Clamped(std::int64_t{pos.y} + ascent - ascent / 3), width, thickness}, colour);
}

int tDcContainer::pt_to_px(int pt) const { return os::PointsToPixels(pt, kDpi); }

int tDcContainer::get_default_font_size() const { return kDefaultFontSize; }

const char *tDcContainer::get_default_font_name() const { return kDefaultFace.data(); }

void tDcContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker &marker) {
  const os::tRect box = RectOf(marker.pos);
  const std::uint32_t colour = RgbOf(marker.color);
  switch (marker.marker_type) {
    case litehtml::list_style_type_none:
      return;
    // The ellipse call takes no clip, so the marker is drawn only when its box lies wholly inside;
    // one that crosses the edge is left out.
    case litehtml::list_style_type_disc:
    case litehtml::list_style_type_circle:
      // The device context has no outlined ellipse; a circle is drawn as a disc.
      if (Inside(box, clip_)) os::DcFillEllipse(dc_, box, colour);
      return;
    case litehtml::list_style_type_square:
      Fill(box, colour);
      return;
    default: {
      const tFont *font = FontOf(marker.font);
      if (font == nullptr) return;
      const std::string text = MarkerText(marker);
      // The width fixes the left end: a box ending at x 40 and a text 15 wide start the number at
      // 25. Likewise a bottom at 30 and an ascent of 13 put its top at 17.
      const int width = os::TextWidth(font->spec, text);
      // The number stands right-aligned before the item, its line's base line at the marker's.
      litehtml::position at(Clamped(RightOf(box) - width), Clamped(BottomOf(box) - os::FontAscent(font->spec)), width,
                            os::LineHeight(font->spec));
      draw_text(hdc, text.c_str(), marker.font, marker.color, at);
      return;
    }
  }
}

// No image is loaded, and get_image_size accordingly reports 0 by 0.
void tDcContainer::load_image(const char *, const char *, bool) {}

void tDcContainer::get_image_size(const char *, const char *, litehtml::size &sz) {
  sz.width = 0;
  sz.height = 0;
}

// Only the background colour is painted, over the clip box; a fully transparent one paints
// nothing.
void tDcContainer::draw_background(litehtml::uint_ptr, const litehtml::background_paint &bg) {
  if (bg.color.alpha == 0) return;
  Fill(RectOf(bg.clip_box), RgbOf(bg.color));
}

// Each visible side is a solid strip along the inside of the box, whatever its line style; the
// radii are not used. Strips overlap at the corners, where the later one covers the earlier: left
// and right are drawn over top and bottom.
void tDcContainer::draw_borders(litehtml::uint_ptr, const litehtml::borders &borders,
                                const litehtml::position &draw_pos, bool) {
  const auto drawn = [](const litehtml::border &side) {
    return side.width > 0 && side.style != litehtml::border_style_none && side.style != litehtml::border_style_hidden &&
           side.color.alpha != 0;
  };
  const os::tRect box = RectOf(draw_pos);
  if (drawn(borders.top)) Fill({box.left, box.top, box.width, borders.top.width}, RgbOf(borders.top.color));
  // Measured back from the bottom edge: a box from 10 to 60 with a 2 pixel border gets its strip
  // at 58.
  if (drawn(borders.bottom))
    Fill({box.left, Clamped(BottomOf(box) - borders.bottom.width), box.width, borders.bottom.width},
         RgbOf(borders.bottom.color));
  if (drawn(borders.left)) Fill({box.left, box.top, borders.left.width, box.height}, RgbOf(borders.left.color));
  if (drawn(borders.right))
    Fill({Clamped(RightOf(box) - borders.right.width), box.top, borders.right.width, box.height},
         RgbOf(borders.right.color));
}

// The title, base address, links, clicks and cursor of a page have no effect here; these callbacks
// are deliberately empty bodies for the interface.
void tDcContainer::set_caption(const char *) {}

void tDcContainer::set_base_url(const char *) {}

void tDcContainer::link(const std::shared_ptr<litehtml::document> &, const litehtml::element::ptr &) {}

void tDcContainer::on_anchor_click(const char *, const litehtml::element::ptr &) {}

void tDcContainer::set_cursor(const char *) {}

// The case is changed in cp1251, where a letter is one byte, Cyrillic ones included; in UTF-8
// those take two. The result goes back into text as UTF-8.
void tDcContainer::transform_text(litehtml::tstring &text, litehtml::text_transform tt) {
  if (text.empty()) return;
  std::string cp = rtl::Utf8ToCp1251(text);
  switch (tt) {
    case litehtml::text_transform_uppercase:
      cp = rtl::AnsiUpperCase(cp);
      break;
    case litehtml::text_transform_lowercase:
      cp = rtl::AnsiLowerCase(cp);
      break;
    // Only the first character of the given text changes: "red fox" becomes "Red fox".
    case litehtml::text_transform_capitalize:
      cp[0] = rtl::AnsiUpperChar(cp[0]);
      break;
    // Returns before the conversion back, leaving text exactly as it came.
    case litehtml::text_transform_none:
      return;
  }
  text = rtl::Cp1251ToUtf8(cp);
}

// Style sheets the page links are not fetched: the panel draws from its own text only.
void tDcContainer::import_css(litehtml::tstring &text, const litehtml::tstring &, litehtml::tstring &) { text.clear(); }

// Narrows the clip by one more box. An axis marked not valid takes the extent of outer_, so it
// adds no limit of its own.
void tDcContainer::set_clip(const litehtml::position &pos, const litehtml::border_radiuses &, bool valid_x,
                            bool valid_y) {
  os::tRect rect = RectOf(pos);
  if (!valid_x) {
    rect.left = outer_.left;
    rect.width = outer_.width;
  }
  if (!valid_y) {
    rect.top = outer_.top;
    rect.height = outer_.height;
  }
  // The box is stored as given, not already cut, because del_clip works the clip out anew from
  // these boxes.
  clipStack_.push_back(rect);
  // With nothing in common the clip gets zero size. Intersecting that with any box gives nothing
  // again, so drawing stays off until del_clip.
  clip_ = Intersection(clip_, rect).value_or(os::tRect{clip_.left, clip_.top, 0, 0});
}

// An intersection can't be undone, so the last box is dropped and the rest are applied again from
// outer_. After boxes A and B, one call leaves outer_ cut by A. A call without a matching set_clip
// does nothing.
void tDcContainer::del_clip() {
  if (clipStack_.empty()) return;
  clipStack_.pop_back();
  clip_ = outer_;
  for (const auto &rect : clipStack_)
    clip_ = Intersection(clip_, rect).value_or(os::tRect{clip_.left, clip_.top, 0, 0});
}

// The page is laid out from 0, 0 with the size of outer_; the position of outer_ is not passed on.
void tDcContainer::get_client_rect(litehtml::position &client) const {
  client = litehtml::position(0, 0, outer_.width, outer_.height);
}

// Supplies the elements that treat attributes specially, matching tags without regard to case.
// Null leaves the tag to litehtml's own elements.
std::shared_ptr<litehtml::element> tDcContainer::create_element(const char *tag_name, const litehtml::string_map &,
                                                                const std::shared_ptr<litehtml::document> &doc) {
  if (tag_name == nullptr) return nullptr;
  if (litehtml::t_strcasecmp(tag_name, "body") == 0) return std::make_shared<tBodyElement>(doc);
  if (litehtml::t_strcasecmp(tag_name, "font") == 0) return std::make_shared<tFontElement>(doc);
  if (litehtml::t_strcasecmp(tag_name, "td") == 0 || litehtml::t_strcasecmp(tag_name, "th") == 0)
    return std::make_shared<tTableCellElement>(doc);
  return nullptr;
}

void tDcContainer::get_media_features(litehtml::media_features &media) const {
  // Media queries see two sizes: width and height are those of the page area, the device ones
  // those of the whole surface drawn on.
  const os::tPoint surface = os::DeviceContextSize(dc_);
  media.type = litehtml::media_type_screen;
  media.width = outer_.width;
  media.height = outer_.height;
  media.device_width = surface.x;
  media.device_height = surface.y;
  // Bits per colour component; the zeros below say that there is no palette and that the screen is
  // not monochrome.
  media.color = 8;
  media.color_index = 0;
  media.monochrome = 0;
  media.resolution = kDpi;
}

void tDcContainer::get_language(litehtml::tstring &language, litehtml::tstring &culture) const {
  language = "ru";
  culture = "RU";
}

std::optional<os::tRect> tDcContainer::Clipped(os::tRect rect) const { return Intersection(rect, clip_); }

// Fills only the part within the clip. An empty box, such as a strip of zero width, has no such
// part and draws nothing.
void tDcContainer::Fill(os::tRect rect, std::uint32_t colour) {
  if (const auto part = Clipped(rect)) os::DcFillRect(dc_, *part, colour);
}

}  // namespace pp::htmdraw
