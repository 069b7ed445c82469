/*
 * Keeps tagged texts in one vector and converts them to and from line text and delimited text.
 * With sorting on, Add places each item by the binary search in Find, which works only while the
 * items are in the order CompareStrings gives; re-sorting after a change of case sensitivity and
 * refusing positional writes both serve that rule. The parsing setters feed their items through
 * Add, so a sorted list applies its order and duplicate rule to them too. The free comma-text
 * functions use the same joining and reading templates without a list.
 */
#include "platform/rtl/string_list.h"

#include <algorithm>
#include <iterator>
#include <numeric>

#include "platform/rtl/errors.h"
#include "platform/rtl/text.h"

namespace pp::rtl {
namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) >= 1 && static_cast<unsigned char>(c) <= 0x20; }

// Reads a quoted item starting at text[pos] == quote and moves pos past it. "" inside is one quote.
// An unclosed item loses its last byte, as the platform's quoted-text reader counts the opening
// quote against the missing closing one.
std::string ExtractQuoted(std::string_view text, std::size_t &pos, char quote) {
  // In "a""b" the scan meets the doubled quote at 2 and the closing one at 5, so dropped is 2 and
  // the length is 6 - 1 - 2 = 3, giving a"b.
  const std::size_t start = pos + 1;
  std::size_t dropped = 1;
  std::size_t endSuffix = text.size();
  for (std::size_t at = text.find(quote, start); at != std::string_view::npos; at = text.find(quote, at + 2)) {
    if (at + 1 >= text.size() || text[at + 1] != quote) {
      endSuffix = at + 1;
      break;
    }
    ++dropped;
  }
  pos = endSuffix;
  std::string out;
  // Covers "" and a lone quote at the end of the text; for the lone quote endSuffix - start is 0
  // and the subtraction below would wrap round to a huge length.
  if (endSuffix - start <= dropped) return out;
  const std::size_t length = endSuffix - start - dropped;
  out.reserve(length);
  for (std::size_t i = start; out.size() < length; ++i) {
    out += text[i];
    if (text[i] == quote) ++i;  // a doubled quote stands for one
  }
  return out;
}

void AppendQuoted(std::string &out, std::string_view item, char quote) {
  out += quote;
  for (const char c : item) {
    out += c;
    if (c == quote) out += quote;
  }
  out += quote;
}

void AppendDelimitedItem(std::string &out, std::string_view item, char delimiter, char quote) {
  // The scan stops at the first byte that needs quoting; a zero byte stops it without quoting.
  const auto special = std::find_if(item.begin(), item.end(), [&](char c) {
    // Compared unsigned: where char is signed, Cyrillic bytes would be negative and every such
    // item would be quoted.
    return static_cast<unsigned char>(c) <= 0x20 || c == quote || c == delimiter;
  });
  if (special != item.end() && *special != '\0')
    AppendQuoted(out, item, quote);
  else
    out += item;
}

template <typename tItems, typename tText>
std::string JoinDelimited(const tItems &items, tText textOf, char delimiter, char quote) {
  // One empty item would otherwise join to an empty text, which reads back as no items. Two empty
  // items joined by a comma give "," and read back as two.
  if (items.size() == 1 && textOf(items[0]).empty()) return std::string(2, quote);
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += delimiter;
    AppendDelimitedItem(out, textOf(items[i]), delimiter, quote);
  }
  return out;
}

