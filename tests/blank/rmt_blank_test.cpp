// The base blank in-process: its construction, its requests to the host with their fallbacks, its
// stored keys and its window link. The host link is started with the host model as its host; a test
// window records what the blank asks of it.
#include "blank/rmt_blank.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "blank/window_link.h"
#include "host/model/host_model.h"
#include "hostlink/host_link.h"
#include "hostlink/object_manager.h"
#include "hostlink/rmt_call.h"
#include "hostlink/rmt_conn.h"
#include "platform/os/clock.h"
#include "platform/os/window_handles.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/little_endian.h"
#include "plugin/create_blank.h"
#include "plugin/descriptor.h"
#include "plugin/entry_points.h"

namespace {

using namespace pp::literals;
using pp::blank::tRMTBlank;
using pp::host::tFault;
using pp::host::tRequest;

constexpr pt_handle kHostBlank = 0x7001;
constexpr pt_handle kSession = 0x1001;

// Forwards to the base blank and records what reaches its two overrides, so a test can see how
// creation and reloading drive a blank.
class tTestBlank final : public tRMTBlank {
 public:
  using tRMTBlank::tRMTBlank;
  // Only declared here: the object it returns is of a class whose Create needs this type to be
  // complete, so the body follows that class.
  const pp::blank::tBlankClass &BlankClass() const override;
  bool SetStoredText(const char *buffer, std::int32_t length, std::int32_t *status) override {
    loaded.emplace_back(buffer != nullptr ? std::string(buffer, static_cast<std::size_t>(length)) : "<none>");
    return tRMTBlank::SetStoredText(buffer, length, status);
  }
  // The flag is recorded before the possible throw. The base version is not called.
  void AfterCreate(bool wasLoaded) override {
    afterCreate.push_back(wasLoaded);
    if (failAfterCreate) throw std::runtime_error("after create");
  }
  std::vector<std::string> loaded;
  std::vector<bool> afterCreate;
  // Static because CreateBlank builds the blank itself and a test has no object to set it on
  // beforehand. A test that sets it must clear it again, or later creations in the same process
  // throw too.
  static inline bool failAfterCreate = false;
};

class tTestBlankClass final : public pp::blank::tRMTBlankClass {
 public:
  std::int32_t GetPaymentType() const override { return 4; }
  const char *GetShortName() const override { return "ПП"_cp.data(); }
  std::unique_ptr<tRMTBlank> Create(pt_handle hostHandle, pt_handle session, std::int32_t identityHigh,
                                    std::int32_t identityLow) const override {
    return std::make_unique<tTestBlank>(hostHandle, session, identityHigh, identityLow);
  }
};

// One shared object without state serves as both the registered class and the tests' own factory.
// It is defined before BlankClass, which returns it.
const tTestBlankClass kBlankClass;
const pp::blank::tBlankClass &tTestBlank::BlankClass() const { return kBlankClass; }

// A window that records what its blank asks of it.
class tTestWindow final : public pp::hostlink::tPlugInWindow, public pp::blank::tBlankWindowLink {
 public:
  tTestWindow() : handle_(pp::os::CreateWindowHandle(0)) {}
  ~tTestWindow() override { pp::os::DestroyWindowHandle(handle_); }
  // The destructor destroys the handle, so a copy would destroy the same handle twice.
  tTestWindow(const tTestWindow &) = delete;
  tTestWindow &operator=(const tTestWindow &) = delete;

  pt_handle Handle() const override { return handle_; }
  // Only the visibility changes; blank_ stays bound. The last part of the window binding test
  // depends on this to get a hidden window that still has a blank.
  void Hide() override {
    calls.push_back("Hide");
    pp::os::SetWindowVisible(handle_, false);
  }
  bool IsVisible() const override { return pp::os::IsWindowVisible(handle_); }
  void ShowBlankText(std::optional<std::string_view>) override {}
  pp::hostlink::tScreenPoint GetScreenOrigin() const override { return {}; }
  // Binding is kept on both sides: the window points to the blank and the blank to the window. The
  // old blank is released before the new one is taken, and null releases it, hides the window and
  // stops there.
  void SetBlank(tRMTBlank *blank) override {
    calls.push_back(blank != nullptr ? "SetBlank" : "SetBlank(none)");
    // The old blank is cleared only if it still points to this window, so a link it has meanwhile
    // made to another window is left alone. When the same blank is bound again, its link is
    // dropped here and set again below.
    if (blank_ != nullptr && blank_->Window() == this) blank_->SetWindow(nullptr);
    blank_ = blank;
    if (blank == nullptr) {
      pp::os::SetWindowVisible(handle_, false);
      return;
    }
    blank->SetWindow(this);
    blank->MarkShown();
    pp::os::SetWindowVisible(handle_, true);
  }
  tRMTBlank *CurrentBlank() const override { return blank_; }
  std::int32_t UpdateLock() const override { return updateLock; }
  void RefreshAll() override { calls.push_back("RefreshAll"); }
  void ShowSourceGlyph() override { calls.push_back("ShowSourceGlyph"); }
  void UpdateEnabledState() override { calls.push_back("UpdateEnabledState"); }
  void CommitEdits() override { calls.push_back("CommitEdits"); }
  // The field kind goes into the log with the name, so a test can check which field was asked for,
  // as in "FocusField 3".
  void FocusField(std::int32_t kind) override { calls.push_back("FocusField " + std::to_string(kind)); }
  void ShowTariffChange(std::string_view) override {}

