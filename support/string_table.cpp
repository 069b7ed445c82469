/*
 * Keeps the current fixed texts in one array and the built-in ones in a constant list of index and
 * text pairs. Access by index goes through Slot, which checks the range and gives the array
 * position, so a bad index throws before the array is touched. LoadTableDefaults overwrites the
 * whole array from the list, ReplaceTableText then changes single entries, and ClearTable empties
 * the texts but keeps the entries.
 */
#include "support/string_table.h"

#include <array>
#include <stdexcept>

#include "platform/rtl/cp1251.h"

namespace pp::support {
namespace {

using namespace pp::literals;

// Both ends count: 100 - 1 + 1 gives 100 entries.
constexpr std::size_t kTableSize = kLastTableText - kFirstTableText + 1;

// The list is sparse, so each text carries its index: 15 to 49 and 95 to 99 have no entry.
struct tDefault {
  int index;
  std::string_view text;
};

// Only the entries with a built-in text; the others start empty.
constexpr tDefault kDefaults[] = {
    {1, "Кредит"_cp},
    {2, "--Вызывающая сторона----"_cp},
    {3, " Стоим.заказа: "_cp},
    {4, " Макс.длит.: "_cp},
    {5, "неогр."_cp},
    {6, "%4d:%2.2dс."_cp},
    {7, "  Разговор "_cp},
    {8, "%4d:%2.2dс."_cp},
    {9, "АКТИВЕН"_cp},
    {10, "ПРОСМОТР"_cp},
    {11, "ДЕБЕТ"_cp},
    {12, "КРЕДИТ"_cp},
    {13, "БЕЗЛИМИТ"_cp},
    {14, "Обычный,Парольный,Служебный,Государ.,Вне_очереди"_cp},
    {50, "ВНИМАНИЕ !"_cp},
    {51, "ОШИБКА !!"_cp},
    {52, "Информация"_cp},
    {53, "Подтвердите .."_cp},
    {54, "Да"_cp},
    {55, "Нет"_cp},
    {56, "OK"_cp},
    {57, "Отмена"_cp},
    {58, "&Справка"_cp},
    {59, "Справка не доступна"_cp},
    {60, "Помощь"_cp},
    {61, "Прервать"_cp},
    {62, "Повтор"_cp},
    {63, "Пропустить"_cp},
    {64, "Все"_cp},
    {65, "Нет для всех"_cp},
    {66, "Да для всех"_cp},
    {67, "Авторизация"_cp},
    {68, "Введите необходимые параметры авторизации."_cp},
    {69, "Ответить"_cp},
    {70, "Вызвать"_cp},
    {71, "РМТ"_cp},
    {72, "Оператор"_cp},
    {73, "Громкость"_cp},
    {74, "Системная ошибка"_cp},
    {75, "Неизвестная функция"_cp},
    {76, "Функция не реализована"_cp},
    {77, "Неверные параметры функции"_cp},
    {78, "Подсистема тарификации не инициализирована"_cp},
    {79, "Истек тайм-аут ожидания завершения операции"_cp},
    {80, "Нет данных"_cp},
    {81, "Неудалось открыть ключ настроек VoskDLL"_cp},
    {82, "Ошибка при чтении ключа настроек VoskDLL"_cp},
    {83, "Неизвестная ошибка. Error: %d(0x%x)"_cp},
    {84, "Подсистема тарификации уже инициализирована"_cp},
    {85, "Неудалось открыть ключ настроек драйвера"_cp},
    {86, "Ошибка при чтении ключа настроек драйвера"_cp},
    {87, "Неудалось загрузить TarDLL"_cp},
    {88, "Неверный формат TarDLL"_cp},
    {89, "Неудалось загрузить драйвер"_cp},
    {90, "Неверный формат драйвера"_cp},
    {91, "Ошибка при обращении к очереди драйвера"_cp},
    {92, "Ошибка при обращении к очереди TarDLL"_cp},
    {93, "Неизвестная ошибка VoskDLL. Error: %d(0x%x)"_cp},
    {94, "Неизвестная ошибка тарификации! Индекс базы %d. Код: %d(0x%x)"_cp},
    {100, "Конференц-связь"_cp},
};

// Index 1 gives slot 0 and 100 gives slot 99, while 0 and 101 throw. The check comes before the
// cast, which would turn a negative difference into a huge position.
std::size_t Slot(int index) {
  if (index < kFirstTableText || index > kLastTableText)
    throw std::out_of_range("string table index " + std::to_string(index));
  return static_cast<std::size_t>(index - kFirstTableText);
}

// Reached through a function so that the library-load sequence in another unit can fill it before
// this unit's own statics would have been set up.
std::array<std::string, kTableSize> &Table() {
  static std::array<std::string, kTableSize> table;
  return table;
}

}  // namespace

std::string_view DefaultTableText(int index) {
  const auto slot = Slot(index);
  // A plain scan suffices for so short a list. An index in range without an entry, such as 15,
  // falls through to the empty view.
  for (const auto &entry : kDefaults)
    if (static_cast<std::size_t>(entry.index - kFirstTableText) == slot) return entry.text;
  return {};
}

void LoadTableDefaults() {
  auto &table = Table();
  // Entries without a built-in text are assigned too, so a replacement made earlier does not
  // survive a reload.
  for (int index = kFirstTableText; index <= kLastTableText; ++index)
    table[Slot(index)] = std::string(DefaultTableText(index));
}

void ClearTable() {
  for (auto &text : Table()) text.clear();
}

// The reference points into the table itself: a later ReplaceTableText or ClearTable changes what
// its holder sees, so a caller that needs the old text must copy it.
const std::string &TableText(int index) { return Table()[Slot(index)]; }

void ReplaceTableText(int index, std::string text) { Table()[Slot(index)] = std::move(text); }

}  // namespace pp::support
