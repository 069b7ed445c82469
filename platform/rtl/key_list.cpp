#include "platform/rtl/key_list.h"

#include <algorithm>

#include "platform/rtl/text.h"

namespace pp::rtl {

// Keys compare as AnsiCompareText does, which finds two keys equal exactly when their upper-case
// forms are equal: the index keeps that form.

void tKeyList::SetText(std::string_view text) {
  lines_.SetText(text);
  Reindex();
}

std::string_view tKeyList::Get(std::string_view key) const {
  const std::ptrdiff_t i = Find(key);
  return i < 0 ? std::string_view() : lines_.ValueFromIndex(static_cast<std::size_t>(i));
}

void tKeyList::Set(std::string_view key, std::string_view value) {
  const std::ptrdiff_t i = Find(key);
  if (value.empty()) {
    if (i < 0) return;
    lines_.Delete(static_cast<std::size_t>(i));
    Reindex();
    return;
  }
  std::string line;
  line.reserve(key.size() + 1 + value.size());
  line.append(key).append(1, '=').append(value);
  if (i >= 0) {
    lines_.Put(static_cast<std::size_t>(i), std::move(line));
    return;
  }
  // The key of the new line ends at its first "=", as for every line; an earlier line keeps it.
  const std::string name = AnsiUpperCase(std::string_view(line).substr(0, line.find('=')));
  lines_.Add(std::move(line));
  index_.emplace(name, lines_.Count() - 1);
}

void tKeyList::Clear() {
  lines_.Clear();
  index_.clear();
}

std::ptrdiff_t tKeyList::Find(std::string_view key) const {
  // Folded into a buffer the list keeps, so that looking a key up needs no new memory.
  folded_.resize(key.size());
  std::ranges::transform(key, folded_.begin(), AnsiUpperChar);
  const auto found = index_.find(folded_);
  return found == index_.end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
}

void tKeyList::Reindex() {
  index_.clear();
  for (std::size_t i = 0; i < lines_.Count(); ++i) {
    const std::string &line = lines_[i];
    const auto eq = line.find('=');
    // A line without "=" has no key; the first line of a key is the one that counts.
    if (eq != std::string::npos) index_.emplace(AnsiUpperCase(std::string_view(line).substr(0, eq)), i);
  }
}

}  // namespace pp::rtl
