// The request transport and the directory lookups: each record byte by byte as the host receives it,
// the row rules, and the number caches.
#include "hostlink/directory.h"

#include <algorithm>
#include <map>

#include "hostlink/host_transport.h"
#include "hostlink/number_lookup.h"
#include "platform/rtl/cp1251.h"
#include "tests/hostlink/host_link_fixture.h"

namespace {

using namespace pp::hostlink;
using namespace pp::plugin;
using namespace pp::literals;
using pp::host::tFault;
using pp::test::HostLink;
using pp::test::Int32At;

using Directory = HostLink;

// Converts nothing: the text must already be in CP1251, as the _cp literals supply it. The copy
// only gives the vectors and model structures an owning std::string.
std::string Cp(std::string_view text) { return std::string(text); }

// Checks a record field by field: the dwords and texts named, the size dwords of its entries, and
// zero everywhere else.
struct tExpectedRecord {
  // Expected total length, which ExpectRecord also demands as the dword at offset 0, so a test
  // doesn't list that dword itself.
  std::uint32_t size = 0;
  std::map<std::size_t, std::int32_t> dwords = {};
  std::map<std::size_t, std::string> texts = {};
  std::size_t firstEntry = 0;
  // Entries physically present in the record. The list requests carry 101 of them while stating a
  // capacity of 100, so this is not the number found in the capacity dword.
  std::size_t entries = 0;
  std::uint32_t entrySize = 0;
};

// Builds the whole wanted record from zeros and compares it byte by byte, so a stray value in a
// field the test did not name fails too. The expectation is taken by value because the size dwords
// are added to it here.
void ExpectRecord(const std::vector<std::uint8_t> &record, tExpectedRecord expected) {
  // A wrong length returns at once, which keeps record[i] below inside the record. ASSERT leaves
  // only this helper; the calling test goes on.
  ASSERT_EQ(record.size(), expected.size);
  expected.dwords[0] = static_cast<std::int32_t>(expected.size);
  // Each entry opens with its own size. With firstEntry 193, entrySize 158 and 101 entries the
  // dwords land at 193, 351 and so on up to 15993, and the record ends at 15993 + 158 = 16151.
  for (std::size_t k = 0; k < expected.entries; ++k)
    expected.dwords[expected.firstEntry + k * expected.entrySize] = static_cast<std::int32_t>(expected.entrySize);
  // The zero fill also supplies the terminators: texts are copied below without one, so the byte
  // after each text is expected to be zero.
  std::vector<std::uint8_t> want(expected.size, 0);
  // Lowest byte first, at offsets that need not be aligned: 2147483647 becomes FF FF FF 7F, and -1
  // becomes four FF bytes. Offsets are not checked, so offset + 4 must stay within size.
  for (const auto &[offset, value] : expected.dwords)
    for (std::size_t i = 0; i < 4; ++i) want[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
  for (const auto &[offset, text] : expected.texts) std::copy(text.begin(), text.end(), want.begin() + offset);
  for (std::size_t i = 0; i < want.size(); ++i)
    if (record[i] != want[i]) {
      // Stops at the first difference, since one shifted field would otherwise report nearly every
      // byte behind it.
      ADD_FAILURE() << "record byte " << i << " is " << int(record[i]) << ", expected " << int(want[i]);
      return;
    }
}

// The header the transport writes: kind, limit, context, status 1, result 3.
std::map<std::size_t, std::int32_t> Header(std::int32_t kind, std::int32_t contextHigh,
                                           std::map<std::size_t, std::int32_t> fields) {
  // The header values are written over the caller's map, so fields passed in must keep clear of
  // offsets 4 to 31. Offset 0 is left to ExpectRecord.
  fields[4] = kind;
  fields[12] = 2147483647;
  fields[16] = -1;
  // The context takes two dwords: the low half is -1 for a context made by tTarContext::ForKind,
  // and the high half holds the kind, with 15 for kind -1.
  fields[20] = contextHigh;
  fields[24] = 1;
  // Result 3 is also what SendHostRequest returns when the host gives no answer, so a record
  // nobody filled in already reads as failed.
  fields[28] = 3;
  return fields;
}

// The static buffer is refilled on every call, so a reference kept from an earlier call shows the
// newest record. At least one 0x50001 request must have been recorded, because back() is taken
// unchecked.
const std::vector<std::uint8_t> &LastRecord(const pp::host::tHostModel &host) {
  static std::vector<std::uint8_t> record;
  record = host.RequestsWithCode(0x50001).back().SentRecord();
  return record;
}

TEST_F(Directory, TheTransportWrapsTheRecordAndTakesBackTheAnswer) {
  auto record = InitRecord(60);
  record.View().SetInt32(48, 1234);
  host.SetResponder(0x50001, [](const pp::host::tRequest &, std::span<std::uint8_t> block) {
    // The record starts at byte 13 of the block, so record offset n is block offset 13 + n.
    // Writing one byte is enough here: the dword was sent as 1, and its upper bytes are already
    // zero.
    block[13 + 24] = 7;  // status word
    block[13 + 28] = 5;  // result code
    block[13 + 52] = 9;  // an answered field
    block[9] = 200;      // more than the record holds: only the record comes back
    return true;
  });
  std::int32_t status = -1;
  // The return value is the result dword at 28, while the status dword at 24 goes out through the
  // pointer. Limit 77 and the context pair {11, 0x25} must turn up at offsets 12, 16 and 20.
  EXPECT_EQ(SendHostRequest(42, &record, 77, &status, {11, 0x25}), 5);
  EXPECT_EQ(status, 7);
  const auto &request = Only(0x50001);
  EXPECT_EQ(request.handle, 0u);
  // 13 bytes before the record, 60 of record and one more behind it make 74. The dword at 9 counts
  // the record alone.
  ASSERT_EQ(request.sent.size(), 74u);
  EXPECT_EQ(Int32At(request.sent, 0), 74);
  EXPECT_EQ(Int32At(request.sent, 9), 60);
  // This is the record as sent, before the answer: status 1 and result 3 stand in the header, and
  // the caller's own 1234 at 48 has travelled along.
  ExpectRecord(request.SentRecord(), {60, {{4, 42}, {12, 77}, {16, 11}, {20, 0x25}, {24, 1}, {28, 3}, {48, 1234}}});
  auto view = record.View();
  EXPECT_EQ(view.GetInt32(0), 60);
  EXPECT_EQ(view.GetInt32(52), 9);
}

// The host answers in the record itself, so whatever it writes there, the record keeps its own size
// and the next send states the sizes afresh.
TEST_F(Directory, AHostThatWritesOverTheSizesCannotMoveTheRecordsBounds) {
  auto record = InitRecord(60);
  host.SetResponder(0x50001, [](const pp::host::tRequest &, std::span<std::uint8_t> block) {
    std::fill_n(block.begin(), 4, 0x00);       // the block's size
    std::fill_n(block.begin() + 9, 4, 0xFF);   // the answered length
    std::fill_n(block.begin() + 13, 4, 0xFF);  // the record's size
    block[13 + 28] = 0;                        // result 0
    block[13 + 59] = 0x5A;                     // the record's last byte
    return true;
  });
  // The second pass reuses the record that the first answer wrote over. It would send wrong sizes
  // if the transport trusted what came back instead of stating 74 and 60 again.
  for (int send = 0; send < 2; ++send) {
    EXPECT_EQ(SendHostRequest(25, &record, kNoRequestLimit, nullptr, {}), 0);
    const auto sent = host.RequestsWithCode(0x50001).back().sent;
    ASSERT_EQ(sent.size(), 74u);
    EXPECT_EQ(Int32At(sent, 0), 74);
    EXPECT_EQ(Int32At(sent, 9), 60);
    EXPECT_EQ(Int32At(sent, 13), 60);
    auto view = record.View();
    EXPECT_EQ(view.Size(), 60u);
    EXPECT_EQ(view.GetInt32(0), 60);
    // Byte 59 is the last one copied back, and byte 60 must still throw: the bounds follow the
    // record's own length, not the FF bytes the host left in the size dword.
    EXPECT_EQ(view.GetByte(59), 0x5A);
    EXPECT_THROW(view.GetByte(60), tBlockOutOfRange);
  }
}

TEST_F(Directory, TheTransportRefusesShortRecordsAndReportsAMissingAnswer) {
  auto shortRecord = InitRecord(40);
  std::int32_t status = -1;
  // A 40-byte record is refused while the 48-byte one below is accepted. The refusal gives result
  // 1 and PTS_NO_OBJECT, the same as for a null record, and nothing reaches the host.
  EXPECT_EQ(SendHostRequest(25, &shortRecord, kNoRequestLimit, &status, {}), 1);
  EXPECT_EQ(status, PTS_NO_OBJECT);
  EXPECT_EQ(SendHostRequest(25, nullptr, kNoRequestLimit, &status, {}), 1);
  EXPECT_EQ(status, PTS_NO_OBJECT);
  EXPECT_TRUE(host.Requests().empty());

  auto record = InitRecord(48);
  // A host that answers false and one that fails inside must look the same to the caller: result 3
  // with PTS_EXCEPTION.
  for (const tFault fault : {tFault::AnswerFalse, tFault::FailInside}) {
    host.SetFault(0x50001, fault);
    // Reset on each pass, so that the second fault cannot pass on the status left by the first.
    status = -1;
    EXPECT_EQ(SendHostRequest(25, &record, kNoRequestLimit, &status, {}), 3);
    EXPECT_EQ(status, PTS_EXCEPTION);
    // A failed answer may have written into the record; it still reads as sent and unanswered.
    const auto view = record.View();
    EXPECT_EQ(view.GetInt32(0), 48);
    EXPECT_EQ(view.GetInt32(4), 25);
    EXPECT_EQ(view.GetInt32(24), 1);
    EXPECT_EQ(view.GetInt32(28), 3);
  }
  host.ClearFaults();
  Finalize(nullptr);
  // With the plug-in finalized there is no host to ask, and the result is again 3. The status
  // pointer may be null.
  EXPECT_EQ(SendHostRequest(25, &record, kNoRequestLimit, nullptr, {}), 3);
}

TEST_F(Directory, TarContextKinds) {
  EXPECT_EQ(tTarContext::ForKind(5), (tTarContext{-1, 5}));
  // Kind -1 is held as 15 and reads back as -1. The kind comes from the low four bits of the high
  // half, so 0x13 gives 3.
  EXPECT_EQ(tTarContext::ForKind(-1).high, 15);
  EXPECT_EQ(tTarContext::ForKind(-1).GetTarKind(), -1);
  EXPECT_EQ(tTarContext::ForKind(0x13).GetTarKind(), 3);
  EXPECT_TRUE(tTarContext{}.IsNone());
}

TEST_F(Directory, PlaceByCode) {
  host.Data().AddPlace({"8495", Cp("Москва,Зеленоград"_cp), {"a", "b", "c", "d"}, 498, 502});
  host.Data().AddPlace({"8800", "", {}, 0, 7});
  // The first item shows that the lookup appends to the list, so the test clears it before each
  // later lookup.
  std::vector<std::string> names{"kept"};
  tPlaceDetails details;
  EXPECT_EQ(LookupPlaceByCode(3, "8495", names, details), 0);
  // The host's one comma-separated text comes back as separate upper-case names. Of the two
  // numbers given to AddPlace, details.value receives the second, 502.
  EXPECT_EQ(names, (std::vector<std::string>{"kept", Cp("МОСКВА"_cp), Cp("ЗЕЛЕНОГРАД"_cp)}));
  EXPECT_EQ(details.texts, (std::array<std::string, 4>{"a", "b", "c", "d"}));
  EXPECT_EQ(details.value, 502);
  // A lookup by code sends 0 at offset 181 and asks for one entry; a lookup by name sends 1 there.
  // Offset 189 holds the start of the entries: 193 + 506 = 699.
  ExpectRecord(LastRecord(host), {699, Header(300, 3, {{181, 0}, {185, 1}, {189, 193}}), {{48, "8495"}}, 193, 1, 506});

  names.clear();
  EXPECT_EQ(LookupPlaceByCode(3, "8800", names, details), 0);
  EXPECT_EQ(names, std::vector<std::string>{""});  // no names: one empty item

  names.clear();
  // The code field takes 16 characters, so this 21-digit code is cut to 8123456789012345 in the
  // record checked below.
  EXPECT_EQ(LookupPlaceByCode(-1, "812345678901234567890", names, details), 2);  // not found
  EXPECT_TRUE(names.empty());
  // A lookup that finds nothing leaves the details alone: 7 is still the value from place 8800.
  EXPECT_EQ(details.value, 7);
  ExpectRecord(LastRecord(host),
               {699, Header(300, 15, {{181, 0}, {185, 1}, {189, 193}}), {{48, "8123456789012345"}}, 193, 1, 506});
}

TEST_F(Directory, PlacesByNameGiveARowForEachNameTaken) {
  host.Data().SetSettingText(111, "8");
  host.Data().AddPlace({"8495", Cp("Москва,Москва-Товарная,Мытищи"_cp), {}, 0, 0});
  host.Data().AddPlace({"7812", Cp("Мосино"_cp), {}, 0, 0});
  std::vector<std::string> rows;
  EXPECT_EQ(LookupPlacesByName(2, Cp("МОС"_cp), rows), 0);
  // A row is the code and the names taken so far, so each further match of one place gives a
  // longer row. The prefix 8 is dropped from 8495, while 7812 does not begin with it and stays
  // whole.
  EXPECT_EQ(rows,
            (std::vector<std::string>{Cp("495,МОСКВА"_cp), Cp("495,МОСКВА,МОСКВА-ТОВАРНАЯ"_cp), Cp("7812,МОСИНО"_cp)}));
  // The record states a capacity of 100 but has room for 101 entries: 193 + 101 * 158 = 16151.
  ExpectRecord(LastRecord(host),
               {16151, Header(300, 2, {{181, 1}, {185, 100}, {189, 193}}), {{48, Cp("МОС"_cp)}}, 193, 101, 158});
  // The prefix setting is asked after the answer.
  EXPECT_EQ(host.Requests().back().code, 5u);

  rows.clear();
  // A lone % takes every name, which adds the third name of the first place that the text search
  // passed over.
  EXPECT_EQ(LookupPlacesByName(2, "%", rows), 0);
  EXPECT_EQ(rows, (std::vector<std::string>{Cp("495,МОСКВА"_cp), Cp("495,МОСКВА,МОСКВА-ТОВАРНАЯ"_cp),
                                            Cp("495,МОСКВА,МОСКВА-ТОВАРНАЯ,МЫТИЩИ"_cp), Cp("7812,МОСИНО"_cp)}));

  // The names are compared with the text exactly as it was passed.
  rows.clear();
  EXPECT_EQ(LookupPlacesByName(2, Cp("мос"_cp), rows), 0);
  EXPECT_TRUE(rows.empty());

  // Without the setting the prefix is "8".
  host.SetFault(5, tFault::AnswerFalse);
  // The code begins with two eights to show that the prefix is removed once: 88001 becomes 8001.
  host.Data().AddPlace({"88001", Cp("Остров"_cp), {}, 0, 0});
  rows.clear();
  EXPECT_EQ(LookupPlacesByName(2, Cp("ОСТ"_cp), rows), 0);
  EXPECT_EQ(rows, std::vector<std::string>{Cp("8001,ОСТРОВ"_cp)});

  host.SetFault(0x50001, tFault::FailInside);
  EXPECT_EQ(LookupPlacesByName(2, "%", rows), 3);
  // The one row is left from the search before, so a failed lookup neither clears nor adds.
  EXPECT_EQ(rows.size(), 1u);
}

TEST_F(Directory, AHostCountBeyondTheCapacityIsNotBelieved) {
  host.SetResponder(0x50001, [](const pp::host::tRequest &, std::span<std::uint8_t> block) {
    // The capacity of 100 fits in the low byte, so overwriting the two low bytes makes the dword
    // exactly 65535. Reading that many entries would run far past the record.
    block[13 + 185] = 0xFF, block[13 + 186] = 0xFF;  // 65535 entries
    block[13 + 28] = 0;
    return true;
  });
  std::vector<std::string> rows;
  EXPECT_EQ(LookupPlacesByName(2, "%", rows), 0);
  EXPECT_EQ(rows.size(), 100u);  // every entry has no names: one empty name each
}

TEST_F(Directory, SubscribersWithTheirAddresses) {
  const pp::host::tSubscriber subscribers[] = {
      {"Ivanov", " 1234567 ", " Lenina ", " 5 ", " 12 "},
      {"Petrov", "2345678", "Mira", "", "7"},
      {"Pavlov", "3456789", "", "3", "4"},
      {"Popov", "   ", "Mira", "1", "2"},
      {"Panin", "4567890", "Sadovaya", "9", ""},
  };
  for (const auto &s : subscribers) host.Data().AddSubscriber(s);
  std::vector<std::string> rows;
  EXPECT_EQ(LookupSubscribers(4, "P", rows), 0);
  // The name selects by its beginning, and a blank number drops the subscriber, so Popov is
  // missing. Missing parts shorten the address: Petrov has no house, Panin no flat. Without a
  // street, as for Pavlov, the address is empty but its comma stays.
  EXPECT_EQ(rows, (std::vector<std::string>{Cp("2345678,Petrov,\"Mira кв. 7\""_cp), "3456789,Pavlov,",
                                            "4567890,Panin,\"Sadovaya 9\""}));
  // The search text sits at 52, ahead of the capacity at 466 and the entry offset at 470. The size
  // is 474 + 101 * 523 = 53297.
  ExpectRecord(LastRecord(host),
               {53297, Header(305, 4, {{48, 1}, {466, 100}, {470, 474}}), {{52, "P"}}, 474, 101, 523});
  rows.clear();
  EXPECT_EQ(LookupSubscribers(4, "Iv", rows), 0);
  // The spaces around every part are trimmed before the row is put together.
  EXPECT_EQ(rows, std::vector<std::string>{Cp("1234567,Ivanov,\"Lenina 5 кв. 12\""_cp)});
}

TEST_F(Directory, CurrenciesAndInputZones) {
  host.Data().AddCurrency({643, Cp("рубль"_cp)});
  host.Data().AddCurrency({840, "dollar"});
  host.Data().AddInputZone({7, Cp("Москва"_cp)});
  std::vector<tCodedName> list{{"old", 1}};
  EXPECT_EQ(LoadCurrencies(list), 0);
  // The old item is gone: these loaders replace the list, unlike LookupPlaceByCode, which appends.
  // The name comes first here, while the model takes the code first.
  EXPECT_EQ(list, (std::vector<tCodedName>{{Cp("РУБЛЬ"_cp), 643}, {"DOLLAR", 840}}));
  ExpectRecord(LastRecord(host), {4601, Header(302, 0, {{48, 100}, {52, 56}}), {}, 56, 101, 45});
  EXPECT_EQ(LoadInputZones(list), 0);
  EXPECT_EQ(list, (std::vector<tCodedName>{{Cp("МОСКВА"_cp), 7}}));
  ExpectRecord(LastRecord(host), {27225, Header(304, 0, {{48, 100}, {52, 56}}), {}, 56, 101, 269});
  host.SetFault(0x50001, tFault::AnswerFalse);
  EXPECT_EQ(LoadCurrencies(list), 3);
  // The one item is the input zone loaded before; a failed load leaves the list as it was.
  EXPECT_EQ(list.size(), 1u);
}

TEST_F(Directory, NumberFormsAndNumberInfo) {
  host.Data().AddNumberForm({12, "8495", {"1", "2", "3"}});
  tNumberForms forms;
  // The answer names the matched prefix along with the three replacements, because ResolveNumber
  // needs its length to know what to cut off.
  EXPECT_EQ(LookupNumberForms(12, "84951234567", forms), 0);
  EXPECT_EQ(forms.prefix, "8495");
  EXPECT_EQ(forms.replacements, (std::array<std::string, 3>{"1", "2", "3"}));
  ExpectRecord(LastRecord(host), {401, Header(25, 0, {{48, 12}}), {{56, "84951234567"}}});

  host.Data().SetNumberInfo("112", {5, "service"});
  std::int32_t value = 0;
  std::string text;
  EXPECT_EQ(LookupNumberInfo("112", value, text), 0);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(text, "service");
  ExpectRecord(LastRecord(host), {226, Header(303, 0, {}), {{48, "112"}}});
  EXPECT_EQ(LookupNumberInfo("113", value, text), 2);
  // Result 2 means not found, and the caller's value keeps the 5 from the lookup before.
  EXPECT_EQ(value, 5);
}

TEST_F(Directory, ResolveNumberAsksOnceForEachNumber) {
  host.Data().AddNumberForm({3, "8495", {" 7495", "495", "+7495"}});
  pp::rtl::tKeyList cache;
  // The zone is asked for only when the directory is: it may cost a request of its own.
  int zoneAsked = 0;
  const auto Zone3 = [&] {
    ++zoneAsked;
    return 3;
  };
  // Each form is a replacement put in place of the matched prefix: 84951234567 without 8495 leaves
  // 1234567, and 495 in front gives 4951234567. The number is trimmed first, for the request as
  // well as for the cache key.
  auto forms = ResolveNumber(&cache, Zone3, "  84951234567 ");
  EXPECT_EQ(forms.form1, "74951234567");  // form 1 is trimmed
  EXPECT_EQ(forms.form2, "4951234567");
  EXPECT_EQ(forms.form3, "+74951234567");
  EXPECT_EQ(host.RequestsWithCode(0x50001).size(), 1u);
  EXPECT_EQ(pp::test::TextAt(LastRecord(host), 56), "84951234567");
  EXPECT_EQ(Int32At(LastRecord(host), 48), 3);

  // Written without spaces, the number meets the same cache line, so neither the host nor the zone
  // function is called again.
  EXPECT_EQ(ResolveNumber(&cache, Zone3, "84951234567").form3, "+74951234567");
  EXPECT_EQ(host.RequestsWithCode(0x50001).size(), 1u);
  EXPECT_EQ(zoneAsked, 1);

  // No match: the number itself, cached all the same.
  forms = ResolveNumber(&cache, Zone3, " 123 ");
  EXPECT_EQ(forms.form1, "123");
  EXPECT_EQ(forms.form2, "123");
  ResolveNumber(&cache, Zone3, "123");
  EXPECT_EQ(host.RequestsWithCode(0x50001).size(), 2u);

  // A cache line that cannot be read is asked anew.
  cache.Set("84951234567", "broken");
  EXPECT_EQ(ResolveNumber(&cache, Zone3, "84951234567").form2, "4951234567");
  EXPECT_EQ(host.RequestsWithCode(0x50001).size(), 3u);

  // Nothing is asked for an empty number or without a cache.
  EXPECT_EQ(ResolveNumber(&cache, Zone3, "   ").form1, "");
  // Without a cache the number is only trimmed; the prefix is not replaced even though the host
  // knows a form for it.
  EXPECT_EQ(ResolveNumber(nullptr, Zone3, " 84951234567").form1, "84951234567");
  EXPECT_EQ(host.RequestsWithCode(0x50001).size(), 3u);

  // A host that fails leaves the number as it is.
  host.SetFault(0x50001, tFault::FailInside);
  // A number not seen before is needed here: a cached one would be answered without meeting the
  // fault.
  EXPECT_EQ(ResolveNumber(&cache, Zone3, "84957654321").form1, "84957654321");
}

TEST_F(Directory, NumberInfoIsCachedWithItsFailures) {
  host.Data().SetNumberInfo("01", {1, ""});
  pp::rtl::tKeyList cache;
  EXPECT_EQ(GetNumberInfo(cache, " 01 "), 1);
  EXPECT_EQ(GetNumberInfo(cache, "01"), 1);
  // An unknown number gives -1, and that answer is cached too. Four calls for two numbers
  // therefore make two requests.
  EXPECT_EQ(GetNumberInfo(cache, "02"), -1);
  EXPECT_EQ(GetNumberInfo(cache, "02"), -1);
  EXPECT_EQ(host.RequestsWithCode(0x50001).size(), 2u);
  // A blank number has no value at all, not even -1, and does not reach the host.
  EXPECT_EQ(GetNumberInfo(cache, "  "), std::nullopt);
  EXPECT_EQ(host.RequestsWithCode(0x50001).size(), 2u);
}

}  // namespace
