/*
 * Turns each module-level question into one AskHost call on handle 0: a first lambda writes the
 * inputs, a second reads the answer into a local that already holds the default. A refused or
 * unreadable answer therefore leaves that default to be returned. Text answers go through one
 * helper that bounds them by the block, not by what the host wrote.
 */
#include "hostlink/host_services.h"

#include "hostlink/host_request.h"

namespace pp::hostlink {
namespace {

// A zero-terminated text from `offset` to the end of the block. The requests put a zero dword at the
// end of the block before reading, so a host that fills the whole area still ends the text there.
std::string TextToEnd(tBlock &b, std::size_t offset) {
  // Must come before the read. It overwrites the block's last four bytes, so a text reaching that
  // far loses its tail instead of running on without an end.
  b.SetInt32(b.Size() - 4, 0);
  return b.GetFixedChars(offset, b.Size() - offset);
}

}  // namespace

std::optional<std::string> GetChannelText(std::int32_t channel, std::int32_t attribute) {
  // Set only in the read step, so an empty text the host did answer stays distinct from no answer.
  std::optional<std::string> text;
  AskHost(
      0, PTH_GET_CHANNEL_TEXT, PTH_CHANNEL_TEXT_BLOCK_SIZE,
      [&](tBlock &b) {
        b.SetInt32(PTH_VALUE_OFFSET, channel);
        b.SetInt32(PTH_CHANNEL_TEXT_ATTRIBUTE_OFFSET, attribute);
        b.SetInt32(PTH_CHANNEL_TEXT_CAPACITY_OFFSET, PTH_TEXT_CAPACITY);
      },
      [&](tBlock &b) { text = TextToEnd(b, PTH_CHANNEL_TEXT_OFFSET); });
  return text;
}

std::int32_t GetHostSetting(std::int32_t number, std::int32_t fallback) {
  std::int32_t value = fallback;
  AskHost(
      0, PTH_GET_SETTING, PTH_SETTING_BLOCK_SIZE,
      [&](tBlock &b) {
        b.SetInt32(PTH_VALUE_OFFSET, number);
        // The room offered for the answer: 4 bytes for a dword here, the text capacity in
        // GetHostSettingText, though both send the same request code.
        b.SetInt32(PTH_SETTING_SIZE_OFFSET, 4);
      },
      [&](tBlock &b) { value = b.GetInt32(PTH_SETTING_VALUE_OFFSET); });
  return value;
}

std::string GetHostSettingText(std::int32_t number, std::string_view fallback) {
  // The fallback covers a missing answer only; an empty text answered by the host replaces it.
  std::string text(fallback);
  AskHost(
      0, PTH_GET_SETTING, PTH_SETTING_TEXT_BLOCK_SIZE,
      [&](tBlock &b) {
        b.SetInt32(PTH_VALUE_OFFSET, number);
        b.SetInt32(PTH_SETTING_SIZE_OFFSET, PTH_TEXT_CAPACITY);
      },
      [&](tBlock &b) { text = TextToEnd(b, PTH_SETTING_VALUE_OFFSET); });
  return text;
}

std::int32_t QueryNumber(std::string_view number) {
  std::int32_t value = -1;
  AskHost(
      0, PTH_QUERY_NUMBER, PTH_QUERY_NUMBER_BLOCK_SIZE,
      [&](tBlock &b) { b.SetZText(PTH_VALUE_OFFSET, PTH_QUERY_NUMBER_TEXT_MAX, number); },
      [&](tBlock &b) { value = b.GetInt32(PTH_QUERY_NUMBER_ANSWER_OFFSET); });
  return value;
}

std::string GetHostErrorText(std::int32_t tarKind, std::int32_t code) {
  std::string text;
  AskHost(
      0, PTH_ERROR_TEXT, PTH_ERROR_TEXT_BLOCK_SIZE,
      [&](tBlock &b) {
        b.SetInt32(PTH_VALUE_OFFSET, tarKind);
        b.SetInt32(PTH_ERROR_TEXT_CODE_OFFSET, code);
      },
      [&](tBlock &b) { text = TextToEnd(b, PTH_ERROR_TEXT_OFFSET); });
  return text;
}

}  // namespace pp::hostlink
