// Window messages: the plug-in's one blank window; the handle is not used.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "hostlink/host_link.h"
#include "hostlink/param_block.h"
#include "plugin/descriptor.h"
#include "plugin/dispatchers.h"
#include "plugin/message_guard.h"
#include "plugin/message_table.h"

namespace pp::plugin {

using hostlink::tBlock;
using hostlink::tPlugInWindow;
namespace {

// A stored text given by length and offset; it ends at its first zero byte inside the area.
std::optional<std::string_view> StoredText(const tBlock &b, std::size_t lengthOffset, std::size_t offsetOffset) {
  const auto area = b.GetArea(lengthOffset, offsetOffset);
  if (!area) return std::nullopt;
  const auto bytes = b.Bytes(area->offset, area->length);
  const auto *text = reinterpret_cast<const char *>(bytes.data());
  return std::string_view(text, static_cast<std::size_t>(std::find(bytes.begin(), bytes.end(), 0) - bytes.begin()));
}

tPlugInWindow &Window() {
  auto *window = hostlink::HostLink().window.get();
  if (window == nullptr) throw std::runtime_error("the plug-in has no window");
  return *window;
}

// Each message reads its block first, so a field outside it answers 2, and then runs the window's
// operation under the message's own failure code.

bool ShowStored(tMessage &m) {
  auto b = m.View();
  const auto text = StoredText(b, PTM_SHOW_STORED_TEXT_LENGTH, PTM_SHOW_STORED_TEXT_OFFSET);
  const pt_handle window = FailWith(PTS_SHOW_FAILED, [&] {
    auto &shown = Window();
    shown.ShowBlankText(text);
    return shown.Handle();
  });
  b.SetUInt32(PTM_SHOW_STORED_WINDOW, window);
  return true;
}

bool Hide(tMessage &) {
  FailWith(PTS_HIDE_FAILED, [] { Window().Hide(); });
  return true;
}

bool Position(tMessage &m) {
  const auto origin = FailWith(PTS_EXCEPTION, [] { return Window().GetScreenOrigin(); });
  auto b = m.View();
  b.SetInt32(PTM_POSITION_X, origin.x);
  b.SetInt32(PTM_POSITION_Y, origin.y);
  return true;
}

bool Summary(tMessage &m) {
  auto b = m.View();
  const auto text = StoredText(b, PTM_SUMMARY_TEXT_LENGTH, PTM_SUMMARY_TEXT_OFFSET);
  const std::string summary = FailWith(PTS_EXCEPTION, [&] {
    const auto *blankClass = Descriptor().blankClass;
    if (blankClass == nullptr) throw std::runtime_error("the plug-in has no blank class");
    std::string line;
    blankClass->GetStoredTextSummary(text.value_or(std::string_view{}), line);
    return line;
  });
  b.SetZText(PTM_SUMMARY, PTM_SUMMARY_MAX, summary);
  return true;
}

constexpr auto kWindowMessages = std::to_array<tMessageRow<tMessage>>({
    {PTM_WINDOW_SHOW_STORED, PTM_SHOW_STORED_BLOCK_SIZE, ShowStored},
    {PTM_WINDOW_HIDE, kNoBlock, Hide},
    {PTM_WINDOW_GET_POSITION, PTM_POSITION_BLOCK_SIZE, Position},
    {PTM_WINDOW_GET_SUMMARY, PTM_SUMMARY_BLOCK_SIZE, Summary},
});

}  // namespace

bool DispatchWindow(pt_handle, std::uint32_t code, void *block, std::int32_t &status) {
  tMessage message{block, status};
  return RunRow(kWindowMessages, code, message);
}

}  // namespace pp::plugin
