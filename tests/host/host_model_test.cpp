// The host model on its own: the trampoline, the record of requests, faults, and the search rule of
// its directories.
#include "host/model/host_model.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "host/store/memory_store.h"
#include "platform/rtl/cp1251.h"

namespace {

using namespace pp::host;
using namespace pp::literals;

// A request block whose first byte states its own length; the model goes by that byte. The answer
// is read at byte 9, and the rest starts at zero so that a written value stands out.
std::array<std::uint8_t, 13> ValueBlock() {
  std::array<std::uint8_t, 13> block{};
  block[0] = 13;
  return block;
}

TEST(HostModel, TheTrampolineReachesOnlyTheActiveModel) {
  std::int32_t status = -1;
  {
    // The inner scope destroys the model before the last two checks, which need it gone.
    tHostModel model;
    // Creating a model does not make it active. The call is turned down before any block is
    // needed, so a null one will do.
    EXPECT_EQ(tHostModel::Callback(4, 0, PTH_GET_CURRENT_SESSION, nullptr, &status), 0);
    EXPECT_EQ(status, PTS_NO_HOST);
    model.Activate();
    EXPECT_EQ(tHostModel::Active(), &model);
    model.Data().SetCurrentSession(31);
    auto block = ValueBlock();
    // Reset so that PTS_OK can only come from the next call.
    status = -1;
    EXPECT_EQ(tHostModel::Callback(4, 0, PTH_GET_CURRENT_SESSION, block.data(), &status), 1);
    EXPECT_EQ(status, PTS_OK);
    EXPECT_EQ(block[9], 31);
    // One entry, not two: the call made before Activate left no trace in the record.
    ASSERT_EQ(model.Requests().size(), 1u);
    const auto &request = model.Requests()[0];
    EXPECT_EQ(request.paymentType, 4);
    // The record keeps the block twice, as it came in and as it went out, so the 0 survives the
    // answer of 31.
    EXPECT_EQ(request.sent[9], 0);
    EXPECT_EQ(request.answered[9], 31);
    EXPECT_TRUE(request.answer);
  }
  EXPECT_EQ(tHostModel::Active(), nullptr);  // a destroyed model is never reached
  EXPECT_EQ(tHostModel::Callback(4, 0, PTH_GET_CURRENT_SESSION, nullptr, &status), 0);
}

TEST(HostModel, FaultsAndUnknownCodes) {
  tHostModel model;
  model.Activate();
  model.Data().SetCurrentSession(31);
  auto block = ValueBlock();
  std::int32_t status = -1;
  model.SetFault(PTH_GET_CURRENT_SESSION, tFault::FailInside);
  EXPECT_EQ(tHostModel::Callback(4, 0, PTH_GET_CURRENT_SESSION, block.data(), &status), 0);
  EXPECT_EQ(status, PTS_EXCEPTION);
  EXPECT_EQ(block[9], 0xEE);  // the output area is spoilt
  model.SetFault(PTH_GET_CURRENT_SESSION, tFault::AnswerFalse);
  // The first fault spoilt the block, so it is made anew. This fault must leave it as it was,
  // which the comparison with another fresh block shows.
  block = ValueBlock();
  EXPECT_EQ(tHostModel::Callback(4, 0, PTH_GET_CURRENT_SESSION, block.data(), &status), 0);
  EXPECT_EQ(block, ValueBlock());
  EXPECT_EQ(tHostModel::Callback(4, 0, 0x7777, block.data(), &status), 0);          // a code the model does not know
  EXPECT_EQ(tHostModel::Callback(4, 5, PTH_CALL_STATE, block.data(), &status), 0);  // an unknown call
  // Refused requests are recorded too: two with faults, one with an unknown code and one for an
  // unknown call.
  EXPECT_EQ(model.Requests().size(), 4u);
  EXPECT_EQ(model.RequestsWithCode(PTH_GET_CURRENT_SESSION).size(), 2u);
}

TEST(HostModel, ABlockShorterThanItsRequestIsNotAnswered) {
  tHostModel model;
  model.Activate();
  model.Data().SetSetting(1, 5);
  std::array<std::uint8_t, 16> block{};
  // The array has 16 bytes but states 12, and the stated length is what counts.
  block[0] = 12;  // the value at 17 lies outside
  block[13] = 4;
  std::int32_t status = -1;
  EXPECT_EQ(tHostModel::Callback(4, 0, PTH_GET_SETTING, block.data(), &status), 0);
  EXPECT_EQ(status, PTS_BLOCK_TOO_SMALL);
}

TEST(HostModel, RequestsMadeWhileAnsweringFollowInTheRecord) {
  tHostModel model;
  model.Activate();
  // The responder calls the model again before its own answer is given. No one answers code 2, so
  // the inner call gives 0, the comparison is true and the outer call gives 1.
  model.SetResponder(1, [](const tRequest &, std::span<std::uint8_t>) {
    return tHostModel::Callback(4, 0, 2, nullptr, nullptr) == 0;
  });
  EXPECT_EQ(tHostModel::Callback(4, 0, 1, nullptr, nullptr), 1);
  ASSERT_EQ(model.Requests().size(), 2u);
  EXPECT_EQ(model.Requests()[0].code, 1u);
  // The outer request is entered before it is answered, and its answer is filled in after the
  // inner entry was added. The model therefore cannot take the last entry for the one it is
  // answering.
  EXPECT_TRUE(model.Requests()[0].answer);
  EXPECT_EQ(model.Requests()[1].code, 2u);
}

TEST(HostModel, DirectorySearchRule) {
  struct tCase {
    std::string_view text, pattern;
    bool matches;
  };
  // A pattern is tied to the start of the name but not to its end, and case does not count, in
  // Cyrillic either. '%' stands for any run of characters and '_' for exactly one: in "%K_A" the
  // run takes MOS and '_' takes V. "%V%S" fails because only A follows the V.
  const tCase cases[] = {
      {"MOSKVA", "MOS", true}, {"MOSKVA", "mos", true},       {"MOSKVA", "OSK", false}, {"MOSKVA", "%SK", true},
      {"MOSKVA", "M_S", true}, {"MOSKVA", "", true},          {"MOSKVA", "%", true},    {"MO", "MOS", false},
      {"", "%", true},         {"Москва"_cp, "МОС"_cp, true}, {"MOSKVA", "%K_A", true}, {"MOSKVA", "M%%A", true},
      {"MOSKVA", "%S%V", true}, {"MOSKVA", "%V%S", false},
      // A run of '%' before a letter the name does not hold: once exponential, it took minutes.
      {std::string_view("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"), "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%B", false},
  };
  for (const auto &c : cases) EXPECT_EQ(MatchesSearch(c.text, c.pattern), c.matches) << c.text << " ~ " << c.pattern;
}

TEST(HostModel, NumberFormsTakeTheLongestPrefixOfTheZone) {
  tMemoryStore store;
  // Zone -1 serves every zone: zone 5 below has no form of its own and gets this one.
  store.AddNumberForm({-1, "8", {"a", "", ""}});
  store.AddNumberForm({3, "8495", {"b", "", ""}});
  store.AddNumberForm({4, "84951", {"c", "", ""}});
  // "84951" is the longer prefix but belongs to zone 4, so zone 3 gets "8495", which in turn beats
  // the general "8".
  EXPECT_EQ(store.FindNumberForm(3, "84951")->replacements[0], "b");
  EXPECT_EQ(store.FindNumberForm(4, "84951")->replacements[0], "c");
  EXPECT_EQ(store.FindNumberForm(5, "8812")->replacements[0], "a");
  EXPECT_FALSE(store.FindNumberForm(3, "7812").has_value());
}

}  // namespace
