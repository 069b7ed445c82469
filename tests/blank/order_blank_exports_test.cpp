// The call-office blank as a host sees it: the real pt_PP loaded at run time and the host model as
// its host. A blank is created from a stored text (module message 2), read back (0x30001), every
// macro of the help text is expanded into the typed record (module message 3), and the template ids
// (4), the help text (5), the type value (6) and the summary of a stored text (0x50004) are read; the
// host's directories are seen through the number forms of 0x30012 and the names of the macros.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "host/model/host_model.h"
#include "platform/os/clock.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/date_time.h"
#include "pt_pp/plugin_api.h"
#include "tests/common/message_block.h"
#include "tests/common/plugin_library.h"
#include "tests/common/record_fields.h"

namespace {

using pp::test::Int32At;
using pp::test::TextAt;
using pp::test::tMessageBlock;

// Drives the loaded plug-in library through its message entry, using byte blocks with fields at
// fixed offsets, while the host model answers what the plug-in asks back. The fixture starts the
// library against the active model, and its helpers build a block, send it and read the answer
// from the same block. Tests on a blank first create it from the stored text and keep the returned
// handle. Blank messages are sent to that handle; module messages go to handle 0 and carry the
// blank's handle inside the block where they need one.
constexpr pt_handle kHostBlank = 0x7001;

std::string Cp(std::string_view utf8) { return pp::rtl::Utf8ToCp1251(utf8); }

// A date that cannot be encoded fails the test without stopping it, since fatal assertions need a
// function that returns nothing.
double At(int year, int month, int day, int hour, int minute, int second) {
  double value = 0;
  EXPECT_TRUE(pp::rtl::TryEncodeDateTime(year, month, day, hour, minute, second, 0, value));
  return value;
}

// Kept in cp1251, because lengths in the messages count bytes and a Cyrillic letter takes one byte
// here but two in UTF-8. The order of the keys matters: the round trip expects this very text
// back.
const std::string kStoredText =
    Cp("0=131075\r\n1=345\r\n2=20240115090000\r\n3=20240115103700\r\n50=18991230000000\r\n99.-1=5\r\n99.-10=12\r\n"
       "99.-11=14\r\n99.-12=20240115111500\r\n14=600\r\nH.Count=2\r\nH.0=H2024011510\r\nH.1=I3742Создан оператором "
       "12\r\n4=2\r\n5=ТВЕРЬ\r\n6=812\r\n7=5551,5552\r\n12=4951234567\r\n15=N1\r\n16=S1,S2\r\n17.Count=1\r\n"
       "17.0=Позвать к телефону\r\n18=84951234567\r\n19=88125551\r\n20=20240115104000\r\n22=185\r\n23=125.50000\r\n"
       "25=125.50000\r\n26=3\r\n27=ЦЕНТР\r\n30=77\r\n99.0=1\r\n99.-5=643\r\n99.-6=RUB\r\n61=S2\r\n62=3\r\n63=5\r\n"
       "99.1=ПП ЦЕНТРАЛЬНЫЙ\r\n99.2=OP7\r\n99.3=A-15\r\n99.4=130.00000\r\nPP.UserAvance=200.00000\r\n");

class CallOfficeExports : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixed time keeps results independent of the moment of the run. It is not held by the
    // fixture, so TearDown has to restore the real clock.
    pp::os::UseVirtualClock(pp::rtl::DateTimeToMs(At(2024, 1, 15, 11, 20, 0)));
    // The model is active and filled before Initialize hands its callback to the plug-in, which
    // may call it from then on.
    host.Activate();
    host.Data().SetSetting(1, 12);
    pp::host::tHostBlank blank;
    blank.handle = kHostBlank;
    blank.orderNumber = 345;
    blank.orderTime = At(2024, 1, 15, 9, 0, 0);
    host.Data().PutBlank(blank);
    ASSERT_TRUE(lib.Initialize(1, nullptr, nullptr, &pp::host::tHostModel::Callback, nullptr));
  }
  // Finalize runs while the host model still exists, since members are destroyed only after
  // TearDown.
  void TearDown() override {
    lib.Finalize(nullptr);
    pp::os::UseRealClock();
  }

  // The status starts at -1, so one that the plug-in never wrote shows up in the caller's check.
  bool Send(pt_handle handle, std::uint32_t code, tMessageBlock &block, std::int32_t *status = nullptr) {
    std::int32_t local = -1;
    const bool result = lib.ProcessMessage(handle, code, block.Get(), &local) != 0;
    if (status != nullptr) *status = local;
    return result;
  }

  // Module message 2 with the stored text after the fields.
  pt_handle CreateFromText(const std::string &text) {
    // The fixed fields take 37 bytes and the text follows at once, so 37 is both the base size and
    // the offset stored at 29. The text's length goes to 25 and the new blank's handle comes back
    // at 33.
    tMessageBlock block(static_cast<std::uint32_t>(37 + text.size()));
    block.SetU32(9, kHostBlank);
    block.SetI32(17, 0);
    block.SetI32(21, 0);
    block.SetI32(25, static_cast<std::int32_t>(text.size()));
    block.SetI32(29, 37);
    block.SetText(37, text);
    std::int32_t status = -1;
    EXPECT_TRUE(Send(0, PTM_CREATE_BLANK, block, &status));
    EXPECT_EQ(status, PTS_OK);
    return block.U32(33);
  }

  // Blank message 0x30001 with room for the whole text.
  std::string StoredText(pt_handle blank) {
    // The field at 9 works both ways: it takes the room for the text in and brings the text's
    // length out.
    tMessageBlock block(13 + 4096);
    block.SetI32(9, 4096);
    std::int32_t status = -1;
    EXPECT_TRUE(Send(blank, PTM_BLANK_GET_STORED_TEXT, block, &status));
    EXPECT_EQ(status, PTS_OK);
    return block.Text(13, static_cast<std::size_t>(block.I32(9)));
  }

  // Module message 3: the record (kind, count, data) the plug-in wrote into an area of `capacity`.
  struct tRecord {
    bool result = false;
    std::int32_t status = -1;
    std::uint8_t kind = 0;
    std::string data;
  };
  tRecord Expand(pt_handle blank, std::string_view name, std::uint16_t capacity = 200) {
    // The record starts at 66: a kind byte, two capacity bytes, then the data. The size stored at
    // 54 includes that header, so the default capacity 200 gives 203.
    tMessageBlock block(66 + 3u + capacity);
    block.SetU32(9, blank);
    block.SetText(13, name.substr(0, 32));
    block.SetI32(54, 3 + capacity);
    block.SetI32(58, 66);
    block.SetByte(67, static_cast<std::uint8_t>(capacity));
    block.SetByte(68, static_cast<std::uint8_t>(capacity >> 8));
    tRecord record;
    record.result = Send(0, PTM_EXPAND_MACRO, block, &record.status);
    record.kind = block.Byte(66);
    // These two bytes hold the capacity before the call and the count after it. If the plug-in
    // leaves the record alone, data is as long as the capacity and means nothing, so check kind
    // first.
    record.data = block.Text(69, block.Byte(67) | block.Byte(68) << 8);
    return record;
  }

  std::string Help() {
    tMessageBlock block(21 + 4001);
    block.SetI32(9, 1400);
    block.SetI32(13, 4000);
    block.SetI32(17, 21);
    std::int32_t status = -1;
    EXPECT_TRUE(Send(0, PTM_GET_MACRO_HELP, block, &status));
    EXPECT_EQ(status, PTS_OK);
    return block.Text(21, static_cast<std::size_t>(block.I32(13)));
  }

  // Blank message 0x30012: the number as a short string at 9; form 1 comes back at 74, form 2 at 139.
  std::pair<std::string, std::string> Resolve(pt_handle blank, std::string_view number) {
    // Room for three short strings of 65 bytes, each with its length byte: 9 + 65 = 74, 74 + 65 =
    // 139, 139 + 65 = 204.
    tMessageBlock block(204);
    block.SetByte(9, static_cast<std::uint8_t>(number.size()));
    block.SetText(10, number);
    std::int32_t status = -1;
    EXPECT_TRUE(Send(blank, PTM_BLANK_RESOLVE_NUMBER, block, &status));
    EXPECT_EQ(status, PTS_OK);
    return {block.ShortString(74), block.ShortString(139)};
  }

  // The request kinds of the transport records the host received, in order.
  std::vector<std::int32_t> TransportKinds() const {
    std::vector<std::int32_t> kinds;
    for (const auto &request : host.RequestsWithCode(PTH_SEND_REQUEST))
      kinds.push_back(Int32At(request.SentRecord(), PT_REQ_KIND));
    return kinds;
  }

  pp::test::tPluginLibrary lib;
  pp::host::tHostModel host;
};