  std::vector<std::string> calls;
  // Set by a test to stand for an update in progress; the blank reads it through UpdateLock.
  std::int32_t updateLock = 0;

 private:
  pt_handle handle_;
  tRMTBlank *blank_ = nullptr;
};

// The host link gets its window from this factory, so a test doesn't build one but reaches it
// through the fixture's Window().
class tTestWindowClass final : public pp::hostlink::tWindowClass {
 public:
  std::unique_ptr<pp::hostlink::tPlugInWindow> CreateInstance() const override {
    return std::make_unique<tTestWindow>();
  }
};

// An impossible date marks the running test as failed but does not stop it; the caller still gets
// a value back.
pp::rtl::tDateTime At(int year, int month, int day, int hour, int minute, int second) {
  pp::rtl::tDateTime value = 0;
  EXPECT_TRUE(pp::rtl::TryEncodeDateTime(year, month, day, hour, minute, second, 0, value));
  return value;
}

// Tests compare times as whole milliseconds instead of comparing tDateTime values directly.
std::int64_t Ms(pp::rtl::tDateTime value) { return pp::rtl::DateTimeToMs(value); }

std::int32_t Int32At(const std::vector<std::uint8_t> &bytes, std::size_t offset) {
  // LoadLE32 gets a bare pointer and cannot check the size. Touching the last of the four bytes
  // with at() first makes a short block throw: offset 9 needs a block of at least 13 bytes.
  static_cast<void>(bytes.at(offset + 3));
  return static_cast<std::int32_t>(pp::rtl::LoadLE32(bytes.data() + offset));
}

// Starts the plug-in against a fresh host model holding one blank and one session, and takes it
// down after each test. The clock stands still unless a test advances it, so expected times can be
// written out exactly.
class BaseBlank : public ::testing::Test {
 protected:
  void SetUp() override {
    // The 42 seconds matter: a time cut to the minute (10:37:00) can be told from one taken whole
    // (10:37:42).
    pp::os::UseVirtualClock(Ms(At(2024, 1, 15, 10, 37, 42)));
    // The classes are registered before Initialize starts the link. They are passed by address, so
    // both objects must live until TearDown has unregistered them.
    pp::plugin::RegisterPlugIn(&kBlankClass, &windowClass_, nullptr, nullptr, nullptr);
    host.Activate();
    // Setting 1 is the current operator, which a new blank reads while it is constructed.
    host.Data().SetSetting(1, 12);
    pp::host::tHostBlank blank;
    blank.handle = kHostBlank;
    blank.orderNumber = 345;
    blank.orderTime = At(2024, 1, 15, 9, 0, 0);
    host.Data().PutBlank(blank);
    pp::host::tSession session;
    session.handle = kSession;
    host.Data().PutSession(session);
    ASSERT_TRUE(pp::plugin::Initialize(1, nullptr, nullptr, &pp::host::tHostModel::Callback, nullptr));
  }
  // Finalize runs while the classes are still registered. Registration and clock belong to the
  // process, not to the fixture, so both are put back for the tests that follow.
  void TearDown() override {
    pp::plugin::Finalize(nullptr);
    pp::plugin::RegisterPlugIn(nullptr, nullptr, nullptr, nullptr, nullptr);
    pp::os::UseRealClock();
  }

  // Returns a copy, so changing it alone has no effect on the host. Tests read the record, alter
  // it and hand it back with PutHostBlank.
  pp::host::tHostBlank HostBlank() { return *host.Data().Blank(kHostBlank); }
  void PutHostBlank(const pp::host::tHostBlank &blank) { host.Data().PutBlank(blank); }
  // Needs a started link with a window. The cast to a reference throws if the window is of another
  // class, rather than giving a null to follow.
  tTestWindow &Window() { return dynamic_cast<tTestWindow &>(*pp::hostlink::HostLink().window); }
  // The blank belongs to the caller and is not in the object registry; tests that need a registry
  // handle register it themselves. Identity -1, -1 means that none is known.
  std::unique_ptr<tRMTBlank> NewBlank(pt_handle hostHandle = kHostBlank, pt_handle session = kSession) {
    return kBlankClass.Create(hostHandle, session, -1, -1);
  }

