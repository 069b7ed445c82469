// The order blank's data through the call-office blank: construction, comma lists and pending redial
// numbers, the derived numbers and texts for the host, the service lists with their priorities, the
// destination lookup, and the setters as they behave while no tarification answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "blank/category_list.h"
#include "blank/service_priority.h"
#include "hostlink/dial_address.h"
#include "tests/blank/order_blank_fixture.h"

namespace pp::test {
namespace {

// The order blank without the call-office money checks.
class tOrderBlank final : public blank::tCustomMTF5 {
 public:
  using tCustomMTF5::tCustomMTF5;
  const blank::tBlankClass &BlankClass() const override { return blank::PPMTFClass(); }
};

std::string Get(blank::tCustomMTF5 &b, void (blank::tCustomMTF5::*getter)(std::string &)) {
  std::string text;
  (b.*getter)(text);
  return text;
}

TEST_F(OrderBlank, ConstructionGivesTheDocumentedStart) {
  const auto blank = HostBlank();
  EXPECT_EQ(blank->GetCategType(), -1);
  EXPECT_EQ(blank->GetCurrencyCode(), -1);
  EXPECT_EQ(blank->GetZoneCode(), -1);
  EXPECT_EQ(blank->TariffParameter(), 12);
  EXPECT_TRUE(blank->SpecialNumbersStale());
  EXPECT_NE(blank->TarSession(), nullptr);
  EXPECT_EQ(blank->GetAccountMode(), 0);
  EXPECT_NE(blank->TariffServiceList(), nullptr) << "identity known: the tariff lists exist";
  EXPECT_NE(blank->TariffCache(), nullptr);
  EXPECT_NE(blank->CurrencyList(), nullptr);

  const auto view = ViewBlank();
  EXPECT_EQ(view->TariffServiceList(), nullptr);
  EXPECT_EQ(view->TariffCache(), nullptr);
  EXPECT_EQ(view->ZoneList(), nullptr);
  view->SetZoneName("ЦЕНТР");
  view->SetCurrencyName("RUB");
  EXPECT_EQ(view->GetZoneName(), "ЦЕНТР") << "no directory: the stored names";
  EXPECT_EQ(view->GetCurrencyName(), "RUB");

  blank->ZoneList()->push_back({"ЗАПАД", 3});
  blank->SetZoneCode(3);
  blank->SetZoneName("STORED");
  EXPECT_EQ(blank->GetZoneName(), "ЗАПАД") << "the directory knows the code";
  blank->SetZoneCode(4);
  EXPECT_EQ(blank->GetZoneName(), "STORED");
}

TEST_F(OrderBlank, PhoneListsAreNormalisedAndNewPhonesPending) {
  const auto blank = HostBlank();
  blank->SetDestPhones(" 5551, 5552 5553 ");
  EXPECT_EQ(Get(*blank, &blank::tCustomMTF5::GetDestPhones), "5551,5552,5553");
  EXPECT_EQ(blank->PendingSideBNumber(), "5551,5552,5553");
  blank->SetDestPhones("5551,5554");
  EXPECT_EQ(blank->PendingSideBNumber(), "5554");
  blank->SetDestPhones("\"12 3\",5554");
  EXPECT_EQ(Get(*blank, &blank::tCustomMTF5::GetDestPhones), "\"12 3\",5554") << "quoted where needed";
  EXPECT_EQ(blank->PendingSideBNumber(), "\"12 3\"");

  host.ClearRequests();
  blank->SetCnctToPhones("111 222");
  EXPECT_EQ(Get(*blank, &blank::tCustomMTF5::GetCnctToPhones), "111,222");
  EXPECT_EQ(blank->PendingSideANumber(), "111,222");
  EXPECT_EQ(host.RequestsWithCode(PTH_BLANK_SIDE_CALL).size(), 1u) << "the first phone changed: is side A free?";
  host.ClearRequests();
  blank->SetCnctToPhones("111,333");
  EXPECT_EQ(blank->PendingSideANumber(), "333");
  EXPECT_TRUE(host.RequestsWithCode(PTH_BLANK_SIDE_CALL).empty()) << "same first phone: nothing to reopen";
}

TEST_F(OrderBlank, NumbersForTheHost) {
  const auto blank = HostBlank();
  std::string text;
  blank->SetDestCode("812");
  blank->SetDestPhones("5551,5552");
  blank->GetDestNumber(text);
  EXPECT_EQ(text, "88125551") << "the default long-distance prefix";
  host.Data().SetSettingText(111, "0");
  blank->GetDestNumber(text);
  EXPECT_EQ(text, "08125551");
  blank->SetDestCode("");
  blank->GetDestNumber(text);
  EXPECT_EQ(text, "5551");
  blank->SetDestExtra("777");
  blank->GetDestNumber(text);
  EXPECT_EQ(text, "777") << "the number the talk used";
  blank->SetDestPhones("");
  blank->SetDestExtra("");
  blank->GetDestNumber(text);
  EXPECT_EQ(text, "");

  blank->SetCnctToPhones("4951,4952");
  blank->GetCallerNumber(text);
  EXPECT_EQ(text, "4951");
  blank->SetCallerExtra("84951");
  blank->GetCallerNumber(text);
  EXPECT_EQ(text, "84951");
}

TEST_F(OrderBlank, PriorityFlagsAndDescription) {
  const auto blank = std::make_unique<tOrderBlank>(kHostBlank, kSession, 0, 0);
  auto &offered = *blank->TariffServiceList();
  blank::AddOfferedCode(offered, "S1", blank::ServiceAttributes(16, 0, 3));
  blank::AddOfferedCode(offered, "S2", blank::ServiceAttributes(16, 3, 4));
  blank::AddOfferedCode(offered, "N1", blank::ServiceAttributes(1000, 5, 1));
  blank::AddOfferedCode(offered, "N2", blank::ServiceAttributes(1000, 5, 0));

  blank->SetServices("S1");
  EXPECT_EQ(blank->GetPriorService(), "") << "priority 0 never becomes the prior service";
  EXPECT_EQ(blank->GetPriorServValue(), 0);
  EXPECT_EQ(blank->GetServFlagsValue(), 3);
  EXPECT_EQ(blank->GetBlankFlags(), 1);
  blank->SetServices("s1 S2 X");
  EXPECT_EQ(blank->GetPriorService(), "S2");
  EXPECT_EQ(blank->GetServFlagsValue(), 7);
  blank->SetServNotes("N1,N2");
  EXPECT_EQ(blank->GetPriorService(), "N1") << "the first of the highest priority; notes come first";
  EXPECT_EQ(blank->GetPriorServValue(), 5);
  EXPECT_EQ(blank->GetServiceCodes(), "N1,N2,s1,S2,X");
  blank->SetServNotes("");
  blank->SetServices("S1");
  EXPECT_EQ(blank->GetPriorService(), "");
  EXPECT_EQ(blank->GetPriorServValue(), 3) << "kept (from S2) when no code has a priority";

  blank->SetCategType(2);
  EXPECT_EQ(blank->GetPriority(), 131075);
  blank->SetCategType(-1);
  EXPECT_EQ(blank->GetPriority(), 3);
  // A category from a stored text may be any number: the word wraps instead of overflowing.
  blank->SetCategType(0x8000);
  EXPECT_EQ(blank->GetPriority(), INT32_MIN + 3);
  blank->SetCategType(211500);
  EXPECT_EQ(blank->GetPriority(), static_cast<std::int32_t>(211500u << 16) + 3);

  std::string text;
  blank->SetServices("S2");
  blank->SetCategType(2);
  blank->GetDescriptionText(1, text);
  EXPECT_EQ(text, "S2") << "the category list is still empty";
  blank::CategoryNames()->SetCommaText(Cp("Обычный,Парольный,Служебный,Государ.,Вне_очереди"));
  blank->GetDescriptionText(1, text);
  EXPECT_EQ(Utf8(text), "Служебный");
  blank->SetCategType(0);
  blank->GetDescriptionText(1, text);
  EXPECT_EQ(text, "S2") << "category 0 is the ordinary order: no name";
  blank->GetDescriptionText(0, text);
  EXPECT_EQ(Utf8(text), "ПП");
  blank->GetDescriptionText(7, text);
  EXPECT_EQ(text, std::string(3, '\0'));
}

TEST_F(OrderBlank, ServiceChangesOfTheCallOfficeBlankNeedTheMoney) {
  // Without an account session the estimate is unknown (-1.0): the call-office blank keeps the old
  // list and shows the tarification's error text.
  auto hostBlank = *host.Data().Blank(kHostBlank);
  hostBlank.tarErrorCode = 7;
  host.Data().PutBlank(hostBlank);
  host.Data().SetErrorText(-1, 7, Cp("Нет тарифа"));
  const auto blank = HostBlank();
  blank->SetIdentity(-1, -1);
  host.ClearRequests();
  blank->SetServices("S1");
  std::string text;
  blank->GetServices(text);
  EXPECT_EQ(text, "");
  EXPECT_EQ(Utf8(blank->LastError()), "Нет тарифа");
  EXPECT_EQ(host.RequestsWithCode(PTH_BLANK_SHOW_MESSAGE).size(), 1u);

  host.ClearRequests();
  blank->SetServices("");
  EXPECT_TRUE(host.RequestsWithCode(PTH_BLANK_SHOW_MESSAGE).empty()) << "the same codes: nothing happens";

  // The order blank itself takes the list: its duration question answers 0 with status 0.
  tOrderBlank order(kHostBlank, kSession, -1, -1);
  order.SetServices("S1 S1");
  order.GetServices(text);
  EXPECT_EQ(text, "S1,S1");
}

TEST_F(OrderBlank, SideTextsAndDestinationLookup) {
  const auto blank = HostBlank();
  blank->SetDestCode("812");
  blank->SetDestPlace(Cp("ТВЕРЬ"));
  blank->SetDestName(Cp("ИВАНОВ"));
  std::string text;
  blank->GetSideText('B', 0, text);
  EXPECT_EQ(Utf8(text), "(812) ТВЕРЬ");
  blank->GetSideText('B', 2, text);
  EXPECT_EQ(Utf8(text), "ИВАНОВ");
  blank->GetSideText('A', 0, text);
  EXPECT_EQ(text, "") << "no call on side A";
  blank->GetSideText('B', 1, text);
  EXPECT_EQ(text, "");
  blank->GetSideText('A', 5, text);
  EXPECT_EQ(text, std::string(3, '\0'));

  host::tPlace place;
  place.code = "8812";
  place.names = Cp("Тверь");
  place.details = {"(ВРМ1", "(СПР2", "", "(НАЧ4"};
  place.value502 = 77;
  host.Data().AddPlace(place);
  blank->LookupDestination();
  EXPECT_FALSE(blank->SpecialNumbersStale());
  EXPECT_EQ(blank->SpecialNumbers()[1], "(СПР2");
  EXPECT_EQ(blank->GetDestinationNumber(), 77);
  host.ClearRequests();
  blank->LookupDestination();
  EXPECT_TRUE(host.Requests().empty()) << "looked up only while stale";
}

TEST_F(OrderBlank, SideTextsOfAttachedCalls) {
  const auto entry = [](std::string_view number, std::string_view shortText) {
    hostlink::tDialAddressEntry e;
    e.SetNumber(number);
    e.SetShortText(shortText);
    std::array<std::uint8_t, PT_DIAL_ENTRY_SIZE> bytes{};
    std::copy(e.Bytes().begin(), e.Bytes().end(), bytes.begin());
    return bytes;
  };
  host::tCall callA;
  callA.handle = 0x2001;
  callA.dialAddress = entry("4957654321", "");
  host.Data().PutCall(callA);
  host::tCall callB;
  callB.handle = 0x2002;
  callB.dialAddress = entry("88125551", Cp("(СПР1) 5551"));
  host.Data().PutCall(callB);
  auto hostBlank = *host.Data().Blank(kHostBlank);
  hostBlank.sideA = callA.handle;
  hostBlank.sideB = callB.handle;
  hostBlank.ownNumber = "4950000000";
  host.Data().PutBlank(hostBlank);

  const auto blank = HostBlank();
  std::string text;
  blank->GetSideText('A', 0, text);
  EXPECT_EQ(text, "0:00") << "no ordered duration; the tariff maximum (0) without a tarification";
  blank->SetZakDur(125);
  blank->GetSideText('A', 0, text);
  EXPECT_EQ(text, "2:05/0:00");
  blank->GetSideText('A', 1, text);
  EXPECT_EQ(text, "4957654321") << "the call's number: its host flag is 0";
  callA.flag19 = 1;
  host.Data().PutCall(callA);
  blank->GetSideText('A', 1, text);
  EXPECT_EQ(text, "4950000000") << "the workstation's own number";
  blank->GetSideText('B', 1, text);
  EXPECT_EQ(Utf8(text), "(СПР1) 5551") << "the short text of side B's entry";
}

}  // namespace
}  // namespace pp::test
