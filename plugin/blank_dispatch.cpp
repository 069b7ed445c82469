// Blank messages: the handle names a registered blank; each code runs one operation of the blank.
#include <string>

#include "blank/rmt_blank.h"
#include "blank/window_link.h"
#include "hostlink/host_link.h"
#include "hostlink/object_manager.h"
#include "hostlink/param_block.h"
#include "plugin/descriptor.h"
#include "plugin/dispatchers.h"

namespace pp::plugin {

using hostlink::CheckBlockSize;
using hostlink::ObjectManager;
using hostlink::tBlock;
using hostlink::tBlockOutOfRange;
using hostlink::tObjectKind;
using hostlink::tRMTCall;
namespace {

using blank::tRMTBlank;

constexpr std::size_t kValue = PTH_VALUE_OFFSET;

// Block sizes a message needs; 0 for a message that needs no block.
constexpr std::uint32_t kNone = 0;

// The masked answer of a byte result in a dword field.
std::int32_t Masked(bool answer) { return (answer ? 1 : 0) & 0x7F; }

tRMTCall *CallProxy(const tBlock &b) {
  auto *registry = ObjectManager();
  return registry != nullptr ? registry->GetCallProxy(b.GetUInt32(kValue)) : nullptr;
}

class tBlankMessage {
 public:
  tBlankMessage(tRMTBlank &blank, void *block, std::int32_t &status) : blank_(blank), block_(block), status_(status) {}

  // Runs one code; false when the code is not handled (status 3).
  bool Run(std::uint32_t code, bool &result) {
    switch (code) {
      case PTM_BLANK_GET_STORED_TEXT: {
        if (!Need(14, result)) return true;
        const std::int32_t capacity = View().GetInt32(PTM_STORED_TEXT_LENGTH);
        if (capacity < 0) throw tBlockOutOfRange("negative capacity");
        auto *buffer = View().Bytes(PTM_STORED_TEXT, static_cast<std::size_t>(capacity)).data();
        std::int32_t length = capacity;
        result = blank_.GetStoredText(buffer, length, &status_);
        View().SetInt32(PTM_STORED_TEXT_LENGTH, length);
        return true;
      }
      case PTM_BLANK_GET_PROPERTY:
      case PTM_BLANK_SET_PROPERTY: {
        std::optional<tBlock> view;
        if (block_ != nullptr) view = View();
        tBlock *b = view ? &*view : nullptr;
        result = code == PTM_BLANK_GET_PROPERTY ? blank_.GetProperty(b, &status_) : blank_.SetProperty(b, &status_);
        return true;
      }
      case PTM_BLANK_CAN_CONNECT:
        return Answer(13, result, [&] { return blank_.CanConnect(); });
      case PTM_BLANK_CAN_DIAL_SIDE:
        return Answer(13, result, [&] { return blank_.CanDialSide(Side(kValue)); });
      case PTM_BLANK_HAS_SIDE_CALL:
        return Answer(13, result, [&] { return blank_.HasSideCall(Side(kValue)); });
      case PTM_BLANK_RESOLVE_NUMBER: {
        if (!Need(204, result)) return true;
        auto b = View();
        const auto forms = blank_.ResolveNumber(b.GetShortString(kValue, 64));
        b.SetShortString(74, 64, forms.form1);
        b.SetShortString(139, 64, forms.form2);
        return true;
      }
      case PTM_BLANK_REFRESH_WINDOW:
        return Do(kNone, result, [&] { blank_.RefreshWindow(); });
      case PTM_BLANK_UPDATE_WINDOW:
        return Do(kNone, result, [&] { blank_.UpdateWindow(); });
      case PTM_BLANK_TICK:
        return Do(kNone, result, [&] { blank_.Tick(); });
      case PTM_BLANK_HOST_NOTIFY:
        return Do(13, result, [&] { blank_.HostNotify(View().GetInt32(kValue)); });
      case PTM_BLANK_ATTACH_CALL:
        return Do(13, result, [&] { blank_.AttachCall(CallProxy(View())); });
      case PTM_BLANK_DETACH_CALL:
        return Do(13, result, [&] { blank_.DetachCall(CallProxy(View())); });
      case PTM_BLANK_CALL_CHANGED:
        return Do(17, result, [&] {
          auto b = View();
          const std::int32_t value = b.GetInt32(13);
          blank_.CallChanged(CallProxy(b), value);
        });
      case PTM_BLANK_CALL_TARIFF_DATA:
        return Do(13, result, [&] { blank_.CallTariffData(CallProxy(View())); });
      case PTM_BLANK_CALL_STATE_CHANGED:
        return Do(13, result, [&] { blank_.CallStateChanged(CallProxy(View())); });
      case PTM_BLANK_CALL_CHECK:
        return Do(13, result, [&] { blank_.CallCheck(CallProxy(View())); });
      case PTM_BLANK_CALL_QUERY:
        return Answer(13, result, [&] { return blank_.CallQuery(CallProxy(View())); });
      case PTM_BLANK_GET_DIAL_ADDRESS_LIST: {
        if (!Need(PT_DIAL_LIST_SIZE + 10, result)) return true;
        auto b = View();
        b.SetInt32(10, 0);
        if (const auto *list = blank_.GetDialAddressList(Side(kValue))) list->WriteTo(b, 10);
        return true;
      }
      case PTM_BLANK_CONNECTION_QUERY:
        return Answer(13, result, [&] { return blank_.ConnectionQuery(); });
      case PTM_BLANK_CONNECTION_EVENT:
        return Do(kNone, result, [&] { blank_.ConnectionEvent(); });
      case PTM_BLANK_CHECK_TALK_TIME_LEFT:
        return Answer(13, result, [&] { return blank_.CheckTalkTimeLeft(); });
      case PTM_BLANK_TALK_STARTED:
        return Do(kNone, result, [&] { blank_.TalkStarted(); });
      case PTM_BLANK_TALK_QUERY:
        return Answer(13, result, [&] { return blank_.TalkQuery(); });
      case PTM_BLANK_TALK_FINISHED:
        return Do(kNone, result, [&] { blank_.TalkFinished(); });
      case PTM_BLANK_TALK_EVENT:
        return Do(13, result, [&] { blank_.TalkEvent(View().GetByte(kValue)); });
      case PTM_BLANK_TALK_TIMES:
        return Do(14, result, [&] {
          auto b = View();
          blank_.TalkTimes(b.GetInt32(kValue), b.GetByte(13));
        });
      case PTM_BLANK_SHOW_WINDOW:
        return Do(13, result, [&] {
          auto b = View();
          blank_.ShowWindow(b.GetInt32(kValue));
          b.SetInt32(kValue, 0);
          if (auto *window = blank_.Window()) b.SetUInt32(kValue, window->Handle());
        });
      case PTM_BLANK_HIDE_WINDOW:
        return Do(kNone, result, [&] { blank_.HideWindow(); });
      case PTM_BLANK_GET_DESCRIPTION_TEXT:
        return Do(114, result, [&] {
          auto b = View();
          std::string text;
          blank_.GetDescriptionText(b.GetInt32(kValue), text);
          b.SetShortString(13, 100, text);
        });
      case PTM_BLANK_GET_SIDE_TEXT:
        return Do(119, result, [&] {
          auto b = View();
          std::string text;
          blank_.GetSideText(Side(13), b.GetInt32(kValue), text);
          b.SetShortString(14, 100, text);
        });
      case PTM_BLANK_TALK_STOPPED:
        return Do(kNone, result, [&] { blank_.TalkStopped(); });
      case PTM_BLANK_CALL_INFO_CHANGED:
        return Do(13, result, [&] { blank_.CallInfoChanged(CallProxy(View())); });
      case PTM_BLANK_GET_BLANK_FLAGS:
        return Do(13, result, [&] { View().SetInt32(kValue, blank_.GetBlankFlags()); });
      case PTM_BLANK_CAN_ARCHIVE:
        return Answer(13, result, [&] { return blank_.CanArchive(); });
      case PTM_BLANK_CAN_ANNUL:
        return Answer(13, result, [&] { return blank_.CanAnnul(); });
      case PTM_BLANK_CAN_POSTPONE:
        return Answer(13, result, [&] { return blank_.CanPostpone(); });
      case PTM_BLANK_ARCHIVE:
        return Answer(13, result, [&] { return blank_.CanArchive() && blank_.Archive(0); });
      case PTM_BLANK_ANNUL:
        return Answer(13, result, [&] { return blank_.CanAnnul() && blank_.Annul(0); });
      case PTM_BLANK_POSTPONE:
        return Answer(13, result, [&] { return blank_.CanPostpone() && blank_.Postpone(); });
      case PTM_BLANK_SET_VALUE_ARRAY:
        return Do(22, result, [&] {
          auto b = View();
          const auto values = b.GetDwordArray(14);
          blank_.SetValueArray(b.GetInt32(kValue), values, b.GetByte(13));
        });
      case PTM_BLANK_GET_HOST_VALUE:
        return Do(13, result, [&] { View().SetInt32(kValue, blank_.GetHostValue()); });
      case PTM_BLANK_CALL_ACCEPTABLE:
        return Answer(13, result, [&] { return blank_.CallAcceptable(CallProxy(View())); });
      default:
        return false;
    }
  }

