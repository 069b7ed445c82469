#include "support/html_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/device_context.h"
#include "platform/rtl/cp1251.h"
#include "platform/toolkit/image.h"
#include "platform/toolkit/svg_canvas.h"

namespace pp {
namespace {

using namespace pp::literals;
using os::tDrawOp;

// The page the information panel makes of a two-line text.
std::string PanelHtml() {
  // The first piece is wrapped in std::string so that the parts can be joined with +. The word in
  // the page is in code page 1251, so searches in the recorded operations must use the same
  // encoding.
  return std::string(
             R"(<body scroll="no" color="black" bgcolor="#FFFFC0" style="scrollbar-3dlight-color:#FFFFC0;)"
             R"(scrollbar-arrow-color:#FFFFC0;scrollbar-base-color:#FFFFC0;scrollbar-darkshadow-color:#FFFFC0;)"
             R"(scrollbar-face-color:#FFFFC0;scrollbar-highlight-color:#FFFFC0;scrollbar-shadow-color:#FFFFC0;")"
             R"(  topmargin="3" leftmargin="5" rightmargin="0" bottommargin="0"><font face="serif,tahoma"><b>)") +
         std::string("Баланс"_cp) + "<br>10.00<br></b></font></body>";
}

// Shared edges count as inside, so a fill of exactly the outer rectangle passes.
bool Inside(os::tRect inner, os::tRect outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.Right() <= outer.Right() &&
         inner.Bottom() <= outer.Bottom();
}

// Matches the whole text of an operation, not a part of it. The pointer leads into `ops` and is
// valid only as long as that vector is; null means no such text was drawn.
const tDrawOp *FindText(const std::vector<tDrawOp> &ops, std::string_view text) {
  const auto it = std::find_if(ops.begin(), ops.end(),
                               [&](const tDrawOp &op) { return op.kind == tDrawOp::tKind::kText && op.text == text; });
  return it == ops.end() ? nullptr : &*it;
}

class HtmlDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::LoadHtmlDrawLibrary(PP_HTML_DRAW_FOLDER);
    draw_ = support::DrawHtmlEntry();
    // A fatal failure here keeps the test body from running, which would otherwise call through a
    // null pointer.
    ASSERT_NE(draw_, nullptr);
  }
  void TearDown() override {
    // Zero means the test never made a surface of its own.
    if (dc_ != 0) os::DestroyDeviceContext(dc_);
    support::FreeHtmlDrawLibrary();
  }

  // Draws `html` as the panel does: into a surface of width x height over the rectangle
  // (left, top, right, bottom); answers what was drawn after the surface's own white fill.
  std::vector<tDrawOp> Draw(const std::string &html, os::tRect rect, int width, int height, int32_t *answer = nullptr) {
    // The surface is made on the first call and kept for later ones. Resizing drops what was
    // recorded before and leaves just the white fill, so each call returns only its own page's
    // operations.
    if (dc_ == 0) dc_ = os::CreateDeviceContext(width, height);
    os::ResizeDeviceContext(dc_, width, height);
    // The rectangle is held as left, top, width and height, while the entry takes the right and
    // bottom edges: the panel's -3 and 273 become a right edge of 270.
    const int32_t result = draw_(html.c_str(), 0, dc_, rect.left, rect.top, rect.Right(), rect.Bottom());
    if (answer != nullptr) *answer = result;
    auto ops = os::DeviceContextOps(dc_);
    // Removes the white fill that resizing records first; without this, ops.front() would not be
    // the page's own background.
    ops.erase(ops.begin());
    return ops;
  }

  tDrawHTMLEx draw_ = nullptr;
  std::uint32_t dc_ = 0;
};

// The panel's image of 260 x 40 pixels: a bitmap 10 and 15 pixels larger, drawn from (-3, -3).
constexpr os::tRect kPanelRect{-3, -3, 273, 58};

