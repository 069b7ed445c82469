// The messages of one range as a table: each row names a code, the smallest block the message accepts
// and its handler, and RunRow does the steps every message shares. Used by the module, blank and
// window dispatchers.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "hostlink/param_block.h"
#include "pt_pp/plugin_api.h"

namespace pp::plugin {

// The minimum of a message that needs no block (it may still come with one).
inline constexpr std::uint32_t kNoBlock = 0;

// What a handler works on: the host's block (null only for a kNoBlock message) and the local status,
// which is 0 when the handler is called and stays so unless the handler answers a code of its own.
struct tMessage {
  void *block;
  std::int32_t &status;

  hostlink::tBlock View() const { return hostlink::tBlock::Of(block); }
  // A byte answer in the dword at PTM_VALUE_OFFSET, masked to its flag (true 1, false 0); the message
  // itself succeeded.
  bool Masked(bool answer) const {
    View().SetInt32(PTM_VALUE_OFFSET, (answer ? 1 : 0) & 0x7F);
    return true;
  }
};

// A handler answers the message's result. A failure it raises is answered by DispatchMessage.
template <typename Message>
struct tMessageRow {
  std::uint32_t code;
  std::uint32_t minimum;
  bool (*handler)(Message &);
};

// Runs the row of `code`. Without one: false, the status untouched (the dispatcher's "not handled").
// With one: the size check when the row has a minimum (status 7, or 2 without a block, and false when
// it fails), then status 0 and the handler's result.
template <typename Message, std::size_t N>
bool RunRow(const std::array<tMessageRow<Message>, N> &table, std::uint32_t code, Message &message) {
  const auto row = std::ranges::find(table, code, &tMessageRow<Message>::code);
  if (row == table.end()) return false;
  if (row->minimum != kNoBlock && !hostlink::CheckBlockSize(message.block, row->minimum, &message.status)) return false;
  message.status = PTS_OK;
  return row->handler(message);
}

}  // namespace pp::plugin
