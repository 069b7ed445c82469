// The key list: lines of key "=" value, the form of a blank's stored text and of the per-blank caches.
//
// The key is everything before the first '=' of a line, the value everything after it, taken as it
// stands. Keys are compared without regard to letter case (code page 1251, Cyrillic included); when a
// key occurs twice the first occurrence counts. Setting a key replaces the value of its first line or
// appends a line at the end, so lines keep the order in which keys were first set; setting an empty
// value removes that line. The text is the lines each followed by CR LF. Blank, cache and storage
// code may use it from the plug-in's thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/string_list.h"

namespace pp::rtl {

class tKeyList {
 public:
  tKeyList() = default;
  explicit tKeyList(std::string_view text) { SetText(text); }

  // Lines split at CR LF, CR or LF (a zero byte ends the text).
  void SetText(std::string_view text);
  std::string Text() const { return lines_.Text(); }

  bool Contains(std::string_view key) const { return Find(key) >= 0; }
  // The value of the first line with this key, '' when there is none. The view lasts until the list
  // changes.
  std::string_view Get(std::string_view key) const;
  // Replaces the first line's value or appends key=value; an empty value removes the key.
  void Set(std::string_view key, std::string_view value);
  void Remove(std::string_view key) { Set(key, {}); }
  void Clear();

  std::size_t Count() const { return lines_.Count(); }
  const std::string &Line(std::size_t i) const { return lines_[i]; }
  std::string_view Key(std::size_t i) const { return lines_.Name(i); }
  std::string_view Value(std::size_t i) const { return lines_.ValueFromIndex(i); }

 private:
  // The line of the first occurrence of a key, or -1.
  std::ptrdiff_t Find(std::string_view key) const;
  void Reindex();
  // Enters line i under its key unless an earlier line has the key.
  void IndexLine(std::size_t i);

  tStringList lines_;
  // A hash table of the first line of each key (open addressing, line number + 1, 0 for a free slot;
  // a power of two in size, at most half full): a stored text of a long history is read and written
  // key by key, so a lookup must not walk the lines. The keys stay in the lines, so indexing a text
  // takes no memory per key; each stored text loaded or saved indexes all its lines.
  std::vector<std::uint32_t> slots_;
  std::size_t indexed_ = 0;
};

}  // namespace pp::rtl
