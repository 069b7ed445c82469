// Template macros of the three blank classes through ExpandMacro with a typed value record, the help
// text byte for byte and the template ids.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "blank/macro_value.h"
#include "tests/blank/order_blank_fixture.h"

namespace pp::test {
namespace {

// Checks the two results of expanding a blank's macro: the formatted text and a typed record made
// of a kind byte, two count bytes and the data. A table of cases runs against one blank loaded
// from a stored text. Each case passes the record's capacity in the count bytes, where the
// expansion then leaves the number of bytes it wrote. Record areas are filled with 0xEE
// beforehand, so a byte left alone differs from a written zero. The other tests cover absent
// values, the history, the help text and the template ids.
constexpr std::uint8_t kUntouched = 0xEE;

// A call-office blank with every field set, as a stored text would give it.
const char *const kBlankText =
    "1=345\r\n2=20240115090000\r\n99.-1=5\r\n99.-10=12\r\n99.-11=-1\r\n99.-12=20240115111500\r\n14=3725\r\n"
    "4=2\r\n5=ТВЕРЬ\r\n6=812\r\n7=5551,5552\r\n8=ИВАНОВ\r\n9=УЛ. ЛЕНИНА 1\r\n12=4951234567\r\n13=ПЕТРОВ\r\n"
    "15=N1\r\n16=S1,S2\r\n17.Count=2\r\n17.0=первая\r\n17.1=вторая\r\n20=20240115103700\r\n22=185\r\n"
    "23=125.5\r\n24=10.25\r\n25=115.25\r\n26=3\r\n27=ЦЕНТР\r\n99.-5=643\r\n99.-6=RUB\r\n99.1=ПП ЦЕНТРАЛЬНЫЙ\r\n"
    "99.2=OP7\r\n99.3=A-15\r\n99.4=130\r\nPP.UserAvance=100\r\n";

// Text and data are expected separately, because the capacity limits the record alone: DESTPLACE
// with capacity 4 still gives the five letters ТВЕРЬ as text, while the record gets the four bytes
// of ТВЕР.
struct tMacroCase {
  const char *name;
  const char *format;
  std::uint16_t capacity;
  const char *text;   // the expansion's text (UTF-8)
  std::uint8_t kind;  // kUntouched: the record is left as it was
  std::string data;   // the bytes written (cp1251 for texts)
};

std::string Int32Bytes(std::int32_t value) {
  std::string bytes(4, '\0');
  std::memcpy(bytes.data(), &value, 4);
  return bytes;
}
std::string Int64Bytes(std::int64_t value) {
  std::string bytes(8, '\0');
  std::memcpy(bytes.data(), &value, 8);
  return bytes;
}
std::string DoubleBytes(double value) {
  std::string bytes(8, '\0');
  std::memcpy(bytes.data(), &value, 8);
  return bytes;
}

// A format changes only the text of numbers and dates: ZAKDUR 3725 prints as 1:02:05 (3600 + 2 *
// 60 + 5), yet its data stays the integer 3725. For text macros the formatted text is also the
// data, as with [ПП]. PP_PAYDIFF is the paid 100 less the cost 125.5. Letter case in a name does
// not matter, but a trailing blank makes it unknown.
std::vector<tMacroCase> MacroCases() {
  return {
      {"NORDER", "", 16, "345", 2, Int32Bytes(345)},
      {"norder", "%5d", 16, "  345", 2, Int32Bytes(345)},
      {"NORDER ", "", 16, "", kUntouched, ""},
      {"UNKNOWN", "%d", 16, "", kUntouched, ""},
      {"PAYMTYPE", "", 16, "ПП", 1, Cp("ПП")},
      {"PAYMTYPE", "[%s]", 16, "[ПП]", 1, Cp("ПП")},
      {"ORDERTIME", "", 16, "15.01.2024 09:00", 5, DoubleBytes(At(2024, 1, 15, 9, 0, 0))},
      {"PROCTIME", "HH:NN:SS", 16, "10:37:42", 5, DoubleBytes(At(2024, 1, 15, 10, 37, 42))},
      {"CLOSETIME", "DD.MM", 16, "15.01", 5, DoubleBytes(At(2024, 1, 15, 11, 15, 0))},
      {"NOW", "", 16, "15.01.2024 10:37", 5, DoubleBytes(At(2024, 1, 15, 10, 37, 42))},
      {"ZAKDUR", "", 16, "3725", 2, Int32Bytes(3725)},
      {"ZAKDUR", "%1:d:%2:2.2d:%3:2.2d", 16, "1:02:05", 2, Int32Bytes(3725)},
      {"STATUS", "", 32, "Архивирован", 1, Cp("Архивирован")},
      {"FIRSTOPER", "", 16, "12", 2, Int32Bytes(12)},
      {"CUROPER", "id %d", 16, "id 12", 2, Int32Bytes(12)},
      {"LASTOPER", "", 16, "", 1, ""},
      {"DESTPLACE", "", 16, "ТВЕРЬ", 1, Cp("ТВЕРЬ")},
      {"DESTPLACE", "%s (%s)", 32, "ТВЕРЬ (812)", 1, Cp("ТВЕРЬ (812)")},
      {"DESTPLACE", "", 4, "ТВЕРЬ", 1, Cp("ТВЕР")},
      {"DESTCODE", "%s-%s", 32, "812-ТВЕРЬ", 1, Cp("812-ТВЕРЬ")},
      {"DESTPHONES", "", 32, "5551,5552", 1, "5551,5552"},
      {"DESTNAME", "", 32, "ИВАНОВ", 1, Cp("ИВАНОВ")},
      {"DESTADDRESS", "", 32, "УЛ. ЛЕНИНА 1", 1, Cp("УЛ. ЛЕНИНА 1")},
      {"INPUTZONE", "%s/%d", 32, "ЦЕНТР/3", 1, Cp("ЦЕНТР/3")},
      {"CNCTTOPHONES", "", 32, "4951234567", 1, "4951234567"},
      {"CNCTTONAME", "", 32, "ПЕТРОВ", 1, Cp("ПЕТРОВ")},
      {"SERVICES", "", 32, "S1,S2", 1, "S1,S2"},
      {"SERVNOTES", "", 32, "N1", 1, "N1"},
      {"MESSAGE", "%d", 64, "первая\r\nвторая\r\n", 1, Cp("первая\r\nвторая\r\n")},
      {"SHORTTALKINFO", "", 64, "Разговор    3:05с. 15.01.2024 10:37", 1, Cp("Разговор    3:05с. 15.01.2024 10:37")},
      {"SHORTTALKINFO", "\"%d мин %d с\"", 64, "3 мин 5 с", 1, Cp("3 мин 5 с")},
      {"ALLSUMM", "%.2f %s/%d", 32, "125,50 RUB/643", 3, Int64Bytes(1255000)},
      {"ACCOUNTCURR", "", 16, "RUB", 1, "RUB"},
      {"PP_NAME", "", 32, "ПП ЦЕНТРАЛЬНЫЙ", 1, Cp("ПП ЦЕНТРАЛЬНЫЙ")},
      {"pp_oper", "", 16, "OP7", 1, "OP7"},
      {"PP_ORDER", "N%s", 16, "NA-15", 1, "NA-15"},
      {"PP_AVANCE", "%.2f", 16, "100,00", 3, Int64Bytes(1000000)},
      {"PP_PAYDIFF", "%.2f %s", 16, "-25,50 RUB", 3, Int64Bytes(-255000)},
      {"PP_LASTPAY", "%.2f", 16, "0,00", 3, Int64Bytes(0)},
  };
}

// One blank serves all the cases, so each case relies on earlier expansions having left the
// blank's values alone.
TEST_F(OrderBlank, MacrosExpandToTheirTextAndTypedValue) {
  const auto blank = ViewBlank();
  const std::string text = Cp(kBlankText);
  blank->SetStoredText(text.data(), static_cast<std::int32_t>(text.size()), nullptr);
  for (const auto &c : MacroCases()) {
    const std::string label = std::string(c.name) + " " + c.format;
    // Three header bytes, the data and two guard bytes: capacity 16 gives 21 bytes, with the
    // guards from index 19.
    std::vector<std::uint8_t> area(3 + c.capacity + 2, kUntouched);
    area[1] = static_cast<std::uint8_t>(c.capacity);
    area[2] = static_cast<std::uint8_t>(c.capacity >> 8);
    blank::tMacroValue record(std::span<std::uint8_t>(area.data(), 3 + c.capacity));
    // The non-empty start value shows that an unknown name clears the text and does not just leave
    // it alone.
    std::string expanded = "stale";
    blank->ExpandMacro(0, c.name, expanded, &record, Cp(c.format));
    EXPECT_EQ(Utf8(expanded), c.text) << label;
    EXPECT_EQ(area[0], c.kind) << label;
    if (c.kind == kUntouched) {
      EXPECT_EQ(area[1], c.capacity) << label << ": the capacity stays";
      continue;
    }
    // The shift binds tighter than the bitwise or, so this is the low byte plus 256 times the high
    // byte.
    const std::size_t count = area[1] | area[2] << 8;
    EXPECT_EQ(std::string(area.begin() + 3, area.begin() + 3 + static_cast<std::ptrdiff_t>(count)), c.data) << label;
    EXPECT_EQ(area[3 + c.capacity], kUntouched) << label << ": nothing past the capacity";
  }
}

// A missing value is still an answer: the record becomes kind 1 with count 0, even for macros that
// otherwise give another kind, such as ZAKDUR (2) or ALLSUMM (3). An unknown name, in contrast,
// leaves the kind byte untouched.
TEST_F(OrderBlank, MacrosWithoutAValueGiveAnEmptyText) {
  const auto blank = ViewBlank();
  // Here -1 stands for an absent value, as for the cost under 23 and the first operator under
  // 99.-10. The closing time gets no key at all, and the duration is set by its own call.
  blank->LoadFromText(Cp("23=-1\r\n99.-10=-1\r\n99.-1=-1\r\n"));
  blank->SetZakDur(-1);
  for (const char *name : {"ZAKDUR", "FIRSTOPER", "CLOSETIME", "ALLSUMM", "SHORTTALKINFO", "STATUS"}) {
    std::vector<std::uint8_t> area(3 + 8, kUntouched);
    area[1] = 8;
    area[2] = 0;
    blank::tMacroValue record(area);
    std::string text = "stale";
    blank->ExpandMacro(0, name, text, &record, "");
    EXPECT_EQ(text, "") << name;
    EXPECT_EQ(area[0], 1) << name;
    EXPECT_EQ(area[1], 0) << name;
  }
  std::string text;
  // The order number does not follow the rule above: with none loaded it prints as -1, not as an
  // empty text.
  blank->ExpandMacro(0, "NORDER", text, nullptr, "");
  EXPECT_EQ(text, "-1") << "the text comes without a record too";
}

// Entries are added with the later day first and must come out sorted by time, so the two entries
// of the earlier day share one date line.
TEST_F(OrderBlank, HistoryPrintsADateLineForEachDay) {
  const auto blank = ViewBlank();
  EXPECT_EQ(blank->History().GetCount(), 0);
  std::string text = "stale";
  blank->ExpandMacro(0, "history", text, nullptr, "");
  EXPECT_EQ(text, "");
  blank->History().Add(Cp("Взят оператором 12"), At(2024, 1, 16, 8, 5, 9));
  blank->History().Add(Cp("Создан оператором 12"), At(2024, 1, 15, 10, 37, 42));
  blank->History().Add(Cp("Отложен"), At(2024, 1, 15, 23, 59, 59));
  blank->ExpandMacro(0, "HISTORY", text, nullptr, "ignored");
  EXPECT_EQ(Utf8(text),
            "15 Январь 2024\r\n"
            "  10:37:42 Создан оператором 12\r\n"
            "  23:59:59 Отложен\r\n"
            "16 Январь 2024\r\n"
            "  08:05:09 Взят оператором 12\r\n");
}

// Names are padded to a fixed column, which is wider from DESTPLACE on. The last line has no line
// break after it, so code that splits the text at line breaks has to allow for that.
TEST_F(OrderBlank, MacroHelpOfTheThreeClassesByteForByte) {
  std::string help;
  blank::PPMTFClass().GetMacroHelp(1400, help);
  EXPECT_EQ(Utf8(help),
            "%NORDER      Номер заказа\r\n"
            "%PAYMTYPE    Тип бланка\r\n"
            "%NOW         Текущие дата и время\r\n"
            "%ORDERTIME   Время создания бланка\r\n"
            "%PROCTIME    Заказанное время разговора\r\n"
            "%CLOSETIME   Время закрытия бланка\r\n"
            "%STATUS      Статус заказа\r\n"
            "%CUROPER     ID оператора, работающего с бланком\r\n"
            "%FIRSTOPER   ID оператора, создавшего бланк\r\n"
            "%LASTOPER    ID последнего оператора, работавшего с бланком\r\n"
            "%HISTORY     История исполнения заказа\r\n"
            "%DESTPLACE     Название вызываемого пункта\r\n"
            "%DESTCODE      Код вызываемого пункта\r\n"
            "%DESTPHONES    Телефоны в вызываемом пункте\r\n"
            "%DESTNAME      Фамилия вызываемого абонента\r\n"
            "%DESTADDRESS   Адрес вызываемого абонента\r\n"
            "%INPUTZONE     Название входной зоны\r\n"
            "%CNCTTOPHONES  Телефоны вызывающего абонента\r\n"
            "%CNCTTONAME    Фамилия вызывающего абонента\r\n"
            "%ZAKDUR        Заказанная продолжительность разговора (сек.)\r\n"
            "%SERVICES      Список заказанных услуг\r\n"
            "%SERVNOTES     Список выставленных служебных отметок\r\n"
            "%MESSAGE       Текстовое сообщение\r\n"
            "%SHORTTALKINFO Краткая информация о состоявшемся разговоре\r\n"
            "%ALLSUMM       Стоимость заказа\r\n"
            "%ACCOUNTCURR   Наименование валюты лицевого счета\r\n"
            "%PP_NAME       Наименование переговорного пункта\r\n"
            "%PP_OPER       Идентификатор оператора ПП\r\n"
            "%PP_ORDER      Номер заказа на ПП\r\n"
            "%PP_AVANCE     Общая внесенная сумма\r\n"
            "%PP_PAYDIFF    Сумма остатка, подлежащего возврату\r\n"
            "%PP_LASTPAY    Последняя внесенная сумма");
}

// The count tells how many ids exist, not how many were stored, so a caller can learn the size it
// needs from a call that returned false.
TEST_F(OrderBlank, ClassFactsOfTheCallOfficeBlank) {
  const auto &cls = blank::PPMTFClass();
  EXPECT_EQ(cls.GetPaymentType(), 4);
  EXPECT_EQ(Utf8(cls.GetShortName()), "ПП");
  EXPECT_EQ(cls.GetTypeValue(), 255);
  std::vector<std::int32_t> ids(2, 0);
  std::int32_t count = 0;
  EXPECT_FALSE(cls.GetTemplateIds(ids, count));
  EXPECT_EQ(ids, (std::vector<std::int32_t>{1400, 1401}));
  EXPECT_EQ(count, 5);
  // One slot more than needed: the sixth keeps its zero, so nothing is written behind the fifth
  // id.
  ids.assign(6, 0);
  EXPECT_TRUE(cls.GetTemplateIds(ids, count));
  EXPECT_EQ(ids, (std::vector<std::int32_t>{1400, 1401, 1402, 1403, 1404, 0}));
  EXPECT_FALSE(cls.GetTemplateIds({}, count)) << "no array";
  EXPECT_EQ(count, 5);
}

}  // namespace
}  // namespace pp::test
