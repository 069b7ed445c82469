// Printing: the host fills the template of the requested id for the blank, asking the plug-in for the
// value of every field with module message 3, and keeps the printed text with the blank.
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "host/model/plugin_messages.h"
#include "host/model/print_template.h"
#include "host/model/requests.h"

namespace pp::host {
namespace {

std::string AskField(tProcessMessage plugIn, pt_handle blank, const tPrintField &field) {
  const auto value = AskMacroRecord(plugIn, blank, field.name, field.number);
  return value ? PrintTypedValue(value->kind, value->data, field.picture) : std::string();
}

}  // namespace

std::optional<rtl::Currency> AskMoney(tProcessMessage plugIn, pt_handle plugInBlank, std::string_view macro,
                                      std::int32_t number) {
  const auto value = AskMacroRecord(plugIn, plugInBlank, macro, number);
  if (!value || value->kind != PT_MACRO_KIND_MONEY || value->data.size() != 8) return std::nullopt;
  std::int64_t raw = 0;
  for (std::size_t i = 8; i-- > 0;) raw = static_cast<std::int64_t>(static_cast<std::uint64_t>(raw) << 8 |
                                                                    static_cast<std::uint8_t>(value->data[i]));
  return rtl::Currency::FromRaw(raw);
}

std::string PrintForBlank(tHostStore &store, tProcessMessage plugIn, pt_handle hostBlank, pt_handle plugInBlank,
                          std::int32_t templateId) {
  std::string printed;
  if (const auto text = store.PrintTemplate(templateId); text && plugIn != nullptr)
    printed = FillPrintTemplate(*text, [&](const tPrintField &field) { return AskField(plugIn, plugInBlank, field); });
  // The plug-in was asked in between and may have changed the blank's record.
  if (auto blank = store.Blank(hostBlank)) {
    blank->printed.push_back(printed);
    store.PutBlank(*blank);
  }
  return printed;
}

}  // namespace pp::host