TEST_F(HtmlDrawTest, PanelPageFillsItsColourAndDrawsBoldLinesInsideTheMargins) {
  int32_t answer = 0;
  const auto ops = Draw(PanelHtml(), kPanelRect, 270, 55, &answer);
  EXPECT_EQ(answer, 1);

  ASSERT_FALSE(ops.empty());
  // The background must come first, or it would cover the text. It fills the whole rectangle,
  // including the part left of and above the surface.
  EXPECT_EQ(ops.front().kind, tDrawOp::tKind::kFillRect);
  EXPECT_EQ(ops.front().colour, 0xFFFFC0u);
  EXPECT_EQ(ops.front().rect, kPanelRect);

  const tDrawOp *first = FindText(ops, "Баланс"_cp);
  const tDrawOp *second = FindText(ops, "10.00");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  for (const tDrawOp *line : {first, second}) {
    EXPECT_TRUE(line->font.bold);
    EXPECT_EQ(line->font.name, "Tahoma");  // "serif" has no metrics of its own
    EXPECT_EQ(line->colour, 0x000000u);
    // -3 + 5 = 2, so the margin counts from the rectangle's edge and not from the surface's. The
    // top margin below works the same way: -3 + 3 = 0.
    EXPECT_EQ(line->from.x, kPanelRect.left + 5);  // leftmargin
    // For a text, `rect` is the area it is clipped to, not its own extent; the extent is worked
    // out from the font below.
    EXPECT_EQ(line->rect, kPanelRect);
    EXPECT_TRUE(Inside({line->from.x, line->from.y, os::TextWidth(line->font, line->text), os::LineHeight(line->font)},
                       kPanelRect));
  }
  EXPECT_EQ(first->from.y, kPanelRect.top + 3);  // topmargin
  EXPECT_GE(second->from.y, first->from.y + os::LineHeight(first->font));
  // Only the two lines are text: the scroll bar colours and the body's own attributes draw nothing.
  EXPECT_EQ(std::count_if(ops.begin(), ops.end(), [](const tDrawOp &op) { return op.kind == tDrawOp::tKind::kText; }),
            2);
}

TEST_F(HtmlDrawTest, FontsColoursAndTablesFollowTheMarkup) {
  struct tCase {
    const char *html;
    const char *text;
    const char *face;
    bool bold;
    std::uint32_t colour;
    int height;
  };
  // Generic names are mapped, serif to Arial and monospace to Courier New, and of a list with a
  // quoted name the first face is taken. Without a size the height is 16 pixels; 10pt gives 10 *
  // 96 / 72 = 13.3, rounded to 13.
  const tCase cases[] = {
      {"<font face='Courier New'>mono</font>", "mono", "Courier New", false, 0x000000, 16},
      {"<font face='serif'>plain</font>", "plain", "Arial", false, 0x000000, 16},
      {"<font face='\"MS Sans Serif\", Arial' color='#FF0000'>red</font>", "red", "MS Sans Serif", false, 0xFF0000, 16},
      {"<b style='font-size:10pt'>big</b>", "big", "Arial", true, 0x000000, 13},
      {"<span style='color:#00FF00;font-family:monospace'>green</span>", "green", "Courier New", false, 0x00FF00, 16},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.html);
    const auto ops = Draw(c.html, {0, 0, 300, 100}, 300, 100);
    const tDrawOp *text = FindText(ops, c.text);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->font.name, c.face);
    EXPECT_EQ(text->font.bold, c.bold);
    EXPECT_EQ(text->colour, c.colour);
    EXPECT_EQ(text->font.height, c.height);
  }

  const auto ops =
      Draw("<table><tr><td>left</td><td>right</td></tr><tr><td>below</td></tr></table>", {0, 0, 300, 100}, 300, 100);
  const tDrawOp *left = FindText(ops, "left");
  const tDrawOp *right = FindText(ops, "right");
  const tDrawOp *below = FindText(ops, "below");
  ASSERT_TRUE(left != nullptr && right != nullptr && below != nullptr);
  // Cells of one row share their top, and the second starts no earlier than the first one's text
  // ends. The next row goes back to the first column's left edge.
  EXPECT_EQ(right->from.y, left->from.y);
  EXPECT_GE(right->from.x, left->from.x + os::TextWidth(left->font, "left"));
  EXPECT_EQ(below->from.x, left->from.x);
  EXPECT_GT(below->from.y, left->from.y);
}