  pp::host::tHostModel host;

 private:
  tTestWindowClass windowClass_;
};

TEST_F(BaseBlank, ConstructionSetsTheFieldsInOrder) {
  // Drops the requests made while the plug-in started, so that the count below covers the
  // constructor alone.
  host.ClearRequests();
  const auto blank = NewBlank();
  ASSERT_EQ(host.Requests().size(), 1u) << "only the current operator is asked";
  EXPECT_EQ(host.Requests()[0].code, PTH_GET_SETTING);
  EXPECT_EQ(host.Requests()[0].handle, 0u);
  EXPECT_EQ(blank->GetFirstOperator(), 12);
  EXPECT_EQ(blank->GetLastOperator(), -1);
  EXPECT_EQ(blank->GetStatus(), pp::blank::stNotActivated);
  EXPECT_EQ(blank->GetZakDur(), -1);
  EXPECT_EQ(blank->GetHostValue(), -2);
  EXPECT_EQ(blank->GetCloseTime(), 0);
  EXPECT_EQ(blank->GetExecTime(), 0);
  EXPECT_EQ(Ms(blank->GetProcTime()), Ms(At(2024, 1, 15, 10, 37, 0))) << "the current minute";
  EXPECT_EQ(blank->ShowCount(), 0);
  std::string sides;
  blank->GetSides(sides);
  EXPECT_EQ(sides, "AB");

  // A refused request does not stop construction; the operator is then -1.
  host.SetFault(PTH_GET_SETTING, tFault::AnswerFalse);
  EXPECT_EQ(NewBlank()->GetFirstOperator(), -1);
}

TEST_F(BaseBlank, OrderNumberAndTimeComeFromTheHostWhenTheBlankHasAHostHandle) {
  // With no host handle there is nobody to ask: the number is -1, the time comes from the clock,
  // and no request goes out.
  const auto viewBlank = NewBlank(0, 0);
  host.ClearRequests();
  EXPECT_EQ(viewBlank->GetOrderNumber(), -1);
  EXPECT_EQ(Ms(viewBlank->GetOrderTime()), Ms(At(2024, 1, 15, 10, 37, 42)));
  EXPECT_TRUE(host.Requests().empty());

  const auto blank = NewBlank();
  EXPECT_EQ(blank->GetOrderNumber(), 345);
  EXPECT_EQ(Ms(blank->GetOrderTime()), Ms(At(2024, 1, 15, 9, 0, 0)));
  host.SetFault(PTH_BLANK_ORDER_NUMBER, tFault::FailInside);
  host.SetFault(PTH_BLANK_ORDER_TIME, tFault::AnswerFalse);
  // Moves "now" to 10:38:42, which differs from both the host's 9:00:00 and the 10:37:42 of
  // construction, so the source of the fallback time is plain.
  pp::os::AdvanceClock(60000);
  EXPECT_EQ(blank->GetOrderNumber(), -1);
  EXPECT_EQ(Ms(blank->GetOrderTime()), Ms(At(2024, 1, 15, 10, 38, 42))) << "now, which is also kept";
  EXPECT_EQ(host.RequestsWithCode(PTH_BLANK_ORDER_TIME).back().sent.size(), 17u);
}

TEST_F(BaseBlank, TariffKindFromTheIdentityOrTheHost) {
  // The second-last argument is the high half of the identity; 0x12 gives kind 2.
  EXPECT_EQ(kBlankClass.Create(kHostBlank, 0, 0x12, 5)->GetTarKind(), 2) << "identity known: no request";
  EXPECT_TRUE(host.RequestsWithCode(PTH_BLANK_TAR_CONTEXT).empty());

  struct tCase {
    std::int32_t high;
    std::int32_t kind;
  };
  // One blank serves all three cases while the host's record changes under it, so the kind must be
  // asked for each time and not remembered. The expected values fit the low four bits read as a
  // signed number: 0x1F gives -1, 0x12 gives 2 and 0 gives 0.
  const auto blank = NewBlank();
  for (const auto &[high, kind] : {tCase{0x1F, -1}, tCase{0x12, 2}, tCase{0, 0}}) {
    auto record = HostBlank();
    record.tarLow = 9;
    record.tarHigh = high;
    PutHostBlank(record);
    EXPECT_EQ(blank->GetTarKind(), kind) << high;
  }
  const auto sent = host.RequestsWithCode(PTH_BLANK_TAR_CONTEXT).back().sent;
  ASSERT_EQ(sent.size(), 25u);
  EXPECT_EQ(Int32At(sent, 9), 8);
  EXPECT_EQ(Int32At(sent, 13), -1);
  EXPECT_EQ(Int32At(sent, 17), -1);
  host.SetFault(PTH_BLANK_TAR_CONTEXT, tFault::AnswerFalse);
  EXPECT_EQ(blank->GetTarKind(), -1);
  EXPECT_TRUE(blank->GetTarContext().IsNone());
}

TEST_F(BaseBlank, HostValuesFallBackWhenTheHostDoesNotAnswer) {
  auto record = HostBlank();
  record.tarErrorCode = 17;
  record.defaultZone = 3;
  record.ownNumber = "4951234567";
  record.hostTime = At(2024, 1, 15, 8, 0, 0);
  PutHostBlank(record);
  const auto blank = NewBlank();
  std::string own;
  blank->GetOwnNumber(own);
  EXPECT_EQ(own, "4951234567");
  EXPECT_EQ(blank->GetTarErrorCode(), 17);
  EXPECT_EQ(blank->GetDefaultZone(), 3);
  EXPECT_EQ(Ms(blank->GetHostTime()), Ms(At(2024, 1, 15, 8, 0, 0)));

  for (const std::uint32_t code :
       {PTH_BLANK_OWN_NUMBER, PTH_BLANK_TAR_ERROR_CODE, PTH_BLANK_DEFAULT_ZONE, PTH_BLANK_HOST_TIME})
    host.SetFault(code, tFault::FailInside);
  // The string still holds the number from the first call, so this also shows that a failed
  // request empties the output instead of leaving the old value.
  blank->GetOwnNumber(own);
  EXPECT_EQ(own, "");
  EXPECT_EQ(blank->GetTarErrorCode(), 0);
  EXPECT_EQ(blank->GetDefaultZone(), -1);
  EXPECT_EQ(Ms(blank->GetHostTime()), Ms(At(2024, 1, 15, 10, 37, 42)));
}

TEST_F(BaseBlank, OwnNumberTakesAtMost65Characters) {
  host.SetResponder(PTH_BLANK_OWN_NUMBER, [](const tRequest &, std::span<std::uint8_t> block) {
    // Fills the answer to its very end with no terminating zero, so the limit of 65 has to come
    // from the blank and not from the data.
    std::fill(block.begin() + 13, block.end(), '7');
    return true;
  });
  std::string own;
  NewBlank()->GetOwnNumber(own);
  EXPECT_EQ(own, std::string(65, '7'));
}

TEST_F(BaseBlank, HostMessagesAreCutTo256Characters) {
  const auto blank = NewBlank();
  host.ClearRequests();
  // An empty message is dropped before any request is made.
  blank->ShowHostMessage("");
  EXPECT_TRUE(host.Requests().empty());
  struct tCase {
    std::size_t length;
    std::int32_t field;
  };
  // The length field is the text length plus one while the text fits: 10 gives 11 and 256 gives
  // 257. A longer text is cut to 256 characters and the field is then 256, with nothing added, so
  // 300 gives 256.
  for (const auto &[length, field] : {tCase{10, 11}, tCase{256, 257}, tCase{300, 256}}) {
    blank->ShowHostMessage(std::string(length, 'x'));
    const auto sent = host.Requests().back().sent;
    ASSERT_EQ(sent.size(), 274u);
    EXPECT_EQ(Int32At(sent, 9), field) << length;
    EXPECT_EQ(HostBlank().messages.back(), std::string(std::min<std::size_t>(length, 256), 'x'));
  }
  blank->SetLastError("refused");
  blank->ShowLastError();
  EXPECT_EQ(HostBlank().messages.back(), "refused");
}

TEST_F(BaseBlank, SideCallsAndConnectionAreProxies) {
  auto record = HostBlank();
  record.sideA = 0x9001;
  PutHostBlank(record);
  const auto blank = NewBlank();
  auto *call = blank->GetSideCall('A');
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->HostHandle(), 0x9001u);
  // A repeated query gives the same object, so pointers to a side's call can be compared.
  EXPECT_EQ(blank->GetSideCall('A'), call) << "the same proxy";
  EXPECT_EQ(blank->GetSideCall('B'), nullptr);
  EXPECT_TRUE(blank->HasSideCall('A'));
  // A side can take a call only while it is free: A is occupied, B is empty, and C is not a side
  // at all.
  EXPECT_FALSE(blank->CanAttachSide('A'));
  EXPECT_TRUE(blank->CanAttachSide('B'));
  EXPECT_FALSE(blank->CanAttachSide('C'));
  // The last side asked about is B although C was tried after it, so an unknown side is turned
  // down without a request to the host.
  EXPECT_EQ(host.RequestsWithCode(PTH_BLANK_SIDE_CALL).back().sent.at(9), 'B');

