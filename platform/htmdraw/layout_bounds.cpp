#include "platform/htmdraw/layout_bounds.h"

#include <algorithm>
#include <cmath>
#include <string>

// litehtml.h declares what its element headers use without including it.
// clang-format off
#include <html_tag.h>
// clang-format on

namespace pp::htmdraw {
namespace {

// The library keeps an element's computed style in protected members and has no way to set them; the
// bounds must reach every element, the ones it makes itself included. Members named through a class
// derived from html_tag are pointers to html_tag's members, which apply to any element of it.
struct tStyle : litehtml::html_tag {
  static constexpr auto kFontSize = &tStyle::m_font_size;
  static constexpr auto kLineHeight = &tStyle::m_line_height;
  static constexpr auto kMargins = &tStyle::m_css_margins;
  static constexpr auto kPadding = &tStyle::m_css_padding;
  static constexpr auto kBorders = &tStyle::m_css_borders;
  static constexpr auto kOffsets = &tStyle::m_css_offsets;
  static constexpr auto kTextIndent = &tStyle::m_css_text_indent;
  static constexpr auto kWidth = &tStyle::m_css_width;
  static constexpr auto kHeight = &tStyle::m_css_height;
  static constexpr auto kMinWidth = &tStyle::m_css_min_width;
  static constexpr auto kMinHeight = &tStyle::m_css_min_height;
  static constexpr auto kMaxWidth = &tStyle::m_css_max_width;
  static constexpr auto kMaxHeight = &tStyle::m_css_max_height;
  static constexpr auto kSpacingX = &tStyle::m_css_border_spacing_x;
  static constexpr auto kSpacingY = &tStyle::m_css_border_spacing_y;
  static constexpr auto kSpacingXPixels = &tStyle::m_border_spacing_x;
  static constexpr auto kSpacingYPixels = &tStyle::m_border_spacing_y;
  static constexpr auto kGrid = &tStyle::m_grid;
  static constexpr auto kMarginPixels = &tStyle::m_margins;
  static constexpr auto kPaddingPixels = &tStyle::m_padding;
  static constexpr auto kBorderPixels = &tStyle::m_borders;
};

enum class tSign { kAny, kNotNegative };

// A length as the layout takes it: a percentage of the containing box, or pixels (lengths in other
// units are pixels by now, and the layout takes the few it does not convert as pixels too).
void Bound(litehtml::css_length &length, tSign sign) {
  if (length.is_predefined()) return;
  const bool percent = length.units() == litehtml::css_units_percentage;
  const float most = percent ? kMaxPercent : static_cast<float>(kMaxLength);
  const float least = sign == tSign::kNotNegative ? 0.0F : -most;
  const float value = length.val();
  length.set_value(std::isnan(value) ? 0.0F : std::clamp(value, least, most), length.units());
}

// A width or height: negative is no size given.
void BoundSize(litehtml::css_length &length) {
  if (!length.is_predefined() && length.val() < 0)
    length.predef(0);
  else
    Bound(length, tSign::kNotNegative);
}

void Bound(litehtml::css_margins &sides, tSign sign) {
  for (auto *side : {&sides.left, &sides.right, &sides.top, &sides.bottom}) Bound(*side, sign);
}

void Bound(litehtml::margins &pixels, int least) {
  for (int *side : {&pixels.left, &pixels.right, &pixels.top, &pixels.bottom})
    *side = std::clamp(*side, least, kMaxLength);
}

void BoundStyle(litehtml::html_tag &tag) {
  tag.*tStyle::kFontSize = std::clamp(tag.*tStyle::kFontSize, 0, kMaxFontSize);
  tag.*tStyle::kLineHeight = std::clamp(tag.*tStyle::kLineHeight, 0, kMaxLength);
  Bound(tag.*tStyle::kMargins, tSign::kAny);
  Bound(tag.*tStyle::kPadding, tSign::kNotNegative);
  auto &borders = tag.*tStyle::kBorders;
  for (auto *border : {&borders.left, &borders.right, &borders.top, &borders.bottom})
    Bound(border->width, tSign::kNotNegative);
  auto &radius = borders.radius;
  for (auto *corner : {&radius.top_left_x, &radius.top_left_y, &radius.top_right_x, &radius.top_right_y,
                       &radius.bottom_left_x, &radius.bottom_left_y, &radius.bottom_right_x, &radius.bottom_right_y})
    Bound(*corner, tSign::kNotNegative);
  auto &offsets = tag.*tStyle::kOffsets;
  for (auto *offset : {&offsets.left, &offsets.right, &offsets.top, &offsets.bottom}) Bound(*offset, tSign::kAny);
  Bound(tag.*tStyle::kTextIndent, tSign::kAny);
  for (auto size : {tStyle::kWidth, tStyle::kHeight, tStyle::kMaxWidth, tStyle::kMaxHeight}) BoundSize(tag.*size);
  for (auto size : {tStyle::kMinWidth, tStyle::kMinHeight, tStyle::kSpacingX, tStyle::kSpacingY})
    Bound(tag.*size, tSign::kNotNegative);
  for (auto spacing : {tStyle::kSpacingXPixels, tStyle::kSpacingYPixels})
    tag.*spacing = std::clamp(tag.*spacing, 0, kMaxLength);
  Bound(tag.*tStyle::kMarginPixels, -kMaxLength);
  Bound(tag.*tStyle::kPaddingPixels, 0);
  Bound(tag.*tStyle::kBorderPixels, 0);
}

// Drops the cells of each row that start past the last column a table may have, and ends the spans
// that reach past it there.
void BoundColumns(litehtml::table_grid &grid) {
  for (int row = 0; row < grid.rows_count(); ++row)
    for (int col = 0; col < grid.cols_count(); ++col) {
      const litehtml::table_cell *cell = grid.cell(col, row);
      if (cell == nullptr || cell->el == nullptr) continue;
      if (col >= kMaxColumns) {
        if (const auto parent = cell->el->parent()) parent->removeChild(cell->el);
      } else if (cell->colspan > kMaxColumns - col) {
        cell->el->set_attr("colspan", std::to_string(kMaxColumns - col).c_str());
      }
    }
}

void BoundElements(const litehtml::element::ptr &element) {
  if (auto *tag = dynamic_cast<litehtml::html_tag *>(element.get())) {
    BoundStyle(*tag);
    if (const auto &grid = tag->*tStyle::kGrid; grid != nullptr && grid->cols_count() > kMaxColumns)
      BoundColumns(*grid);
  }
  for (std::size_t i = 0; i < element->get_children_count(); ++i)
    BoundElements(element->get_child(static_cast<int>(i)));
}

}  // namespace

void BoundLayout(const litehtml::element::ptr &root) {
  if (root == nullptr) return;
  BoundElements(root);
  root->init();
}

}  // namespace pp::htmdraw
