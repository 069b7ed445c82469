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
#include "plugin/message_guard.h"
#include "plugin/message_table.h"

namespace pp::plugin {

using hostlink::ObjectManager;
using hostlink::tBlockOutOfRange;
using hostlink::tObjectKind;
namespace {

struct tModuleMessage : tMessage {
  pt_handle handle;
};

// A count or capacity of the block that cannot be a size refuses the message.
std::size_t NonNegative(std::int32_t value) {
  if (value < 0) throw tBlockOutOfRange("negative capacity");
  return static_cast<std::size_t>(value);
}

// Any kind of object; answers whether there was an entry, with status 0 either way.
bool FreeObject(tModuleMessage &m) {
  auto *registry = ObjectManager();
  return registry != nullptr && registry->FreeObject(m.handle);
}

bool CreateBlankMessage(tModuleMessage &m) {
  auto b = m.View();
  const auto text = b.GetArea(PTM_CREATE_TEXT_LENGTH, PTM_CREATE_TEXT_OFFSET, true);
  // The answer stays 0 unless a blank is created.
  b.SetUInt32(PTM_CREATE_ANSWER, 0);
  const pt_handle created = FailWith(PTS_CREATE_FAILED, [&]() -> pt_handle {
    auto *registry = ObjectManager();
    if (registry == nullptr) return 0;
    const auto *bytes = text ? reinterpret_cast<const char *>(b.Data() + text->offset) : nullptr;
    const auto *blank = CreateBlank(*registry, b.GetUInt32(PTM_CREATE_HOST_HANDLE), b.GetUInt32(PTM_CREATE_SESSION),
                                    b.GetInt32(PTM_CREATE_IDENTITY_HIGH), b.GetInt32(PTM_CREATE_IDENTITY_LOW), bytes,
                                    text ? static_cast<std::int32_t>(text->length) : 0);
    return blank != nullptr ? blank->RegistryKey() : 0;
  });
  if (created == 0) throw tMessageFailure(PTS_CREATE_FAILED);
  b.SetUInt32(PTM_CREATE_ANSWER, created);
  return true;
}

bool ExpandNamedMacro(tModuleMessage &m) {
  auto b = m.View();
  const auto area = b.GetArea(PTM_MACRO_AREA_LENGTH, PTM_MACRO_AREA_OFFSET, true);
  if (!area) {
    m.status = PTS_BLOCK_TOO_SMALL;
    return false;
  }
  blank::tMacroValue record(b.Bytes(area->offset, area->length));
  auto *registry = ObjectManager();
  const auto *entry =
      registry != nullptr ? registry->FindEntry(b.GetUInt32(PTM_MACRO_BLANK), tObjectKind::Blank) : nullptr;
  if (entry == nullptr) {
    m.status = PTS_NO_OBJECT;
    return false;
  }
  const std::string name = b.GetFixedChars(PTM_MACRO_NAME, PTM_MACRO_NAME_WIDTH);
  const std::int32_t number = b.GetInt32(PTM_MACRO_NUMBER);
  // The formatted text is not wanted; the value travels in the record.
  FailWith(PTS_NO_OBJECT, [&] {
    std::string text;
    static_cast<blank::tRMTBlank *>(entry->object.get())->ExpandMacro(number, name, text, &record, {});
  });
  return true;
}

bool ExpandMacroMessage(tModuleMessage &m) {
  // The macro's own evaluation answers 4 when it fails, anything else around it 601.
  return FailWith(PTS_MACRO_FAILED, [&] { return ExpandNamedMacro(m); });
}

bool TemplateIdsMessage(tModuleMessage &m) {
  auto b = m.View();
  const std::size_t capacity = NonNegative(b.GetInt32(PTM_TEMPLATE_IDS_CAPACITY)) / 4;
  b.Bytes(PTM_TEMPLATE_IDS, capacity * 4);
  std::vector<std::int32_t> ids(capacity);
  std::int32_t count = static_cast<std::int32_t>(capacity);
  const bool all = Descriptor().blankClass->GetTemplateIds(ids, count);
  const std::size_t written = std::min<std::size_t>(capacity, static_cast<std::size_t>(std::max(count, 0)));
  for (std::size_t i = 0; i < written; ++i) b.SetInt32(PTM_TEMPLATE_IDS + 4 * i, ids[i]);
  b.SetInt32(PTM_TEMPLATE_IDS_CAPACITY, count * 4);
  if (!all) m.status = PTS_ERROR;
  return all;
}

bool MacroHelpMessage(tModuleMessage &m) {
  auto b = m.View();
  const std::size_t room = NonNegative(b.GetInt32(PTM_HELP_CAPACITY));
  const std::size_t offset = NonNegative(b.GetInt32(PTM_HELP_OFFSET));
  // The text area holds the capacity's characters and a terminating zero.
  b.Bytes(offset, room + 1);
  std::string text;
  Descriptor().blankClass->GetMacroHelp(b.GetInt32(PTM_HELP_TEMPLATE), text);
  b.SetZText(offset, room, text);
  if (text.size() < room) b.SetInt32(PTM_HELP_CAPACITY, static_cast<std::int32_t>(text.size()));
  return true;
}

bool TypeValueMessage(tModuleMessage &m) {
  m.View().SetInt32(PTM_TYPE_VALUE, Descriptor().blankClass->GetTypeValue());
  return true;
}

constexpr auto kModuleMessages = std::to_array<tMessageRow<tModuleMessage>>({
    {PTM_FREE_OBJECT, kNoBlock, FreeObject},
    {PTM_CREATE_BLANK, PTM_CREATE_BLOCK_SIZE, CreateBlankMessage},
    {PTM_EXPAND_MACRO, PTM_MACRO_BLOCK_SIZE, ExpandMacroMessage},
    {PTM_GET_TEMPLATE_IDS, PTM_TEMPLATE_IDS_BLOCK_SIZE, TemplateIdsMessage},
    {PTM_GET_MACRO_HELP, PTM_HELP_BLOCK_SIZE, MacroHelpMessage},
    {PTM_GET_TYPE_VALUE, PTM_TYPE_VALUE_BLOCK_SIZE, TypeValueMessage},
});

}  // namespace

bool DispatchModule(pt_handle handle, std::uint32_t code, void *block, std::int32_t &status) {
  // The class-level messages need a blank class before anything else.
  if (code >= PTM_GET_TEMPLATE_IDS && code <= PTM_GET_TYPE_VALUE && Descriptor().blankClass == nullptr) {
    status = PTS_NO_OBJECT;
    return false;
  }
  tModuleMessage message{{block, status}, handle};
  return RunRow(kModuleMessages, code, message);
}

}  // namespace pp::plugin
