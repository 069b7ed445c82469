// The entry points in-process, with test classes registered in place of the payment type's own, so
// the start-up failures and the host road can be provoked.
#include "plugin/entry_points.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "blank/rmt_blank.h"
#include "hostlink/host_call.h"
#include "hostlink/host_link.h"
#include "hostlink/param_block.h"
#include "platform/os/application.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/os/window_handles.h"
#include "plugin/descriptor.h"
#include "support/log_line.h"
#include "tests/common/temp_folder.h"

namespace {

using namespace pp::plugin;
using namespace pp::hostlink;

// Payment type 4 and the two-byte short name are the values Initialize must report, and the type
// is also what CallHost must pass to the host. Create returns null, so this class suits only tests
// that never need a blank.
class tTestBlankClass final : public pp::blank::tRMTBlankClass {
 public:
  std::int32_t GetPaymentType() const override { return 4; }
  const char *GetShortName() const override { return "\xCF\xCF"; }
  std::unique_ptr<pp::blank::tRMTBlank> Create(pt_handle, pt_handle, std::int32_t, std::int32_t) const override {
    return nullptr;
  }
};

// Owns its handle: the constructor creates it and the destructor destroys it, so copying is
// deleted, or two objects would destroy the same handle. The window starts visible, which means a
// hidden window after Initialize proves that it was hidden in between.
class tTestWindow final : public tPlugInWindow {
 public:
  tTestWindow() : handle_(pp::os::CreateWindowHandle(0)) { pp::os::SetWindowVisible(handle_, true); }
  ~tTestWindow() override { pp::os::DestroyWindowHandle(handle_); }
  tTestWindow(const tTestWindow &) = delete;
  tTestWindow &operator=(const tTestWindow &) = delete;
  pt_handle Handle() const override { return handle_; }
  void Hide() override { pp::os::SetWindowVisible(handle_, false); }
  void ShowBlankText(std::optional<std::string_view>) override { pp::os::SetWindowVisible(handle_, true); }
  tScreenPoint GetScreenOrigin() const override { return {}; }

 private:
  pt_handle handle_;
};

class tTestWindowClass final : public tWindowClass {
 public:
  // Set this before Initialize. The exception then leaves CreateInstance in the middle of the
  // start-up, and its text "no window" is what the log test looks for.
  bool fail = false;
  std::unique_ptr<tPlugInWindow> CreateInstance() const override {
    if (fail) throw std::runtime_error("no window");
    return std::make_unique<tTestWindow>();
  }
};

struct tCall {
  std::int32_t paymentType;
  pt_handle handle;
  std::uint32_t code;
};

// Global because the host callback is a plain function pointer and cannot reach the fixture. SetUp
// empties it, so entries do not leak from one test to the next.
std::vector<tCall> gCalls;
// Also a switch: a negative value makes RecordingHost throw, any other value is returned to the
// caller as it is.
std::int32_t gAnswer = 1;

std::int32_t PT_STDCALL RecordingHost(std::int32_t paymentType, pt_handle handle, std::uint32_t code, void *,
                                      std::int32_t *status) {
  // Recorded before the throw, so a call that fails still counts in gCalls.
  gCalls.push_back({paymentType, handle, code});
  if (gAnswer < 0) throw std::runtime_error("host failed");
  // Reached only when nothing was thrown; after a throw the status the caller sees has to come
  // from CallHost itself.
  pp::hostlink::StoreStatus(status, PTS_OK);
  return gAnswer;
}

// The 42 must come out of Initialize unchanged, which shows that the hook's own status wins over a
// general one.
bool FailingHook(std::int32_t *status) {
  StoreStatus(status, 42);
  return false;
}

class EntryPoints : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls.clear();
    gAnswer = 1;
    RegisterPlugIn(&blankClass_, &windowClass_, nullptr, nullptr, nullptr);
    // A known handle to start from: 77 afterwards means untouched or restored, 500 means
    // Initialize has set its own.
    pp::os::SetApplicationHandle(77);
    // The log folder follows the executable path, so this keeps the logs of each test inside its
    // own temporary folder, where LogContent looks for them.
    pp::os::OverrideExecutablePath(host_.Folder() + "host");
  }
  void TearDown() override {
    // Runs even after tests that have already finalized, and cleans up after those whose start-up
    // failed halfway. It comes before the classes are unregistered and the fixture members they
    // point to are destroyed.
    Finalize(nullptr);
    RegisterPlugIn(nullptr, nullptr, nullptr, nullptr, nullptr);
    pp::os::OverrideExecutablePath("");
    pp::os::UseRealClock();
  }
  // Every file below the host's log folder, concatenated.
  std::string LogContent() const {
    std::string content;
    const auto logs = host_.Path() / "Logs";
    // The directory iterator throws on a missing folder; with this check, no log at all reads as
    // an empty string.
    if (!std::filesystem::exists(logs)) return content;
    // The order of the files is unspecified, so text from several files can come in any order.
    // Compare the whole content only when a single file is expected.
    for (const auto &entry : std::filesystem::recursive_directory_iterator(logs))
      if (entry.is_regular_file()) content += pp::os::ReadWholeFile(entry.path().string()).value_or("");
    return content;
  }
  pp::test::tTempFolder host_;
  tTestBlankClass blankClass_;
  tTestWindowClass windowClass_;
};

