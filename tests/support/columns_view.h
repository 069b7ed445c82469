// A list view and a status bar as the interface translation sees them: a control with the lists of
// texts it replaces for LVCOLUMNS (Columns) and SBPANELS (Panels). The toolkit has neither control, so
// the translation's tests and its fuzz harness use this one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/text.h"
#include "platform/toolkit/control.h"

namespace pp::test {

class tColumnsView : public toolkit::tControl {
 public:
  using tControl::tControl;
  std::string_view ClassName() const override { return "TListView"; }
  std::vector<std::string> *ListProperty(std::string_view name) override {
    if (rtl::SameText(name, "Columns")) return &columns;
    if (rtl::SameText(name, "Panels")) return &panels;
    return tControl::ListProperty(name);
  }
  std::vector<std::string> columns{"Number", "Time", "Cost"};
  std::vector<std::string> panels{"Ready"};
};

}  // namespace pp::test
