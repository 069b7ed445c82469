// The road of an order through the real plug-in, in-process on a store in memory: an order whose
// stored text the host cannot take is not done, and the road says so instead of going on.
#include "host/app/order_road.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <string_view>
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

// A workstation on the built-in call office in memory, on a virtual clock from 0 while it lives.
struct tRoad {
  struct tClock {
    tClock() { os::UseVirtualClock(0); }  // before the workstation starts the plug-in
    ~tClock() { os::UseRealClock(); }
  } clock;
  tMemoryStore *data = nullptr;
  std::ostringstream out;
  std::unique_ptr<tTranscript> transcript = TextTranscript(out);
  tWorkstation workstation{PP_PLUGIN_PATH, Seeded(), *transcript};

  std::unique_ptr<tMemoryStore> Seeded() {
    auto store = std::make_unique<tMemoryStore>();
    SeedCallOffice(*store);
    data = store.get();
    return store;
  }
  // Runs the scenario, which must stop at a step with the money still holding; answers why it stopped.
  std::string Refusal(const std::string &text) {
    EXPECT_FALSE(workstation.Run(ParseScenario(text, "road.txt")));
    EXPECT_EQ(Check(*data), std::vector<std::string>{});
    return workstation.Failure();
  }
};

// A talk that has taken place is not dialled again: the blank's own check (0x30010) refuses it
// before the side's tarification starts over the talk already charged, which would have charged the
// talk twice and left the account owing it.
TEST(OrderRoad, ASideThatHasTalkedIsNotDialledAgain) {
  tRoad road;
  EXPECT_EQ(road.Refusal("order caller=2123456 code=812 phone=5551234 minutes=5\ndeposit 450.00\nexecute\nattach\n"
                         "dial\nconnect\nanswer\ntalk 200\nend\nhangup B\nhangup A\nstopped\nexecute\nattach\ndial\n"),
            "step 15 (line 15, dial) did not go through: the blank does not let side B be dialled again "
            "(0x30010 answered no): it has talked or holds a cost");
  // The talk's side B still runs, to be charged once when the order closes; nothing was charged yet.
  ASSERT_EQ(road.data->RunningSides().size(), 2u);
  for (const auto &event : road.data->Journal()) EXPECT_NE(event.kind, tMoneyKind::SideCharge);
}

// An order archived while its lines were dialled is done with: the called party answering after it
// does not start a talk, which would have run on money the archive handed back.
TEST(OrderRoad, NothingIsDoneToAClosedOrder) {
  tRoad road;
  EXPECT_EQ(road.Refusal("order caller=2123456 code=812 phone=5551234 minutes=5\ndeposit 450.00\nexecute\nattach\n"
                         "dial\narchive\nwait 5\nanswer\ntalk 97\n"),
            "step 8 (line 8, answer) did not go through: order 1 is archived already: nothing more is done to it");
  EXPECT_TRUE(road.data->RunningSides().empty());
}

// A talk the blank cut off where the money ends does not go on at the next talk step: its next
// second would start a minute the order cannot pay.
TEST(OrderRoad, ATalkCutOffDoesNotGoOn) {
  tRoad road;
  // 450.00 pay three started minutes to 812 (376.50), not four (502.00).
  EXPECT_EQ(road.Refusal("order caller=2123456 code=812 phone=5551234 minutes=5\ndeposit 450.00\nexecute\nattach\n"
                         "dial\nconnect\nanswer\ntalk 300\ntalk 90\n"),
            "step 9 (line 9, talk) did not go through: the talk was cut off already: it does not go on");
  EXPECT_EQ(road.workstation.Talking() ? road.workstation.TalkDuration() : -1, 180);
}

// An annulment refused over a talk has charged the talk to the credit account first: the order's
// stored text keeps that credit, or a later closing would never take it back.
TEST(OrderRoad, ARefusedStepKeepsTheMoneyItMoved) {
  tRoad road;
  EXPECT_EQ(road.Refusal("order caller=8102658 code=812 phone=0551234 minutes=1 account=ВОКЗАЛ\nexecute\nattach\n"
                         "dial\nconnect\nanswer\ntalk 200\nend\nhangup B\nannul\n"),
            "step 10 (line 10, annul) did not go through: the plug-in said \"Нельзя аннулировать бланки с разговором!\"");
}

// A talk on a credit account can cost more than the customer paid (here nothing): the archive asks
// for the rest, the customer pays it, and the order closes with its money settled.
TEST(OrderRoad, TheArchiveTakesTheRestOfATalkPastTheDeposit) {
  tRoad road;
  ASSERT_TRUE(road.workstation.Run(ParseScenario(
      "order caller=8102658 code=812 phone=0551234 minutes=1 account=ВОКЗАЛ\nexecute\nattach\ndial\nconnect\n"
      "answer\ntalk 200\nend\nhangup B\nhangup A\narchive\n",
      "road.txt")))
      << road.workstation.Failure();
  EXPECT_EQ(Check(*road.data), std::vector<std::string>{});
  EXPECT_NE(road.out.str().find("the customer pays the rest the closing asks for"), std::string::npos);
  const auto orders = road.data->Orders();
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0].state, tOrderState::Archived);
  EXPECT_EQ(orders[0].amountDue, rtl::Currency::FromRaw(6'555'000));
  EXPECT_EQ(orders[0].change, rtl::Currency());
}

// The called party answers only lines that were dialled and connected: a talk on lines never put
// through ran on the booth's priced line without the money check that dialling does.
TEST(OrderRoad, OnlyConnectedLinesAreAnswered) {
  for (const std::string_view before : {"deposit 3\n", "deposit 3\nwait 10\n"}) {
    SCOPED_TRACE(before);
    tRoad road;
    const std::string failure = road.Refusal("order caller=8103456 code=812 phone=55512 minutes=6\nattach\n" +
                                             std::string(before) + "answer\ntalk 41\n");
    EXPECT_NE(failure.find("the lines are not connected"), std::string::npos) << failure;
  }
}

}  // namespace
}  // namespace pp::host