  EXPECT_EQ(blank->GetConnection(), nullptr);
  // The answer follows the connection: a blank can be duplicated only until it has one.
  EXPECT_TRUE(blank->CanDuplicate());
  record.connection = 0x4001;
  PutHostBlank(record);
  ASSERT_NE(blank->GetConnection(), nullptr);
  EXPECT_FALSE(blank->CanDuplicate());
}

TEST_F(BaseBlank, TalkTimeWarningGoesToTheConnection) {
  const auto blank = NewBlank();
  host.ClearRequests();
  EXPECT_TRUE(blank->CheckTalkTimeLeft());
  EXPECT_TRUE(host.RequestsWithCode(PTH_CONN_TALK_WARNING).empty()) << "no connection, nothing sent";

  pp::host::tConnection connection;
  connection.handle = 0x4001;
  host.Data().PutConnection(connection);
  auto record = HostBlank();
  record.connection = 0x4001;
  PutHostBlank(record);
  // Talk 0 and maximum 0 of the base: 0 > 0 - 30, the warning is on.
  EXPECT_TRUE(blank->CheckTalkTimeLeft());
  EXPECT_EQ(host.Data().Connection(0x4001)->talkWarning, 1);
  // With this setting at -1 the same talk switches the warning off again. CheckTalkTimeLeft
  // returns true in all three cases, so the effect has to be read from the connection.
  host.Data().SetSetting(101, -1);
  EXPECT_TRUE(blank->CheckTalkTimeLeft());
  EXPECT_EQ(host.Data().Connection(0x4001)->talkWarning, 0);
}

