/*
 * Finds where a page nests too deeply in one pass over its tags, without building a tree. Each
 * start tag that can hold content pushes its lower-case name on a stack, and an end tag pops back
 * to its match. The helpers take a position and move it on or return the next one, so the scan
 * never goes back.
 */
#include "platform/htmdraw/nesting_limit.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace pp::htmdraw {
namespace {

constexpr std::array<std::string_view, 16> kVoidElements = {"area",   "base",  "br",     "col",     "embed", "hr",
                                                            "img",    "input", "keygen", "link",    "meta",  "param",
                                                            "source", "track", "wbr",    "basefont"};
// Elements whose content is text up to their own end tag.
constexpr std::array<std::string_view, 6> kRawTextElements = {"script", "style", "textarea",
                                                              "title",  "xmp",   "noscript"};

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == ':'; }

// Leaves pos on the first character after the name; the result is empty when no name starts there.
std::string NameAt(std::string_view html, std::size_t &pos) {
  std::string name;
  while (pos < html.size() && IsNameChar(html[pos]))
    name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[pos++])));
  return name;
}

// The position after the '>' closing the tag at `pos`, skipping quoted attribute values.
std::size_t TagEnd(std::string_view html, std::size_t pos, bool &selfClosing) {
  char quote = 0;
  for (; pos < html.size(); ++pos) {
    const char c = html[pos];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      // Only a slash right before the '>' counts, as in "<div/>".
      selfClosing = pos > 0 && html[pos - 1] == '/';
      return pos + 1;
    }
  }
  // An unclosed tag or quote takes the rest of the page, which ends the caller's scan.
  return html.size();
}

// The position of the end tag of a raw text element, or the end of the page.
std::size_t RawTextEnd(std::string_view html, std::size_t pos, const std::string &name) {
  const std::string closing = "</" + name;
  for (; pos + closing.size() <= html.size(); ++pos) {
    bool same = true;
    // Only the page's side is lowered, as name already comes in lower case from NameAt.
    for (std::size_t i = 0; i < closing.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(html[pos + i])) == closing[i];
    if (same) return pos;
  }
  return html.size();
}

bool OneOf(const auto &names, const std::string &name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// The result is a view into the caller's characters, so it must not outlive them.
std::string_view CutDeepNesting(std::string_view html, int maxDepth, int maxTables) {
  std::vector<std::string> open;
  std::size_t pos = 0;
  while ((pos = html.find('<', pos)) != std::string_view::npos) {
    const std::size_t start = pos;
    const std::string_view rest = html.substr(pos);
    if (rest.starts_with("<!--")) {
      const std::size_t end = html.find("-->", pos + 4);
      pos = end == std::string_view::npos ? html.size() : end + 3;
    } else if (rest.starts_with("</")) {
      pos += 2;
      const std::string name = NameAt(html, pos);
      bool selfClosing = false;
      pos = TagEnd(html, pos, selfClosing);
      const auto it = std::find(open.rbegin(), open.rend(), name);
      // The base of the next reverse iterator points at the matched element itself, so it goes
      // too: with html, div, b, i open, "</div>" leaves html. An end tag without a match changes
      // nothing.
      if (!name.empty() && it != open.rend()) open.erase(std::next(it).base(), open.end());
    } else if (rest.size() > 1 && std::isalpha(static_cast<unsigned char>(rest[1])) != 0) {
      ++pos;
      const std::string name = NameAt(html, pos);
      bool selfClosing = false;
      pos = TagEnd(html, pos, selfClosing);
      if (OneOf(kRawTextElements, name)) {
        // Stops on the '<' of the end tag, which the next round reads as an ordinary end tag.
        pos = RawTextEnd(html, pos, name);
      } else if (!selfClosing && !OneOf(kVoidElements, name)) {
        open.push_back(name);
        // Tested after the push, so with a limit of 100 the 100th element stays and the 101st is
        // cut off together with its tag.
        if (static_cast<int>(open.size()) > maxDepth ||
            (name == "table" && std::count(open.begin(), open.end(), name) > maxTables))
          return html.substr(0, start);
      }
    } else if (rest.starts_with("<!") || rest.starts_with("<?")) {
      bool selfClosing = false;
      pos = TagEnd(html, pos, selfClosing);
    } else {
      ++pos;  // a '<' of the text
    }
  }
  return html;
}

}  // namespace pp::htmdraw
