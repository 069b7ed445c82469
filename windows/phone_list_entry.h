// The phone-list fields of the order window (called and calling phones). Once a side's call or money
// exists the window makes a list read-only, and the operator may then only append numbers after the
// part that existed when the field was entered (its protected length). These are the rules of that
// mode as pure functions of the field's text, caret and protected length; the window's key handlers
// apply them. The two protected lengths are kept once per plug-in. UI thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pp::windows {

// Protected lengths of the called-side and the calling-side lists, set when the field is entered.
int &DestPhonesProtected();
int &CnctPhonesProtected();

// A field's text with its caret (nothing selected).
struct tPhoneListText {
  std::string text;
  int caret = 0;
  friend bool operator==(const tPhoneListText &, const tPhoneListText &) = default;
};

// Entering the field: the trimmed text ending with one "," so that a further number can be typed at
// once (an empty list stays empty); `protectedLength` becomes the length of the list before that comma.
tPhoneListText EnterPhoneList(std::string_view text, int &protectedLength);

// Backspace in a read-only list: deletes the character before the caret when it lies after the
// protected part and its comma; none when the key must do nothing.
std::optional<tPhoneListText> PhoneListBackspace(std::string_view text, int caret, int protectedLength);

// A character typed into a read-only list: a separator right after the protected part, a separator or
// a number character (digits, Latin and Cyrillic letters, "-", ".", "_") beyond it, or anywhere in an
// empty list; nothing inside it.
// The character replaces the selection and at most 100 characters following the selection are kept.
std::optional<tPhoneListText> PhoneListTyped(std::string_view text, int selStart, int selLength, char ch,
                                             int protectedLength);

// Leaving the field: the trimmed text without one trailing ",".
std::string LeavePhoneList(std::string_view text);

}  // namespace pp::windows
