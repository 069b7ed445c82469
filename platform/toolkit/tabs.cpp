/*
 * Keeps one tab selected in a tab strip, and one page showing in a page control. In the strip,
 * clicks and the TabIndex property both pass through SelectTab, where a handler may refuse the
 * change. The page control stores just an index into its tab sheet children, gathered afresh on
 * each use; SetActivePageIndex turns that index into visibility and then lays the pages out below
 * the row of tabs. Neither -1 as a strip's index nor -1 as a page index selects anything.
 */
#include "platform/toolkit/tabs.h"

#include "platform/rtl/string_list.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/accelerator.h"
#include "platform/toolkit/panel.h"

namespace pp::toolkit {
namespace {

constexpr int kTabPadding = 12;
constexpr int kPageTabHeight = 20;

}  // namespace

tTabSet::tTabSet(tComponent *owner, std::string name) : tControl(owner, std::move(name)) { SetTabStop(true); }

// Keeps the selected index inside the new list without raising any event: with index 4, a list of
// two tabs gives 1, and an empty list gives -1.
void tTabSet::SetTabs(std::vector<std::string> tabs) {
  tabs_ = std::move(tabs);
  if (tabIndex_ >= static_cast<int>(tabs_.size())) tabIndex_ = static_cast<int>(tabs_.size()) - 1;
}

// An index out of range or already selected does nothing, so handlers hear only of real changes.
// OnTabChange runs while the old tab is still selected and may clear allow; Click runs after the
// index has moved, so its handlers see the new tab.
void tTabSet::SelectTab(int index) {
  if (index < 0 || index >= static_cast<int>(tabs_.size()) || index == tabIndex_) return;
  bool allow = true;
  if (OnTabChange) OnTabChange(*this, index, allow);
  if (!allow) return;
  tabIndex_ = index;
  Click();
}

// Used by both Paint and MouseDown, so that a click lands on the tab drawn there. The index must
// be valid; it is not checked here.
int tTabSet::TabWidth(int index) const {
  return os::TextWidth(Font().spec, StripAccelerator(tabs_[static_cast<std::size_t>(index)])) + 2 * kTabPadding;
}

void tTabSet::MouseDown(os::tMouseButton button, std::uint32_t shift, os::tPoint point) {
  if (button == os::tMouseButton::kLeft) {
    int left = 0;
    for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
      const int width = TabWidth(i);
      // The right edge belongs to the next tab: with widths 50 and 60, x = 49 selects the first
      // and x = 50 the second.
      if (point.x >= left && point.x < left + width) {
        SelectTab(i);
        break;
      }
      left += width;
    }
  }
  // Called for every button and after any selection, so the handler already sees the tab that was
  // clicked.
  if (OnMouseDown) OnMouseDown(*this, button, shift, point);
}

void tTabSet::Paint(tCanvas &canvas) const {
  canvas.FillRect(ClientRect(), Colour());
  const auto &font = Font();
  int left = 0;
  for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
    const int width = TabWidth(i);
    const os::tRect tab{left, 0, width, Height() - 2};
    canvas.FillRect(tab, i == tabIndex_ ? selectedColour_ : unselectedColour_);
    canvas.FrameRect(tab, kButtonShadow);
    canvas.Text({left + kTabPadding, (Height() - 2 - os::LineHeight(font.spec)) / 2},
                StripAccelerator(tabs_[static_cast<std::size_t>(i)]), font.spec, font.colour);
    left += width;
  }
}

bool tTabSet::SetProperty(std::string_view name, std::string_view value) {
  if (rtl::SameText(name, "Tabs")) {
    SetTabs(rtl::SplitCommaText(value));
    return true;
  }
  if (rtl::SameText(name, "TabIndex")) {
    const auto index = ParseInt(value);
    if (!index) return false;
    // Goes through SelectTab, so the tabs must be set before the index, and handlers run as for a
    // click. An index that is out of range or refused changes nothing but still counts as a
    // handled property.
    SelectTab(*index);
    return true;
  }
  if (rtl::SameText(name, "SelectedColor") || rtl::SameText(name, "UnselectedColor") ||
      rtl::SameText(name, "BackgroundColor")) {
    const auto colour = ParseColour(value);
    if (!colour) return false;
    if (rtl::SameText(name, "SelectedColor"))
      selectedColour_ = *colour;
    else if (rtl::SameText(name, "UnselectedColor"))
      unselectedColour_ = *colour;
    else
      SetColour(*colour);
    return true;
  }
  return tControl::SetProperty(name, value);
}

