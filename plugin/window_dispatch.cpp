// Window messages: the plug-in's one blank window; the handle is not used.
#include <algorithm>
#include <cstring>
#include <string>

#include "hostlink/host_link.h"
#include "hostlink/param_block.h"
#include "plugin/descriptor.h"
#include "plugin/dispatchers.h"

namespace pp::plugin {

using hostlink::CheckBlockSize;
using hostlink::tBlock;
using hostlink::tBlockOutOfRange;
using hostlink::tPlugInWindow;
namespace {

constexpr std::size_t kValue = PTH_VALUE_OFFSET;
// 0x50001: 9 dword window handle out; 13 length and 17 offset of a stored blank text.
constexpr std::uint32_t kShowSize = 21;
constexpr std::size_t kShowTextLength = 13;
constexpr std::size_t kShowTextOffset = 17;
// 0x50003: 9 X, 13 Y.
constexpr std::uint32_t kPositionSize = 17;
constexpr std::size_t kPositionY = 13;
// 0x50004: 9 the summary (at most 1024 characters and a zero); 1038 length and 1042 offset of the
// stored blank text.
constexpr std::uint32_t kSummarySize = 1046;
constexpr std::size_t kSummaryMax = 1024;
constexpr std::size_t kSummaryTextLength = 1038;
constexpr std::size_t kSummaryTextOffset = 1042;

// A stored text given by length and offset; it ends at its first zero byte inside the area.
std::optional<std::string_view> StoredText(const tBlock &b, std::size_t lengthOffset, std::size_t offsetOffset) {
  const auto area = b.GetArea(lengthOffset, offsetOffset);
  if (!area) return std::nullopt;
  const auto bytes = b.Bytes(area->offset, area->length);
  const auto *text = reinterpret_cast<const char *>(bytes.data());
  return std::string_view(text, static_cast<std::size_t>(std::find(bytes.begin(), bytes.end(), 0) - bytes.begin()));
}

// Runs `op`; any failure answers `failure` and false.
template <typename Op>
bool Guarded(std::int32_t &status, std::int32_t failure, Op &&op) {
  try {
    op();
    status = PTS_OK;
    return true;
  } catch (const tBlockOutOfRange &) {
    throw;
  } catch (...) {
    status = failure;
    return false;
  }
}

tPlugInWindow &Window() {
  auto *window = hostlink::HostLink().window.get();
  if (window == nullptr) throw std::runtime_error("the plug-in has no window");
  return *window;
}

}  // namespace

bool DispatchWindow(pt_handle, std::uint32_t code, void *block, std::int32_t &status) {
  switch (code) {
    case PTM_WINDOW_SHOW_STORED: {
      if (!CheckBlockSize(block, kShowSize, &status)) return false;
      auto b = tBlock::Of(block);
      const auto text = StoredText(b, kShowTextLength, kShowTextOffset);
      return Guarded(status, PTS_SHOW_FAILED, [&] {
        auto &window = Window();
        window.ShowBlankText(text);
        b.SetUInt32(kValue, window.Handle());
      });
    }
    case PTM_WINDOW_HIDE:
      return Guarded(status, PTS_HIDE_FAILED, [] { Window().Hide(); });
    case PTM_WINDOW_GET_POSITION: {
      if (!CheckBlockSize(block, kPositionSize, &status)) return false;
      auto b = tBlock::Of(block);
      return Guarded(status, PTS_EXCEPTION, [&] {
        const auto origin = Window().GetScreenOrigin();
        b.SetInt32(kValue, origin.x);
        b.SetInt32(kPositionY, origin.y);
      });
    }
    case PTM_WINDOW_GET_SUMMARY: {
      if (!CheckBlockSize(block, kSummarySize, &status)) return false;
      auto b = tBlock::Of(block);
      const auto text = StoredText(b, kSummaryTextLength, kSummaryTextOffset);
      return Guarded(status, PTS_EXCEPTION, [&] {
        const auto *blankClass = Descriptor().blankClass;
        if (blankClass == nullptr) throw std::runtime_error("the plug-in has no blank class");
        std::string summary;
        blankClass->GetStoredTextSummary(text.value_or(std::string_view{}), summary);
        b.SetZText(kValue, kSummaryMax, summary);
      });
    }
    default:
      return false;
  }
}

}  // namespace pp::plugin