TEST_F(HtmlDrawTest, NothingIsDrawnOutsideTheRectangle) {
  // Covers 10 to 110 across and 10 to 50 down on a surface of 200 x 200, so anything drawn too far
  // would still land on the surface and be recorded.
  const os::tRect rect{10, 10, 100, 40};
  // Each page but the last pushes past an edge: by a width of 500, by a margin of 200 downwards,
  // or by a negative left margin with a wide table.
  const char *pages[] = {
      "<body bgcolor='#FF0000'><div style='width:500px;background:#00FF00'>wide</div></body>",
      "<body><p>near</p><div style='margin-top:200px'>far below</div></body>",
      "<body leftmargin='-50'><table border='1' width='400'><tr><td>cell one</td><td>cell two</td></tr></table></body>",
      "<ul><li>one</li><li>two</li></ul><ol><li>three</li></ol><hr><u>under</u>",
  };
  for (const char *page : pages) {
    SCOPED_TRACE(page);
    const auto ops = Draw(page, rect, 200, 200);
    ASSERT_FALSE(ops.empty());
    for (const auto &op : ops) {
      if (op.kind == tDrawOp::tKind::kText) {
        // A text may start outside and be cut by its clip area, so the clip area is checked here
        // and not the start point.
        EXPECT_TRUE(Inside(op.rect, rect));
        // A text drawn at all reaches into the rectangle.
        EXPECT_LT(op.from.y, rect.Bottom());
      } else if (op.kind == tDrawOp::tKind::kLine) {
        EXPECT_TRUE(rect.Contains(op.from) && rect.Contains(op.to));
      } else {
        EXPECT_TRUE(Inside(op.rect, rect))
            << op.rect.left << "," << op.rect.top << " " << op.rect.width << "x" << op.rect.height;
      }
    }
  }
  // The margin of 200 puts the second block below the bottom edge at 50, so its words must not be
  // recorded at all, not merely clipped.
  const auto ops = Draw(pages[1], rect, 200, 200);
  EXPECT_EQ(FindText(ops, "far"), nullptr);
  EXPECT_EQ(FindText(ops, "below"), nullptr);
}

TEST_F(HtmlDrawTest, FaultyPagesAnswerWithoutHarm) {
  const std::string huge = "<p>" + std::string(1 << 20, 'x') + " " + std::string(100000, 'y') + "</p>";
  std::string deep;
  for (int i = 0; i < 20000; ++i) deep += "<div><b><table><tr><td>";
  std::string tables;
  for (int i = 0; i < 40; ++i) tables += "<table><tr><td>";
  std::string bytes;
  for (int i = 1; i < 256; ++i) bytes += static_cast<char>(i);
  const std::string pages[] = {
      "",
      "<<<>>>&&&;</></b></body></html><html>",
      "<table><tr><td><table><td></tr></table>text</td>",
      "<body bgcolor='nonsense' topmargin='x' leftmargin='99999999999'><font face='' size='-99'>t</font>",
      "<style>body{margin:-100000px} *{font-size:100000px}</style>big",
      "<div style='width:-5px;height:9999999px;position:fixed;overflow:hidden'>x</div>",
      huge,
      deep,
      tables + "cell",
      bytes,
      // Spans far outside what a table can have: the layout built its grid from them unchecked.
      "<table><tr><td colspan=\"-16843010\">x</td><td rowspan=\"-1000000\">y</td></tr></table>",
      "<table><tr><th colspan=\"99999999999\" rowspan=\"2147483647\">x</th></tr><tr><td>y</td></tr></table>",
      // Boxes whose far edge lies past the range of int: clipping them overflowed.
      "<div style=\"width:1677724160px;height:10px;margin-left:1660947251px;overflow:hidden\"><b>x</b></div>"
      "<div style=\"width:1677724160px;margin:1660947251px;border:3px solid red;overflow:hidden\">y</div>",
  };
  for (const auto &page : pages) {
    SCOPED_TRACE(page.substr(0, 60));
    int32_t answer = -1;
    Draw(page, kPanelRect, 270, 55, &answer);
    EXPECT_TRUE(answer == 0 || answer == 1);
  }
}

// A page nested too deeply for the layout is drawn up to where it gets too deep.
TEST_F(HtmlDrawTest, DeepNestingIsCutWhereItGetsTooDeep) {
  const auto nested = [](const std::string &open, int depth, const std::string &text) {
    std::string page = "<p>before</p>";
    for (int i = 0; i < depth; ++i) page += open;
    return page + text;
  };
  const auto big = os::tRect{0, 0, 2000, 2000};
  EXPECT_NE(FindText(Draw(nested("<table><tr><td>", 4, "inside"), big, 2000, 2000), "inside"), nullptr);
  EXPECT_NE(FindText(Draw(nested("<div>", 95, "inside"), big, 2000, 2000), "inside"), nullptr);
  for (const auto &page : {nested("<table><tr><td>", 5, "inside"), nested("<div>", 101, "inside"),
                           nested("<span><i>", 100000, "inside")}) {
    const auto ops = Draw(page, big, 2000, 2000);
    EXPECT_NE(FindText(ops, "before"), nullptr);
    EXPECT_EQ(FindText(ops, "inside"), nullptr);
  }
}

