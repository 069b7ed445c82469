// Template macros of the three blank classes: each class compares the upper-cased name with its own
// macros and hands an unknown one to its parent; the base leaves the text empty and the record
// untouched for a name no class knows. A given format replaces the macro's default. Also the macro
// help each class adds to its parent's.
#include <string>

#include "blank/custom_mtf5.h"
#include "blank/macro_value.h"
#include "blank/pp_mtf.h"
#include "platform/os/clock.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/format.h"
#include "platform/rtl/text.h"

namespace pp::blank {
namespace {

using namespace pp::literals;

constexpr std::string_view kDateTimePicture = "DD.MM.YYYY HH:NN";
// The default of "SHORTTALKINFO": first a date-time picture over the talk's start (the quoted parts
// are copied), then a format over the talk's minutes and seconds.
constexpr std::string_view kTalkInfoPicture = "\"Разговор %4d:%2.2dс. \"DD\".\"MM\".\"YYYY HH\":\"NN"_cp;

// One expansion: the name, the format to use, and where the results go.
class tExpansion {
 public:
  tExpansion(std::string_view name, std::string &text, tMacroValue *record, std::string_view format)
      : name_(rtl::AnsiUpperCase(name)), text_(text), record_(record), format_(format) {}

  bool Is(std::string_view name) const { return name_ == name; }
  std::string_view Format(std::string_view byDefault) const { return format_.empty() ? byDefault : format_; }

  void Text(std::string text) {
    text_ = std::move(text);
    if (record_ != nullptr) record_->SetText(text_);
  }
  // The text formatted from `args`, typed as that text.
  void Formatted(std::string_view byDefault, std::initializer_list<rtl::tFormatArg> args) {
    Text(rtl::Format(Format(byDefault), args));
  }
  // An empty text of kind 1: a value the macro does not have.
  void Empty() { Text({}); }
  void Integer(std::string text, std::int32_t value) {
    text_ = std::move(text);
    if (record_ != nullptr) record_->SetInteger(value);
  }
  void Money(std::string text, Currency value) {
    text_ = std::move(text);
    if (record_ != nullptr) record_->SetMoney(value);
  }
  // A date-time above 0 in the picture, else an empty text.
  void DateTime(tDateTime value) {
    if (value <= 0) return Empty();
    text_ = rtl::FormatDateTime(Format(kDateTimePicture), value);
    if (record_ != nullptr) record_->SetDateTime(value);
  }
  // An operator id of 0 or more, else an empty text.
  void Operator(std::int32_t id) {
    if (id < 0) return Empty();
    Integer(rtl::Format(Format("%d"), {id}), id);
  }

