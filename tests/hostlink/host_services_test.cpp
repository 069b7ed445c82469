// The module-level host services: their blocks byte by byte, the answers, and the defaults when the
// host declines, fails inside, or is not there.
#include "hostlink/host_services.h"

#include "platform/rtl/cp1251.h"
#include "tests/hostlink/host_link_fixture.h"

namespace {

using namespace pp::hostlink;
using namespace pp::plugin;
using namespace pp::literals;
using pp::host::tFault;
using pp::test::HostLink;
using pp::test::Int32At;
using pp::test::TextAt;

using HostServices = HostLink;

// The number block is 21 bytes: setting at 9, value size 4 at 13, value at 17. The host writes its
// answer into the same block, so 45 is looked for in the answered copy.
TEST_F(HostServices, SettingsAnswerTheHostsValueOrTheDefault) {
  host.Data().SetSetting(101, 45);
  host.Data().SetSettingText(111, "0");
  EXPECT_EQ(GetHostSetting(101, 30), 45);
  const auto &request = Only(5);
  EXPECT_EQ(request.handle, 0u);
  ASSERT_EQ(request.sent.size(), 21u);
  EXPECT_EQ(Int32At(request.sent, 9), 101);
  EXPECT_EQ(Int32At(request.sent, 13), 4);
  EXPECT_EQ(Int32At(request.answered, 17), 45);

  host.ClearRequests();
  // The stored 0 differs from the default 8, so the result shows which of the two was returned.
  EXPECT_EQ(GetHostSettingText(111, "8"), "0");
  const auto &text = Only(5);
  ASSERT_EQ(text.sent.size(), 32790u);
  EXPECT_EQ(Int32At(text.sent, 9), 111);
  EXPECT_EQ(Int32At(text.sent, 13), 32768);

  EXPECT_EQ(GetHostSetting(104, 0), 0);  // not set: the host declines
  EXPECT_EQ(GetHostSettingText(112, "x"), "x");
  for (const tFault fault : {tFault::AnswerFalse, tFault::FailInside}) {
    host.SetFault(5, fault);
    EXPECT_EQ(GetHostSetting(101, 30), 30);
    EXPECT_EQ(GetHostSettingText(111, "8"), "8");
  }
  host.ClearFaults();
  Finalize(nullptr);
  EXPECT_EQ(GetHostSetting(101, 30), 30);
}

TEST_F(HostServices, ATextThatFillsItsWholeAreaStillEndsInsideTheBlock) {
  host.SetResponder(5, [](const pp::host::tRequest &, std::span<std::uint8_t> block) {
    std::fill(block.begin() + 17, block.end(), 'x');
    return true;
  });
  // The responder leaves no zero byte, so the reader has to stop by itself. It does so four bytes
  // before the end of the block: 32790 bytes are sent, and the text runs from 17 to 32786, which
  // is 32769 characters. The other two services keep the same four bytes back.
  EXPECT_EQ(GetHostSettingText(111, ""), std::string(32786 - 17, 'x'));
  host.SetResponder(4, [](const pp::host::tRequest &, std::span<std::uint8_t> block) {
    std::fill(block.begin() + 21, block.end(), 'y');
    return true;
  });
  EXPECT_EQ(GetChannelText(1, 2), std::string(32790 - 21, 'y'));
  host.SetResponder(0x50002, [](const pp::host::tRequest &, std::span<std::uint8_t> block) {
    std::fill(block.begin() + 17, block.end(), 'z');
    return true;
  });
  EXPECT_EQ(GetHostErrorText(1, 2), std::string(1042 - 17, 'z'));
}

TEST_F(HostServices, ChannelTexts) {
  host.Data().SetChannelText(17, kChannelKind, std::string("МГЛ"_cp));
  EXPECT_EQ(GetChannelText(17, kChannelKind), std::string("МГЛ"_cp));
  // The channel block has one dword more than the setting block: channel at 9, kind at 13, text
  // size at 17, so the text starts at 21.
  const auto &request = Only(4);
  ASSERT_EQ(request.sent.size(), 32794u);
  EXPECT_EQ(Int32At(request.sent, 9), 17);
  EXPECT_EQ(Int32At(request.sent, 13), 2);
  EXPECT_EQ(Int32At(request.sent, 17), 32768);
  EXPECT_EQ(TextAt(request.answered, 21), std::string("МГЛ"_cp));
  // A text the host doesn't have gives nullopt, not an empty string, and so does a failure inside
  // the host.
  EXPECT_EQ(GetChannelText(17, kChannelDirection), std::nullopt);
  host.SetFault(4, tFault::FailInside);
  EXPECT_EQ(GetChannelText(17, kChannelKind), std::nullopt);
}

TEST_F(HostServices, NumberChecks) {
  host.Data().SetNumberCheck("84951234567", 3);
  EXPECT_EQ(QueryNumber("84951234567"), 3);
  const auto &request = Only(12);
  // Nine bytes, then 65 for the number with its zero, then the answer dword: 9 + 65 + 4 = 78.
  ASSERT_EQ(request.sent.size(), 78u);
  EXPECT_EQ(TextAt(request.sent, 9), "84951234567");
  EXPECT_EQ(Int32At(request.answered, 74), 3);
  EXPECT_EQ(QueryNumber("0"), -1);

  host.ClearRequests();
  QueryNumber(std::string(70, '1'));  // at most 64 characters and the zero
  const auto &longOne = Only(12);
  EXPECT_EQ(TextAt(longOne.sent, 9), std::string(64, '1'));
  // The dword right behind the text is still zero, so the 70 digits were cut before they could run
  // into the answer.
  EXPECT_EQ(Int32At(longOne.sent, 74), 0);
}

TEST_F(HostServices, ErrorTexts) {
  host.Data().SetErrorText(2, 17, std::string("Нет тарифа"_cp));
  EXPECT_EQ(GetHostErrorText(2, 17), std::string("Нет тарифа"_cp));
  const auto &request = Only(0x50002);
  ASSERT_EQ(request.sent.size(), 1046u);
  EXPECT_EQ(Int32At(request.sent, 9), 2);
  EXPECT_EQ(Int32At(request.sent, 13), 17);
  // The text area goes out zeroed, so a host that writes nothing leaves an empty text. An unknown
  // code and a failure also read as empty.
  EXPECT_TRUE(std::all_of(request.sent.begin() + 17, request.sent.end(), [](std::uint8_t b) { return b == 0; }));
  EXPECT_EQ(GetHostErrorText(2, 18), "");
  host.SetFault(0x50002, tFault::FailInside);
  EXPECT_EQ(GetHostErrorText(2, 17), "");
}

}  // namespace
