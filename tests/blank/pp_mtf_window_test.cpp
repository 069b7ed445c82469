// The call-office window: "Доплатить" last in the blank menu, enabled only for a blank with an account
// session; the deposit, the change and the sum still to pay through an order; the choice of the call
// office among the accounts of the call-office session; which fields stay open; the category names.
// Pictures of the window go to $PP_SVG_OUT when it is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "blank/pp_mtf.h"
#include "platform/os/input.h"
#include "platform/os/messages.h"
#include "platform/os/modal_loop.h"
#include "platform/os/window_handles.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/list_box.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/panel.h"
#include "platform/toolkit/svg_canvas.h"
#include "platform/toolkit/tabs.h"
#include "host/model/call_driver.h"
#include "tests/blank/call_office_calls.h"
#include "tests/blank/call_office_story.h"
#include "tests/common/modal_responder.h"
#include "windows/pp_mtf_window.h"

namespace pp::test {
namespace {

// Types into the focused control and delivers everything queued, dialogs included. Each character
// comes with a key code, as from a keyboard (the window's key preview takes a key without one).
void Deliver() {
  while (os::DeliverNextInput()) {
  }
}
void Type(std::string_view utf8) {
  for (const char ch : Cp(utf8)) os::QueueInput(os::KeyWithChar('A', ch));
  Deliver();
}
void Press(std::uint16_t key, std::uint32_t shift = 0) {
  os::QueueInput(os::Key(key, shift));
  Deliver();
}
// The colour the picture draws `text` in (UTF-8, the whole text of one drawing), empty when absent.
std::string DrawnColour(const std::string &svg, std::string_view text) {
  const auto end = svg.find(">" + std::string(text) + "</text>");
  if (end == std::string::npos) return {};
  const auto fill = svg.rfind(" fill=\"", end);
  return svg.substr(fill + 7, svg.find('"', fill + 7) - fill - 7);
}

class CallOfficeWindow : public CallOfficeStory {
 protected:
  void SetUp() override {
    CallOfficeStory::SetUp();
    AddCallOfficeTariffs(host.Data(), 0);
    // A minute to 8495 costs 80.00.
    host.Data().AddTariff({"8495", 60, Currency(), {{0, Money(800'000)}}});
    window = std::make_unique<windows::TfmPPMTF>(blank::PPMTFClass());
  }
  void TearDown() override {
    window.reset();
    CallOfficeStory::TearDown();
  }
  // Further call-office accounts of the tarification beside ЦЕНТР.
  void AddAccount(std::int32_t id, std::string_view name, Currency balance = Currency()) {
    host.Data().PutAccount({id, Cp(name), 0, 643, balance, {}, "", {}, false});
  }
  std::string Shown(const toolkit::tEdit &edit) const { return Utf8(edit.Text()); }
  void Picture(std::string_view name) {
    const std::string svg = toolkit::PaintToSvg(*window);
    if (const char *dir = std::getenv("PP_SVG_OUT")) std::ofstream(std::string(dir) + "/" + std::string(name)) << svg;
  }

  std::unique_ptr<windows::TfmPPMTF> window;
};

TEST_F(CallOfficeWindow, DoplatitIsLastInTheMenuAndTakesADepositOnlyWithAnAccount) {
  const auto &items = window->BlankMenu().Items();
  ASSERT_GE(items.size(), 2u);
  EXPECT_EQ(items[items.size() - 2]->Name(), "N3");
  EXPECT_TRUE(items[items.size() - 2]->IsSeparator());
  EXPECT_EQ(items.back(), &window->miAddCash());
  EXPECT_EQ(Utf8(window->miAddCash().Caption()), "Доплатить");
  EXPECT_EQ(window->miAddCash().ShortCutKey(), toolkit::tShortCut{0});
  EXPECT_FALSE(window->miAddCash().Enabled()) << "no blank bound";

  auto &without = Opened("6=812\r\n7=5551\r\n14=120\r\n", true);
  ASSERT_EQ(without.GetAccountMode(), 0);
  window->SetBlank(&without);
  EXPECT_FALSE(window->miAddCash().Enabled());
  tResponder deposit("TfrmAddCash", [] {
    os::QueueInput(os::Key(os::kVkBack));
    os::QueueText("300");
    os::QueueInput(os::Key(os::kVkReturn));
  });
  window->miAddCash().Click();  // a menu opened before the session closed: nothing happens
  EXPECT_EQ(deposit.Count(), 0);

  auto &with = Opened("99.1=ЦЕНТР\r\n6=812\r\n7=5551\r\n14=120\r\n", true);
  ASSERT_NE(with.GetAccountMode(), 0);
  window->SetBlank(&with);
  EXPECT_TRUE(window->miAddCash().Enabled());
  window->miAddCash().Click();
  EXPECT_EQ(deposit.Count(), 1);
  EXPECT_EQ(with.GetUserAvance(), Money(3'000'000));
  EXPECT_EQ(Balance(), Money(3'000'000));
  EXPECT_EQ(Host().prints.at(0).second, 1401);
  window->SetBlank(nullptr);
  EXPECT_FALSE(window->miAddCash().Enabled());
}

// An order to 8495 (80.00 a minute) with two deposits of 50.00 through "Доплатить" and a minute's
// talk: the sum still to pay, then the change, green until the cost is booked and red after.
TEST_F(CallOfficeWindow, DepositChangeAndTheSumStillToPayThroughAnOrder) {
  auto &blank = Opened("99.1=ЦЕНТР\r\n6=495\r\n7=5551\r\n14=60\r\n", true);
  window->SetBlank(&blank);
  EXPECT_EQ(Shown(window->edAvance()), "0.00");
  Picture("pp_window_order.svg");

  tResponder deposit("TfrmAddCash", [] {
    os::QueueInput(os::Key(os::kVkBack));
    os::QueueText("50");
    os::QueueInput(os::Key(os::kVkReturn));
  });
  const toolkit::tColour green = toolkit::kGreen;
  const toolkit::tColour red = toolkit::kRed;
  struct tStep {
    const char *what;
    int deposits;          // "Доплатить" chosen this many times before the step
    bool book;             // the talk's cost booked on side B
    const char *avance;
    const char *caption;
    const char *amount;
    toolkit::tColour colour;
  };
  const tStep steps[] = {
      {"50.00 against a minute's 80.00", 1, false, "50.00", "Доплатить", "30.00", green},
      {"100.00 against 80.00", 1, false, "100.00", "Возврат", "20.00", green},
      {"the cost booked", 0, true, "100.00", "Возврат", "20.00", red},
  };
  for (const auto &step : steps) {
    SCOPED_TRACE(step.what);
    for (int i = 0; i < step.deposits; ++i) window->miAddCash().Click();
    blank.SetTalkDuration(60);
    if (step.book) blank.SetSideBCost(Money(800'000));
    window->RefreshAll();
    EXPECT_EQ(Shown(window->edAvance()), step.avance);
    EXPECT_EQ(Utf8(window->lblPayDiff().Caption()), step.caption);
    EXPECT_EQ(Shown(window->edPayDiff()), step.amount);
    EXPECT_EQ(window->edPayDiff().Font().colour, step.colour);
    // The payment panel takes no input, yet the money is drawn in its colours, not greyed.
    const std::string svg = toolkit::PaintToSvg(*window);
    EXPECT_EQ(DrawnColour(svg, step.amount), toolkit::ColourToText(step.colour));
    EXPECT_EQ(DrawnColour(svg, "80.00"), toolkit::ColourToText(step.colour)) << "the sum";
  }
  Picture("pp_window_talk.svg");
  // A blank taken away clears the money fields.
  window->SetBlank(nullptr);
  EXPECT_EQ(Shown(window->edAvance()), "0.00");
  EXPECT_EQ(Shown(window->edPayDiff()), "0.00");
  EXPECT_EQ(Shown(window->edPPName()), "");
}

// Accounts ВОКЗАЛ, ЦЕНТР and ЦЕНТРАЛЬНЫЙ; a new blank, which takes none of them. What the operator
// types into the call-office field and how the field is left decide the call office.
TEST_F(CallOfficeWindow, TheCallOfficeIsChosenAmongTheAccounts) {
  AddAccount(2, "ЦЕНТРАЛЬНЫЙ");
  AddAccount(3, "ВОКЗАЛ");
  struct tCase {
    const char *typed;
    std::uint16_t leave;         // the key that leaves the field; 0: a click into the operator field
    std::vector<std::uint16_t> inList;  // keys pressed in the pop-up; empty: no pop-up expected
    int listRows;                // the pop-up's height in rows
    const char *chosen;          // the blank's call office afterwards
    bool focusStays;
  };
  const tCase cases[] = {
      // An exact name offers every account, the name preselected.
      {"ЦЕНТР", os::kVkReturn, {os::kVkReturn}, 4, "ЦЕНТР", false},
      // A part of two names offers those two.
      {"ЦЕН", os::kVkReturn, {os::kVkDown, os::kVkReturn}, 3, "ЦЕНТРАЛЬНЫЙ", false},
      // A part of one name chooses it without a list, by Enter or by Tab.
      {"АЛЬН", os::kVkReturn, {}, 0, "ЦЕНТРАЛЬНЫЙ", false},
      {"кзал", os::kVkTab, {}, 0, "ВОКЗАЛ", false},
      // A name of no account offers them all; cancelled after Enter, the focus stays.
      {"ПОРТ", os::kVkReturn, {os::kVkEscape}, 4, "", true},
      // Several matches and the mouse: nothing is chosen, nothing offered.
      {"ЦЕН", 0, {}, 0, "", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typed);
    auto &blank = Opened();
    ASSERT_EQ(blank.GetPPName(), "");
    window->SetBlank(&blank);
    ASSERT_TRUE(window->edPPName().Focused()) << "a blank without a call office starts at it";
    os::tRect place{};
    int lists = 0;
    tResponder list("TShowListForm", [&] {
      ++lists;
      place = os::GetWindowBounds(os::ActiveModalWindow());
      for (const auto key : c.inList) os::QueueInput(os::Key(key));
    });
    Type(c.typed);
    if (c.leave != 0)
      Press(c.leave);
    else
      os::DeliverInput(os::Click(window->edPPOper().Handle(), {3, 3}));
    EXPECT_EQ(lists, c.inList.empty() ? 0 : 1);
    if (lists == 1) {
      const auto anchor = window->edPPName().ClientToScreen({0, 0});
      EXPECT_EQ(place.left, anchor.x);
      EXPECT_EQ(place.top, anchor.y + window->edPPName().Height());
      EXPECT_EQ(place.width, window->edPPName().Width());
      EXPECT_EQ(place.height, 16 * c.listRows);
    }
    EXPECT_EQ(Utf8(blank.GetPPName()), c.chosen);
    EXPECT_EQ(window->edPPName().Focused(), c.focusStays);
    if (*c.chosen != 0) {
      EXPECT_EQ(Shown(window->edPPName()), c.chosen);
    }
    EXPECT_FALSE(window->edPPName().Modified());
    window->SetBlank(nullptr);
  }
}

// Services and marks belong to the tariff of the call office: choosing another one takes them away,
// even when its account cannot pay for what the order still costs without them.
TEST_F(CallOfficeWindow, ChoosingAnotherCallOfficeTakesTheServicesAndMarksAway) {
  AddAccount(3, "ВОКЗАЛ");
  host.Data().AddTarService({4, 16, "S1", Cp("СРОЧНО"), 0, 0, Money(500'000)});
  host.Data().AddTarService({4, 1000, "N1", Cp("ОТМЕТКА"), 0, 0, {}});
  auto &blank = Opened("99.1=ЦЕНТР\r\n6=495\r\n7=5551\r\n14=60\r\n15=N1\r\n16=S1\r\n", true);
  window->SetBlank(&blank);
  // The exact name comes preselected in the list of all accounts.
  tResponder list("TShowListForm", [] { os::QueueInput(os::Key(os::kVkReturn)); });
  window->edPPName().SetFocus();
  Type("ВОКЗАЛ");
  Press(os::kVkReturn);
  ASSERT_EQ(Utf8(blank.GetPPName()), "ВОКЗАЛ");
  std::string services = "?", notes = "?";
  blank.GetServices(services);
  blank.GetServNotes(notes);
  EXPECT_EQ(services, "");
  EXPECT_EQ(notes, "");
  EXPECT_EQ(window->lbxServices().Count(), 0);
}

TEST_F(CallOfficeWindow, SpaceOrAltDownInTheCallOfficeFieldOpensTheList) {
  AddAccount(2, "ЦЕНТРАЛЬНЫЙ");
  auto &blank = Opened("6=495\r\n7=5551\r\n14=60\r\n", true);
  window->SetBlank(&blank);
  int offered = 0;
  tResponder list("TShowListForm", [&] {
    ++offered;
    os::QueueInput(os::Key(os::kVkDown));
    os::QueueInput(os::Key(os::kVkReturn));
  });
  window->edPPName().SetFocus();
  Press(os::kVkSpace);  // the list at once, the space not typed
  EXPECT_EQ(offered, 1);
  EXPECT_EQ(Utf8(blank.GetPPName()), "ЦЕНТРАЛЬНЫЙ");
  EXPECT_EQ(Shown(window->edPPName()), "ЦЕНТРАЛЬНЫЙ");

  Press(os::kVkDown, os::kShiftAlt);
  EXPECT_EQ(offered, 2);
  EXPECT_EQ(window->lblSalePlaceDropDown().Caption(), "\xF2") << "the Wingdings arrow";

  // A click on the arrow opens it too; one beside the arrow does not.
  const auto arrow = window->lblSalePlaceDropDown().ClientToScreen({5, 5});
  os::DeliverInput(os::ClickScreen(arrow));
  Deliver();
  EXPECT_EQ(offered, 3);
  os::DeliverInput(os::ClickScreen({arrow.x + 30, arrow.y}));
  Deliver();
  EXPECT_EQ(offered, 3);
}

// The call office's name stays open only while nothing has happened on the order; the calling phones
// are never typed here.
TEST_F(CallOfficeWindow, TheCallOfficeIsFixedOnceTheOrderHasMoneyOrATalk) {
  AddAccount(2, "ВОКЗАЛ");
  struct tCase {
    const char *what;
    void (*change)(blank::tPPMTF &);
    bool open;
  };
  const tCase cases[] = {
      {"nothing yet", [](blank::tPPMTF &) {}, true},
      {"a talk", [](blank::tPPMTF &b) { b.SetTalkDuration(30); }, false},
      {"a cost on side B", [](blank::tPPMTF &b) { b.SetSideBCost(Money(10'000)); }, false},
      {"a cost on side A", [](blank::tPPMTF &b) { b.SetSideACost(Money(10'000)); }, false},
      {"an account once charged", [](blank::tPPMTF &b) { b.SetMarkFlag(true); }, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    auto &blank = Opened("99.1=ЦЕНТР\r\n6=495\r\n7=5551\r\n14=60\r\n", true);
    c.change(blank);
    window->SetBlank(&blank);
    EXPECT_EQ(window->edPPName().Enabled(), c.open);
    EXPECT_FALSE(window->edLocPhones().Enabled());
    // The arrow beside the name offers the list only while the name is open.
    int offered = 0;
    tResponder list("TShowListForm", [&] {
      ++offered;
      os::QueueInput(os::Key(os::kVkEscape));
    });
    os::DeliverInput(os::Click(window->lblSalePlaceDropDown().Handle(), {5, 5}));
    Deliver();
    EXPECT_EQ(offered, c.open ? 1 : 0);
    window->SetBlank(nullptr);
  }
}

// The operator and the order number are stored when left and when the window commits; a typed name
// that matched no account is not, so the blank keeps its call office.
TEST_F(CallOfficeWindow, OperatorAndOrderNumberAreStoredButATypedNameIsNot) {
  AddAccount(2, "ЦЕНТРАЛЬНЫЙ");
  auto &blank = Opened("99.1=ЦЕНТР\r\n6=495\r\n7=5551\r\n14=60\r\n", true);
  window->SetBlank(&blank);
  window->edPPOper().SetFocus();
  Type("ив");
  Press(os::kVkTab);
  EXPECT_EQ(Utf8(blank.GetPPOper()), "ИВ");
  Type("17");
  window->CommitEdits();
  EXPECT_EQ(blank.GetPPOrder(), "17");

  window->edPPName().SetFocus();
  window->edPPName().SelectAll();
  Type("ЖУК");  // no account
  window->CommitEdits();
  EXPECT_EQ(Utf8(blank.GetPPName()), "ЦЕНТР");
  EXPECT_EQ(Shown(window->edPPName()), "ЖУК");
}

// The category names the call-office window gives when Space first opens the category pop-up: none
// until then, so the field shows nothing and the pop-up preselects nothing; then five, ordinary first.
TEST_F(CallOfficeWindow, SpaceInTheCategoryOffersTheFiveNamesOrdinaryFirst) {
  auto &blank = Opened("99.1=ЦЕНТР\r\n4=4\r\n6=495\r\n7=5551\r\n14=60\r\n", true);
  window->SetBlank(&blank);
  EXPECT_EQ(Shown(window->edCategType()), "");
  window->edCategType().SetFocus();
  tResponder list("TShowListForm", [] {
    // Up from no selection takes the first name; two down from it, the third.
    for (const auto key : {os::kVkUp, os::kVkDown, os::kVkDown, os::kVkReturn}) os::QueueInput(os::Key(key));
  });
  Press(os::kVkSpace);
  ASSERT_NE(blank::CategoryNames(), nullptr);
  EXPECT_EQ(Utf8(blank::CategoryNames()->CommaText()), "Обычный,Парольный,Служебный,Государ.,Вне_очереди");
  EXPECT_EQ(Shown(window->edCategType()), "Служебный");
  os::DeliverInput(os::Click(window->edPPOper().Handle(), {3, 3}));
  EXPECT_EQ(blank.GetCategType(), 2);
}

// The window gives up the room of its hidden information panel once: showing orders, leaving them
// and viewing stored ones again and again keeps the sum and the talk line inside the pages.
TEST_F(CallOfficeWindow, BindingAgainAndAgainKeepsTheWindowsHeight) {
  const auto sumInPages = [this] {
    const os::tPoint sum = window->edFullSumm().ClientToScreen({0, window->edFullSumm().Height()});
    const os::tPoint pages = window->pcPages().ClientToScreen({0, 0});
    return sum.y - pages.y;
  };
  // The order window's 505 pixels without the 2-pixel information panel and one pixel.
  EXPECT_EQ(window->ClientHeight(), 502);
  const int sumBottom = sumInPages();
  EXPECT_LE(sumBottom, window->pcPages().Height());
  constexpr std::string_view kStoredOrder = "99.1=ЦЕНТР\r\n6=495\r\n7=5551\r\n14=60\r\n";
  auto &blank = Opened(kStoredOrder, true);
  for (int i = 0; i < 6; ++i) {
    window->SetBlank(&blank);
    window->SetBlank(nullptr);
  }
  window->ShowBlankText(Cp(kStoredOrder));
  window->SetBlank(&blank);
  EXPECT_EQ(window->ClientHeight(), 502);
  EXPECT_EQ(sumInPages(), sumBottom);
  EXPECT_LE(sumInPages(), window->pcPages().Height());
}

TEST_F(CallOfficeWindow, PicturesOfAnEmptyAndAFilledWindow) {
  AddAccount(2, "ЦЕНТРАЛЬНЫЙ");
  auto &blank = Opened("6=495\r\n7=5551\r\n14=60\r\n", true);
  window->SetBlank(&blank);
  Picture("pp_window_empty.svg");
  EXPECT_EQ(window->ClientWidth(), 462);
  ASSERT_TRUE(window->edPPName().Focused());
  Type("АЛЬН");
  Press(os::kVkTab);
  EXPECT_EQ(Utf8(blank.GetPPName()), "ЦЕНТРАЛЬНЫЙ");
  window->edPPOper().SetFocus();
  Type("ИВАНОВА");
  Press(os::kVkTab);
  Type("17");
  Press(os::kVkTab);
  tResponder deposit("TfrmAddCash", [] {
    os::QueueInput(os::Key(os::kVkBack));
    os::QueueText("100");
    os::QueueInput(os::Key(os::kVkReturn));
  });
  window->miAddCash().Click();
  const std::string svg = toolkit::PaintToSvg(*window);
  Picture("pp_window_deposit.svg");
  for (const std::string_view text : {"3.П/Пункт", "Опер.ПП", "№ заказа", "Внесено", "ЦЕНТРАЛЬНЫЙ", "ИВАНОВА", "100.00"})
    EXPECT_NE(svg.find(std::string(text)), std::string::npos) << text;
}

// An order archived at the end of its talk, as the window shows it: while the host keeps it in its
// session, once the host has taken it out (property 10), and read from its stored text. The fields
// and the header take no input but are not dimmed (a disabled page does not grey what is on it, as
// the payment panel shows); the menu offers only "Печать"; the history page says "Архивирован". Out of
// its session the order is marked by the blue pages glyph of the archive.
TEST_F(CallOfficeWindow, AnArchivedOrderIsReadOnlyAndOutOfItsSessionMarkedAsArchived) {
  SetUpCallOffice(host.Data(), kSession);
  auto &blank = Opened("99.1=ЦЕНТР\r\n6=495\r\n7=5551\r\n14=120\r\n", true);
  window->SetBlank(&blank);
  tResponder deposit("TfrmAddCash", [] {
    os::QueueInput(os::Key(os::kVkBack));
    os::QueueText("300");
    os::QueueInput(os::Key(os::kVkReturn));
  });
  window->miAddCash().Click();
  host::tCallDriver calls(host, kHostBlank, blank.RegistryKey());
  ASSERT_TRUE(BeginTalk(calls));
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(calls.Second());
  calls.EndTalk(1, 0);
  calls.HangUp('B', host::kCallHungUp);
  calls.HangUp('A', host::kCallHungUp);
  calls.TalkStopped();
  tResponder receipt("TMessageForm", [] { os::QueueInput(os::Key(os::kVkReturn)); });
  ASSERT_EQ(calls.Send(PTM_BLANK_ARCHIVE), 1);
  ASSERT_EQ(receipt.Count(), 1);
  ASSERT_TRUE(calls.Send(PTM_BLANK_UPDATE_WINDOW));
  ASSERT_TRUE(window->Visible());

  // The glyph drawn in the header: its character and its colour.
  const auto glyph = [this] {
    const std::string svg = toolkit::PaintToSvg(*window);
    const auto end = svg.find("</text>", svg.find("font-family=\"'DejaVu Sans'"));
    const auto start = svg.rfind('>', end) + 1;
    return std::make_pair(svg.substr(start, end - start), DrawnColour(svg, svg.substr(start, end - start)));
  };
  const std::string archived = "\U0001F5D0";
  EXPECT_NE(glyph().first, archived) << "still in its session: the session's glyph";

  // Nothing typed reaches the fields, wherever the focus was left.
  const std::string before = toolkit::PaintToSvg(*window);
  window->edDestName().SetFocus();
  Type("ИВАНОВ");
  EXPECT_EQ(toolkit::PaintToSvg(*window), before);
  EXPECT_EQ(Shown(window->edDestName()), "");
  // Not greyed: the sum in red, the call office as it was shown.
  EXPECT_EQ(DrawnColour(before, "80.00"), toolkit::ColourToText(toolkit::kRed));
  EXPECT_EQ(DrawnColour(before, "5551"), toolkit::ColourToText(toolkit::kBlack));
  std::vector<std::string> offered;
  for (const auto *item : window->BlankMenu().Items())
    if (item->Visible()) offered.push_back(item->Name());
  EXPECT_EQ(offered, std::vector<std::string>{"miPrint"});
  Press(os::kVkEnd);  // "В архив" again: its shortcut is gone with the item
  EXPECT_EQ(receipt.Count(), 1);

  // The host takes the closed order out of its session and has the window redrawn.
  {
    tMessageBlock property(PTM_PROPERTY_BLOCK_SIZE + 4);
    property.SetI32(PTM_PROPERTY_ID, PTP_SESSION);
    property.SetI32(PTM_PROPERTY_CAPACITY, 4);
    property.SetI32(PTM_PROPERTY_OFFSET, PTM_PROPERTY_BLOCK_SIZE);
    property.SetI32(PTM_PROPERTY_BLOCK_SIZE, 0);
    std::int32_t status = -1;
    ASSERT_TRUE(plugin::ProcessMessage(blank.RegistryKey(), PTM_BLANK_SET_PROPERTY, property.Get(), &status));
  }
  ASSERT_TRUE(calls.Send(PTM_BLANK_UPDATE_WINDOW));
  EXPECT_EQ(glyph(), std::make_pair(archived, toolkit::ColourToText(toolkit::kBlue)));

  // Read from its stored text, as the workstation shows an order of its archive.
  std::string stored;
  blank.SaveToText(stored);
  window->ShowBlankText(stored);
  EXPECT_EQ(glyph(), std::make_pair(archived, toolkit::ColourToText(toolkit::kBlue)));
  EXPECT_EQ(window->PopupMenu(), nullptr);
  // The host's page message (2024) turns to the history, twice forward.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(os::PostMessage(window->Handle(), PT_WM_PAGE, 0, 0));
    while (os::DispatchNextMessage()) {
    }
  }
  EXPECT_EQ(window->pcPages().ActivePageIndex(), 2);
  EXPECT_NE(toolkit::PaintToSvg(*window).find("Архивирован</text>"), std::string::npos);
  Picture("pp_window_archived.svg");
  window->SetBlank(nullptr);
}

}  // namespace
}  // namespace pp::test