// Border spacing is never negative: a negative cellspacing or border-spacing lays the table out as
// no spacing does. (The layout widened columns step by step towards the negative spacing, and with
// wide spans it never finished.)
TEST_F(HtmlDrawTest, NegativeBorderSpacingCountsAsNone) {
  const auto page = [](const std::string &table) {
    return table + "<tr><td colspan=\"2\">wide cell</td></tr><tr><td>one</td><td>two</td></tr></table>";
  };
  const auto positions = [&](const std::string &html) {
    std::vector<std::pair<os::tRect, os::tPoint>> drawn;
    for (const auto &op : Draw(html, {0, 0, 300, 100}, 300, 100)) drawn.emplace_back(op.rect, op.from);
    return drawn;
  };
  const auto none = positions(page("<table border=\"1\" cellspacing=\"0\">"));
  ASSERT_FALSE(none.empty());
  EXPECT_EQ(positions(page("<table border=\"1\" cellspacing=\"-5\">")), none);
  EXPECT_EQ(positions(page("<table border=\"1\" style=\"border-spacing:-5px\">")), none);
  EXPECT_NE(positions(page("<table border=\"1\" cellspacing=\"5\">")), none);
}

// Sizes past what a panel could show are held to the layout's bounds, so that they draw as the bound
// itself does; below the bounds a page is drawn as it asks. (Lengths of a thousand million pixels and
// percentages of percentages kept the table layout busy for minutes.)
TEST_F(HtmlDrawTest, SizesPastTheLayoutsBoundsDrawAsTheBounds) {
  const os::tRect rect{0, 0, 400, 100};
  const auto textOf = [&](const std::string &html, std::string_view text) {
    const auto ops = Draw(html, rect, 400, 100);
    const tDrawOp *found = FindText(ops, text);
    return found == nullptr ? std::optional<tDrawOp>{} : std::optional<tDrawOp>{*found};
  };
  struct tCase {
    const char *asked;
    const char *bound;  // the same page at the bound, or what it draws as when that is plainer
    const char *text;   // what is compared
  };
  const tCase cases[] = {
      // A width of more than all of the box is all of it: the text stays at the right edge of the panel.
      {"<div style='width:300%;text-align:right'>r</div>", "<div style='width:100%;text-align:right'>r</div>", "r"},
      {"<div style='width:50%'><div style='width:1000%;text-align:right'>r</div></div>",
       "<div style='width:50%'><div style='width:100%;text-align:right'>r</div></div>", "r"},
      // A box far too wide is the widest box there is.
      {"<div style='margin-left:-9800px;width:1677724160px;text-align:right'>m</div>",
       "<div style='margin-left:-9800px;width:10000px;text-align:right'>m</div>", "m"},
      // A negative width is none.
      {"<div style='width:-50px;text-align:right'>r</div>", "<div style='text-align:right'>r</div>", "r"},
      // Spacing far too wide for a table is the widest spacing there is.
      {"<table style='border-spacing:1311218px 0;margin-left:-10000px'><tr><td>a</td><td>c</td></tr></table>",
       "<table style='border-spacing:10000px 0;margin-left:-10000px'><tr><td>a</td><td>c</td></tr></table>", "a"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.asked);
    const auto expected = textOf(c.bound, c.text);
    ASSERT_TRUE(expected.has_value());
    const auto drawn = textOf(c.asked, c.text);
    EXPECT_TRUE(drawn.has_value());
    if (!drawn) continue;
    EXPECT_EQ(drawn->from.x, expected->from.x);
    EXPECT_EQ(drawn->from.y, expected->from.y);
  }
  // A font far too large is the largest font there is.
  const auto huge = textOf("<span style='font-size:100000px'>F</span>", "F");
  ASSERT_TRUE(huge.has_value());
  EXPECT_EQ(huge->font.height, 500);
  const auto large = textOf("<span style='font-size:80px'>F</span>", "F");
  ASSERT_TRUE(large.has_value());
  EXPECT_EQ(large->font.height, 80);
}

// A table has at most a hundred columns: the cells of a row past them are dropped, and a span that
// reaches past them ends at the last.
TEST_F(HtmlDrawTest, ATableHasAtMostAHundredColumns) {
  std::string row;
  for (int i = 0; i < 150; ++i) row += "<td>" + std::to_string(i) + "</td>";
  const std::string page = "<table style='font-size:8px' cellspacing='0' cellpadding='0'><tr>" + row +
                           "</tr><tr><td colspan='5000'>wide</td><td>after</td></tr></table>";
  const auto ops = Draw(page, {0, 0, 8000, 100}, 8000, 100);
  EXPECT_NE(FindText(ops, "0"), nullptr);
  const tDrawOp *last = FindText(ops, "99");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(FindText(ops, "100"), nullptr);
  EXPECT_EQ(FindText(ops, "149"), nullptr);
  EXPECT_NE(FindText(ops, "wide"), nullptr);
  EXPECT_EQ(FindText(ops, "after"), nullptr);
}

