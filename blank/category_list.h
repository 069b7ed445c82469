// The shared category list: the process-wide names of the order categories (index 0 ordinary, then
// password, service, state, out of turn). It is created empty when the library is loaded and freed
// when it is unloaded (plugin/registration.cpp); the call-office window fills it when the operator
// first works in its category field. Blanks read a category's name from it: a list that is missing or
// holds no entry for an index gives no name. Used on the host's thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/rtl/string_list.h"

namespace pp::blank {

// Library load and unload.
void CreateCategoryList();
void FreeCategoryList();
// The list while the library is loaded, else null.
rtl::tStringList *CategoryNames();
// The name of category `index` when 0 <= index < the list's count.
std::optional<std::string> CategoryName(std::int32_t index);

}  // namespace pp::blank
