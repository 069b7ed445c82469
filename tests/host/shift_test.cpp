// Shifts of many orders on shared accounts through the real plug-in, under every fault the host
// makes, from fixed seeds: each seed found a fault once (named in the table), which is fixed, so the
// money holds after every step now. The same seed gives the same transcript, in memory and on
// SQLite; a fault planted in the host (a closing that takes back twice what its order left on the
// account) is caught at the step it happens, with the seed and the order.
#include "host/app/shift.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "host/model/requests.h"
#include "host/model/wire.h"
#include "platform/rtl/little_endian.h"
#include "pt_pp/tar_records.h"
#include "tests/common/temp_folder.h"

namespace pp::host {
namespace {

struct tRun {
  tShiftResult result;
  std::string transcript;
};

tRun Shift(std::uint64_t seed, std::int32_t orders, std::string_view faults, const std::filesystem::path &store = {},
           std::function<void(tHostModel &)> prepare = {}) {
  tShiftOptions options;
  options.seed = seed;
  options.orders = orders;
  options.faults = *ParseShiftFaults(faults);
  options.plugin = PP_PLUGIN_PATH;
  options.store = store;
  options.prepare = std::move(prepare);
  std::ostringstream out;
  tRun run;
  {
    auto transcript = TextTranscript(out);
    run.result = RunShift(options, *transcript);
  }
  run.transcript = out.str();
  return run;
}

// The last line of a transcript: how the shift ended.
std::string LastLine(const std::string &text) {
  const auto end = text.find_last_not_of('\n');
  const auto start = text.rfind('\n', end);
  return text.substr(start + 1, end - start);
}

// Under the sanitizers a shift runs some twenty times slower: the seeds that run whole shifts run
// shorter ones there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

TEST(Shift, FixedSeedsHoldTheMoneyAfterEveryStep) {
  // Each seed with the customers and faults it found its fault with (it finds it again without the
  // fix), then whole shifts under every fault.
  const struct {
    std::uint64_t seed;
    std::int32_t orders;
    std::string_view faults;
    const char *found;
  } cases[] = {
      {1, 20, "none", "a talk on an account the orders share ran on the other orders' money"},
      {57, 12, "none", "a closing on a credit account took back only its balance, not all its order had left there"},
      {20, 12, "decline", "an archive whose credit the tarification did not take back closed anyway"},
      {182, 45, "decline", "an archive closed with money its order never settled on the account"},
      {8, 12, "decline", "a side whose closing was lost ran on for an archived order, its talk never charged"},
      {17, 100, "status", "an archive retried after its service side failed to start priced the talk twice"},
      {5, 70, "status", "a talk went on free on a connection the blank broke"},
      {1, 12, "print", "an order was annulled without the closing document the printer refused"},
      {1, kSanitized ? 80 : 300, "all", "every fault at once"},
      {2, kSanitized ? 80 : 300, "all", "every fault at once"},
      {3, kSanitized ? 80 : 300, "all", "every fault at once"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed) + " with " + std::string(c.faults) + ": " + c.found);
    const auto run = Shift(c.seed, c.orders, c.faults);
    EXPECT_TRUE(run.result.ok) << run.result.failure << "\n" << LastLine(run.transcript);
    // A customer whose order a fault kept the plug-in from taking, or a crash from the store, leaves.
    EXPECT_GE(run.result.orders, c.orders * 9 / 10);
    EXPECT_GE(run.result.archived + run.result.annulled, run.result.open);
  }
}

TEST(Shift, OneSeedGivesTheSameTranscriptEachTimeInMemoryAndOnSqlite) {
  const auto first = Shift(5, 60, "all");
  const auto second = Shift(5, 60, "all");
  ASSERT_TRUE(first.result.ok) << first.result.failure;
  EXPECT_GT(first.result.crashes, 0) << "the seed crashes the host";
  EXPECT_GT(first.result.faults, 0);
  EXPECT_EQ(first.transcript, second.transcript);
  const test::tTempFolder folder;
  const auto onDisk = Shift(5, 60, "all", folder.Path() / "shift.db");
  EXPECT_EQ(onDisk.transcript, first.transcript);
  EXPECT_NE(Shift(6, 60, "all").transcript, first.transcript);
}

// The host takes back twice what a closing asks: the change of one order comes out of the money
// another put on the account.
void TakeBackTwice(tHostModel &model) {
  model.SetResponder(PTH_SEND_REQUEST, [&model](const tRequest &, std::span<std::uint8_t> block) {
    tWire wire(block.data(), block.size());
    const auto record = wire.Sub(PTH_TRANSPORT_RECORD_OFFSET, block.size() - PTH_TRANSPORT_RECORD_OFFSET);
    if (record.GetInt32(PT_REQ_KIND) == PT_TAR_TRANSFER && record.GetInt64(PT_TAR_TRANSFER_AMOUNT) < 0)
      wire.SetInt64(PTH_TRANSPORT_RECORD_OFFSET + PT_TAR_TRANSFER_AMOUNT, 2 * record.GetInt64(PT_TAR_TRANSFER_AMOUNT));
    return AnswerTransport(model.Data(), model.Tariffs(), {}, wire);
  });
}

TEST(Shift, AClosingThatTakesBackMoreThanItsOwnIsCaughtWithItsSeedAndStep) {
  const auto planted = Shift(3, 40, "none", {}, TakeBackTwice);
  ASSERT_FALSE(planted.result.ok);
  EXPECT_GT(planted.result.failedStep, 0);
  EXPECT_GT(planted.result.failedOrder, 0);
  EXPECT_NE(planted.result.failure.find("leaves nothing there and takes nothing another order put there"),
            std::string::npos)
      << planted.result.failure;
  EXPECT_EQ(LastLine(planted.transcript), "Failed: seed 3, step " + std::to_string(planted.result.failedStep) +
                                              ", order " + std::to_string(planted.result.failedOrder) + ": " +
                                              planted.result.failure);
  // The step that failed is the closing of that order.
  const std::string heading = "\n" + std::to_string(planted.result.failedStep) + ". ";
  const auto at = planted.transcript.find(heading);
  ASSERT_NE(at, std::string::npos);
  const std::string step = planted.transcript.substr(at, planted.transcript.find('\n', at + 1) - at);
  EXPECT_NE(step.find("order " + std::to_string(planted.result.failedOrder) + ":"), std::string::npos) << step;
  EXPECT_NE(step.find("the operator"), std::string::npos) << step;
  // The same seed without the planted fault holds.
  EXPECT_TRUE(Shift(3, 40, "none").result.ok);
}

}  // namespace
}  // namespace pp::host
