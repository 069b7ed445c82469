// The call-office window's "Доплатить": last in the blank menu after a separator, without a shortcut,
// enabled only for a bound blank with an account session, and taking the deposit through the
// add-cash dialog when chosen.
#include <gtest/gtest.h>

#include "blank/pp_mtf.h"
#include "platform/toolkit/menu.h"
#include "tests/blank/call_office_story.h"
#include "tests/common/modal_responder.h"
#include "windows/pp_mtf_window.h"

namespace pp::test {
namespace {

TEST_F(CallOfficeStory, TheWindowTakesADepositOnlyForAnOrderWithAnAccount) {
  AddCallOfficeTariffs(host.Data(), 0);
  windows::TfmPPMTF window(blank::PPMTFClass());
  const auto &items = window.BlankMenu().Items();
  ASSERT_GE(items.size(), 2u);
  EXPECT_EQ(items[items.size() - 2]->Name(), "N3");
  EXPECT_TRUE(items[items.size() - 2]->IsSeparator());
  EXPECT_EQ(items.back(), &window.miAddCash());
  EXPECT_EQ(Utf8(window.miAddCash().Caption()), "Доплатить");
  EXPECT_EQ(window.miAddCash().ShortCutKey(), toolkit::tShortCut{0});
  EXPECT_FALSE(window.miAddCash().Enabled()) << "no blank bound";

  auto &without = Opened("6=812\r\n7=5551\r\n14=120\r\n", true);
  ASSERT_EQ(without.GetAccountMode(), 0);
  window.SetBlank(&without);
  EXPECT_FALSE(window.miAddCash().Enabled());
  tResponder deposit("TfrmAddCash", [] {
    os::QueueInput(os::Key(os::kVkBack));
    os::QueueText("300");
    os::QueueInput(os::Key(os::kVkReturn));
  });
  window.miAddCash().Click();  // a menu opened before the session closed: nothing happens
  EXPECT_EQ(deposit.Count(), 0);

  auto &with = Opened("99.1=ЦЕНТР\r\n6=812\r\n7=5551\r\n14=120\r\n", true);
  ASSERT_NE(with.GetAccountMode(), 0);
  window.SetBlank(&with);
  EXPECT_TRUE(window.miAddCash().Enabled());
  window.miAddCash().Click();
  EXPECT_EQ(deposit.Count(), 1);
  EXPECT_EQ(with.GetUserAvance(), Money(3'000'000));
  EXPECT_EQ(Balance(), Money(3'000'000));
  EXPECT_EQ(Host().prints.at(0).second, 1401);
  window.SetBlank(nullptr);
  EXPECT_FALSE(window.miAddCash().Enabled());
}

}  // namespace
}  // namespace pp::test