std::vector<std::string> *tTabSet::ListProperty(std::string_view name) {
  return rtl::SameText(name, "Tabs") ? &tabs_ : tControl::ListProperty(name);
}

tTabSheet::tTabSheet(tComponent *owner, std::string name) : tControl(owner, std::move(name)) { SetParentColour(true); }

bool tTabSheet::SetProperty(std::string_view name, std::string_view value) {
  if (rtl::SameText(name, "TabVisible")) {
    const auto flag = ParseBool(value);
    if (!flag) return false;
    tabVisible_ = *flag;
    // Setting the same index again makes the page control lay out its pages, since showing the
    // first tab or hiding the last one adds or removes the tab row. The page's own visibility
    // follows the active index, not this flag. A sheet without a page control as parent only
    // stores it.
    if (auto *pages = dynamic_cast<tPageControl *>(Parent())) pages->SetActivePageIndex(pages->ActivePageIndex());
    return true;
  }
  return tControl::SetProperty(name, value);
}

tPageControl::tPageControl(tComponent *owner, std::string name) : tControl(owner, std::move(name)) {}

// Page indexes count only the tab sheets, in child order, so adding or removing a sheet can change
// which page an index means.
std::vector<tTabSheet *> tPageControl::Pages() const {
  std::vector<tTabSheet *> pages;
  for (auto *child : Children())
    if (auto *page = dynamic_cast<tTabSheet *>(child)) pages.push_back(page);
  return pages;
}

// An index out of range becomes -1, which hides every page.
void tPageControl::SetActivePageIndex(int index) {
  const auto pages = Pages();
  activePage_ = index >= 0 && index < static_cast<int>(pages.size()) ? index : -1;
  for (int i = 0; i < static_cast<int>(pages.size()); ++i)
    pages[static_cast<std::size_t>(i)]->SetVisible(i == activePage_);
  Arrange();
}

bool tPageControl::SetProperty(std::string_view name, std::string_view value) {
  if (!rtl::SameText(name, "ActivePage")) return tControl::SetProperty(name, value);
  const auto pages = Pages();
  // The name is looked up among the sheets already present, so the property fails if it is set
  // before its page has been added.
  for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
    if (rtl::SameText(pages[static_cast<std::size_t>(i)]->Name(), value)) {
      SetActivePageIndex(i);
      return true;
    }
  }
  return false;
}

void tPageControl::Arrange() {
  const auto pages = Pages();
  bool anyTab = false;
  for (const auto *page : pages) anyTab = anyTab || page->TabVisible();
  // The tab row takes space only if some page shows its tab. In a control of 200 by 100, the pages
  // get {0, 20, 200, 80} with a row and the full area without one. Hidden pages are sized too, so
  // they fit when activated.
  const int top = anyTab ? kPageTabHeight : 0;
  for (auto *page : pages) {
    const os::tRect area{0, top, Width(), Height() - top};
    if (page->Bounds() != area) page->SetBounds(area);
  }
}

void tPageControl::Paint(tCanvas &canvas) const {
  canvas.FillRect(ClientRect(), Colour());
  const auto pages = Pages();
  int left = 0;
  for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
    const auto *page = pages[static_cast<std::size_t>(i)];
    // A page without a visible tab takes no width, so the tabs after it close up.
    if (!page->TabVisible()) continue;
    const auto caption = StripAccelerator(page->Caption());
    const int width = os::TextWidth(Font().spec, caption) + 2 * kTabPadding;
    canvas.FrameRect({left, 0, width, kPageTabHeight}, kButtonShadow);
    canvas.Text({left + kTabPadding, 2}, caption, Font().spec, Font().colour);
    left += width;
  }
}

}  // namespace pp::toolkit
