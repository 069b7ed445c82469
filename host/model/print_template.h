// Print templates as the host fills them. A field is written between braces: a backslash, the macro
// name, optionally a comma and a date-time picture in double quotes, then blanks up to the closing
// brace, as in
//   Внесено: {\PP_AVANCE      }  Время: {\Now,"DD.MM.YYYY HH:NN"}
// The whole field, braces included, is its width: a shorter value is padded with blanks, a longer one
// is printed whole. Text outside fields is copied as it stands, and so is a brace that opens no field.
// Internal to host/; any thread may call it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace pp::host {

struct tPrintField {
  std::int32_t number = 0;  // 0 for the first field of the template
  std::string name;         // as written, without the backslash
  std::string picture;      // the date-time picture, empty when none is given
};

// The printed value of one field (before padding to the field's width).
using tFieldValue = std::function<std::string(const tPrintField &)>;

std::string FillPrintTemplate(std::string_view text, const tFieldValue &value);

// The typed value record of module message 3 (kind 1 text, 2 integer, 3 money, 5 date-time) as the
// host prints it: the text as it stands, the integer in decimal, money with two decimals and a point,
// the date-time in the field's picture ("DD.MM.YYYY HH:NN" when it has none). Other kinds and data of
// the wrong length print nothing.
std::string PrintTypedValue(std::uint8_t kind, std::string_view data, std::string_view picture);

}  // namespace pp::host
