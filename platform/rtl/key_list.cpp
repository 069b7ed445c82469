#include "platform/rtl/key_list.h"

#include <algorithm>
#include <optional>

#include "platform/rtl/text.h"

namespace pp::rtl {

namespace {

// Keys compare as AnsiCompareText does, which finds two keys equal exactly when their upper-case
// forms are equal: the hash and the comparison both read the upper-case form.
std::size_t HashKey(std::string_view key) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : key) {
    hash ^= static_cast<unsigned char>(AnsiUpperChar(c));
    hash *= 1099511628211ULL;
  }
  return static_cast<std::size_t>(hash ^ (hash >> 32));
}

bool SameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AnsiUpperChar(a[i]) != AnsiUpperChar(b[i])) return false;
  return true;
}

// The key of a line: everything before its first "="; a line without one has none.
std::optional<std::string_view> LineKey(std::string_view line) {
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return line.substr(0, eq);
}

constexpr std::size_t kFirstSlots = 16;

}  // namespace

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
  lines_.Add(std::move(line));
  if (2 * (indexed_ + 1) > slots_.size()) {
    Reindex();
  } else {
    IndexLine(lines_.Count() - 1);
  }
}

void tKeyList::Clear() {
  lines_.Clear();
  slots_.clear();
  indexed_ = 0;
}

std::ptrdiff_t tKeyList::Find(std::string_view key) const {
  if (slots_.empty()) return -1;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = HashKey(key) & mask;; at = (at + 1) & mask) {
    const std::uint32_t slot = slots_[at];
    if (slot == 0) return -1;
    if (SameKey(*LineKey(lines_[slot - 1]), key)) return static_cast<std::ptrdiff_t>(slot - 1);
  }
}

void tKeyList::IndexLine(std::size_t i) {
  const auto key = LineKey(lines_[i]);
  if (!key) return;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = HashKey(*key) & mask;; at = (at + 1) & mask) {
    std::uint32_t &slot = slots_[at];
    if (slot == 0) {
      slot = static_cast<std::uint32_t>(i + 1);
      ++indexed_;
      return;
    }
    // A line without "=" has no key; the first line of a key is the one that counts.
    if (SameKey(*LineKey(lines_[slot - 1]), *key)) return;
  }
}

void tKeyList::Reindex() {
  std::size_t size = kFirstSlots;
  while (size < 2 * lines_.Count() + 2) size *= 2;
  // assign keeps the table's memory when it is large enough already.
  slots_.assign(size, 0);
  indexed_ = 0;
  for (std::size_t i = 0; i < lines_.Count(); ++i) IndexLine(i);
}

}  // namespace pp::rtl