// The stored text with one key's value replaced.
std::string WithKey(std::string_view key, std::string_view value) {
  std::string text = kStoredText;
  // The leading line break ties the match to a whole key: without it, 12= would first be found
  // inside 99.-12=. The key must be present and not on the first line, which has no line break
  // before it.
  const std::string line = "\r\n" + std::string(key) + "=";
  const auto at = text.find(line) + line.size();
  text.replace(at, text.find("\r\n", at) - at, value);
  return text;
}

TEST_F(CallOfficeExports, AStoredTextComesBackWithTheSameKeysAndValues) {
  // The host knows the currency, the tarification the call office, its phones and the chosen services:
  // taking the blank opens its account for viewing, which keeps them all.
  host.Data().AddCurrency({643, "RUB"});
  host.Data().PutAccount(
      {1, Cp("ПП ЦЕНТРАЛЬНЫЙ"), 0, 643, pp::rtl::Currency::FromUnits(500), {}, "4951234567", {}, false});
  host.Data().AddTarService({4, 16, "S1", "", 0, 0, {}});
  host.Data().AddTarService({4, 16, "S2", "", 3, 0, {}});
  host.Data().AddTarService({4, 1000, "N1", "", 0, 0, {}});
  // A postponed order: taking it puts it in service and writes the line of the operator who took it.
  // (A closed order taken again stays as it was closed.)
  const std::string postponed = WithKey("99.-1", "1");
  const pt_handle blank = CreateFromText(postponed);
  ASSERT_NE(blank, 0u);
  std::string expected = pp::rtl::Cp1251ToUtf8(postponed);
  const auto replace = [&expected](std::string_view from, std::string_view to) {
    const auto at = expected.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    expected.replace(at, from.size(), to);
  };
  replace("99.-1=1\r\n", "99.-1=2\r\n");
  replace("H.Count=2\r\n", "H.Count=4\r\n");
  replace("Создан оператором 12\r\n", "Создан оператором 12\r\nH.2=H2024011511\r\nH.3=I2000Взят оператором 12\r\n");
  EXPECT_EQ(pp::rtl::Cp1251ToUtf8(StoredText(blank)), expected);
}

