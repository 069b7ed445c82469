/*
 * Packs each request to the plug-in into a byte block with fields at fixed offsets, sends it
 * through one helper and reads the answer out of the same block. Variable data such as a text or a
 * macro's value lies behind the fixed fields, which give its length and, for most requests, its
 * offset. A block lives for one call, so answers are copied out before it goes. OpenBlank also
 * writes to the store, since the handle it gets back must be kept with the host's blank.
 */
#include "host/model/plugin_messages.h"

#include <algorithm>
#include <vector>

#include "host/model/print_template.h"
#include "host/model/wire.h"

namespace pp::host {
namespace {

// Bytes of macro data that fit in one answer. The figure is also sent as a signed 16-bit count, so
// it must stay at or below 32767.
constexpr std::size_t kRecordCapacity = 8192;

// An empty block goes out as a null pointer, and a missing plug-in counts as a refusal. The status
// is taken because the entry wants a place for it; the return value alone decides.
bool Process(tProcessMessage plugIn, pt_handle handle, std::uint32_t code, std::vector<std::uint8_t> &block) {
  if (plugIn == nullptr) return false;
  std::int32_t status = 0;
  return plugIn(handle, code, block.empty() ? nullptr : block.data(), &status) != 0;
}

}  // namespace

std::optional<tMacroRecord> AskMacroRecord(tProcessMessage plugIn, pt_handle blank, std::string_view name,
                                           std::int32_t number) {
  // The typed value record (kind, 16-bit count, data) goes into the area after the block's fields.
  auto block = NewBlock(static_cast<std::uint32_t>(PTM_MACRO_BLOCK_SIZE + 3 + kRecordCapacity));
  tWire b(block.data(), block.size());
  b.SetInt32(PTM_MACRO_BLANK, static_cast<std::int32_t>(blank));
  b.SetZText(PTM_MACRO_NAME, PTM_MACRO_NAME_WIDTH - 1, name);
  b.SetInt32(PTM_MACRO_AREA_LENGTH, static_cast<std::int32_t>(3 + kRecordCapacity));
  b.SetInt32(PTM_MACRO_AREA_OFFSET, PTM_MACRO_BLOCK_SIZE);
  b.SetInt32(PTM_MACRO_NUMBER, number);
  // The count field holds the room on the way in and is read back as the data's length.
  b.SetInt16(PTM_MACRO_BLOCK_SIZE + 1, static_cast<std::int16_t>(kRecordCapacity));
  if (!Process(plugIn, 0, PTM_EXPAND_MACRO, block)) return std::nullopt;
  // The count is put together from two unsigned bytes, low one first: 0x2C, 0x01 gives 300. The
  // cap keeps the copy below inside the block if the plug-in reports more than the room it was
  // given.
  const std::size_t count = std::min<std::size_t>(
      b.GetByte(PTM_MACRO_BLOCK_SIZE + 1) | static_cast<std::size_t>(b.GetByte(PTM_MACRO_BLOCK_SIZE + 2)) << 8,
      kRecordCapacity);
  return tMacroRecord{b.GetByte(PTM_MACRO_BLOCK_SIZE),
                      std::string(reinterpret_cast<const char *>(block.data()) + PTM_MACRO_BLOCK_SIZE + 3, count)};
}

std::string MacroText(tProcessMessage plugIn, pt_handle blank, std::string_view name) {
  const auto record = AskMacroRecord(plugIn, blank, name);
  return record ? PrintTypedValue(record->kind, record->data, {}) : std::string();
}

std::optional<std::string> AskStoredText(tProcessMessage plugIn, pt_handle blank) {
  std::size_t capacity = 64 * 1024;
  // The first try offers 65536 bytes. If the plug-in reports 100000, the second offers exactly
  // that; a text that has grown past it by then gives none, not a cut text.
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto block = NewBlock(static_cast<std::uint32_t>(PTM_STORED_TEXT + capacity));
    tWire b(block.data(), block.size());
    b.SetInt32(PTM_STORED_TEXT_LENGTH, static_cast<std::int32_t>(capacity));
    if (!Process(plugIn, blank, PTM_BLANK_GET_STORED_TEXT, block)) return std::nullopt;
    const auto length = static_cast<std::size_t>(static_cast<std::uint32_t>(b.GetInt32(PTM_STORED_TEXT_LENGTH)));
    if (length <= capacity) return std::string(reinterpret_cast<const char *>(block.data() + PTM_STORED_TEXT), length);
    capacity = length;
  }
  return std::nullopt;
}

