#include "blank/category_list.h"

#include <memory>

namespace pp::blank {
namespace {

std::unique_ptr<rtl::tStringList> gCategoryNames;

}  // namespace

void CreateCategoryList() { gCategoryNames = std::make_unique<rtl::tStringList>(); }

void FreeCategoryList() { gCategoryNames.reset(); }

rtl::tStringList *CategoryNames() { return gCategoryNames.get(); }

std::optional<std::string> CategoryName(std::int32_t index) {
  if (gCategoryNames == nullptr || index < 0 || static_cast<std::size_t>(index) >= gCategoryNames->Count())
    return std::nullopt;
  return (*gCategoryNames)[static_cast<std::size_t>(index)];
}

}  // namespace pp::blank
