/*
 * Breaks a text into lines and measures the result. LayoutText splits at line breaks, then expands
 * tabs line by line, then wraps; tabs go before wrapping because WrapLine breaks at blanks and
 * would take a tab for part of a word.
 */
#include "platform/toolkit/text_layout.h"

#include <algorithm>

namespace pp::toolkit {
namespace {

std::vector<std::string> SplitLines(std::string_view text) {
  // Starting with one line makes an empty text one empty line, which still counts in the block's
  // height.
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += text[i];
    }
  }
  return lines;
}

void WrapLine(const os::tFontSpec &font, const std::string &line, int maxWidth, std::vector<std::string> &out) {
  std::string current;
  std::size_t pos = 0;
  while (pos < line.size()) {
    // The next word with the blanks in front of it.
    std::size_t end = pos;
    while (end < line.size() && line[end] == ' ') ++end;
    while (end < line.size() && line[end] != ' ') ++end;
    const std::string piece = line.substr(pos, end - pos);
    // A piece that starts a line is taken whatever its width, so an overlong word is not cut.
    if (!current.empty() && os::TextWidth(font, current + piece) > maxWidth) {
      out.push_back(current);
      current =
          piece.substr(piece.find_first_not_of(' ') == std::string::npos ? piece.size() : piece.find_first_not_of(' '));
    } else {
      current += piece;
    }
    pos = end;
  }
  out.push_back(current);
}

}  // namespace

std::string ExpandTabs(const os::tFontSpec &font, std::string_view line) {
  const int stop = std::max(1, 8 * os::AverageCharWidth(font));
  const int space = std::max(1, os::TextWidth(font, " "));
  std::string out;
  for (const char ch : line) {
    if (ch != '\t') {
      out += ch;
      continue;
    }
    const int width = os::TextWidth(font, out);
    const int next = (width / stop + 1) * stop;
    // Rounds up so that the text reaches the stop: with stop 48, a 3-wide blank and width 50, next
    // is 96 and (46 + 2) / 3 gives 16 blanks, ending at 98.
    out.append(static_cast<std::size_t>(std::max(1, (next - width + space - 1) / space)), ' ');
  }
  return out;
}

tTextBlock LayoutText(const os::tFontSpec &font, std::string_view text, int maxWidth, bool expandTabs) {
  tTextBlock block;
  for (auto &line : SplitLines(text)) {
    if (expandTabs) line = ExpandTabs(font, line);
    if (maxWidth > 0)
      WrapLine(font, line, maxWidth, block.lines);
    else
      block.lines.push_back(line);
  }
  for (const auto &line : block.lines) block.width = std::max(block.width, os::TextWidth(font, line));
  block.height = static_cast<int>(block.lines.size()) * os::LineHeight(font);
  return block;
}

}  // namespace pp::toolkit
