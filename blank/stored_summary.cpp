// The one-line summary of a stored blank that the host shows in its lists of stored orders (window
// message 0x50004): who calls, where to, and the blank type with its category or prior service. It is
// built on a temporary blank of the class, without host handle, that is freed on every path.
#include <memory>
#include <string>

#include "blank/category_list.h"
#include "blank/custom_mtf5.h"
#include "platform/rtl/format.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/text.h"

namespace pp::blank {

void tCustomMTF5Class::GetStoredTextSummary(std::string_view storedText, std::string &text) const {
  text.clear();
  try {
    const std::unique_ptr<tRMTBlank> made = Create(0, 0, -1, -1);
    auto *blank = dynamic_cast<tCustomMTF5 *>(made.get());
    if (blank == nullptr) return;
    blank->SetStoredText(storedText.data(), static_cast<std::int32_t>(storedText.size()), nullptr);
    const std::int32_t status = blank->GetStatus();
    const bool closed = status == stArchived || status == stAnnulled;

    // A closed blank names the numbers its talk used; an open one the numbers as ordered.
    std::string calling = blank->callerExtra_;
    if (!closed || calling.empty()) calling = FirstCommaItem(blank->cnctToPhones_);
    std::string called = blank->destExtra_;
    if (closed && !called.empty()) {
      const std::string trunk = LongDistancePrefix() + blank->destCode_;
      if (!blank->destCode_.empty() && called.starts_with(trunk))
        called = rtl::Format("%s (%s)", {blank->destPlace_, std::string_view(called).substr(trunk.size())});
    } else {
      called = rtl::Format("%s (%s)", {blank->destPlace_, FirstCommaItem(blank->destPhones_)});
    }
    const std::string line = rtl::Format("%-8s -> %s", {calling, called});

    const std::string_view shortName = GetShortName();
    const auto category = blank->categType_ > 0 ? CategoryName(blank->categType_) : std::nullopt;
    if (category) {
      text = rtl::Format("%-40s |%s-%s", {line, shortName, *category});
    } else if (!blank->priorService_.empty()) {
      text = rtl::Format("%-40s |%s-%s", {line, shortName, blank->priorService_});
    } else {
      text = rtl::Format("%-40s |%s", {line, shortName});
    }
  } catch (...) {
    // The host lists the order without a summary rather than not at all.
    text.clear();
  }
}

}  // namespace pp::blank
