/*
 * Turns information text into the HTML page of the panel, going through plain text line by line.
 * The prefix opens the body, font and bold tags that the suffix closes, so the two must change
 * together.
 */
#include "windows/info_panel.h"

#include "platform/rtl/text.h"

namespace pp::windows {
namespace {

constexpr std::string_view kBodyPrefix =
    "<body scroll=\"no\" color=\"black\" bgcolor=\"#FFFFC0\" "
    "style=\"scrollbar-3dlight-color:#FFFFC0;scrollbar-arrow-color:#FFFFC0;scrollbar-base-color:#FFFFC0;"
    "scrollbar-darkshadow-color:#FFFFC0;scrollbar-face-color:#FFFFC0;scrollbar-highlight-color:#FFFFC0;"
    "scrollbar-shadow-color:#FFFFC0;\"  topmargin=\"3\" leftmargin=\"5\" rightmargin=\"0\" bottommargin=\"0\">"
    "<font face=\"serif,tahoma\"><b>";
constexpr std::string_view kBodySuffix = "</b></font></body>";

}  // namespace

std::string InfoPanelHtml(std::string_view text) {
  if (!text.empty() && text.find("</body>") != std::string_view::npos) return std::string(text);
  std::string html(kBodyPrefix);
  // Lines end at CR LF, a lone CR or a lone LF.
  std::size_t start = 0;
  // An empty text skips the loop and gives an empty page; a line end at the very end adds no blank
  // line.
  while (start < text.size()) {
    auto end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    html += rtl::TrimView(text.substr(start, end - start));
    html += "<br>";
    // Steps over the LF of a pair, so that "a\r\nb" gives two lines and not a blank one between
    // them.
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  html += kBodySuffix;
  return html;
}

}  // namespace pp::windows