TEST_F(EntryPoints, InitializeReportsTheClassFactsAndCreatesTheWindowHidden) {
  std::int32_t type = 0, status = -1;
  const char *name = nullptr;
  ASSERT_TRUE(Initialize(500, &type, &name, &RecordingHost, &status));
  EXPECT_EQ(status, PTS_OK);
  EXPECT_EQ(type, 4);
  EXPECT_STREQ(name, "\xCF\xCF");
  EXPECT_EQ(pp::os::GetApplicationHandle(), 500u);
  ASSERT_NE(HostLink().window, nullptr);
  EXPECT_FALSE(pp::os::IsWindowVisible(HostLink().window->Handle()));

  // Copied now because Finalize clears HostLink().window; the saved handle is then used to check
  // that the window itself is gone.
  const pt_handle window = HostLink().window->Handle();
  EXPECT_TRUE(Finalize(&status));
  EXPECT_EQ(status, PTS_OK);
  EXPECT_EQ(pp::os::GetApplicationHandle(), 77u);
  EXPECT_EQ(HostLink().window, nullptr);
  EXPECT_FALSE(pp::os::IsWindow(window));
}

// The missing class is noticed before anything is changed: type keeps its -5, the application
// handle stays 77, and neither callback nor window is set. Only the status is written.
TEST_F(EntryPoints, WithoutABlankClassNothingIsTouched) {
  RegisterPlugIn(nullptr, &windowClass_, nullptr, nullptr, nullptr);
  std::int32_t type = -5, status = -1;
  EXPECT_FALSE(Initialize(500, &type, nullptr, &RecordingHost, &status));
  EXPECT_EQ(status, PTS_ERROR);
  EXPECT_EQ(type, -5);
  EXPECT_EQ(pp::os::GetApplicationHandle(), 77u);
  EXPECT_EQ(HostLink().hostCallback, nullptr);
  EXPECT_EQ(HostLink().window, nullptr);
}

// The hook runs after the callback is stored and the window created, and its failure does not roll
// them back. The caller gets false, yet Finalize is still needed to release them; here TearDown
// does that.
TEST_F(EntryPoints, AFailingInitHookKeepsWhatWasDoneAndGivesItsStatus) {
  RegisterPlugIn(&blankClass_, &windowClass_, &FailingHook, nullptr, nullptr);
  std::int32_t status = -1;
  EXPECT_FALSE(Initialize(500, nullptr, nullptr, &RecordingHost, &status));
  EXPECT_EQ(status, 42);
  EXPECT_NE(HostLink().window, nullptr);
  EXPECT_EQ(HostLink().hostCallback, &RecordingHost);
}

// An exception from the window class does not leave Initialize; it becomes false with
// PTS_EXCEPTION. The application handle is already set when the window is created.
TEST_F(EntryPoints, AFailureDuringStartUpAnswersStatusOne) {
  windowClass_.fail = true;
  std::int32_t status = -1;
  EXPECT_FALSE(Initialize(500, nullptr, nullptr, &RecordingHost, &status));
  EXPECT_EQ(status, PTS_EXCEPTION);
  EXPECT_EQ(pp::os::GetApplicationHandle(), 500u);  // what was done before the failure stays done
}

