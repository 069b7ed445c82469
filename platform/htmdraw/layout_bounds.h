// Bounds on the sizes a page may ask of the layout, so that no page can make it run for minutes or
// overflow its integer arithmetic. The layout works in int pixels and widens or narrows table columns
// one pixel per pass over all the columns: a page with a length of a thousand million pixels (a
// padding of 1372715em, a cell spacing of 1311218 times a thousand columns) kept it busy for minutes,
// and percentages of percentages grow without end. No page of a panel comes near these bounds.
#pragma once

#include <litehtml.h>

namespace pp::htmdraw {

// Any length, in pixels: widths, heights, margins, paddings, borders, offsets, indents, spacings,
// line heights. Also the widest a page is laid out.
inline constexpr int kMaxLength = 10000;
// A font's size, in pixels.
inline constexpr int kMaxFontSize = 500;
// A percentage of the containing box: at most all of it, so that boxes nested in boxes cannot grow.
inline constexpr float kMaxPercent = 100;
// Columns of one table's grid: a row's cells past it are dropped, and a span that would reach past it
// ends there.
inline constexpr int kMaxColumns = 100;

// Holds every element of the document as parsed to the bounds above, and builds the tables' grids
// again from the bounded cells (the grids copy the cells' widths when they are built). Lengths that
// cannot be negative (widths, heights, paddings, borders, spacings) count as none when they are; a
// negative width or height counts as none given.
void BoundLayout(const litehtml::element::ptr &root);

}  // namespace pp::htmdraw