pt_handle OpenBlank(tHostModel &model, pt_handle hostBlank, pt_handle session, std::string_view text) {
  auto block = NewBlock(static_cast<std::uint32_t>(PTM_CREATE_BLOCK_SIZE + text.size()));
  tWire b(block.data(), block.size());
  b.SetInt32(PTM_CREATE_HOST_HANDLE, static_cast<std::int32_t>(hostBlank));
  b.SetInt32(PTM_CREATE_SESSION, static_cast<std::int32_t>(session));
  auto record = model.Data().Blank(hostBlank);
  // The blank's identity is its tarification context, as the host keeps it.
  if (record) {
    b.SetInt32(PTM_CREATE_IDENTITY_LOW, record->tarLow);
    b.SetInt32(PTM_CREATE_IDENTITY_HIGH, record->tarHigh);
  }
  b.SetInt32(PTM_CREATE_TEXT_LENGTH, static_cast<std::int32_t>(text.size()));
  b.SetInt32(PTM_CREATE_TEXT_OFFSET, PTM_CREATE_BLOCK_SIZE);
  std::copy(text.begin(), text.end(), block.begin() + PTM_CREATE_BLOCK_SIZE);
  if (!Process(model.PlugIn(), 0, PTM_CREATE_BLANK, block)) return 0;
  const auto blank = static_cast<pt_handle>(b.GetInt32(PTM_CREATE_ANSWER));
  // The plug-in asked the host in between and may have changed the record.
  if (record = model.Data().Blank(hostBlank); record && blank != 0) {
    // Until this point the record lacks the new handle, even while the plug-in is calling back.
    // KeepPrint fills in a missing one itself for a print that comes earlier.
    record->plugInBlank = blank;
    record->session = session;
    model.Data().PutBlank(*record);
  }
  return blank;
}

bool FreeObject(tProcessMessage plugIn, pt_handle handle) {
  std::vector<std::uint8_t> none;
  return Process(plugIn, handle, PTM_FREE_OBJECT, none);
}

bool SetBlankProperty(tProcessMessage plugIn, pt_handle blank, std::int32_t id, std::int32_t value) {
  auto block = NewBlock(PTM_PROPERTY_BLOCK_SIZE + 4);
  tWire b(block.data(), block.size());
  b.SetInt32(PTM_PROPERTY_ID, id);
  b.SetInt32(PTM_PROPERTY_CAPACITY, 4);
  // The value sits directly behind the fixed fields, in the 4 extra bytes allocated above.
  b.SetInt32(PTM_PROPERTY_OFFSET, PTM_PROPERTY_BLOCK_SIZE);
  b.SetInt32(PTM_PROPERTY_BLOCK_SIZE, value);
  return Process(plugIn, blank, PTM_BLANK_SET_PROPERTY, block);
}

pt_handle ShowBlankWindow(tProcessMessage plugIn, pt_handle blank) {
  auto block = NewBlock(PTM_VALUE_BLOCK_SIZE);
  if (!Process(plugIn, blank, PTM_BLANK_SHOW_WINDOW, block)) return 0;
  return static_cast<pt_handle>(tWire(block.data(), block.size()).GetInt32(PTM_VALUE_OFFSET));
}

std::optional<bool> BlankOperation(tProcessMessage plugIn, pt_handle blank, std::uint32_t code) {
  auto block = NewBlock(PTM_VALUE_BLOCK_SIZE);
  // None means the message failed; false means it went through and the blank answered no.
  if (!Process(plugIn, blank, code, block)) return std::nullopt;
  return tWire(block.data(), block.size()).GetByte(PTM_VALUE_OFFSET) != 0;
}

}  // namespace pp::host
