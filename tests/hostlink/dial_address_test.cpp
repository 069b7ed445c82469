// The dial address entry and list as byte records, and a call's dial address crossing to and from
// the host (0x20015, 0x20016).
#include "hostlink/dial_address.h"

#include "hostlink/rmt_call.h"
#include "tests/hostlink/host_link_fixture.h"

namespace {

using namespace pp::hostlink;
using pp::host::tFault;
using pp::test::HostLink;
using pp::test::Int32At;

// Checks the exact bytes of dial address entries and lists, and how a call's proxy reads and sends
// an entry. Small helpers turn an entry or a whole list into plain bytes, which are compared at
// fixed offsets. The call tests change the call stored in the host model, go through the proxy,
// and then look at the proxy's cached entry and at the requests the host received.
std::vector<std::uint8_t> Bytes(const tDialAddressEntry &entry) { return {entry.Bytes().begin(), entry.Bytes().end()}; }

TEST(DialAddressEntry, FieldsLieAtTheirOffsets) {
  tDialAddressEntry entry;
  auto bytes = Bytes(entry);
  ASSERT_EQ(bytes.size(), 401u);
  EXPECT_EQ(Int32At(bytes, 0), -1);
  EXPECT_EQ(Int32At(bytes, 4), -2);
  EXPECT_EQ(Int32At(bytes, 8), -2);
  EXPECT_TRUE(std::all_of(bytes.begin() + 12, bytes.end(), [](std::uint8_t b) { return b == 0; }));

  entry.SetChannel(3);
  entry.SetValue1(4);
  entry.SetValue2(5);
  // Texts are stored as a length byte followed by the characters. The number has room for 32, so
  // its length byte at 12 reads 32 and the next field starts at 12 + 1 + 32 = 45.
  entry.SetNumber(std::string(40, '7'));  // cut to 32
  entry.SetSpecial(true);
  entry.SetDisplayText("disp");
  entry.SetPlace("place");
  entry.SetShortText("short");
  entry.SetName("name");
  bytes = Bytes(entry);
  EXPECT_EQ(Int32At(bytes, 0), 3);
  EXPECT_EQ(Int32At(bytes, 4), 4);
  EXPECT_EQ(Int32At(bytes, 8), 5);
  EXPECT_EQ(bytes[12], 32);
  EXPECT_EQ(std::string(bytes.begin() + 13, bytes.begin() + 45), std::string(32, '7'));
  EXPECT_EQ(bytes[45], 1);
  const std::pair<std::size_t, std::string> texts[] = {{46, "disp"}, {147, "place"}, {198, "short"}, {249, "name"}};
  for (const auto &[offset, text] : texts) {
    EXPECT_EQ(bytes[offset], text.size()) << offset;
    EXPECT_EQ(std::string(bytes.begin() + offset + 1, bytes.begin() + offset + 1 + text.size()), text);
  }
  EXPECT_TRUE(std::all_of(bytes.begin() + 300, bytes.end(), [](std::uint8_t b) { return b == 0; }));
  EXPECT_EQ(entry.Number(), std::string(32, '7'));
  EXPECT_EQ(entry.ShortText(), "short");
  EXPECT_TRUE(entry.Special());
}

// Returns the list's 4415 bytes: a count of 4 and eleven slots of 401. The block starts with its
// own size, which is dropped from the result. The 0xAA filling makes bytes that the list fails to
// write stand out where zeros are expected.
std::vector<std::uint8_t> Wire(const tRMTDialAddressList &list) {
  std::vector<std::uint8_t> bytes(4 + 4415, 0xAA);
  const std::uint32_t size = 4 + 4415;
  std::memcpy(bytes.data(), &size, 4);
  auto block = tBlock(std::span(bytes));
  list.WriteTo(block, 4);
  return {bytes.begin() + 4, bytes.end()};
}

tDialAddressEntry Numbered(int n) {
  tDialAddressEntry entry;
  entry.SetNumber(std::to_string(n));
  return entry;
}

TEST(DialAddressList, HoldsTenEntriesInElevenSlots) {
  tRMTDialAddressList list;
  auto wire = Wire(list);
  // Unused slots are all zero and so differ from a default entry, which starts with -1 and -2.
  EXPECT_TRUE(std::all_of(wire.begin(), wire.end(), [](std::uint8_t b) { return b == 0; }));

  // Additions beyond the tenth are dropped silently: 10 and 11 are lost and slot 9 keeps "9".
  for (int n = 0; n < 12; ++n) list.AddEntry(Numbered(n));
  EXPECT_EQ(list.Count(), 10);
  EXPECT_EQ(list.GetEntry(9)->Number(), "9");
  EXPECT_EQ(list.GetEntry(10), nullptr);
  EXPECT_EQ(list.GetEntry(-1), nullptr);
  wire = Wire(list);
  EXPECT_EQ(Int32At(wire, 0), 10);
  EXPECT_EQ(std::vector<std::uint8_t>(wire.begin() + 4 + 401 * 3, wire.begin() + 4 + 401 * 4), Bytes(Numbered(3)));
  // Slot 10 is never filled.
  EXPECT_TRUE(std::all_of(wire.begin() + 4 + 401 * 10, wire.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(DialAddressList, ClearKeepsTheOldBytesOfLaterSlots) {
  tRMTDialAddressList list;
  for (int n = 0; n < 4; ++n) list.AddEntry(Numbered(n));
  // Only the count goes back to 0. The two new entries overwrite slots 0 and 1, while slot 2, at
  // byte 4 + 802, still goes out with its old content although the count is 2.
  list.Clear();
  EXPECT_EQ(list.GetEntry(0), nullptr);
  list.AddEntry(Numbered(10));
  list.AddEntry(Numbered(11));
  const auto wire = Wire(list);
  EXPECT_EQ(Int32At(wire, 0), 2);
  EXPECT_EQ(std::vector<std::uint8_t>(wire.begin() + 4 + 401, wire.begin() + 4 + 802), Bytes(Numbered(11)));
  EXPECT_EQ(std::vector<std::uint8_t>(wire.begin() + 4 + 802, wire.begin() + 4 + 1203), Bytes(Numbered(2)));
}

class CallDialAddress : public HostLink {
 protected:
  void SetUp() override {
    HostLink::SetUp();
    pp::host::tCall call;
    call.handle = 70;
    call.channel = 17;
    call.state = 5;
    host.Data().PutCall(call);
  }
  tRMTCall &Call() { return *Registry().GetCallProxy(70); }
  // Changes a copy of the stored call and puts it back; without an entry the host's call has no
  // dial address.
  void SetHostEntry(std::optional<tDialAddressEntry> entry) {
    auto call = *host.Data().Call(70);
    call.dialAddress.reset();
    if (entry) {
      call.dialAddress.emplace();
      std::ranges::copy(entry->Bytes(), call.dialAddress->begin());
    }
    host.Data().PutCall(call);
  }
};

TEST_F(CallDialAddress, ReadingCopiesTheHostsEntryOnlyWhenItHasOne) {
  SetHostEntry(Numbered(5));
  const auto *entry = Call().GetDialAddress();
  ASSERT_NE(entry, nullptr);
  // The returned pointer is the proxy's own cache, so its content changes with the next successful
  // read.
  EXPECT_EQ(entry, &Call().CachedDialAddress());
  EXPECT_EQ(entry->Number(), "5");
  // Ten bytes come before the entry's 401; byte 9 among them is the flag for no entry.
  EXPECT_EQ(Only(0x20015).sent.size(), 411u);

  SetHostEntry(std::nullopt);  // the host answers true with byte 9 = 1
  EXPECT_EQ(Call().GetDialAddress(), nullptr);
  // Null means there was nothing to read, but the cache keeps the last entry received.
  EXPECT_EQ(Call().CachedDialAddress().Number(), "5");
  host.SetFault(0x20015, tFault::FailInside);
  EXPECT_EQ(Call().GetDialAddress(), nullptr);
  EXPECT_EQ(Call().CachedDialAddress().Number(), "5");
}

TEST_F(CallDialAddress, SendingPutsTheCallsChannelIntoTheCallersEntry) {
  struct tCase {
    std::int32_t state;
    std::int32_t channel;
  };
  // Only state 5 of these four passes the call's channel on. The caller's 99 is overwritten in
  // each case.
  for (const auto &c : {tCase{5, 17}, tCase{0, -1}, tCase{11, -1}, tCase{12, -1}}) {
    auto call = *host.Data().Call(70);
    call.state = c.state;
    host.Data().PutCall(call);
    // Clears the log so that the first 0x20016 below belongs to this round.
    host.ClearRequests();
    auto entry = Numbered(8);
    entry.SetChannel(99);
    Call().SetDialAddress(&entry);
    EXPECT_EQ(entry.Channel(), c.channel) << c.state;
    EXPECT_EQ(Call().CachedDialAddress(), entry);
    const auto sent = host.RequestsWithCode(0x20016).at(0).sent;
    ASSERT_EQ(sent.size(), 411u);
    EXPECT_EQ(sent[9], 0);
    EXPECT_EQ(std::vector<std::uint8_t>(sent.begin() + 10, sent.end()), Bytes(entry));
  }
  // The state and channel come from the host first; without answers the channel is -1.
  EXPECT_EQ(host.Requests()[0].code, 0x20003u);
  host.SetFault(0x20003, tFault::AnswerFalse);
  auto entry = Numbered(8);
  Call().SetDialAddress(&entry);
  EXPECT_EQ(entry.Channel(), -1);

  host.ClearRequests();
  // Null removes the address: the flag byte is 1, the entry's bytes are zero, and the host drops
  // the one stored by the sends above.
  Call().SetDialAddress(nullptr);
  const auto &none = Only(0x20016);
  EXPECT_EQ(none.sent[9], 1);
  EXPECT_TRUE(std::all_of(none.sent.begin() + 10, none.sent.end(), [](std::uint8_t b) { return b == 0; }));
  EXPECT_FALSE(host.Data().Call(70)->dialAddress.has_value());
}

}  // namespace