TEST_F(CallOfficeExports, EveryMacroOfTheHelpExpandsIntoTheTypedRecord) {
  const pt_handle blank = CreateFromText(kStoredText);
  const std::string help = Help();
  std::vector<std::string> names;
  for (std::size_t at = 0; at < help.size();) {
    // The last line has no line break, so find gives npos and min turns that into the end of the
    // text; adding 2 then ends the loop.
    const std::size_t end = std::min(help.find("\r\n", at), help.size());
    const std::string line = help.substr(at, end - at);
    ASSERT_EQ(line[0], '%') << line;
    names.push_back(line.substr(1, line.find(' ') - 1));
    at = end + 2;
  }
  EXPECT_EQ(names.size(), 32u);
  for (const auto &name : names) {
    const auto record = Expand(blank, name);
    EXPECT_TRUE(record.result) << name;
    EXPECT_EQ(record.status, PTS_OK) << name;
    EXPECT_TRUE(record.kind == 1 || record.kind == 2 || record.kind == 3 || record.kind == 5) << name;
  }

  auto record = Expand(blank, "DESTPLACE", 4);
  EXPECT_EQ(record.kind, 1);
  EXPECT_EQ(record.data, Cp("ТВЕР")) << "cut to the capacity";
  record = Expand(blank, "PP_PAYDIFF");
  EXPECT_EQ(record.kind, 3);
  std::int64_t money = 0;
  std::memcpy(&money, record.data.data(), 8);
  // Paid 200 less the cost 125.5 leaves 74.5, which is 745000 ten-thousandths.
  EXPECT_EQ(money, 2000000 - 1255000);
  record = Expand(blank, "norder");
  EXPECT_EQ(record.kind, 2);
  // 345 is 0x159, stored low byte first. The explicit length keeps the zero bytes, at which a
  // plain literal would end.
  EXPECT_EQ(record.data, std::string("\x59\x01\0\0", 4)) << "345 from the host";
  record = Expand(blank, "SHORTTALKINFO");
  EXPECT_EQ(pp::rtl::Cp1251ToUtf8(record.data), "Разговор    3:05с. 15.01.2024 10:40");
  record = Expand(blank, "NOSUCHMACRO");
  // An unknown macro name does not fail the message, whereas an unknown blank handle does.
  EXPECT_TRUE(record.result);
  EXPECT_EQ(record.kind, 0) << "the record is left as it was";
  record = Expand(0x4242, "NORDER");
  EXPECT_FALSE(record.result);
  EXPECT_EQ(record.status, PTS_NO_OBJECT);
}

