// Elements of older pages that style by attributes. The body element with the attributes older pages style it by:
// bgcolor, text and the margins topmargin, leftmargin, rightmargin, bottommargin (also marginwidth, marginheight). They
// act as defaults of the page: a style sheet or the style attribute still overrides them.
#pragma once

#include <memory>

// litehtml.h declares what its element headers use without including it.
#include <litehtml.h>
// clang-format off
#include <el_body.h>
#include <el_font.h>
#include <el_td.h>
// clang-format on

namespace pp::htmdraw {

class tBodyElement final : public litehtml::el_body {
 public:
  explicit tBodyElement(const std::shared_ptr<litehtml::document> &doc);
  void parse_attributes() override;
};

// The font element, whose face attribute names the font family.
class tFontElement final : public litehtml::el_font {
 public:
  explicit tFontElement(const std::shared_ptr<litehtml::document> &doc);
  void parse_attributes() override;
};

// A table cell, whose colspan and rowspan are held to what a browser takes (1 to 1000 columns, 1 to
// 65534 rows; a value that is no number counts 1). The layout builds its grid from them as they stand:
// a span of minus a million wrote far outside the grid, and one of two thousand million columns asked
// for gigabytes.
class tTableCellElement final : public litehtml::el_td {
 public:
  explicit tTableCellElement(const std::shared_ptr<litehtml::document> &doc);
  void parse_attributes() override;
};

inline constexpr int kMaxColSpan = 1000;
inline constexpr int kMaxRowSpan = 65534;

}  // namespace pp::htmdraw
