// The road of an order through the real plug-in, in-process on a store in memory: an order whose
// stored text the host cannot take is not done, and the road says so instead of going on.
#include "host/app/order_road.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "host/store/call_office_seed.h"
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

}  // namespace
}  // namespace pp::host
