// Module messages: the life of objects, macro values for printing, template ids, macro help and the
// type value of the blank class.
#include <algorithm>
#include <string>
#include <vector>

#include "blank/macro_value.h"
#include "blank/rmt_blank.h"
#include "hostlink/object_manager.h"
#include "hostlink/param_block.h"
#include "plugin/create_blank.h"
#include "plugin/descriptor.h"
#include "plugin/dispatchers.h"

namespace pp::plugin {

using hostlink::CheckBlockSize;
using hostlink::ObjectManager;
using hostlink::tBlock;
using hostlink::tBlockOutOfRange;
using hostlink::tObjectKind;
namespace {

// Module message 2.
constexpr std::uint32_t kCreateSize = 37;
constexpr std::size_t kCreateHost = PTM_CREATE_HOST_HANDLE;
constexpr std::size_t kCreateSession = PTM_CREATE_SESSION;
constexpr std::size_t kCreateIdentityLow = PTM_CREATE_IDENTITY_LOW;
constexpr std::size_t kCreateIdentityHigh = PTM_CREATE_IDENTITY_HIGH;
constexpr std::size_t kCreateTextLength = PTM_CREATE_TEXT_LENGTH;
constexpr std::size_t kCreateTextOffset = PTM_CREATE_TEXT_OFFSET;
constexpr std::size_t kCreateAnswer = PTM_CREATE_ANSWER;
// Module message 3.
constexpr std::uint32_t kMacroSize = 66;
constexpr std::size_t kMacroBlank = 9;
constexpr std::size_t kMacroName = 13;
constexpr std::size_t kMacroNameWidth = 33;
constexpr std::size_t kMacroAreaLength = 54;
constexpr std::size_t kMacroAreaOffset = 58;
constexpr std::size_t kMacroNumber = 62;
// Module message 4.
constexpr std::uint32_t kTemplateIdsSize = 14;
constexpr std::size_t kTemplateIdsCapacity = 9;
constexpr std::size_t kTemplateIds = 13;
// Module message 5.
constexpr std::uint32_t kHelpSize = 21;
constexpr std::size_t kHelpTemplate = 9;
constexpr std::size_t kHelpCapacity = 13;
constexpr std::size_t kHelpOffset = 17;
// Module message 6.
constexpr std::uint32_t kTypeValueSize = 13;
constexpr std::size_t kTypeValue = 9;

// A count or capacity of the block that cannot be a size refuses the message.
std::size_t NonNegative(std::int32_t value) {
  if (value < 0) throw tBlockOutOfRange("negative capacity");
  return static_cast<std::size_t>(value);
}

bool CreateBlankMessage(void *block, std::int32_t &status) {
  if (!CheckBlockSize(block, kCreateSize, &status)) return false;
  auto b = tBlock::Of(block);
  const auto text = b.GetArea(kCreateTextLength, kCreateTextOffset, true);
  b.Bytes(kCreateAnswer, 4);
  pt_handle created = 0;
  try {
    auto *registry = ObjectManager();
    if (registry != nullptr) {
      const auto *bytes = text ? reinterpret_cast<const char *>(b.Data() + text->offset) : nullptr;
      auto *blank =
          CreateBlank(*registry, b.GetUInt32(kCreateHost), b.GetUInt32(kCreateSession), b.GetInt32(kCreateIdentityHigh),
                      b.GetInt32(kCreateIdentityLow), bytes, text ? static_cast<std::int32_t>(text->length) : 0);
      created = blank != nullptr ? blank->RegistryKey() : 0;
    }
  } catch (...) {
    created = 0;
  }
  b.SetUInt32(kCreateAnswer, created);
  status = created != 0 ? PTS_OK : PTS_CREATE_FAILED;
  return created != 0;
}

bool ExpandMacroMessage(void *block, std::int32_t &status) {
  if (!CheckBlockSize(block, kMacroSize, &status)) return false;
  try {
    auto b = tBlock::Of(block);
    const auto area = b.GetArea(kMacroAreaLength, kMacroAreaOffset, true);
    if (!area) {
      status = PTS_BLOCK_TOO_SMALL;
      return false;
    }
    blank::tMacroValue record(b.Bytes(area->offset, area->length));
    auto *registry = ObjectManager();
    const auto *entry =
        registry != nullptr ? registry->FindEntry(b.GetUInt32(kMacroBlank), tObjectKind::Blank) : nullptr;
    if (entry == nullptr) {
      status = PTS_NO_OBJECT;
      return false;
    }
    const std::string name = b.GetFixedChars(kMacroName, kMacroNameWidth);
    const std::int32_t number = b.GetInt32(kMacroNumber);
    try {
      std::string text;
      static_cast<blank::tRMTBlank *>(entry->object.get())->ExpandMacro(number, name, text, &record, {});
    } catch (...) {
      status = PTS_NO_OBJECT;
      return false;
    }
    return true;
  } catch (const tBlockOutOfRange &) {
    throw;
  } catch (...) {
    status = PTS_MACRO_FAILED;
    return false;
  }
}

bool TemplateIdsMessage(void *block, std::int32_t &status) {
  if (!CheckBlockSize(block, kTemplateIdsSize, &status)) return false;
  auto b = tBlock::Of(block);
  const std::size_t capacity = NonNegative(b.GetInt32(kTemplateIdsCapacity)) / 4;
  b.Bytes(kTemplateIds, capacity * 4);
  std::vector<std::int32_t> ids(capacity);
  std::int32_t count = static_cast<std::int32_t>(capacity);
  const bool all = Descriptor().blankClass->GetTemplateIds(ids, count);
  const std::size_t written = std::min<std::size_t>(capacity, static_cast<std::size_t>(std::max(count, 0)));
  for (std::size_t i = 0; i < written; ++i) b.SetInt32(kTemplateIds + 4 * i, ids[i]);
  b.SetInt32(kTemplateIdsCapacity, count * 4);
  if (!all) status = PTS_ERROR;
  return all;
}

bool MacroHelpMessage(void *block, std::int32_t &status) {
  if (!CheckBlockSize(block, kHelpSize, &status)) return false;
  auto b = tBlock::Of(block);
  const std::int32_t capacity = b.GetInt32(kHelpCapacity);
  const std::size_t room = NonNegative(capacity);
  const std::size_t offset = NonNegative(b.GetInt32(kHelpOffset));
  // The text area holds the capacity's characters and a terminating zero.
  b.Bytes(offset, room + 1);
  std::string text;
  try {
    Descriptor().blankClass->GetMacroHelp(b.GetInt32(kHelpTemplate), text);
  } catch (...) {
    status = PTS_ERROR;
    return false;
  }
  b.SetZText(offset, room, text);
  if (text.size() < room) b.SetInt32(kHelpCapacity, static_cast<std::int32_t>(text.size()));
  return true;
}

bool TypeValueMessage(void *block, std::int32_t &status) {
  if (!CheckBlockSize(block, kTypeValueSize, &status)) return false;
  auto b = tBlock::Of(block);
  b.SetInt32(kTypeValue, Descriptor().blankClass->GetTypeValue());
  return true;
}

}  // namespace

bool DispatchModule(pt_handle handle, std::uint32_t code, void *block, std::int32_t &status) {
  if (code >= PTM_GET_TEMPLATE_IDS && code <= PTM_GET_TYPE_VALUE && Descriptor().blankClass == nullptr) {
    status = PTS_NO_OBJECT;
    return false;
  }
  try {
    switch (code) {
      case PTM_FREE_OBJECT: {
        // Any kind of object; answers whether there was an entry, with status 0 either way.
        status = PTS_OK;
        auto *registry = ObjectManager();
        return registry != nullptr && registry->FreeObject(handle);
      }
      case PTM_CREATE_BLANK:
        return CreateBlankMessage(block, status);
      case PTM_EXPAND_MACRO:
        return ExpandMacroMessage(block, status);
      case PTM_GET_TEMPLATE_IDS:
        return TemplateIdsMessage(block, status);
      case PTM_GET_MACRO_HELP:
        return MacroHelpMessage(block, status);
      case PTM_GET_TYPE_VALUE:
        return TypeValueMessage(block, status);
      default:
        return false;
    }
  } catch (...) {
    status = PTS_ERROR;
    return false;
  }
}

}  // namespace pp::plugin
