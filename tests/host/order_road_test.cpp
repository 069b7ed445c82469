// The road of an order through the real plug-in, in-process on a store in memory: an order whose
// stored text the host cannot take is not done, and the road says so instead of going on.
#include "host/app/order_road.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/store/call_office_seed.h"
#include "host/store/ledger.h"
#include "host/store/memory_store.h"
#include "platform/os/clock.h"

namespace pp::host {
namespace {

TEST(OrderRoad, AnOrderWhoseStoredTextTheHostCannotTakeStopsTheRoad) {
  os::UseVirtualClock(0);
  auto store = std::make_unique<tMemoryStore>();
  SeedCallOffice(*store);
  std::ostringstream out;
  auto transcript = TextTranscript(out);
  tWorkstation workstation(PP_PLUGIN_PATH, std::move(store), *transcript);
  // A phone longer than any scenario may give: the blank's stored text outgrows what it answers.
  tScenarioStep order;
  order.verb = "order";
  order.named = {{"caller", "2123456"}, {"code", "812"}, {"phone", std::string(70'000, '5')}};
  tScenarioStep deposit;
  deposit.verb = "deposit";
  deposit.amount = 3'000'000;
  EXPECT_FALSE(workstation.Run({order, deposit}));
  EXPECT_EQ(workstation.Failure(),
            "step 1 (order): the host could not take the order's stored text (blank message 0x30001 answered false)");
  EXPECT_EQ(out.str().find("Done:"), std::string::npos);
  EXPECT_EQ(out.str().find("The customer pays"), std::string::npos) << "the road stops at the order";
  EXPECT_TRUE(workstation.Model().Data().Orders().empty());
  os::UseRealClock();
}

// A talk that has taken place is not dialled again: the blank's own check (0x30010) refuses it
// before the side's tarification starts over the talk already charged, which would have charged the
// talk twice and left the account owing it.
TEST(OrderRoad, ASideThatHasTalkedIsNotDialledAgain) {
  os::UseVirtualClock(0);
  auto store = std::make_unique<tMemoryStore>();
  SeedCallOffice(*store);
  tMemoryStore *data = store.get();
  std::ostringstream out;
  auto transcript = TextTranscript(out);
  tWorkstation workstation(PP_PLUGIN_PATH, std::move(store), *transcript);
  const auto steps = ParseScenario(
      "order caller=2123456 code=812 phone=5551234 minutes=5\ndeposit 450.00\nexecute\nattach\ndial\nconnect\n"
      "answer\ntalk 200\nend\nhangup B\nhangup A\nstopped\nexecute\nattach\ndial\n",
      "again.txt");
  EXPECT_FALSE(workstation.Run(steps));
  EXPECT_EQ(workstation.Failure(),
            "step 15 (line 15, dial) did not go through: the blank does not let side B be dialled again "
            "(0x30010 answered no): it has talked or holds a cost");
  // The talk's side B still runs, to be charged once when the order closes; nothing was charged yet.
  ASSERT_EQ(data->RunningSides().size(), 2u);
  for (const auto &event : data->Journal()) EXPECT_NE(event.kind, tMoneyKind::SideCharge);
  EXPECT_EQ(Check(*data), std::vector<std::string>{});
  os::UseRealClock();
}

// An order archived while its lines were dialled is done with: the called party answering after it
// does not start a talk, which would have run on money the archive handed back.
TEST(OrderRoad, NothingIsDoneToAClosedOrder) {
  os::UseVirtualClock(0);
  auto store = std::make_unique<tMemoryStore>();
  SeedCallOffice(*store);
  tMemoryStore *data = store.get();
  std::ostringstream out;
  auto transcript = TextTranscript(out);
  tWorkstation workstation(PP_PLUGIN_PATH, std::move(store), *transcript);
  const auto steps = ParseScenario(
      "order caller=2123456 code=812 phone=5551234 minutes=5\ndeposit 450.00\nexecute\nattach\ndial\narchive\n"
      "wait 5\nanswer\ntalk 97\n",
      "closed.txt");
  EXPECT_FALSE(workstation.Run(steps));
  EXPECT_EQ(workstation.Failure(),
            "step 8 (line 8, answer) did not go through: order 1 is archived already: nothing more is done to it");
  EXPECT_TRUE(data->RunningSides().empty());
  EXPECT_EQ(Check(*data), std::vector<std::string>{});
  os::UseRealClock();
}

// A talk the blank cut off where the money ends does not go on at the next talk step: its next
// second would start a minute the order cannot pay.
TEST(OrderRoad, ATalkCutOffDoesNotGoOn) {
  os::UseVirtualClock(0);
  auto store = std::make_unique<tMemoryStore>();
  SeedCallOffice(*store);
  tMemoryStore *data = store.get();
  std::ostringstream out;
  auto transcript = TextTranscript(out);
  tWorkstation workstation(PP_PLUGIN_PATH, std::move(store), *transcript);
  // 450.00 pay three started minutes to 812 (376.50), not four (502.00).
  const auto steps = ParseScenario(
      "order caller=2123456 code=812 phone=5551234 minutes=5\ndeposit 450.00\nexecute\nattach\ndial\nconnect\n"
      "answer\ntalk 300\ntalk 90\n",
      "cut.txt");
  EXPECT_FALSE(workstation.Run(steps));
  EXPECT_EQ(workstation.Failure(),
            "step 9 (line 9, talk) did not go through: the talk was cut off already: it does not go on");
  EXPECT_EQ(workstation.Talking() ? workstation.TalkDuration() : -1, 180);
  EXPECT_EQ(Check(*data), std::vector<std::string>{});
  os::UseRealClock();
}

// The called party answers only lines that were dialled and connected: a talk on lines never put
// through ran on the booth's priced line without the money check that dialling does.
TEST(OrderRoad, OnlyConnectedLinesAreAnswered) {
  for (const std::string_view before : {"deposit 3\n", "deposit 3\nwait 10\n"}) {
    os::UseVirtualClock(0);
    auto store = std::make_unique<tMemoryStore>();
    SeedCallOffice(*store);
    tMemoryStore *data = store.get();
    std::ostringstream out;
    auto transcript = TextTranscript(out);
    tWorkstation workstation(PP_PLUGIN_PATH, std::move(store), *transcript);
    const std::string text =
        "order caller=8103456 code=812 phone=55512 minutes=6\nattach\n" + std::string(before) + "answer\ntalk 41\n";
    const auto steps = ParseScenario(text, "answer.txt");
    EXPECT_FALSE(workstation.Run(steps)) << before;
    EXPECT_NE(workstation.Failure().find("the lines are not connected"), std::string::npos)
        << before << workstation.Failure();
    EXPECT_EQ(Check(*data), std::vector<std::string>{}) << before;
    os::UseRealClock();
  }
}

}  // namespace
}  // namespace pp::host
