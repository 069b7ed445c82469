// Printing: the host fills the template of the requested id for the blank, asking the plug-in for the
// value of every field with module message 3, and keeps the printed text with the blank.
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "host/model/print_template.h"
#include "host/model/requests.h"

namespace pp::host {
namespace {

// Module message 3: the blank, the macro name (32 characters and a zero), the output area's length and
// offset, the field's number; the typed value record (kind, 16-bit count, data) goes into the area.
constexpr std::uint32_t kMacroBlockSize = 66;
constexpr std::size_t kMacroBlank = 9;
constexpr std::size_t kMacroName = 13;
constexpr std::size_t kMacroNameMax = 32;
constexpr std::size_t kMacroAreaLength = 54;
constexpr std::size_t kMacroAreaOffset = 58;
constexpr std::size_t kMacroNumber = 62;
constexpr std::size_t kRecordCapacity = 8192;

void PutU32(std::vector<std::uint8_t> &block, std::size_t offset, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) block[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The typed value record of a macro: its kind and data; none when the plug-in declines.
std::optional<std::pair<std::uint8_t, std::string>> AskMacro(tProcessMessage plugIn, pt_handle blank,
                                                             const tPrintField &field) {
  std::vector<std::uint8_t> block(kMacroBlockSize + 3 + kRecordCapacity, 0);
  PutU32(block, 0, static_cast<std::uint32_t>(block.size()));
  PutU32(block, kMacroBlank, blank);
  std::memcpy(block.data() + kMacroName, field.name.data(), std::min(field.name.size(), kMacroNameMax));
  PutU32(block, kMacroAreaLength, static_cast<std::uint32_t>(3 + kRecordCapacity));
  PutU32(block, kMacroAreaOffset, kMacroBlockSize);
  PutU32(block, kMacroNumber, static_cast<std::uint32_t>(field.number));
  block[kMacroBlockSize + 1] = static_cast<std::uint8_t>(kRecordCapacity);
  block[kMacroBlockSize + 2] = static_cast<std::uint8_t>(kRecordCapacity >> 8);
  std::int32_t status = 0;
  if (plugIn(0, PTM_EXPAND_MACRO, block.data(), &status) == 0) return std::nullopt;
  const std::size_t count =
      std::min<std::size_t>(block[kMacroBlockSize + 1] | block[kMacroBlockSize + 2] << 8, kRecordCapacity);
  return std::pair{block[kMacroBlockSize],
                   std::string(reinterpret_cast<const char *>(block.data() + kMacroBlockSize + 3), count)};
}

std::string AskField(tProcessMessage plugIn, pt_handle blank, const tPrintField &field) {
  const auto value = AskMacro(plugIn, blank, field);
  return value ? PrintTypedValue(value->first, value->second, field.picture) : std::string();
}

}  // namespace

std::optional<rtl::Currency> AskMoney(tProcessMessage plugIn, pt_handle plugInBlank, std::string_view macro,
                                      std::int32_t number) {
  const auto value = AskMacro(plugIn, plugInBlank, {number, std::string(macro), {}});
  if (!value || value->first != PT_MACRO_KIND_MONEY || value->second.size() != 8) return std::nullopt;
  std::int64_t raw = 0;
  for (std::size_t i = 8; i-- > 0;) raw = static_cast<std::int64_t>(static_cast<std::uint64_t>(raw) << 8 |
                                                                    static_cast<std::uint8_t>(value->second[i]));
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
