/*
 * Holds the base style sheet as one zero-terminated string, which html_draw.cpp loads into its
 * litehtml context once, when the first page is drawn. The include is needed: a const array at
 * namespace scope is local to its file unless an extern declaration, here the header's, comes
 * before it.
 */
#include "platform/htmdraw/master_css.h"

namespace pp::htmdraw {

// Order counts between rules of equal weight: li is first listed among the blocks and becomes a
// list item only because its own rule comes later. A nested ul gets circles since "ul ul" is more
// specific than "ul". Margins in em follow the element's own font size, so an h1 under a 16px
// parent is 32px high in type with margins of about 21px. The text may hold quotes and line
// breaks, but not the closing delimiter of the raw string.
const char kMasterCss[] = R"css(
html { display: block; position: relative; }
head, style, script, title, meta, link, base { display: none; }
br { display: block; }
body { display: block; margin: 8px; }
div, p, address, blockquote, center, form, ul, ol, dl, dt, dd, li, h1, h2, h3, h4, h5, h6, pre, hr,
header, footer, section, article, nav, aside, main, fieldset, legend { display: block; }
p, blockquote, ul, ol, dl, pre { margin-top: 1em; margin-bottom: 1em; }
blockquote { margin-left: 40px; margin-right: 40px; }
center { text-align: center; }
h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; font-weight: bold; }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; font-weight: bold; }
h3 { font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; font-weight: bold; }
h4 { margin-top: 1.33em; margin-bottom: 1.33em; font-weight: bold; }
h5 { font-size: 0.83em; margin-top: 1.67em; margin-bottom: 1.67em; font-weight: bold; }
h6 { font-size: 0.67em; margin-top: 2.33em; margin-bottom: 2.33em; font-weight: bold; }
b, strong, th { font-weight: bold; }
i, em, cite, var, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
pre, code, tt, kbd, samp { font-family: monospace; }
pre { white-space: pre; }
nobr { white-space: nowrap; }
small { font-size: smaller; }
big { font-size: larger; }
sub { vertical-align: sub; font-size: smaller; }
sup { vertical-align: super; font-size: smaller; }
a { color: #0000FF; text-decoration: underline; }
ul, ol { padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
li { display: list-item; }
ul ul, ol ul { list-style-type: circle; }
hr { border: 1px inset #808080; margin-top: 0.5em; margin-bottom: 0.5em; }
img { display: inline-block; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { text-align: center; }
caption { display: table-caption; text-align: center; }
)css";

}  // namespace pp::htmdraw