TEST_F(CallOfficeExports, ClassLevelMessages) {
  tMessageBlock ids(13 + 20);
  ids.SetI32(9, 20);
  std::int32_t status = -1;
  EXPECT_TRUE(Send(0, PTM_GET_TEMPLATE_IDS, ids, &status));
  EXPECT_EQ(ids.I32(9), 20);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(ids.I32(13 + 4 * i), 1400 + static_cast<std::int32_t>(i));

  const std::string help = Help();
  const std::string first = Cp("%NORDER      Номер заказа\r\n");
  EXPECT_EQ(help.substr(0, first.size()), first);
  EXPECT_EQ(pp::rtl::Cp1251ToUtf8(help.substr(help.rfind("\r\n") + 2)), "%PP_LASTPAY    Последняя внесенная сумма");

  tMessageBlock type(13);
  EXPECT_TRUE(Send(0, PTM_GET_TYPE_VALUE, type, &status));
  EXPECT_EQ(type.I32(9), 255);
}

TEST_F(CallOfficeExports, SummaryOfAStoredText) {
  const std::string text = kStoredText + '\0';
  tMessageBlock block(static_cast<std::uint32_t>(1046 + text.size()));
  // The nonzero fill proves that the zero checked after the summary was written by the plug-in.
  block.Fill(9, 1025, 0xEE);
  block.SetI32(1038, static_cast<std::int32_t>(text.size()));
  block.SetI32(1042, 1046);
  block.SetText(1046, text);
  std::int32_t status = -1;
  EXPECT_TRUE(Send(0, PTM_WINDOW_GET_SUMMARY, block, &status));
  EXPECT_EQ(status, PTS_OK);
  const std::string expected = Cp("84951234567 -> ТВЕРЬ (5551)              |ПП-S2");
  EXPECT_EQ(pp::rtl::Cp1251ToUtf8(block.Text(9, expected.size())), pp::rtl::Cp1251ToUtf8(expected));
  EXPECT_EQ(block.Byte(9 + expected.size()), 0);
}