TEST_F(BaseBlank, ClosingKeepsTheOperatorAndTheTime) {
  const auto blank = NewBlank();
  // The operator changes from 12 to 40 after construction, so the first and the last operator can
  // be told apart when the blank is closed.
  host.Data().SetSetting(1, 40);
  pp::os::AdvanceClock(5000);
  EXPECT_TRUE(blank->Archive(0));
  EXPECT_EQ(blank->GetLastOperator(), 40);
  EXPECT_EQ(Ms(blank->GetCloseTime()), Ms(At(2024, 1, 15, 10, 37, 47)));
  EXPECT_EQ(blank->GetFirstOperator(), 12);
  auto record = HostBlank();
  // From here the host refuses. The three calls return false, but their requests still appear in
  // the event list below, after the archive request that was accepted.
  record.closeAnswer = false;
  PutHostBlank(record);
  EXPECT_FALSE(blank->Annul(0));
  EXPECT_FALSE(blank->Postpone());
  EXPECT_FALSE(blank->Execute());
  EXPECT_EQ(HostBlank().events,
            (std::vector<std::uint32_t>{PTH_BLANK_ARCHIVE, PTH_BLANK_ANNUL, PTH_BLANK_POSTPONE, PTH_BLANK_EXECUTE}));
}

TEST_F(BaseBlank, PrintingIsBracketedBySessionRequests) {
  auto owned = NewBlank();
  // The plain pointer is taken before the move; afterwards the registry owns the blank and this
  // pointer is only for use.
  auto *blank = owned.get();
  const pt_handle handle = pp::hostlink::ObjectManager()->RegisterBlank(std::move(owned));
  host.ClearRequests();
  blank->PrintBlank();
  host.SetFault(PTH_PRINT_TEMPLATE, tFault::AnswerFalse);
  // The host refuses this print, yet the closing bracket must still follow, or the session would
  // be left with an open one.
  blank->PrintDocument(1403);
  std::vector<std::uint32_t> codes;
  for (const auto &request : host.Requests()) codes.push_back(request.code);
  EXPECT_EQ(codes,
            (std::vector<std::uint32_t>{PTH_SESSION_BEGIN_BRACKET, PTH_PRINT_DEFAULT, PTH_SESSION_END_BRACKET,
                                        PTH_SESSION_BEGIN_BRACKET, PTH_PRINT_TEMPLATE, PTH_SESSION_END_BRACKET}));
  const auto prints = HostBlank().prints;
  ASSERT_EQ(prints.size(), 1u);
  // Only the accepted print is recorded. It names the blank by its registry handle, while the
  // request itself is addressed to the host's handle.
  EXPECT_EQ(prints[0], (std::pair<std::uint32_t, std::int32_t>{handle, 1400}));
  EXPECT_EQ(host.Requests()[1].handle, kHostBlank);
  // Each print makes three requests, so index 4 is the middle one of the second group.
  EXPECT_EQ(Int32At(host.Requests()[4].sent, 13), 1403);

  // Without a session only the print request goes out.
  host.ClearRequests();
  NewBlank(kHostBlank, 0)->PrintBlank();
  EXPECT_EQ(host.RequestsWithCode(PTH_SESSION_BEGIN_BRACKET).size(), 0u);
  EXPECT_EQ(host.RequestsWithCode(PTH_PRINT_DEFAULT).size(), 1u);
}