template <typename tAdd>
void ReadDelimited(std::string_view text, char delimiter, char quote, tAdd add) {
  // The cut also keeps the loop below moving: the item scan stops at a zero byte and IsBlank does
  // not skip it, so p would stay where it is.
  if (const std::size_t zero = text.find('\0'); zero != std::string_view::npos) text = text.substr(0, zero);
  std::size_t p = 0;
  while (p < text.size() && IsBlank(text[p])) ++p;
  while (p < text.size()) {
    if (text[p] == quote) {
      add(ExtractQuoted(text, p, quote));
    } else {
      // A blank ends an unquoted item just as a delimiter does, so a b gives two items. So does
      // "a"b, because nothing has to separate a closing quote from the next item.
      const std::size_t start = p;
      while (p < text.size() && static_cast<unsigned char>(text[p]) > 0x20 && text[p] != delimiter) ++p;
      add(std::string(text.substr(start, p - start)));
    }
    while (p < text.size() && IsBlank(text[p])) ++p;
    // Blanks after a last delimiter suppress the empty item: "a," reads as two items, "a, " as
    // one.
    if (p < text.size() && text[p] == delimiter) {
      // A delimiter at the very end still closes an empty last item.
      if (p + 1 == text.size()) add(std::string());
      do ++p;
      while (p < text.size() && IsBlank(text[p]));
    }
  }
}

}  // namespace

// Guards writes that choose their own position or text. Delete does without it, since removing an
// item leaves the others in order.
void tStringList::CheckUnsorted() const {
  if (sorted_) throw tListError("Operation not allowed on sorted list");
}

int tStringList::CompareStrings(std::string_view a, std::string_view b) const {
  return caseSensitive_ ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

// CompareStrings(a, b) == 0 without ordering: the collations are 0 exactly for texts equal after
// case folding (or byte for byte when case-sensitive).
bool tStringList::Equal(std::string_view a, std::string_view b) const {
  return caseSensitive_ ? a == b : AnsiSameText(a, b);
}

void tStringList::Put(std::size_t i, std::string text) {
  CheckUnsorted();
  items_.at(i).text = std::move(text);
}

std::size_t tStringList::Add(std::string text, void *object) {
  // An unsorted list keeps this value and appends, whatever Duplicates says. On a sorted one Find
  // overwrites it with the match or the insertion point.
  std::size_t at = items_.size();
  if (sorted_ && Find(text, at)) {
    if (Duplicates == tDuplicates::Ignore) return at;
    if (Duplicates == tDuplicates::Error) throw tListError("String list does not allow duplicates");
  }
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), tItem{std::move(text), object});
  return at;
}

void tStringList::AddStrings(std::vector<tItem> items) {
  // Only a sorted list with Accept can merge: it refuses no item, and its places do not depend on
  // which items came before except among equals.
  if (!sorted_ || Duplicates != tDuplicates::Accept) {
    for (auto &item : items) Add(std::move(item.text), item.object);
    return;
  }
  // Add puts an item before its equals: among equal items the newest comes first, and the items the
  // list held already come after every new one.
  std::vector<std::size_t> order(items.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    // The index breaks ties, so no two entries compare equal and the result does not hang on
    // std::sort being unstable.
    const int c = CompareStrings(items[a].text, items[b].text);
    return c != 0 ? c < 0 : a > b;
  });
  std::vector<tItem> merged;
  merged.reserve(items.size() + items_.size());
  auto held = items_.begin();
  for (const std::size_t i : order) {
    while (held != items_.end() && CompareStrings(held->text, items[i].text) < 0) merged.push_back(std::move(*held++));
    // Only held items strictly less went ahead, so equal held ones follow. With x tagged 1 held
    // and x tagged 2 and 3 added, the tags end as 3, 2, 1, as with single Adds.
    merged.push_back(std::move(items[i]));
  }
  std::move(held, items_.end(), std::back_inserter(merged));
  items_ = std::move(merged);
}

void tStringList::Insert(std::size_t i, std::string text, void *object) {
  CheckUnsorted();
  // An index equal to the count is valid here and appends, while Delete refuses it.
  if (i > items_.size()) throw tListError("List index out of bounds (" + std::to_string(i) + ")");
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(i), tItem{std::move(text), object});
}

void tStringList::Delete(std::size_t i) {
  if (i >= items_.size()) throw tListError("List index out of bounds (" + std::to_string(i) + ")");
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
}

