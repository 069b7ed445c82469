// The order window's choices from the host's directories: the lines a pop-up list shows for the rows of
// the place-name and subscriber lookups, and the fields a chosen row fills. Rows are comma texts as the
// lookups give them. Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

namespace pp::windows {

// A place row (code, first matching name, ..., the name that matched) as the list shows it: the
// matched name cut to 25 characters and padded, a space, the code.
std::string PlaceChoiceLine(std::string_view row);

// A subscriber row (phone, surname, address) as the list shows it: the phone padded or cut to 12,
// then tab-separated columns for the surname (25) and the address when the row has them.
std::string SubscriberChoiceLine(std::string_view row);

struct tPlaceChoice {
  std::string place;
  std::string code;
};
// The place and code a chosen row gives, trimmed; both empty for a row of fewer than two items.
tPlaceChoice ChosenPlace(std::string_view row);

struct tSubscriberChoice {
  std::string phones;
  std::string name;
  std::string address;
};
// The phones, surname and address a chosen row gives, trimmed; missing items are empty.
tSubscriberChoice ChosenSubscriber(std::string_view row);

}  // namespace pp::windows