TEST_F(BaseBlank, DuplicateFindsTheRegisteredBlank) {
  auto copy = NewBlank();
  auto *expected = copy.get();
  const pt_handle handle = pp::hostlink::ObjectManager()->RegisterBlank(std::move(copy));
  const auto blank = NewBlank();
  EXPECT_EQ(blank->Duplicate(0), nullptr) << "the host declines";
  auto record = HostBlank();
  record.duplicate = handle;
  PutHostBlank(record);
  EXPECT_EQ(blank->Duplicate(0), expected);
  // A handle with no blank registered under it gives null, just like a refusal.
  record.duplicate = handle + 50;
  PutHostBlank(record);
  EXPECT_EQ(blank->Duplicate(0), nullptr);
}

TEST_F(BaseBlank, DialAddressListsArePerSideAndOwned) {
  const auto blank = NewBlank();
  auto *a = blank->GetDialAddressList('A');
  ASSERT_NE(a, nullptr);
  // The blank creates and keeps one list per side; callers get a pointer that they must not free.
  EXPECT_EQ(blank->GetDialAddressList('A'), a);
  EXPECT_NE(blank->GetDialAddressList('B'), a);
  EXPECT_EQ(a->Count(), 0);
}

TEST_F(BaseBlank, ReloadLoadsTheHostsTextOnlyWhenItAnswers) {
  auto owned = kBlankClass.Create(kHostBlank, 0, -1, -1);
  // The factory returns the base type; the cast gives access to the recorded texts and is valid
  // because kBlankClass makes nothing but tTestBlank.
  auto &blank = static_cast<tTestBlank &>(*owned);
  auto record = HostBlank();
  record.storedText = "0=5\r\n";
  PutHostBlank(record);
  blank.ReloadFromHost();
  EXPECT_EQ(blank.loaded, (std::vector<std::string>{"0=5\r\n"}));
  const auto sent = host.RequestsWithCode(PTH_BLANK_RELOAD).back().sent;
  ASSERT_EQ(sent.size(), 8206u);
  EXPECT_EQ(Int32At(sent, 9), 2);
  host.SetFault(PTH_BLANK_RELOAD, tFault::AnswerFalse);
  blank.ReloadFromHost();
  // An answered length past the data area is no answer either.
  host.SetResponder(PTH_BLANK_RELOAD, [](const tRequest &, std::span<std::uint8_t> block) {
    // The length is stored low byte first: 0x01 + 0x21 * 256 = 8449, more than the whole block of
    // 8206 bytes. The two higher bytes are still zero from the request, which carried 2 here.
    block[9] = 0x01;
    block[10] = 0x21;  // 8449 bytes
    return true;
  });
  blank.ReloadFromHost();
  // Three reloads but one recorded text: after a refusal or an impossible length the blank keeps
  // what it had.
  EXPECT_EQ(blank.loaded.size(), 1u);
}

TEST_F(BaseBlank, StoredKeysOfTheBase) {
  const auto blank = NewBlank(0, 0);
  blank->SetPriority(3);
  blank->SetZakDur(600);
  blank->SetStatus(pp::blank::stInService);
  blank->SetExecTime(At(2024, 1, 15, 12, 0, 0));
  std::string text;
  blank->SaveToText(text);
  // Keys come out in a fixed order that is not numeric: 14 follows the 99 group. Times are written
  // as year to second. The close time was never set, so 99.-12 shows the zero of tDateTime, 30
  // December 1899.
  EXPECT_EQ(text,
            "0=3\r\n1=-1\r\n2=20240115103742\r\n3=20240115103700\r\n50=20240115120000\r\n99.-1=2\r\n99.-10=12\r\n"
            "99.-11=-1\r\n99.-12=18991230000000\r\n14=600\r\n");

  blank->History().Add("Создан оператором 12"_cp, At(2024, 1, 15, 10, 37, 42));
  blank->SaveToText(text);
  // One history entry takes two stored lines, hence H.Count=2: H2024011510 carries the date and
  // the hour, and I3742 begins with the minute and second.
  EXPECT_NE(text.find("14=600\r\nH.Count=2\r\nH.0=H2024011510\r\nH.1=I3742"), std::string::npos);

  // Reading the text and writing it again must give the same text, history included, so no stored
  // key is lost or altered on the way.
  const auto loaded = NewBlank(0, 0);
  loaded->LoadFromText(text);
  std::string again;
  loaded->SaveToText(again);
  EXPECT_EQ(again, text);
}