bool tStringList::Find(std::string_view text, std::size_t &index) const {
  bool found = false;
  // Signed bounds let h start at -1 for an empty list, which skips the loop and answers insertion
  // point 0.
  std::ptrdiff_t l = 0, h = static_cast<std::ptrdiff_t>(items_.size()) - 1;
  while (l <= h) {
    const std::ptrdiff_t i = (l + h) / 2;
    const int c = CompareStrings(items_[static_cast<std::size_t>(i)].text, text);
    if (c < 0) {
      l = i + 1;
    } else {
      h = i - 1;
      if (c == 0) {
        found = true;
        // Without Accept the first hit ends the search, as l now exceeds h. With Accept it goes on
        // to the left: in a, b, b, b, c a search for b hits index 2 first and ends at 1.
        if (Duplicates != tDuplicates::Accept) l = i;
      }
    }
  }
  index = static_cast<std::size_t>(l);
  return found;
}

std::ptrdiff_t tStringList::IndexOf(std::string_view text) const {
  if (sorted_) {
    std::size_t at = 0;
    return Find(text, at) ? static_cast<std::ptrdiff_t>(at) : -1;
  }
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (Equal(items_[i].text, text)) return static_cast<std::ptrdiff_t>(i);
  return -1;
}

// The platform's quicksort, so that equal items end in the same order as there.
void tStringList::QuickSort(std::ptrdiff_t l, std::ptrdiff_t r) {
  auto cmp = [this](std::ptrdiff_t a, std::ptrdiff_t b) {
    return CompareStrings(items_[static_cast<std::size_t>(a)].text, items_[static_cast<std::size_t>(b)].text);
  };
  std::ptrdiff_t i = 0;
  do {
    i = l;
    std::ptrdiff_t j = r, p = (l + r) / 2;
    do {
      while (cmp(i, p) < 0) ++i;
      while (cmp(j, p) > 0) --j;
      if (i <= j) {
        std::swap(items_[static_cast<std::size_t>(i)], items_[static_cast<std::size_t>(j)]);
        // The pivot is known by its index, not by a copy, so p must follow the item when a swap
        // moves it.
        if (p == i)
          p = j;
        else if (p == j)
          p = i;
        ++i;
        --j;
      }
    } while (i <= j);
    // Recurses into the left part only; the outer loop continues with the right part from i.
    if (l < j) QuickSort(l, j);
    l = i;
  } while (i < r);
}

void tStringList::Sort() {
  // The size check is needed: an empty list would pass r = -1 and QuickSort would compare an item
  // that does not exist.
  if (items_.size() > 1) QuickSort(0, static_cast<std::ptrdiff_t>(items_.size()) - 1);
}

void tStringList::SetSorted(bool sorted) {
  if (sorted && !sorted_) Sort();
  sorted_ = sorted;
}

void tStringList::SetCaseSensitive(bool caseSensitive) {
  if (caseSensitive == caseSensitive_) return;
  caseSensitive_ = caseSensitive;
  // The order depends on the comparison, so without a new sort Find could miss items that are
  // present.
  if (sorted_) Sort();
}

std::string_view tStringList::Name(std::size_t i) const {
  const std::string_view item = items_.at(i).text;
  const std::size_t eq = item.find('=');
  return eq == std::string_view::npos ? std::string_view() : item.substr(0, eq);
}

std::string_view tStringList::ValueFromIndex(std::size_t i) const {
  const std::string_view item = items_.at(i).text;
  // Only the first "=" separates, so a=b=c has the value b=c.
  const std::size_t eq = item.find('=');
  return eq == std::string_view::npos ? std::string_view() : item.substr(eq + 1);
}

// Walks all items even in a sorted list, because the order is that of whole texts, not of names.
std::ptrdiff_t tStringList::IndexOfName(std::string_view name) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const std::string_view item = items_[i].text;
    const std::size_t eq = item.find('=');
    if (eq != std::string_view::npos && Equal(item.substr(0, eq), name)) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

