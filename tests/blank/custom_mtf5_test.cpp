// The order blank's data through the call-office blank: construction, comma lists and pending redial
// numbers, the derived numbers and texts for the host, the service lists with their priorities, the
// destination lookup, and the setters as they behave while no tarification answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "blank/category_list.h"
#include "blank/service_priority.h"
#include "hostlink/dial_address.h"
#include "tests/blank/order_blank_fixture.h"
#include "tests/common/record_fields.h"

namespace pp::test {
namespace {

// The order blank without the call-office money checks.
class tOrderBlank final : public blank::tCustomMTF5 {
 public:
  using tCustomMTF5::tCustomMTF5;
  const blank::tBlankClass &BlankClass() const override { return blank::PPMTFClass(); }
};

// A call's dial address entry as the host keeps it.
std::array<std::uint8_t, PT_DIAL_ENTRY_SIZE> DialEntry(std::string_view number, std::string_view shortText = {},
                                                       bool special = false) {
  hostlink::tDialAddressEntry e;
  e.SetNumber(number);
  e.SetShortText(shortText);
  e.SetSpecial(special);
  std::array<std::uint8_t, PT_DIAL_ENTRY_SIZE> bytes{};
  std::copy(e.Bytes().begin(), e.Bytes().end(), bytes.begin());
  return bytes;
}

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
  // Each step sets the destination phones; pending are the new items the old list does not hold.
  struct tStep {
    std::string_view set, stored, pending;
  };
  const tStep steps[] = {
      {" 5551, 5552 5553 ", "5551,5552,5553", "5551,5552,5553"},
      {"5551,5554", "5551,5554", "5554"},
      {"\"12 3\",5554", "\"12 3\",5554", "\"12 3\""},  // quoted where needed
      {"5554", "5554", ""},
      {"5554,5554", "5554,5554", ""},  // a phone given twice is not new the second time
      {"5554,5555,5555", "5554,5555,5555", "5555,5555"},
  };
  for (const auto &step : steps) {
    blank->SetDestPhones(step.set);
    EXPECT_EQ(Get(*blank, &blank::tCustomMTF5::GetDestPhones), step.stored) << step.set;
    EXPECT_EQ(blank->PendingSideBNumber(), step.pending) << step.set;
  }