TEST_F(BaseBlank, MissingStoredKeysGiveTheirDefaults) {
  const auto blank = NewBlank(0, 0);
  // An hour passes between construction and loading, so a missing order time taken at reading
  // (11:37:42) differs from one left over from construction (10:37:42).
  pp::os::AdvanceClock(3600000);
  // The execution time is also accepted under its name, and unknown keys are skipped. A missing
  // status reads as in service, not as the "not activated" of a new blank.
  blank->LoadFromText("ExecTime=20240115120000\r\nunknown=1\r\n");
  EXPECT_EQ(blank->GetStatus(), pp::blank::stInService);
  EXPECT_EQ(blank->GetZakDur(), -1);
  EXPECT_EQ(blank->GetPriority(), 0);
  EXPECT_EQ(blank->GetOrderNumber(), -1);
  EXPECT_EQ(Ms(blank->GetOrderTime()), Ms(At(2024, 1, 15, 11, 37, 42))) << "the time of reading";
  EXPECT_EQ(Ms(blank->GetExecTime()), Ms(At(2024, 1, 15, 12, 0, 0)));
  // The name is matched without regard to case, but key 50 takes precedence over it. A status that
  // is not a number counts as missing.
  blank->LoadFromText("50=20240115130000\r\nexectime=20240115120000\r\n99.-1=x\r\n");
  EXPECT_EQ(Ms(blank->GetExecTime()), Ms(At(2024, 1, 15, 13, 0, 0))) << "50 wins";
  EXPECT_EQ(blank->GetStatus(), pp::blank::stInService);
  // The history line names 30 February. Unlike a bad status, a damaged history is not replaced by
  // a default: loading throws.
  EXPECT_THROW(blank->LoadFromText("H.Count=1\r\nH.0=H2024023010\r\n"), pp::blank::tHistoryError);
}

TEST_F(BaseBlank, WindowBindingThroughTheLink) {
  auto blank = NewBlank();
  auto &window = Window();
  // The log may already hold calls from before; the checks below compare it as a whole, so it has
  // to start empty.
  window.calls.clear();
  EXPECT_FALSE(blank->IsShown());
  blank->UpdateWindow();
  blank->RefreshWindow();
  blank->CommitWindowEdits();
  EXPECT_TRUE(window.calls.empty()) << "nothing reaches a window the blank is not shown in";

  blank->ShowWindow(3);
  EXPECT_TRUE(blank->IsShown());
  EXPECT_EQ(blank->ShowCount(), 1);
  blank->UpdateWindow();
  blank->RefreshWindow();
  blank->CallAttached(nullptr);
  EXPECT_TRUE(blank->CallQuery(nullptr));
  // Both the window's calls and their order are compared, across all the steps since the log was
  // cleared.
  EXPECT_EQ(window.calls, (std::vector<std::string>{"SetBlank", "FocusField 3", "RefreshAll", "ShowSourceGlyph",
                                                    "UpdateEnabledState", "CommitEdits", "CommitEdits"}));
  EXPECT_FALSE(blank->IsWindowUpdating());
  window.updateLock = 1;
  EXPECT_TRUE(blank->IsWindowUpdating());
  window.updateLock = 0;

  // Showing again hides the visible window first.
  window.calls.clear();
  blank->ShowWindow(1);
  EXPECT_EQ(window.calls, (std::vector<std::string>{"Hide", "SetBlank", "FocusField 1"}));
  EXPECT_EQ(blank->ShowCount(), 2);

  window.calls.clear();
  // Hiding through the blank also undoes the binding on both sides, unlike the window's own Hide.
  blank->HideWindow();
  EXPECT_FALSE(blank->IsShown());
  EXPECT_EQ(blank->Window(), nullptr);
  EXPECT_EQ(window.CurrentBlank(), nullptr);

  // A blank freed while bound to a hidden window unbinds it.
  blank->ShowWindow(0);
  window.Hide();
  // The window belongs to the host link and outlives the blank, so the blank must remove itself
  // here or the window would keep a pointer to freed memory.
  blank.reset();
  EXPECT_EQ(window.CurrentBlank(), nullptr);
}

