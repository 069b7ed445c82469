// The tab strip (a row of captioned tabs, one selected, that announces a change before it makes
// it) and the page control (pages of which only the active one shows; its own tabs may be
// hidden, when a tab strip drives it). UI thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/toolkit/control.h"

namespace pp::toolkit {

class tTabSet : public tControl {
 public:
  tTabSet(tComponent *owner, std::string name);
  std::string_view ClassName() const override { return "TTabSet"; }

  const std::vector<std::string> &Tabs() const { return tabs_; }
  void SetTabs(std::vector<std::string> tabs);
  int TabIndex() const { return tabIndex_; }
  // Announces the change (OnChange with the new index, which may refuse it), then selects the tab
  // and runs OnClick. Selecting the selected tab again announces nothing.
  void SelectTab(int index);
  tColour SelectedColour() const { return selectedColour_; }
  void SetSelectedColour(tColour colour) { selectedColour_ = colour; }
  tColour UnselectedColour() const { return unselectedColour_; }
  void SetUnselectedColour(tColour colour) { unselectedColour_ = colour; }
  // The width of one tab as painted; tabs stand side by side from the left edge.
  int TabWidth(int index) const;
  std::function<void(tTabSet &, int newIndex, bool &allow)> OnTabChange;

  void MouseDown(os::tMouseButton button, std::uint32_t shift, os::tPoint point) override;
  void Paint(tCanvas &canvas) const override;
  bool SetProperty(std::string_view name, std::string_view value) override;
  std::vector<std::string> *ListProperty(std::string_view name) override;

 private:
  std::vector<std::string> tabs_;
  int tabIndex_ = -1;
  tColour selectedColour_ = kButtonFace;
  tColour unselectedColour_ = kButtonFace;
};

class tTabSheet : public tControl {
 public:
  tTabSheet(tComponent *owner, std::string name);
  std::string_view ClassName() const override { return "TTabSheet"; }
  bool TabVisible() const { return tabVisible_; }
  void SetTabVisible(bool value) { tabVisible_ = value; }
  bool SetProperty(std::string_view name, std::string_view value) override;

 private:
  bool tabVisible_ = true;
};

class tPageControl : public tControl {
 public:
  tPageControl(tComponent *owner, std::string name);
  std::string_view ClassName() const override { return "TPageControl"; }

  // The sheets among the children, in order.
  std::vector<tTabSheet *> Pages() const;
  int ActivePageIndex() const { return activePage_; }
  // Shows the page and hides the others; each page fills the page area.
  void SetActivePageIndex(int index);
  void Paint(tCanvas &canvas) const override;
  // "ActivePage" names a sheet.
  bool SetProperty(std::string_view name, std::string_view value) override;

 protected:
  void BoundsChanged() override { Arrange(); }

 private:
  void Arrange();
  int activePage_ = -1;
};

}  // namespace pp::toolkit