  host.ClearRequests();
  blank->SetCnctToPhones("111 222");
  EXPECT_EQ(Get(*blank, &blank::tCustomMTF5::GetCnctToPhones), "111,222");
  EXPECT_EQ(blank->PendingSideANumber(), "111,222");
  EXPECT_EQ(host.RequestsWithCode(PTH_BLANK_SIDE_CALL).size(), 1u) << "the first phone changed: is side A free?";
  host.ClearRequests();
  blank->SetCnctToPhones("111,333");
  EXPECT_EQ(blank->PendingSideANumber(), "333");
  EXPECT_TRUE(host.RequestsWithCode(PTH_BLANK_SIDE_CALL).empty()) << "same first phone: nothing to reopen";
  blank->SetCnctToPhones("111,333,333");
  EXPECT_EQ(blank->PendingSideANumber(), "") << "the same rule for side A";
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
  // The tarification knows the codes and the number, so it takes every list the test chooses.
  host.Data().AddTariff({"8", 60, rtl::Currency(), {{0, rtl::Currency()}}});
  for (const auto &[code, group] : {std::pair{"S1", 16}, {"S2", 16}, {"N1", 1000}, {"N2", 1000}, {"X", 16}})
    host.Data().AddTarService({4, group, code, "", 0, 0, {}});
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

TEST_F(OrderBlank, SideTextsOfTheDestination) {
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
}

// The place looked up by its full code, as the host received the requests.
class DestinationLookup : public OrderBlank {
 protected:
  void SetUp() override {
    OrderBlank::SetUp();
    host::tPlace place;
    place.code = "8812";
    place.names = Cp("Тверь");
    place.details = {"", Cp("(СПР2,(СПР3"), "", Cp("(НАЧ4")};
    place.value502 = 77;
    host.Data().AddPlace(place);
    host.Data().PutAccount({1, Cp("ПП-1"), 0, 643, rtl::Currency::FromUnits(100), {}, "", {}, false});
  }
  // The call-office blank with its account open for work: only then is an order checked further.
  static std::unique_ptr<blank::tPPMTF> AuthorizedBlank() {
    auto b = HostBlank();
    b->SetPPName(Cp("ПП-1"));
    EXPECT_TRUE(b->Authorize(true)) << Utf8(b->LastError());
    return b;
  }
  // The full codes of the place lookups the host received since the last ClearRequests.
  std::vector<std::string> PlaceLookups() const {
    std::vector<std::string> codes;
    for (const auto &request : host.RequestsWithCode(PTH_SEND_REQUEST)) {
      const auto record = request.SentRecord();
      if (Int32At(record, PT_REQ_KIND) == PT_DIR_PLACES) codes.push_back(TextAt(record, PT_DIR_PLACES_TEXT));
    }
    return codes;
  }
  void ExpectLoaded(blank::tCustomMTF5 &b) {
    EXPECT_FALSE(b.SpecialNumbersStale());
    EXPECT_EQ(b.SpecialNumbers(), (std::array<std::string, 4>{"", Cp("(СПР2,(СПР3"), "", Cp("(НАЧ4")}));
    EXPECT_EQ(b.GetDestinationNumber(), 77);
  }
};

TEST_F(DestinationLookup, CheckingAnOrderWithoutPhoneLoadsTheSpecialNumbersOnce) {
  const auto blank = AuthorizedBlank();
  blank->SetDestCode("812");
  blank->SetDestPhones("5551");
  host.ClearRequests();
  blank->CanExecute();
  EXPECT_TRUE(PlaceLookups().empty()) << "a phone to dial: the special numbers are not needed";
  EXPECT_TRUE(blank->SpecialNumbersStale());

  blank->SetDestPhones("  ");
  blank->CanExecute();
  EXPECT_EQ(PlaceLookups(), std::vector<std::string>{"8812"}) << "the long-distance prefix and the code";
  ExpectLoaded(*blank);
  host.ClearRequests();
  blank->CanExecute();
  EXPECT_TRUE(PlaceLookups().empty()) << "looked up only while stale";

  // A changed place makes them stale again (the window does so); without a code nothing is asked.
  blank->SetDestCode("");
  blank->SetSpecialNumbersStale(true);
  blank->CanExecute();
  EXPECT_TRUE(PlaceLookups().empty());
  EXPECT_FALSE(blank->SpecialNumbersStale());
  EXPECT_EQ(blank->SpecialNumbers(), (std::array<std::string, 4>{})) << "cleared";
}

TEST_F(DestinationLookup, WithoutPhoneSideBIsNamedByTheSpecialNumbers) {
  const auto blank = AuthorizedBlank();
  blank->SetDestCode("812");
  EXPECT_EQ(blank->GetSideBNumber(), "") << "nothing loaded yet";
  blank->CanExecute();
  EXPECT_EQ(blank->GetSideBNumber(), "8812") << "with a code: the prefix and the code";
  blank->SetDestCode("");
  EXPECT_EQ(Utf8(blank->GetSideBNumber()), "(СПР2") << "the first item of the first list that has one";
}

TEST_F(DestinationLookup, HandingOverWithoutConnectionLoadsTheSpecialNumbersAndDropsThePending) {
  // A minute to anywhere costs a unit: the account's money pays for the talk.
  host.Data().AddTariff({"", 60, rtl::Currency(), {{0, rtl::Currency::FromUnits(1)}}});
  host::tConnection connection;
  connection.handle = 0x4001;
  host.Data().PutConnection(connection);
  for (const bool connected : {false, true}) {
    auto record = *host.Data().Blank(kHostBlank);
    record.connection = connected ? connection.handle : 0;
    record.events.clear();
    host.Data().PutBlank(record);
    const auto blank = AuthorizedBlank();
    blank->SetDestCode("812");
    blank->SetDestPhones("5551");
    blank->SetCnctToPhones("111");
    blank->SetZakDur(180);
    host.ClearRequests();

    EXPECT_TRUE(blank->Execute()) << connected;
    EXPECT_EQ(host.Data().Blank(kHostBlank)->events, std::vector<std::uint32_t>{PTH_BLANK_EXECUTE}) << connected;
    if (connected) {
      EXPECT_TRUE(PlaceLookups().empty()) << "the talk is set up already";
      EXPECT_EQ(blank->PendingSideBNumber(), "5551");
      EXPECT_EQ(blank->PendingSideANumber(), "111");
    } else {
      EXPECT_EQ(PlaceLookups(), std::vector<std::string>{"8812"});
      ExpectLoaded(*blank);
      EXPECT_EQ(blank->PendingSideBNumber(), "");
      EXPECT_EQ(blank->PendingSideANumber(), "");
    }
  }
}

TEST_F(OrderBlank, SideTextsOfAttachedCalls) {
  const auto entry = [](std::string_view number, std::string_view shortText) { return DialEntry(number, shortText); };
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
  EXPECT_EQ(text, "") << "no ordered duration; no maximum: neither call has a number to ask about";
  // The order blank's plain limit: the call office's limit needs the money for it.
  blank->blank::tCustomMTF5::SetZakDur(125);
  blank->GetSideText('A', 0, text);
  EXPECT_EQ(text, "2:05/");
  blank->GetSideText('A', 1, text);
  EXPECT_EQ(text, "4957654321") << "the call's number: its host flag is 0";
  callA.flag19 = 1;
  host.Data().PutCall(callA);
  blank->GetSideText('A', 1, text);
  EXPECT_EQ(text, "4950000000") << "the workstation's own number";
  blank->GetSideText('B', 1, text);
  EXPECT_EQ(Utf8(text), "(СПР1) 5551") << "the short text of side B's entry";
}

// The numbers of both sides as dialled and as the tarification is asked about them: the tariff
// numbers are form 2 of the number-forms directory for the dialled number, side B always with the
// long-distance prefix and the code.
TEST_F(OrderBlank, TariffNumbersAreTheSecondFormOfTheSideNumbers) {
  host.Data().AddNumberForm({-1, "8812", {"7812", "812", "+7812"}});
  host.Data().AddNumberForm({-1, "8495", {"7495", "495", "+7495"}});
  struct tCase {
    const char *what;
    std::string_view code, destPhones, callerPhones;
    std::string_view sideB, tariffB, sideA, tariffA;
  };
  const tCase cases[] = {
      {"code and phones", "812", "5551,5552", " 84951234567", "88125551", "8125551", "84951234567", "4951234567"},
      {"no form for the numbers", "", "5551", "5550000", "5551", "85551", "5550000", "5550000"},
      {"no phones", "812", "", "", "", "812", "", ""},
  };
  for (const auto &c : cases) {
    const auto blank = HostBlank();
    blank->SetDestCode(c.code);
    blank->SetDestPhones(c.destPhones);
    blank->SetCnctToPhones(c.callerPhones);
    host.ClearRequests();
    EXPECT_EQ(blank->GetSideBNumber(), c.sideB) << c.what;
    EXPECT_EQ(blank->GetSideBTariffNumber(), c.tariffB) << c.what;
    EXPECT_EQ(blank->GetSideANumber(), c.sideA) << c.what;
    EXPECT_EQ(blank->GetSideATariffNumber(), c.tariffA) << c.what;
    // Each number once to the directory; side A without a number asks nothing.
    EXPECT_EQ(host.RequestsWithCode(PTH_SEND_REQUEST).size(), c.sideA.empty() ? 1u : 2u) << c.what;
    EXPECT_EQ(blank->GetSideATariffNumber(), c.tariffA) << c.what;
    EXPECT_EQ(blank->GetSideBTariffNumber(), c.tariffB) << c.what;
    EXPECT_EQ(host.RequestsWithCode(PTH_SEND_REQUEST).size(), c.sideA.empty() ? 1u : 2u) << "cached: " << c.what;
  }
}

// While a side's call answers 0 to query 0x20019 and its dial address entry is no special number,
// the call's number is the side's number; side B's tariff
// number then carries the prefix and code only when the host's number check accepts the number.
TEST_F(OrderBlank, TariffNumbersOfAttachedCalls) {
  host.Data().AddNumberForm({-1, "8812", {"7812", "812", "+7812"}});
  host.Data().AddNumberForm({-1, "8495", {"7495", "495", "+7495"}});
  struct tCase {
    const char *what;
    std::int32_t flag19;
    bool special, numberChecked;
    std::string_view sideB, tariffB, sideA, tariffA;
  };
  const tCase cases[] = {
      {"checked number", 0, false, true, "7001", "8127001", "84957654321", "4957654321"},
      {"number the check refuses", 0, false, false, "7001", "7001", "84957654321", "4957654321"},
      {"special entry: the blank's phones", 0, true, true, "88125551", "8125551", "4951", "4951"},
      {"0x20019 answers 1: the blank's phones", 1, false, true, "88125551", "8125551", "4951", "4951"},
  };
  for (const auto &c : cases) {
    host::tHostStore &data = host.Data();
    host::tCall callA;
    callA.handle = 0x2001;
    callA.number = "84957654321";
    callA.flag19 = c.flag19;
    callA.dialAddress = DialEntry(callA.number, {}, c.special);
    data.PutCall(callA);
    host::tCall callB = callA;
    callB.handle = 0x2002;
    callB.number = "7001";
    callB.dialAddress = DialEntry(callB.number, {}, c.special);
    data.PutCall(callB);
    data.SetNumberCheck("7001", c.numberChecked ? 0 : -1);
    auto record = *data.Blank(kHostBlank);
    record.sideA = callA.handle;
    record.sideB = callB.handle;
    data.PutBlank(record);

    const auto blank = HostBlank();
    blank->SetDestCode("812");
    blank->SetDestPhones("5551");
    blank->SetCnctToPhones("4951");
    EXPECT_EQ(blank->GetSideBNumber(), c.sideB) << c.what;
    EXPECT_EQ(blank->GetSideBTariffNumber(), c.tariffB) << c.what;
    EXPECT_EQ(blank->GetSideANumber(), c.sideA) << c.what;
    EXPECT_EQ(blank->GetSideATariffNumber(), c.tariffA) << c.what;
  }
}

}  // namespace
}  // namespace pp::test