// The text's count of open tables misses tables the parser keeps open: a "</body>" inside a cell closes
// nothing, so here each table lies inside the one before. The document as parsed is cut all the same.
// (Eight tables: the text's count stops at one.)
TEST_F(HtmlDrawTest, TablesNestedDeeperThanTheTextShowsAreCut) {
  std::string page = "<p>before</p>";
  for (int i = 0; i < 8; ++i) page += "<body><table><tr><td>x </body>";
  const auto ops = Draw(page + " inside", {0, 0, 2000, 2000}, 2000, 2000);
  EXPECT_NE(FindText(ops, "before"), nullptr);
  EXPECT_EQ(FindText(ops, "inside"), nullptr);
}

TEST_F(HtmlDrawTest, NoTextOrSurfaceOrRectangleDrawsNothing) {
  // Made here and not through Draw, so that nothing is drawn before the cases run; stored in
  // `dc_`, it is destroyed by TearDown.
  dc_ = os::CreateDeviceContext(50, 50);
  const std::string html = PanelHtml();
  const std::uint32_t unknown = dc_ + 1000;
  // Makes sure the made-up handle really names no surface, otherwise the case would prove nothing.
  ASSERT_FALSE(os::IsDeviceContext(unknown));
  struct tCase {
    const char *html;
    std::uint32_t dc;
    os::tRect rect;
  };
  // The last two rectangles are empty: one has no width, the other has its bottom at 5, above its
  // top at 10.
  const tCase cases[] = {
      {nullptr, dc_, {0, 0, 50, 50}},       {html.c_str(), unknown, {0, 0, 50, 50}}, {html.c_str(), 0, {0, 0, 50, 50}},
      {html.c_str(), dc_, {10, 10, 0, 20}}, {html.c_str(), dc_, {10, 10, 20, -5}},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(draw_(c.html, 0, c.dc, c.rect.left, c.rect.top, c.rect.Right(), c.rect.Bottom()), 0);
    EXPECT_EQ(os::DeviceContextOps(dc_).size(), 1u);  // the surface's own white fill only
  }
}

TEST(HtmlDrawLibraryTest, FolderWithoutTheLibraryLeavesNoEntry) {
  // The clock reading in the name keeps runs from meeting in the same folder.
  const auto folder =
      std::filesystem::temp_directory_path() /
      ("pp_no_html_draw_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::filesystem::create_directories(folder);
  // The real library is loaded first, so the second load must also drop the entry that is already
  // there and not merely fail to find one.
  support::LoadHtmlDrawLibrary(PP_HTML_DRAW_FOLDER);
  ASSERT_NE(support::DrawHtmlEntry(), nullptr);
  support::LoadHtmlDrawLibrary(folder.string() + "/");
  EXPECT_EQ(support::DrawHtmlEntry(), nullptr);
  std::filesystem::remove_all(folder);
}

// The panel as the window shows it: the image control replays its surface through the SVG canvas.
TEST_F(HtmlDrawTest, PanelPaintsToSvg) {
  toolkit::tImage image(nullptr, "imgAdditionalInfo");
  image.SetBounds({0, 0, 260, 40});
  // The picture is larger than the control's 260 x 40 bounds, and its size gives the right and
  // bottom edges passed to the entry below.
  image.SetPictureSize(270, 55);
  const std::string html = PanelHtml();
  // Draws into the control's own surface, so `dc_` stays zero and TearDown has nothing to destroy.
  ASSERT_EQ(draw_(html.c_str(), 0, image.DeviceContext(), -3, -3, 270, 55), 1);
  const std::string svg = toolkit::PaintToSvg(image);
  // Writes the picture to a folder named by the environment, for viewing by eye. Without the
  // variable no file is made, and a failed write does not fail the test.
  if (const char *dir = std::getenv("PP_SVG_OUT")) std::ofstream(std::string(dir) + "/html_panel.svg") << svg;
  // Here the word is searched without the code page conversion, so the SVG canvas must have
  // converted the text back from code page 1251.
  EXPECT_NE(svg.find("Баланс"), std::string::npos);
  EXPECT_NE(svg.find("#FFFFC0"), std::string::npos);
}

}  // namespace
}  // namespace pp