 private:
  std::string name_;
  std::string &text_;
  tMacroValue *record_;
  std::string_view format_;
};

std::string StatusText(std::int32_t status) {
  switch (status) {
    case stArchived:
      return std::string("Архивирован"_cp);
    case stAnnulled:
      return std::string("Аннулирован"_cp);
    case stPostponed:
      return std::string("Отложен"_cp);
    case stInService:
      return std::string("На обслуживании"_cp);
    default:
      return {};
  }
}

// A line with the date of the first entry and of each entry on a new day, and one line per entry with
// its time and text; every line ends with CR LF.
std::string HistoryText(const tBlankHistory &history) {
  std::string text;
  tDateTime previousDay = 0;
  for (std::int32_t i = 0; i < history.GetCount(); ++i) {
    tDateTime when = 0;
    std::string entry;
    history.GetEntry(i, when, entry);
    const tDateTime day = rtl::DateOf(when);
    if (i == 0 || day != previousDay) {
      rtl::AppendDateTime(text, "DD MMMM YYYY", when);
      text += "\r\n";
    }
    previousDay = day;
    rtl::AppendDateTime(text, "  HH:NN:SS ", when);
    text += entry;
    text += "\r\n";
  }
  return text;
}

}  // namespace

void AppendHelpLines(std::string &text, std::string_view lines) {
  if (!text.empty()) text += "\r\n";
  text += lines;
}

void tRMTBlank::ExpandMacro(std::int32_t, std::string_view name, std::string &text, tMacroValue *record,
                            std::string_view format) {
  text.clear();
  tExpansion m(name, text, record, format);
  if (m.Is("NORDER")) {
    const std::int32_t number = GetOrderNumber();
    m.Integer(rtl::Format(m.Format("%d"), {number}), number);
  } else if (m.Is("PAYMTYPE")) {
    const std::string_view shortName = BlankClass().GetShortName();
    text = rtl::Format(m.Format("%s"), {shortName});
    if (record != nullptr) record->SetText(shortName);
  } else if (m.Is("NOW")) {
    const tDateTime now = os::Now();
    text = rtl::FormatDateTime(m.Format(kDateTimePicture), now);
    if (record != nullptr) record->SetDateTime(now);
  } else if (m.Is("ORDERTIME")) {
    m.DateTime(GetOrderTime());
  } else if (m.Is("PROCTIME")) {
    m.DateTime(GetProcTime());
  } else if (m.Is("CLOSETIME")) {
    m.DateTime(GetCloseTime());
  } else if (m.Is("ZAKDUR")) {
    const std::int32_t total = GetZakDur();
    if (total < 0) return m.Empty();
    m.Integer(rtl::Format(m.Format("%d"), {total, total / 3600, total % 3600 / 60, total % 60}), total);
  } else if (m.Is("STATUS")) {
    m.Text(StatusText(GetStatus()));
  } else if (m.Is("CUROPER")) {
    m.Operator(GetCurrentOperator());
  } else if (m.Is("FIRSTOPER")) {
    m.Operator(GetFirstOperator());
  } else if (m.Is("LASTOPER")) {
    m.Operator(GetLastOperator());
  } else if (m.Is("HISTORY")) {
    m.Text(HistoryText(History()));
  }
}

void tCustomMTF5::ExpandMacro(std::int32_t number, std::string_view name, std::string &text, tMacroValue *record,
                              std::string_view format) {
  tExpansion m(name, text, record, format);
  if (m.Is("DESTPLACE")) {
    m.Formatted("%s", {destPlace_, destCode_});
  } else if (m.Is("DESTCODE")) {
    m.Formatted("%s", {destCode_, destPlace_});
  } else if (m.Is("DESTPHONES")) {
    m.Formatted("%s", {destPhones_});
  } else if (m.Is("DESTNAME")) {
    m.Formatted("%s", {destName_});
  } else if (m.Is("DESTADDRESS")) {
    m.Formatted("%s", {destAddress_});
  } else if (m.Is("INPUTZONE")) {
    m.Formatted("%s", {GetZoneName(), GetZoneCode()});
  } else if (m.Is("CNCTTOPHONES")) {
    m.Formatted("%s", {cnctToPhones_});
  } else if (m.Is("CNCTTONAME")) {
    m.Formatted("%s", {cnctToName_});
  } else if (m.Is("SERVICES")) {
    m.Formatted("%s", {services_});
  } else if (m.Is("SERVNOTES")) {
    m.Formatted("%s", {servNotes_});
  } else if (m.Is("MESSAGE")) {
    m.Text(message_);
  } else if (m.Is("SHORTTALKINFO")) {
    const std::int32_t seconds = talkDuration_;
    if (seconds < 1) return m.Empty();
    const std::string picture = rtl::FormatDateTime(m.Format(kTalkInfoPicture), GetTalkTime());
    m.Text(rtl::Format(picture, {seconds / 60, seconds % 60}));
  } else if (m.Is("ALLSUMM")) {
    const Currency cost = GetOrderCost();
    if (cost < Currency()) return m.Empty();
    m.Money(rtl::Format(m.Format("%m %s"), {cost, GetCurrencyName(), GetCurrencyCode()}), cost);
  } else if (m.Is("ACCOUNTCURR")) {
    m.Formatted("%s", {GetCurrencyName(), GetCurrencyCode()});
  } else {
    tRMTBlank::ExpandMacro(number, name, text, record, format);
  }
}

void tPPMTF::ExpandMacro(std::int32_t number, std::string_view name, std::string &text, tMacroValue *record,
                         std::string_view format) {
  tExpansion m(name, text, record, format);
  const auto money = [&](Currency value) {
    m.Money(rtl::Format(m.Format("%m %s"), {value, GetCurrencyName(), GetCurrencyCode()}), value);
  };
  if (m.Is("PP_NAME")) {
    m.Formatted("%s", {ppName_});
  } else if (m.Is("PP_OPER")) {
    m.Formatted("%s", {ppOper_});
  } else if (m.Is("PP_ORDER")) {
    m.Formatted("%s", {ppOrder_});
  } else if (m.Is("PP_AVANCE")) {
    money(userAvance_);
  } else if (m.Is("PP_PAYDIFF")) {
    money(userAvance_ - GetCurrentCost());
  } else if (m.Is("PP_LASTPAY")) {
    money(lastPayment_);
  } else {
    tCustomMTF5::ExpandMacro(number, name, text, record, format);
  }
}

void tCustomMTF5Class::GetMacroHelp(std::int32_t templateId, std::string &text) const {
  tRMTBlankClass::GetMacroHelp(templateId, text);
  AppendHelpLines(text,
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
                  "%ACCOUNTCURR   Наименование валюты лицевого счета"_cp);
}

}  // namespace pp::blank
