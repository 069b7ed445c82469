// The host link through the built library, with the host model as the host: what a host can reach of
// the registry through the three exports.
#include <gtest/gtest.h>

#include <array>

#include "host/model/host_model.h"
#include "tests/common/plugin_library.h"

namespace {

using pp::host::tHostModel;

class HostLinkAbi : public ::testing::Test {
 protected:
  void SetUp() override {
    host.Activate();
    ASSERT_EQ(plugin.Initialize(900, nullptr, nullptr, &tHostModel::Callback, nullptr), 1);
  }
  void TearDown() override { plugin.Finalize(nullptr); }

  tHostModel host;
  pp::test::tPluginLibrary plugin;
};

// Starting creates the window, whose view blank asks for the operator at the workstation (setting 1)
// and, for the account list of its session, for a tarification context the host does not have;
// nothing else reaches the host, and stopping asks nothing.
TEST_F(HostLinkAbi, StartingAsksOnlyForTheOperatorAndStoppingAsksNothing) {
  ASSERT_EQ(host.Requests().size(), 2u);
  EXPECT_EQ(host.Requests()[0].code, PTH_GET_SETTING);
  EXPECT_EQ(host.Requests()[1].code, PTH_BLANK_TAR_CONTEXT);
  EXPECT_FALSE(host.Requests()[1].answer);
  host.ClearRequests();
  std::int32_t status = -1;
  EXPECT_EQ(plugin.Finalize(&status), 1);
  EXPECT_EQ(status, PTS_OK);
  EXPECT_TRUE(host.Requests().empty());
}

TEST_F(HostLinkAbi, FreeingAnObjectNobodyRegisteredAnswersFalseWithStatusZero) {
  host.ClearRequests();
  std::array<std::uint8_t, 9> block{9};
  for (const pt_handle handle : {0u, 5u}) {
    std::int32_t status = -1;
    EXPECT_EQ(plugin.ProcessMessage(handle, PTM_FREE_OBJECT, nullptr, &status), 0);
    EXPECT_EQ(status, PTS_OK);
    block[4] = block[8] = 0xAA;
    EXPECT_EQ(plugin.ProcessMessage(handle, PTM_FREE_OBJECT, block.data(), &status), 0);
    EXPECT_EQ(status, PTS_OK);
    EXPECT_EQ(block[4], 0);
    EXPECT_EQ(block[8], 0);
  }
  // Also once the plug-in has stopped and its registry is gone.
  plugin.Finalize(nullptr);
  std::int32_t status = -1;
  EXPECT_EQ(plugin.ProcessMessage(5, PTM_FREE_OBJECT, nullptr, &status), 0);
  EXPECT_EQ(status, PTS_OK);
  EXPECT_TRUE(host.Requests().empty());
}

}  // namespace