std::string_view tStringList::Value(std::string_view name) const {
  const std::ptrdiff_t i = IndexOfName(name);
  return i < 0 ? std::string_view() : ValueFromIndex(static_cast<std::size_t>(i));
}

void tStringList::SetValue(std::string_view name, std::string_view value) {
  const std::ptrdiff_t i = IndexOfName(name);
  if (value.empty()) {
    // Comes before the sorted check, so removing a name also works on a sorted list.
    if (i >= 0) Delete(static_cast<std::size_t>(i));
    return;
  }
  CheckUnsorted();
  // Built apart before any item changes, so name and value may be views into this list. A replaced
  // item keeps its tag.
  std::string line;
  line.reserve(name.size() + 1 + value.size());
  line.append(name).append(1, '=').append(value);
  if (i >= 0)
    items_[static_cast<std::size_t>(i)].text = std::move(line);
  else
    items_.push_back(tItem{std::move(line), nullptr});
}

std::string tStringList::Text() const {
  std::size_t size = 0;
  for (const auto &item : items_) size += item.text.size() + 2;
  std::string out;
  out.reserve(size);
  for (const auto &item : items_) out.append(item.text).append("\r\n");
  return out;
}

void tStringList::SetText(std::string_view text) {
  // The old items go before text is read, so text must not be a view of one of them.
  items_.clear();
  if (const std::size_t zero = text.find('\0'); zero != std::string_view::npos) text = text.substr(0, zero);
  std::size_t p = 0;
  while (p < text.size()) {
    const std::size_t start = p;
    while (p < text.size() && text[p] != '\r' && text[p] != '\n') ++p;
    Add(std::string(text.substr(start, p - start)));
    // CR is tried before LF, so CR LF is one break, while LF CR is two and leaves an empty item
    // between.
    if (p < text.size() && text[p] == '\r') ++p;
    if (p < text.size() && text[p] == '\n') ++p;
  }
}

std::string tStringList::DelimitedText() const {
  return JoinDelimited(
      items_, [](const tItem &item) -> std::string_view { return item.text; }, Delimiter, QuoteChar);
}

void tStringList::SetDelimitedText(std::string_view text) {
  items_.clear();
  ReadDelimited(text, Delimiter, QuoteChar, [this](std::string item) { Add(std::move(item)); });
}

std::string tStringList::CommaText() const {
  return JoinDelimited(
      items_, [](const tItem &item) -> std::string_view { return item.text; }, ',', '"');
}

void tStringList::SetCommaText(std::string_view text) {
  items_.clear();
  ReadDelimited(text, ',', '"', [this](std::string item) { Add(std::move(item)); });
}

std::vector<std::string> SplitCommaText(std::string_view text) {
  std::vector<std::string> items;
  ReadDelimited(text, ',', '"', [&items](std::string item) { items.push_back(std::move(item)); });
  return items;
}

std::size_t SplitCommaText(std::string_view text, std::span<std::string> items) {
  std::size_t count = 0;
  ReadDelimited(text, ',', '"', [&](std::string item) {
    // Counting goes on past the span: a,b,c with two slots fills both and answers 3. Slots beyond
    // the count keep their old contents.
    if (count < items.size()) items[count] = std::move(item);
    ++count;
  });
  return count;
}

std::string FirstCommaTextItem(std::string_view text) {
  std::string first;
  bool seen = false;
  ReadDelimited(text, ',', '"', [&](std::string item) {
    // A flag rather than a test for an empty first, since the first item may itself be empty, as
    // in ",b".
    if (!seen) first = std::move(item);
    seen = true;
  });
  return first;
}

std::string JoinCommaText(const std::vector<std::string> &items) {
  return JoinDelimited(
      items, [](const std::string &item) -> std::string_view { return item; }, ',', '"');
}

}  // namespace pp::rtl