TEST_F(CallOfficeExports, ANumberIsResolvedInTheInputZoneOnceAndTrimmed) {
  // In zone 3 the leading 8812 is swapped for a form and the rest is kept: 8812345 gives 7812 +
  // 345 and 812 + 345.
  host.Data().AddNumberForm({3, "8812", {"7812", "812", "+7812"}});
  const pt_handle blank = CreateFromText(kStoredText);  // input zone 3
  // Creating the blank has already sent its directory requests, which would upset the counts
  // below.
  host.ClearRequests();

  // Each number is asked about once: a second call for it, blanks or not, sends no request at all.
  // A number the directory has no form for answers itself, trimmed, and is kept as well.
  struct tCase {
    std::string_view number, form1, form2;
    // A running total since ClearRequests, so the cases depend on their order.
    std::size_t requests;
  };
  const tCase cases[] = {
      {" 8812345 ", "7812345", "812345", 1},
      {"8812345", "7812345", "812345", 1},
      {"  5551234 ", "5551234", "5551234", 2},
      {"5551234", "5551234", "5551234", 2},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Resolve(blank, c.number), std::pair(std::string(c.form1), std::string(c.form2))) << c.number;
    EXPECT_EQ(host.Requests().size(), c.requests) << c.number;
  }
  const auto asked = host.RequestsWithCode(PTH_SEND_REQUEST);
  ASSERT_EQ(asked.size(), 2u);
  const auto record = asked[0].SentRecord();
  EXPECT_EQ(Int32At(record, PT_REQ_KIND), PT_DIR_NUMBER_FORMS);
  EXPECT_EQ(Int32At(record, PT_DIR_NUMBER_FORMS_ZONE), 3) << "asked in the input zone";
  EXPECT_EQ(TextAt(record, PT_DIR_NUMBER_FORMS_NUMBER), "8812345") << "the trimmed number";

  // Another input zone: the zone's form does not apply.
  const pt_handle elsewhere = CreateFromText(WithKey("26", "5"));
  EXPECT_EQ(Resolve(elsewhere, " 8812345 "), std::pair(std::string("8812345"), std::string("8812345")));
  // Creating the second blank sent directory requests too, so the lookup is found as the last
  // request.
  EXPECT_EQ(Int32At(host.RequestsWithCode(PTH_SEND_REQUEST).back().SentRecord(), PT_DIR_NUMBER_FORMS_ZONE), 5);
}

TEST_F(CallOfficeExports, OpeningLoadsTheCurrencyAndZoneDirectories) {
  host.Data().AddCurrency({643, Cp("руб.")});
  host.Data().AddCurrency({840, "usd"});
  host.Data().AddInputZone({3, Cp("Запад")});

  // The stored names (ЦЕНТР, RUB) stand only where the directory does not know the code.
  struct tCase {
    const char *what;
    std::string text;
    bool hostAnswers;
    std::string_view zone, currency;
  };
  const tCase cases[] = {
      {"both codes known", kStoredText, true, "ЗАПАД", "РУБ."},
      {"zone 4 unknown", WithKey("26", "4"), true, "ЦЕНТР", "РУБ."},
      {"host does not answer", kStoredText, false, "ЦЕНТР", "RUB"},
  };
  for (const auto &c : cases) {
    host.ClearRequests();
    if (!c.hostAnswers) host.SetFault(PTH_SEND_REQUEST, pp::host::tFault::AnswerFalse);
    const pt_handle blank = CreateFromText(c.text);
    // Beside the directories the opening asks the tarification about the call office's account.
    auto directories = TransportKinds();
    std::erase_if(directories,
                  [](std::int32_t kind) { return kind != PT_DIR_CURRENCIES && kind != PT_DIR_INPUT_ZONES; });
    EXPECT_EQ(directories, (std::vector<std::int32_t>{PT_DIR_CURRENCIES, PT_DIR_INPUT_ZONES})) << c.what;
    EXPECT_EQ(pp::rtl::Cp1251ToUtf8(Expand(blank, "INPUTZONE").data), c.zone) << c.what;
    EXPECT_EQ(pp::rtl::Cp1251ToUtf8(Expand(blank, "ACCOUNTCURR").data), c.currency) << c.what;
    host.ClearFaults();
  }
}

}  // namespace
