// The string list of the run time: an ordered list of code page 1251 texts, each with a pointer-sized
// tag, with the platform's rules for sorting, duplicates, name=value lines, CR LF text and comma
// text.
//
// Comparison ignores letter case by default (the workstation's collation, AnsiCompareText) and
// follows AnsiCompareStr when CaseSensitive is set. A sorted list keeps itself ordered on Add;
// Insert and item assignment are refused while it is sorted. Items are kept in one vector, so an
// index stays valid until the list changes. Single-threaded like every container.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pp::rtl {

class tStringList {
 public:
  enum class tDuplicates { Ignore, Accept, Error };
  struct tItem {
    std::string text;
    void *object = nullptr;
  };

  tStringList() = default;

  std::size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  const std::string &operator[](std::size_t i) const { return items_.at(i).text; }
  void *Object(std::size_t i) const { return items_.at(i).object; }
  void SetObject(std::size_t i, void *object) { items_.at(i).object = object; }
  // Replaces item i (its tag stays); tListError on a sorted list.
  void Put(std::size_t i, std::string text);

  // Appends, or inserts at the sorted place: with Accept before every equal item; with Ignore an
  // equal item keeps the list unchanged and its index is answered; with Error tListError is raised.
  std::size_t Add(std::string text, void *object = nullptr);
  // Adds the items in turn, each as Add does. A sorted list with Accept takes them all at once, in
  // n log n, where adding them one by one moves the items after each insertion point.
  void AddStrings(std::vector<tItem> items);
  // tListError on a sorted list or for an index past the end.
  void Insert(std::size_t i, std::string text, void *object = nullptr);
  // Tags are not freed: their owner does that.
  void Delete(std::size_t i);
  void Clear() { items_.clear(); }

  // The index of the first equal item (binary search when sorted), or -1.
  std::ptrdiff_t IndexOf(std::string_view text) const;
  // Binary search of a sorted list: true when found; index is the first equal item with Accept (any
  // equal one otherwise), or the insertion point when nothing matches.
  bool Find(std::string_view text, std::size_t &index) const;

  bool Sorted() const { return sorted_; }
  // Turning sorting on sorts the items in place; existing duplicates stay.
  void SetSorted(bool sorted);
  void Sort();
  tDuplicates Duplicates = tDuplicates::Ignore;
  bool CaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool caseSensitive);
  // The list's comparison of two texts (-1, 0, 1).
  int CompareStrings(std::string_view a, std::string_view b) const;

  // name=value items: the name is the part before the first '=' ('' without one), the value the
  // rest. IndexOfName finds the first item whose name equals `name` by the list's comparison (items
  // without '=' never match).
  std::string_view Name(std::size_t i) const;
  std::string_view ValueFromIndex(std::size_t i) const;
  std::ptrdiff_t IndexOfName(std::string_view name) const;
  // '' for a missing name.
  std::string_view Value(std::string_view name) const;
  // An empty value deletes the first item of that name; otherwise the item becomes name=value (the
  // name as spelled here) or is appended. tListError on a sorted list, before anything changes.
  void SetValue(std::string_view name, std::string_view value);

  // Every item followed by CR LF.
  std::string Text() const;
  // Splits at CR LF, CR or LF; a final line break adds no item; a zero byte ends the text.
  void SetText(std::string_view text);

  // Items joined by Delimiter; an item holding a byte 01h..20h, QuoteChar or Delimiter is quoted with
  // QuoteChar doubled inside; a single empty item gives two quote characters.
  std::string DelimitedText() const;
  // Clears the list and reads items separated by Delimiter or blanks; see the platform's rules in
  // string_list.cpp.
  void SetDelimitedText(std::string_view text);
  std::string CommaText() const;
  void SetCommaText(std::string_view text);
  char Delimiter = ',';
  char QuoteChar = '"';

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  void QuickSort(std::ptrdiff_t l, std::ptrdiff_t r);
  void CheckUnsorted() const;
  bool Equal(std::string_view a, std::string_view b) const;

  std::vector<tItem> items_;
  bool sorted_ = false;
  bool caseSensitive_ = false;
};

// Splits a comma text into its items (the string list's comma-text rules).
std::vector<std::string> SplitCommaText(std::string_view text);
// Reads the first items.size() items of a comma text into `items` (the others are skipped) and answers
// how many items the text has; reads without building a list.
std::size_t SplitCommaText(std::string_view text, std::span<std::string> items);
// The first item of a comma text (empty when there is none), without keeping the others.
std::string FirstCommaTextItem(std::string_view text);
// Joins items into comma text (the string list's quoting rules).
std::string JoinCommaText(const std::vector<std::string> &items);

}  // namespace pp::rtl
