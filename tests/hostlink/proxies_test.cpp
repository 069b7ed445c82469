// The proxies of calls, connections and sessions: every request with its code, block size and sent
// bytes as the host receives them, the answer read from the host, and the default when the host
// declines, fails inside its answer, or is not there.
#include <functional>
#include <string>

#include "hostlink/rmt_call.h"
#include "hostlink/rmt_conn.h"
#include "hostlink/rmt_session.h"
#include "tests/hostlink/host_link_fixture.h"

namespace {

using namespace pp::hostlink;
using namespace pp::plugin;
using pp::host::tFault;
using pp::test::HostLink;
using pp::test::Int32At;

// The tests expect these handles in the recorded requests. The session below also names calls 71
// and 72, which are not put into the host's data.
constexpr pt_handle kCall = 70;
constexpr pt_handle kConn = 80;
constexpr pt_handle kSession = 90;

// Fills the host's data with one call, one connection and one session before each test. The tests
// then ask through the proxies of the registry and compare both the answer and the request the
// host recorded.
class Proxies : public HostLink {
 protected:
  void SetUp() override {
    HostLink::SetUp();
    pp::host::tCall call;
    call.handle = kCall;
    call.state = 5;
    call.flag04 = 1;
    call.flag05 = 2;
    call.side = 'B';
    call.value0B = 11;
    call.time = 45000.5;
    call.channel = 17;
    call.number = "84951234567";
    call.callText = "text";
    call.callerNumber = "4951112233";
    call.value0F = 15;
    call.value10 = 16;
    call.value13 = 19;
    call.value23 = 23;
    call.flag19 = 0x301;  // only the low byte counts
    call.infoText = "info";
    call.times = {1, 2, 3.5, 4.5};
    host.Data().PutCall(call);
    host.Data().PutConnection({kConn, 1, -1, false});
    host.Data().PutSession({kSession, 71, 72, 0});
  }
  // Looks the proxy up in the registry on each use, so it needs a link that has not been
  // finalized.
  tRMTCall &Call() { return *Registry().GetCallProxy(kCall); }
};

// The overloads turn each answer type into text, so that one table can hold them all. A
// std::uint8_t prints as a number and a char as its character; doubles are compared to the six
// decimals of std::to_string.
std::string Show(double v) { return std::to_string(v); }
std::string Show(std::int32_t v) { return std::to_string(v); }
std::string Show(std::uint8_t v) { return std::to_string(v); }
std::string Show(char v) { return std::string(1, v); }
std::string Show(const std::string &v) { return v; }
std::string Show(const tCallTiming &t) {
  return Show(t.value1) + "," + Show(t.value2) + "," + Show(t.start) + "," + Show(t.end);
}

// One row per getter: the request's code and block size, the call that asks, the text expected
// when the host answers, and the text expected when it declines, fails or is gone.
struct tQuery {
  std::uint32_t code;
  std::uint32_t size;
  std::function<std::string(tRMTCall &)> ask;
  std::string answered;
  std::string fallback;
};

TEST_F(Proxies, CallQueriesReadTheAnswerOnlyWhenTheHostAnswers) {
  // Size 13 is the nine leading bytes plus a dword, and 17 is the same plus a double. The row of
  // 0x20019 expects 1, the low byte of the stored 0x301.
  const tQuery queries[] = {
      {0x20003, 13, [](tRMTCall &c) { return Show(c.GetState()); }, "5", "0"},
      {0x20004, 13, [](tRMTCall &c) { return Show(c.GetFlag04()); }, "1", "0"},
      {0x20005, 13, [](tRMTCall &c) { return Show(c.GetFlag05()); }, "2", "0"},
      {0x20006, 13, [](tRMTCall &c) { return Show(c.GetSide()); }, "B", " "},
      {0x2000B, 13, [](tRMTCall &c) { return Show(c.GetValue0B()); }, "11", "-1"},
      {0x2000C, 17, [](tRMTCall &c) { return Show(c.GetTime()); }, Show(45000.5), Show(-1.0)},
      {0x2000D, 13, [](tRMTCall &c) { return Show(c.GetChannel()); }, "17", "-1"},
      {0x2000E, 146, [](tRMTCall &c) { return Show(c.GetNumber()); }, "84951234567", ""},
      {0x2000F, 13, [](tRMTCall &c) { return Show(c.GetValue0F()); }, "15", "-1"},
      {0x20010, 13, [](tRMTCall &c) { return Show(c.GetValue10()); }, "16", "-1"},
      {0x20013, 13, [](tRMTCall &c) { return Show(c.GetValue13()); }, "19", "-1"},
      {0x20019, 13, [](tRMTCall &c) { return Show(c.GetFlag19()); }, "1", "0"},
      {0x20022, 146, [](tRMTCall &c) { return Show(c.GetCallText()); }, "text", ""},
      {0x20023, 13, [](tRMTCall &c) { return Show(c.GetValue23()); }, "23", "-1"},
      {0x20024, 146, [](tRMTCall &c) { return Show(c.GetCallerNumber()); }, "4951112233", ""},
      {0x20025, 33,
       [](tRMTCall &c) {
         const auto timing = c.GetTiming();
         return timing ? Show(*timing) : std::string("none");
       },
       Show(tCallTiming{1, 2, 3.5, 4.5}), "none"},
      {0x20026, 32782, [](tRMTCall &c) { return Show(c.GetInfoText()); }, "info", ""},
  };
  for (const auto &q : queries) {
    SCOPED_TRACE(q.code);
    // Dropping earlier requests leaves only this query's in the record. The faults must go too,
    // since the loop below ends each round with one still set.
    host.ClearRequests();
    host.ClearFaults();
    EXPECT_EQ(q.ask(Call()), q.answered);
    const auto &request = Only(q.code);
    EXPECT_EQ(request.handle, kCall);
    EXPECT_EQ(request.paymentType, 4);
    ASSERT_EQ(request.sent.size(), q.size);
    EXPECT_EQ(Int32At(request.sent, 0), static_cast<std::int32_t>(q.size));
    // What a query sends besides its size: the text capacity of the number requests, the area of the
    // information text; everything else is zero.
    std::vector<std::uint8_t> expected(q.size, 0);
    // The size was compared just above, so its low three bytes are simply taken over. The fourth
    // stays zero because all sizes here are below 2^24.
    expected[0] = request.sent[0], expected[1] = request.sent[1], expected[2] = request.sent[2];
    if (q.size == 146) expected[9] = 128;
    // The bytes 0x01 and 0x80 form 0x8001 = 32769, and 13 + 32769 gives the block size of 32782.
    if (q.size == 32782) expected[9] = 0x01, expected[10] = 0x80;  // 32769 bytes from 13 on
    EXPECT_EQ(request.sent, expected);

    // Both ways of failing must give the same default, even if the host wrote something into the
    // block before it failed.
    for (const tFault fault : {tFault::AnswerFalse, tFault::FailInside}) {
      host.SetFault(q.code, fault);
      EXPECT_EQ(q.ask(Call()), q.fallback);
    }
  }
  host.ClearFaults();
  // The link is closed here, so the proxy below is built directly from its handle instead of being
  // taken from the registry.
  Finalize(nullptr);
  tRMTCall orphan(kCall);  // no host any more
  for (const auto &q : queries) EXPECT_EQ(q.ask(orphan), q.fallback) << q.code;
}

TEST_F(Proxies, TheInformationTextIsCutAtItsFirstZeroAndABadLengthIsNoAnswer) {
  host.SetResponder(0x20026, [](const pp::host::tRequest &, std::span<std::uint8_t> block) {
    const char text[] = "ab\0cd";
    // Copies five characters, including the zero in the middle but not the literal's own
    // terminator. The text starts at 13, behind its length at 9.
    std::copy(text, text + 5, block.begin() + 13);
    block[9] = 5, block[10] = block[11] = block[12] = 0;
    return true;
  });
  // The host states a length of 5, yet the text ends at the zero after two characters.
  EXPECT_EQ(Call().GetInfoText(), "ab");
  host.SetResponder(0x20026, [](const pp::host::tRequest &, std::span<std::uint8_t> block) {
    // Together with the 0x7F below this is a length of 0x7FFFFFFF, positive but far more than the
    // 32769 bytes of the text area. The result is the same empty text as when the host declines.
    block[9] = block[10] = block[11] = 0xFF;  // far past the block
    block[12] = 0x7F;
    return true;
  });
  EXPECT_EQ(Call().GetInfoText(), "");
}

TEST_F(Proxies, CallCommandsSendTheirValues) {
  struct tCommand {
    std::uint32_t code;
    std::uint32_t size;
    // Setters without a result are wrapped with a comma and `true`, so that they fit the same
    // signature as commands that return the host's answer.
    std::function<bool(tRMTCall &)> run;
    std::int32_t sent;  // the dword at 9; none for blocks without payload
  };
  const tCommand commands[] = {
      {0x20014, 13, [](tRMTCall &c) { return c.SetValue14(-7), true; }, -7},
      {0x20018, 13, [](tRMTCall &c) { return c.SetValue18(200), true; }, 200},
      {0x2001C, 13, [](tRMTCall &c) { return c.Request1C(9); }, 9},
      {0x2001D, 13, [](tRMTCall &c) { return c.SetValue1D(1), true; }, 1},
      {0x2001E, 0, [](tRMTCall &c) { return c.Finish(); }, 0},
      {0x2001F, 0, [](tRMTCall &c) { return c.Release(); }, 0},
  };
  for (const auto &c : commands) {
    SCOPED_TRACE(c.code);
    host.ClearRequests();
    EXPECT_TRUE(c.run(Call()));
    const auto &request = Only(c.code);
    // Finish and Release send no block at all, so the dword at 9 may be read only when the size is
    // 13.
    ASSERT_EQ(request.sent.size(), c.size);
    if (c.size == 13) {
      EXPECT_EQ(Int32At(request.sent, 9), c.sent);
    }
  }
  // The setters return nothing, so their effect is checked in the host's own data, which still
  // holds the call after Release.
  const auto call = host.Data().Call(kCall);
  EXPECT_EQ(call->value14, -7);
  EXPECT_EQ(call->value18, 200);
  EXPECT_TRUE(call->released);

  // The commands whose answer is returned give false when the host declines.
  host.SetFault(0x2001C, tFault::AnswerFalse);
  host.SetFault(0x2001E, tFault::AnswerFalse);
  host.SetFault(0x2001F, tFault::FailInside);
  EXPECT_FALSE(Call().Request1C(1));
  EXPECT_FALSE(Call().Finish());
  EXPECT_FALSE(Call().Release());
}

TEST_F(Proxies, ConnectionRequests) {
  // GetState falls back to -1 here, unlike the call's state, which falls back to 0.
  auto *conn = Registry().GetConnectionProxy(kConn);
  EXPECT_EQ(conn->GetState(), 1);
  EXPECT_EQ(Only(0x40002).sent.size(), 13u);
  host.ClearRequests();
  conn->SendTalkWarning(true);
  EXPECT_EQ(Int32At(Only(0x40008).sent, 9), 1);
  EXPECT_TRUE(conn->Break());
  // The talk warning is still in the record, so Break is looked up as the latest request; it sends
  // no block.
  EXPECT_TRUE(host.Requests().back().sent.empty());
  EXPECT_TRUE(host.Data().Connection(kConn)->broken);
  host.SetFault(0x40002, tFault::FailInside);
  host.SetFault(0x4000E, tFault::AnswerFalse);
  EXPECT_EQ(conn->GetState(), -1);
  EXPECT_FALSE(conn->Break());
}

TEST_F(Proxies, SessionRequests) {
  auto *session = Registry().GetSessionProxy(kSession);
  auto *call = session->GetCall();
  ASSERT_NE(call, nullptr);
  // The handle comes from the session's data. No call 71 was put into the host, so the proxy is
  // made from the handle alone.
  EXPECT_EQ(call->HostHandle(), 71u);
  EXPECT_EQ(Registry().FindEntry(71)->kind, tObjectKind::Call);
  // The registry keeps one proxy per handle, so both ways must lead to the same pointer.
  EXPECT_EQ(session->GetCurrentCall(), Registry().GetCallProxy(72));
  EXPECT_EQ(host.Requests()[0].code, 0x10005u);
  EXPECT_EQ(host.Requests()[1].code, 0x1001Fu);
  EXPECT_EQ(host.Requests()[1].sent.size(), 13u);

  host.ClearRequests();
  session->SetCall(71);
  EXPECT_EQ(Int32At(Only(0x10006).sent, 9), 71);
  host.ClearRequests();
  // The host needs a call 73 of its own, because the side sent with the attachment is checked on
  // it afterwards.
  pp::host::tCall other;
  other.handle = 73;
  host.Data().PutCall(other);
  EXPECT_TRUE(session->AttachCall('A', 73));
  const auto &attach = Only(0x1000C);
  // 14 is nine leading bytes, one byte for the side at 9 and the call's handle as an unaligned
  // dword at 10.
  ASSERT_EQ(attach.sent.size(), 14u);
  EXPECT_EQ(attach.sent[9], 'A');
  EXPECT_EQ(Int32At(attach.sent, 10), 73);
  EXPECT_EQ(host.Data().Call(73)->side, 'A');

  // These requests have no payload and return the host's answer directly, so one loop checks both
  // results for each.
  const std::pair<std::uint32_t, std::function<bool()>> plain[] = {
      {0x10007, [&] { return session->BeginBracket(); }},
      {0x10008, [&] { return session->EndBracket(); }},
      {0x1000B, [&] { return session->RequeueBlank(); }},
      {0x1000F, [&] { return session->Duplicate(); }},
  };
  for (const auto &[code, run] : plain) {
    host.ClearRequests();
    EXPECT_TRUE(run()) << code;
    EXPECT_TRUE(Only(code).sent.empty());
    host.SetFault(code, tFault::AnswerFalse);
    EXPECT_FALSE(run()) << code;
  }

  // A session that does not answer has no call.
  host.SetFault(0x10005, tFault::FailInside);
  host.SetFault(0x1001F, tFault::AnswerFalse);
  // A failed answer must not leave a new proxy behind in the registry.
  const auto before = Registry().Count();
  EXPECT_EQ(session->GetCall(), nullptr);
  EXPECT_EQ(session->GetCurrentCall(), nullptr);
  EXPECT_EQ(Registry().Count(), before);
}

TEST_F(Proxies, TheCurrentSessionBecomesItsProxy) {
  EXPECT_EQ(GetCurrentSession(), nullptr);  // the host has none
  // No session is known yet when this is asked, so the request carries handle 0 and the answer
  // comes back in the block.
  const auto &none = Only(3);
  EXPECT_EQ(none.handle, 0u);
  EXPECT_EQ(none.sent.size(), 13u);
  host.Data().SetCurrentSession(kSession);
  auto *session = GetCurrentSession();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session, Registry().GetSessionProxy(kSession));
  // The host still has a current session, but a failure inside the answer must hide it and not
  // yield a proxy of a half-written handle.
  host.SetFault(3, tFault::FailInside);
  EXPECT_EQ(GetCurrentSession(), nullptr);
}

}  // namespace
