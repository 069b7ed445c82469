#include "windows/phone_list_entry.h"

#include <algorithm>

#include "platform/rtl/text.h"

namespace pp::windows {

namespace {

// Characters kept after the selection when a typed character is inserted.
constexpr std::size_t kKeptAfterSelection = 100;

bool IsSeparator(char ch) { return ch == ' ' || ch == ','; }

bool IsNumberChar(char ch) {
  // Where char is signed, code 192 would read as -64 and fail the range test without this cast.
  const auto code = static_cast<unsigned char>(ch);
  return IsSeparator(ch) || ch == '-' || ch == '.' || ch == '_' || (ch >= '0' && ch <= '9') ||
         (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || code >= 192;
}

}  // namespace

int &DestPhonesProtected() {
  static int length = 0;
  return length;
}

int &CnctPhonesProtected() {
  static int length = 0;
  return length;
}

tPhoneListText EnterPhoneList(std::string_view text, int &protectedLength) {
  std::string trimmed = rtl::Trim(text);
  protectedLength = static_cast<int>(trimmed.size());
  // An empty list gets no separator: the first number typed would otherwise be stored after one.
  if (!trimmed.empty() && trimmed.back() == ',')
    protectedLength -= 1;
  else if (!trimmed.empty())
    trimmed += ',';
  const int caret = static_cast<int>(trimmed.size());
  return {std::move(trimmed), caret};
}

std::optional<tPhoneListText> PhoneListBackspace(std::string_view text, int caret, int protectedLength) {
  // With "123,4" and length 3, caret 5 deletes the "4", but caret 4 is refused because it would
  // delete the comma at index 3.
  if (caret - 1 <= protectedLength || caret > static_cast<int>(text.size())) return std::nullopt;
  std::string result(text);
  result.erase(static_cast<std::size_t>(caret - 1), 1);
  return tPhoneListText{std::move(result), caret - 1};
}

std::optional<tPhoneListText> PhoneListTyped(std::string_view text, int selStart, int selLength, char ch,
                                             int protectedLength) {
  // Right after a protected number only a separator may follow; an empty list takes a number at once.
  const bool allowed = selStart == protectedLength && protectedLength > 0 ? IsSeparator(ch)
                                                                          : selStart >= protectedLength && IsNumberChar(ch);
  if (!allowed || selStart > static_cast<int>(text.size())) return std::nullopt;
  const auto start = static_cast<std::size_t>(selStart);
  const std::size_t after = std::min(text.size(), start + static_cast<std::size_t>(std::max(selLength, 0)));
  std::string result(text.substr(0, start));
  result += ch;
  result += text.substr(after, kKeptAfterSelection);
  return tPhoneListText{std::move(result), selStart + 1};
}

std::string LeavePhoneList(std::string_view text) {
  std::string_view trimmed = rtl::TrimView(text);
  if (!trimmed.empty() && trimmed.back() == ',') trimmed.remove_suffix(1);
  return std::string(trimmed);
}

}  // namespace pp::windows
