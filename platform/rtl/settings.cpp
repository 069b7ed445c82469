/*
 * Builds the Russian regional defaults and holds the one settings object the whole process shares.
 * Russian() adds the code page 1251 texts to the initial values the struct already gives, and
 * Settings() takes that result once and then hands out the same object by reference.
 */
#include "platform/rtl/settings.h"

#include "platform/rtl/cp1251.h"

namespace pp::rtl {

using namespace pp::literals;

tFormatSettings tFormatSettings::Russian() {
  // Fields not assigned below keep their initial values from the struct, so TimeAMString and
  // TimePMString stay empty.
  tFormatSettings s;
  s.CurrencyString = "р."_cp;
  s.LongDateFormat = "d MMMM yyyy 'г.'"_cp;
  s.ShortMonthNames = {std::string("янв"_cp), std::string("фев"_cp), std::string("мар"_cp), std::string("апр"_cp),
                       std::string("май"_cp), std::string("июн"_cp), std::string("июл"_cp), std::string("авг"_cp),
                       std::string("сен"_cp), std::string("окт"_cp), std::string("ноя"_cp), std::string("дек"_cp)};
  s.LongMonthNames = {std::string("Январь"_cp),  std::string("Февраль"_cp), std::string("Март"_cp),
                      std::string("Апрель"_cp),  std::string("Май"_cp),     std::string("Июнь"_cp),
                      std::string("Июль"_cp),    std::string("Август"_cp),  std::string("Сентябрь"_cp),
                      std::string("Октябрь"_cp), std::string("Ноябрь"_cp),  std::string("Декабрь"_cp)};
  s.ShortDayNames = {std::string("Вс"_cp), std::string("Пн"_cp), std::string("Вт"_cp), std::string("Ср"_cp),
                     std::string("Чт"_cp), std::string("Пт"_cp), std::string("Сб"_cp)};
  s.LongDayNames = {std::string("воскресенье"_cp), std::string("понедельник"_cp), std::string("вторник"_cp),
                    std::string("среда"_cp),       std::string("четверг"_cp),     std::string("пятница"_cp),
                    std::string("суббота"_cp)};
  return s;
}

tFormatSettings &Settings() {
  // Filled on the first call, so code that runs during static initialisation elsewhere finds
  // complete values too.
  static tFormatSettings settings = tFormatSettings::Russian();
  return settings;
}

}  // namespace pp::rtl
