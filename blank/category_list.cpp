#include "blank/category_list.h"

namespace pp::blank {
namespace {

// A plain pointer, not an owning object with a destructor of its own: the library's unload frees the
// list from another unit's static destructor, which may run after this unit's statics are gone.
rtl::tStringList *gCategoryNames = nullptr;

}  // namespace

void CreateCategoryList() {
  FreeCategoryList();
  gCategoryNames = new rtl::tStringList();
}

void FreeCategoryList() {
  delete gCategoryNames;
  gCategoryNames = nullptr;
}

rtl::tStringList *CategoryNames() { return gCategoryNames; }

std::optional<std::string> CategoryName(std::int32_t index) {
  if (gCategoryNames == nullptr || index < 0 || static_cast<std::size_t>(index) >= gCategoryNames->Count())
    return std::nullopt;
  return (*gCategoryNames)[static_cast<std::size_t>(index)];
}

}  // namespace pp::blank
