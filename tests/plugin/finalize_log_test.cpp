// PT_Finalize counts the objects still registered in the log before it frees them.
#include "hostlink/rmt_call.h"
#include "platform/rtl/cp1251.h"
#include "tests/hostlink/host_link_fixture.h"
#include "tests/support/log_fixture.h"

namespace {

using namespace pp::plugin;
using namespace pp::hostlink;
using namespace pp::literals;

// The base fixture is set up first and torn down last, so the plug-in starts and finalizes while
// the log environment is in place.
class FinalizeLog : public pp::test::tLogTest {
 protected:
  void SetUp() override {
    tLogTest::SetUp();
    RegisterPlugIn(&blankClass_, &windowClass_, nullptr, nullptr, nullptr);
    // The callback is a plain function without an object, so the model is made the active one
    // before Initialize receives it.
    model_.Activate();
    ASSERT_TRUE(Initialize(1, nullptr, nullptr, &pp::host::tHostModel::Callback, nullptr));
  }
  void TearDown() override {
    Finalize(nullptr);
    RegisterPlugIn(nullptr, nullptr, nullptr, nullptr, nullptr);
    tLogTest::TearDown();
  }
  std::string Log() const { return Read(LogPath("2026_01_15", "09")); }

  pp::host::tHostModel model_;

 private:
  pp::test::tPaymentType4 blankClass_;
  pp::test::tHiddenWindowClass windowClass_;
};

// Three proxies and one blank give the 4 in the line: the count runs over all these kinds
// together.
TEST_F(FinalizeLog, ObjectsStillRegisteredAreCountedInOneLine) {
  auto &registry = *ObjectManager();
  registry.GetCallProxy(1);
  registry.GetConnectionProxy(2);
  registry.GetSessionProxy(3);
  registry.RegisterBlank(std::make_unique<tRMTCall>(0));  // any registered object counts as a blank here
  std::int32_t status = -1;
  EXPECT_TRUE(Finalize(&status));
  EXPECT_EQ(status, PTS_OK);
  EXPECT_EQ(Log(), "09:30:00.000 " + std::string("Зависших объектов: 4"_cp) + "\r\n");
  // Freeing the leftover objects sends no request to the host.
  EXPECT_TRUE(model_.Requests().empty());
}

TEST_F(FinalizeLog, AnEmptyRegistryWritesNoLine) {
  EXPECT_TRUE(Finalize(nullptr));
  // Not even a zero count is written, so no log file appears.
  EXPECT_EQ(Log(), "<missing>");
}

}  // namespace