 private:
  tBlock View() const { return tBlock::Of(block_); }
  char Side(std::size_t offset) const { return static_cast<char>(View().GetByte(offset)); }

  // The size check of a message with a minimum size: status 7 (2 without a block) and false when it
  // fails; status 0 and true when it passes.
  bool Need(std::uint32_t minimum, bool &result) {
    result = CheckBlockSize(block_, minimum, &status_);
    return result;
  }

  // A message whose operation writes nothing of its own; without a minimum size it needs no block.
  template <typename Op>
  bool Do(std::uint32_t minimum, bool &result, Op &&op) {
    if (minimum != kNone && !Need(minimum, result)) return true;
    op();
    status_ = PTS_OK;
    result = true;
    return true;
  }

  // A message that writes the operation's answer masked at offset 9.
  template <typename Op>
  bool Answer(std::uint32_t minimum, bool &result, Op &&op) {
    return Do(minimum, result, [&] {
      const bool answer = op();
      View().SetInt32(kValue, Masked(answer));
    });
  }

  tRMTBlank &blank_;
  void *block_;
  std::int32_t &status_;
};

}  // namespace

bool DispatchBlank(pt_handle handle, std::uint32_t code, void *block, std::int32_t &status) {
  status = PTS_NO_OBJECT;
  if (handle == 0) {
    // The one message that acts without a blank: the plug-in's window is hidden all the same.
    if (code == PTM_BLANK_HIDE_WINDOW) {
      if (auto *window = hostlink::HostLink().window.get()) window->Hide();
    }
    return false;
  }
  auto *registry = ObjectManager();
  const auto *entry = registry != nullptr ? registry->FindEntry(handle, tObjectKind::Blank) : nullptr;
  if (entry == nullptr) return false;
  status = PTS_NOT_HANDLED;
  bool result = false;
  try {
    tBlankMessage message(*static_cast<tRMTBlank *>(entry->object.get()), block, status);
    if (!message.Run(code, result)) {
      status = PTS_NOT_HANDLED;
      return false;
    }
  } catch (...) {
    status = PTS_ERROR;
    return false;
  }
  return result;
}

}  // namespace pp::plugin