TEST_F(BaseBlank, AttachingAndDetachingCallsWritesHistoryLines) {
  pp::host::tCall call;
  call.handle = 0x9001;
  call.channel = 17;
  call.callerNumber = "4951112233";
  host.Data().PutCall(call);
  const auto blank = NewBlank();
  auto *proxy = pp::hostlink::ObjectManager()->GetCallProxy(0x9001);
  blank->AttachCall(proxy);
  call.infoText = "инфо"_cp;
  // The model is given the changed record again, as the local one is only a copy. The same proxy
  // then reports the new text.
  host.Data().PutCall(call);
  pp::os::AdvanceClock(1000);
  // Attaching the same call again is not filtered out; it adds its own line, now with the
  // information text.
  blank->AttachCall(proxy);
  pp::os::AdvanceClock(1000);
  blank->DetachCall(proxy);
  // A null call writes nothing, which is why three lines are expected after four calls.
  blank->AttachCall(nullptr);
  ASSERT_EQ(blank->History().GetCount(), 3);
  pp::rtl::tDateTime when = 0;
  std::string text;
  blank->History().GetEntry(0, when, text);
  EXPECT_EQ(text, std::string("Присоединен вызов [Канал=17,АОН=4951112233]"_cp));
  EXPECT_EQ(Ms(when), Ms(At(2024, 1, 15, 10, 37, 42)));
  blank->History().GetEntry(1, when, text);
  EXPECT_EQ(text, std::string("Присоединен вызов [Канал=17,АОН=4951112233,Инф.=инфо]"_cp));
  blank->History().GetEntry(2, when, text);
  // The detach line leaves out the information text although the call still has it.
  EXPECT_EQ(text, std::string("Отсоединен вызов [Канал=17,АОН=4951112233]"_cp));
}

TEST_F(BaseBlank, CreationLoadsRegistersAndForgetsTheIdentity) {
  auto &registry = *pp::hostlink::ObjectManager();
  const char text[] = "0=1\r\n";
  // Without a stored text the blank is still asked to load, with a null buffer. The returned
  // pointer belongs to the registry.
  auto *fresh = static_cast<tTestBlank *>(pp::plugin::CreateBlank(registry, kHostBlank, kSession, 7, 8, nullptr, 0));
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->loaded, (std::vector<std::string>{"<none>"}));
  EXPECT_EQ(fresh->afterCreate, (std::vector<bool>{false}));
  // The identity 7, 8 serves only during creation; afterwards the blank reports none.
  EXPECT_EQ(fresh->Identity(), (std::pair<std::int32_t, std::int32_t>{-1, -1}));
  EXPECT_EQ(registry.FindEntry(fresh->RegistryKey(), pp::hostlink::tObjectKind::Blank)->object.get(), fresh);

  // Length 5 covers "0=1" and the line break, without the terminating zero of the array.
  auto *stored = static_cast<tTestBlank *>(pp::plugin::CreateBlank(registry, kHostBlank, kSession, 7, 8, text, 5));
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->loaded, (std::vector<std::string>{"0=1\r\n"}));
  EXPECT_EQ(stored->afterCreate, (std::vector<bool>{true}));
  // Creation without an identity is refused with null.
  EXPECT_EQ(pp::plugin::CreateBlank(registry, kHostBlank, kSession, -1, -1, nullptr, 0), nullptr);

  // A blank whose follow-up fails does not stay registered.
  const std::size_t before = registry.Count();
  // The throw comes after the blank has been built, so the count shows whether its registration
  // was undone. The flag is cleared straight after the check.
  tTestBlank::failAfterCreate = true;
  EXPECT_THROW(pp::plugin::CreateBlank(registry, kHostBlank, kSession, 7, 8, nullptr, 0), std::runtime_error);
  tTestBlank::failAfterCreate = false;
  EXPECT_EQ(registry.Count(), before);
}

TEST_F(BaseBlank, ClassLevelAnswersOfTheBase) {
  std::array<std::int32_t, 2> ids{};
  std::int32_t count = 0;
  EXPECT_TRUE(kBlankClass.GetTemplateIds(ids, count));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(ids[0], 1400);
  // With no room for the ids the answer is false, but the count still tells how many there are, so
  // a caller can ask for the size first.
  EXPECT_FALSE(kBlankClass.GetTemplateIds({}, count));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(kBlankClass.GetTypeValue(), -1);
  std::string help;
  kBlankClass.GetMacroHelp(0, help);
  // Lengths are in bytes, and in CP1251 a Cyrillic letter takes one: 7 for the name, 6 spaces, 12
  // for the description and 2 for the line break make 27.
  EXPECT_EQ(help.substr(0, 27), std::string("%NORDER      Номер заказа\r\n"_cp));
  const std::string last("\r\n%HISTORY     История исполнения заказа"_cp);
  EXPECT_EQ(help.substr(help.size() - last.size()), last) << "no final line break";
  std::string summary;
  // The base has no summary of its own: a class that is asked for one must override it, or the
  // call throws.
  EXPECT_THROW(kBlankClass.GetStoredTextSummary("0=1\r\n", summary), pp::blank::tAbstractError);
  std::string text;
  NewBlank()->GetDefaultTemplate(text);
  EXPECT_EQ(text.substr(0, 15), std::string("  Заказ № {\\Nor"_cp));
  EXPECT_EQ(text.back(), '}');
}

}  // namespace
