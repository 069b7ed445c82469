/*
 * Reads the comma-text rows of the directory lookups, either as lines for a pop-up list or as
 * values for the fields. Both readings start from the same row, so text cut to fit the list never
 * ends up in a field.
 */
#include "windows/directory_choices.h"

#include <array>
#include <span>

#include "platform/rtl/format.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/text.h"

namespace pp::windows {

namespace {

// The text padded with spaces or cut to exactly `width` characters.
std::string Column(std::string_view text, std::size_t width) {
  std::string column(text.substr(0, width));
  column.resize(width, ' ');
  return column;
}

}  // namespace

std::string PlaceChoiceLine(std::string_view row) {
  const auto items = rtl::SplitCommaText(row);
  if (items.empty()) return rtl::Format("%-25s %s", {"", ""});
  // The matched name stands last in the row. A row of a single item therefore shows that item
  // twice, as name and as code.
  const std::string matched(rtl::TrimView(items.back()).substr(0, 25));
  return rtl::Format("%-25s %s", {matched, items.front()});
}

std::string SubscriberChoiceLine(std::string_view row) {
  std::array<std::string, 3> items;
  const std::size_t count = rtl::SplitCommaText(row, std::span<std::string>(items));
  std::string line = Column(items[0], 12) + '\t';
  if (count > 1) line += ' ' + Column(items[1], 25) + '\t';
  if (count > 2) line += ' ' + items[2];
  return line;
}

tPlaceChoice ChosenPlace(std::string_view row) {
  std::array<std::string, 2> items;
  if (rtl::SplitCommaText(row, std::span<std::string>(items)) < 2) return {};
  // The row begins with the code, so the items are swapped to give the place first.
  return {rtl::Trim(items[1]), rtl::Trim(items[0])};
}

tSubscriberChoice ChosenSubscriber(std::string_view row) {
  std::array<std::string, 3> items;
  rtl::SplitCommaText(row, std::span<std::string>(items));
  return {rtl::Trim(items[0]), rtl::Trim(items[1]), rtl::Trim(items[2])};
}

}  // namespace pp::windows