TEST_F(EntryPoints, AStartUpFailureWritesOneLogLineWithItsMessage) {
  // Whole days of 86400000 ms plus 9 * 3600000 ms put the time of day at 09:00:00.000, the prefix
  // of the expected line. The LL matters, as the product does not fit in 32 bits.
  pp::os::UseVirtualClock(46037LL * 86400000 + 9 * 3600000);
  windowClass_.fail = true;
  EXPECT_FALSE(Initialize(500, nullptr, nullptr, &RecordingHost, nullptr));
  EXPECT_EQ(LogContent(), "09:00:00.000 PT_Initialize -> FAIL Message:no window\r\n");
}

TEST_F(EntryPoints, TheLogLivesFromInitializeToFinalize) {
  EXPECT_FALSE(pp::support::LogLine("before"));
  ASSERT_TRUE(Initialize(500, nullptr, nullptr, &RecordingHost, nullptr));
  EXPECT_TRUE(pp::support::LogLine("while active"));
  ASSERT_TRUE(Finalize(nullptr));
  EXPECT_FALSE(pp::support::LogLine("after"));
  // A later start creates it again.
  ASSERT_TRUE(Initialize(500, nullptr, nullptr, &RecordingHost, nullptr));
  EXPECT_TRUE(pp::support::LogLine("again"));
  EXPECT_NE(LogContent().find("again"), std::string::npos);
  // The line refused before the start is dropped, not kept back for the log that opens later.
  EXPECT_EQ(LogContent().find("before"), std::string::npos);
}

TEST_F(EntryPoints, InitializeAcceptsNullOutputPointers) {
  // The host callback may be null as well; start-up still succeeds.
  EXPECT_TRUE(Initialize(1, nullptr, nullptr, nullptr, nullptr));
  EXPECT_TRUE(Finalize(nullptr));
}

TEST_F(EntryPoints, CallHostPassesThePaymentTypeAndReadsOnlyTheLowByte) {
  std::int32_t status = -1;
  // Before Initialize there is no callback, so the call fails with PTS_NO_HOST and reaches nobody.
  EXPECT_FALSE(CallHost(5, 0x20003, nullptr, &status));
  EXPECT_EQ(status, PTS_NO_HOST);
  EXPECT_TRUE(gCalls.empty());

  ASSERT_TRUE(Initialize(500, nullptr, nullptr, &RecordingHost, nullptr));
  struct tCase {
    std::int32_t answer;
    bool result;
    std::int32_t status;
  };
  // 0x100 has a low byte of 0 and counts as false, 0x1FF has 0xFF and counts as true; both leave
  // PTS_OK, since a refusal is not an error. With -1 the host throws, and CallHost turns that into
  // false and PTS_EXCEPTION.
  const tCase cases[] = {{1, true, PTS_OK}, {0x100, false, PTS_OK}, {0x1FF, true, PTS_OK}, {-1, false, PTS_EXCEPTION}};
  for (const auto &c : cases) {
    gAnswer = c.answer;
    status = -1;
    EXPECT_EQ(CallHost(5, 0x20003, nullptr, &status), c.result) << c.answer;
    EXPECT_EQ(status, c.status) << c.answer;
  }
  ASSERT_EQ(gCalls.size(), 4u);
  // The caller never passes the 4; CallHost takes it from the registered blank class.
  EXPECT_EQ(gCalls[0].paymentType, 4);
  EXPECT_EQ(gCalls[0].handle, 5u);
  EXPECT_EQ(gCalls[0].code, 0x20003u);

  gAnswer = 1;
  EXPECT_TRUE(CallHost(5, 0x20003, nullptr, nullptr));  // a null status pointer is fine
  // Finalize drops the callback, so the plug-in must be back in the state tested at the top, with
  // no further call recorded.
  Finalize(nullptr);
  gCalls.clear();
  status = -1;
  EXPECT_FALSE(CallHost(5, 0x20003, nullptr, &status));
  EXPECT_EQ(status, PTS_NO_HOST);
  EXPECT_TRUE(gCalls.empty());
}

}  // namespace
