/*
 * Fills a host store with a small ready-made call office: station settings, prices, accounts,
 * directories and print templates. One entry point runs the steps in turn, and the store passed in
 * is all they share. The records refer to each other by plain values, such as a currency number or
 * a dialling code, and nothing here checks that they agree. A change to such a value therefore has
 * to be carried to its other uses.
 */
#include "host/store/call_office_seed.h"

#include <string>
#include <string_view>

#include "platform/rtl/cp1251.h"
#include "platform/rtl/currency.h"

namespace pp::host {
namespace {

// The literals are UTF-8, while the store is given CP1251, where a character takes one byte. Text
// outside ASCII has to pass through here exactly once.
std::string Cp(std::string_view utf8) { return rtl::Utf8ToCp1251(utf8); }
// Raw money counts ten-thousandths, so one kopeck is 100: Money(12'550) is raw 1255000, or 125.50.
rtl::Currency Money(std::int64_t kopecks) { return rtl::Currency::FromRaw(kopecks * 100); }
constexpr std::int32_t Hour(std::int32_t hour) { return hour * 3600; }

void SeedStation(tHostStore &store) {
  store.SetSetting(1, kSeedOperator);  // the operator on duty; orders are archived by the operator
  store.SetSetting(120, 1);            // an annulment with money in it shows the receipt too
  store.SetChannelText(kSeedBoothChannel, 2, Cp("СЛ"));
  store.SetChannelText(kSeedBoothChannel, 3, Cp("исход"));
  store.SetChannelText(kSeedTrunkChannel, 2, Cp("МГЛ"));
  store.SetChannelText(kSeedTrunkChannel, 3, Cp("исход"));
  // Both accounts in SeedAccounts name their currency by this number.
  store.AddCurrency({643, Cp("РУБ")});
  store.AddInputZone({1, Cp("Город")});
  store.AddInputZone({2, Cp("Область")});
}

void SeedTariffs(tHostStore &store) {
  // Day rates from 8:00, night rates from 22:00 (a night band wraps over midnight).
  store.AddTariff({"8812", 60, {}, {{0, Money(12'550)}}});
  // At 7:00 no band has begun yet, so PriceAt falls back to the latest start and gives 49.00. A
  // 90-second talk from 21:59:30 is billed as two steps: the first begins at 98.00, the second at
  // 22:00:30 for 49.00, 147.00 in all.
  store.AddTariff({"8495", 60, {}, {{Hour(8), Money(9'800)}, {Hour(22), Money(4'900)}}});
  store.AddTariff({"8343", 60, {}, {{0, Money(7'420)}}});
  // The one tariff here with a connection charge: a talk of one minute costs 50.00 + 480.00 =
  // 530.00.
  store.AddTariff({"810", 60, Money(5'000), {{0, Money(48'000)}}});
  store.AddTariff({"2", 60, {}, {{0, rtl::Currency()}}});  // local calls are free
  // The zone numbers 1 and 2 are those of the input zones added in SeedStation.
  store.AddZone({"", 1, ""});
  store.AddZone({"8", 2, "8"});
  // The first two services carry a price of their own, 30.00 and 15.00; the other two carry none.
  store.AddTarService({4, 16, Cp("ВР"), Cp("Вызов по имени"), 1, 0, Money(3'000)});
  store.AddTarService({4, 17, Cp("УВ"), Cp("Уведомление о вызове"), 0, 0, Money(1'500)});
  store.AddTarService({4, 1000, Cp("СР"), Cp("Срочный"), 2, 1, rtl::Currency()});
  store.AddTarService({4, 1001, Cp("ВЖ"), Cp("Важный"), 0, 2, rtl::Currency()});
}

// One account of each type, so both ways of spending can be tried. Neither sets a balance, so both
// keep the default of tAccount.
void SeedAccounts(tHostStore &store) {
  tAccount centre;
  centre.id = kSeedAccount;
  centre.name = Cp("ЦЕНТР");
  centre.type = 0;  // debit: spends down to 0
  centre.currency = 643;
  centre.phones = "2123456,2123457";
  centre.texts = {Cp("Переговорный пункт №1"), Cp("ул. Почтамтская, 9")};
  store.PutAccount(centre);
  tAccount station;
  station.id = 2;
  station.name = Cp("ВОКЗАЛ");
  station.type = 1;  // credit
  station.currency = 643;
  // A limit of 1000.00; the debit account above leaves this field at its default.
  station.creditLimit = Money(100'000);
  station.phones = "2764401";
  station.texts = {Cp("Переговорный пункт №2"), Cp("Привокзальная пл., 1")};
  store.PutAccount(station);
}

void SeedDirectories(tHostStore &store) {
  // The codes repeat those of three tariffs in SeedTariffs, so each of these places has a price.
  store.AddPlace({"8812", Cp("Санкт-Петербург,Ленинград"), {"", "", "", ""}, 0, 0});
  store.AddPlace({"8495", Cp("Москва"), {"", "", "", ""}, 0, 0});
  store.AddPlace({"8343", Cp("Екатеринбург,Свердловск"), {"", "", "", ""}, 0, 0});
  store.AddSubscriber({Cp("Иванов И. П."), "5551234", Cp("Невский пр."), "28", "14"});
  store.AddSubscriber({Cp("Петрова А. С."), "5552040", Cp("ул. Марата"), "7", "3"});
  store.AddSubscriber({Cp("Сидоров К. В."), "2123456", Cp("ул. Почтамтская"), "9", ""});
}

// The documents of the call-office blank: its printout, the first and every further deposit, the
// archive with its settlement and the annulment with its refund.
void SeedDocuments(tHostStore &store) {
  // Kept in UTF-8 because each template joins it to its own text and converts the whole;
  // converting it here as well would convert it twice.
  const std::string header =
      "{\\PP_NAME                } Оператор {\\CUROPER }\r\n"
      "Заказ № {\\NORDER  } от {\\ORDERTIME,\"DD.MM.YYYY HH:NN\"}\r\n";
  store.SetPrintTemplate(1400, Cp(header +
                                  "Вызываемый: {\\DESTCODE    } {\\DESTPHONES        } {\\DESTPLACE             }\r\n"
                                  "Вызывающий: {\\CNCTTOPHONES      }\r\n"
                                  "Заказано минут: {\\ZAKDUR  } с.   Состояние: {\\STATUS            }\r\n"));
  store.SetPrintTemplate(1401, Cp("КВИТАНЦИЯ О ВЗНОСЕ\r\n" + header +
                                  "Внесено:  {\\PP_LASTPAY        }\r\n"
                                  "Время: {\\NOW,\"DD.MM.YYYY HH:NN\"}\r\n"));
  store.SetPrintTemplate(1402, Cp("КВИТАНЦИЯ О ДОПЛАТЕ\r\n" + header +
                                  "Доплачено: {\\PP_LASTPAY        }\r\n"
                                  "Всего внесено: {\\PP_AVANCE         }\r\n"
                                  "Время: {\\NOW,\"DD.MM.YYYY HH:NN\"}\r\n"));
  // Settlement and annulment both print the refund from the same PP_PAYDIFF field; this one also
  // shows the cost it was reckoned against.
  store.SetPrintTemplate(1403, Cp("КВИТАНЦИЯ ОБ ОПЛАТЕ РАЗГОВОРА\r\n" + header +
                                  "Вызываемый: {\\DESTCODE    } {\\DESTPHONES        }\r\n"
                                  "{\\SHORTTALKINFO                              }\r\n"
                                  "Внесено:    {\\PP_AVANCE         }\r\n"
                                  "Стоимость:  {\\ALLSUMM           }\r\n"
                                  "Возврат:    {\\PP_PAYDIFF        }\r\n"));
  store.SetPrintTemplate(1404, Cp("КВИТАНЦИЯ ОБ АННУЛИРОВАНИИ\r\n" + header +
                                  "Внесено:    {\\PP_AVANCE         }\r\n"
                                  "Возврат:    {\\PP_PAYDIFF        }\r\n"
                                  "Время: {\\NOW,\"DD.MM.YYYY HH:NN\"}\r\n"));
}

}  // namespace

void SeedCallOffice(tHostStore &store) {
  SeedStation(store);
  SeedTariffs(store);
  SeedAccounts(store);
  SeedDirectories(store);
  SeedDocuments(store);
}

}  // namespace pp::host
