// Blank messages: the handle names a registered blank; each code runs one operation of the blank.
#include <optional>
#include <string>

#include "blank/rmt_blank.h"
#include "blank/window_link.h"
#include "hostlink/host_link.h"
#include "hostlink/object_manager.h"
#include "hostlink/param_block.h"
#include "plugin/dispatchers.h"
#include "plugin/message_table.h"

namespace pp::plugin {

using hostlink::ObjectManager;
using hostlink::tBlock;
using hostlink::tBlockOutOfRange;
using hostlink::tObjectKind;
using hostlink::tRMTCall;
namespace {

using blank::tRMTBlank;

// One message on its way to a handler: the block and status of the base plus the blank that the
// handle named. It is an aggregate, filled by position in DispatchBlank, so the order of the
// fields matters. The blank is borrowed from its registry entry.
struct tBlankMessage : tMessage {
  tRMTBlank &blank;

  // The side letter in the byte at `offset`.
  char Side(std::size_t offset) const { return static_cast<char>(View().GetByte(offset)); }
  // The proxy of the call handle at PTM_VALUE_OFFSET, registered on first use.
  tRMTCall *Call() const {
    // Without a registry the call is null, and the handlers pass that on to the blank's operation
    // unchecked.
    auto *registry = ObjectManager();
    return registry != nullptr ? registry->GetCallProxy(View().GetUInt32(PTM_VALUE_OFFSET)) : nullptr;
  }
};

using tRow = tMessageRow<tBlankMessage>;

// PTM_STORED_TEXT_LENGTH works both ways: the host puts the capacity of its buffer there and gets
// back the length the blank reports. The blank copies straight into the block, without a buffer in
// between.
bool GetStoredText(tBlankMessage &m) {
  auto b = m.View();
  const std::int32_t capacity = b.GetInt32(PTM_STORED_TEXT_LENGTH);
  // Must come before the cast to size_t, which would turn -1 into a huge count.
  if (capacity < 0) throw tBlockOutOfRange("negative capacity");
  auto *buffer = b.Bytes(PTM_STORED_TEXT, static_cast<std::size_t>(capacity)).data();
  std::int32_t length = capacity;
  const bool copied = m.blank.GetStoredText(buffer, length, &m.status);
  // Written whether or not the copy succeeded, so on failure the host still sees the length that
  // the blank left.
  b.SetInt32(PTM_STORED_TEXT_LENGTH, length);
  return copied;
}

// Property read and write check the block themselves, a missing one included.
bool Property(tBlankMessage &m, bool (tRMTBlank::*operation)(tBlock *, std::int32_t *)) {
  // Declared outside the condition because the operation gets a pointer to it, which must stay
  // valid during the call; without a block the pointer is null.
  std::optional<tBlock> view;
  if (m.block != nullptr) view = m.View();
  return (m.blank.*operation)(view ? &*view : nullptr, &m.status);
}

// Takes the number text from the block and writes two forms of it back, both from a single call of
// the blank, so they belong to the same input.
bool ResolveNumber(tBlankMessage &m) {
  auto b = m.View();
  const auto forms = m.blank.ResolveNumber(b.GetShortString(PTM_NUMBER_TEXT, PTM_NUMBER_MAX));
  b.SetShortString(PTM_NUMBER_FORM1, PTM_NUMBER_MAX, forms.form1);
  b.SetShortString(PTM_NUMBER_FORM2, PTM_NUMBER_MAX, forms.form2);
  return true;
}

// The call handle and the changed value lie in separate fields; a handle that gives no call still
// reaches the blank, as null.
bool CallChanged(tBlankMessage &m) {
  const std::int32_t value = m.View().GetInt32(PTM_CALL_CHANGED_VALUE);
  m.blank.CallChanged(m.Call(), value);
  return true;
}

bool GetDialAddressList(tBlankMessage &m) {
  auto b = m.View();
  // Zero goes in first, so when the blank has no list for this side the host reads an empty one
  // instead of whatever the block held. The message counts as handled either way.
  b.SetInt32(PTM_DIAL_LIST, 0);
  if (const auto *list = m.blank.GetDialAddressList(m.Side(PTM_DIAL_LIST_SIDE))) list->WriteTo(b, PTM_DIAL_LIST);
  return true;
}

// Both fields are input; nothing is written back to them.
bool TalkTimes(tBlankMessage &m) {
  auto b = m.View();
  m.blank.TalkTimes(b.GetInt32(PTM_VALUE_OFFSET), b.GetByte(PTM_TALK_TIMES_FLAG));
  return true;
}

bool ShowWindow(tBlankMessage &m) {
  auto b = m.View();
  // The dword at PTM_VALUE_OFFSET is the argument first and the answer afterwards, so it has to be
  // read before the next line clears it.
  m.blank.ShowWindow(b.GetInt32(PTM_VALUE_OFFSET));
  b.SetInt32(PTM_VALUE_OFFSET, 0);
  // Asked for after the show, so the handle is that of the window the blank has by then; 0 stays
  // when it has none.
  if (auto *window = m.blank.Window()) b.SetUInt32(PTM_VALUE_OFFSET, window->Handle());
  return true;
}

bool GetDescriptionText(tBlankMessage &m) {
  auto b = m.View();
  // Starts empty, so an operation that leaves it alone gives the host an empty string and not old
  // block contents.
  std::string text;
  m.blank.GetDescriptionText(b.GetInt32(PTM_VALUE_OFFSET), text);
  b.SetShortString(PTM_DESCRIPTION_TEXT, PTM_TEXT_MAX, text);
  return true;
}

// Like GetDescriptionText, with a side letter as a further input from its own field.
bool GetSideText(tBlankMessage &m) {
  auto b = m.View();
  std::string text;
  m.blank.GetSideText(m.Side(PTM_SIDE_TEXT_SIDE), b.GetInt32(PTM_VALUE_OFFSET), text);
  b.SetShortString(PTM_SIDE_TEXT, PTM_TEXT_MAX, text);
  return true;
}

bool SetValueArray(tBlankMessage &m) {
  auto b = m.View();
  // The array is located by the offset of its count, and the values are taken from the block
  // before the blank is called.
  const auto values = b.GetDwordArray(PTM_VALUES_COUNT);
  m.blank.SetValueArray(b.GetInt32(PTM_VALUE_OFFSET), values, b.GetByte(PTM_VALUES_FLAG));
  return true;
}

// Rows whose handler is one operation of the blank; the member pointer picks it, virtual as ever.
// An operation that writes nothing of its own: true and status 0.
template <auto Operation>
bool Run(tBlankMessage &m) {
  (m.blank.*Operation)();
  return true;
}
// The same on the call named at PTM_VALUE_OFFSET; the operation's own answer, if any, is not returned.
template <auto Operation>
bool RunOnCall(tBlankMessage &m) {
  (m.blank.*Operation)(m.Call());
  return true;
}
// An operation whose flag is answered masked at PTM_VALUE_OFFSET.
template <auto Operation>
bool Answer(tBlankMessage &m) {
  // The blank's flag becomes the handler's result by way of Masked, unlike in Run, which reports
  // true whatever happened.
  return m.Masked((m.blank.*Operation)());
}
// The field that brought the call handle also takes the answer. The handle is read while the
// argument is evaluated, before Masked writes, so the host must not expect to find it there
// afterwards.
template <auto Operation>
bool AnswerOnCall(tBlankMessage &m) {
  return m.Masked((m.blank.*Operation)(m.Call()));
}
// Here the same field brings the side letter, in its first byte, and is then overwritten by the
// answer.
template <auto Operation>
bool AnswerOnSide(tBlankMessage &m) {
  return m.Masked((m.blank.*Operation)(m.Side(PTM_VALUE_OFFSET)));
}

// Codes without a row (0x30004 to 0x3000E, 0x30013, 0x3002F to 0x30032, 0x30036 to 0x3003C) are not
// handled.
constexpr auto kBlankMessages = std::to_array<tRow>({
    {PTM_BLANK_GET_STORED_TEXT, PTM_STORED_TEXT_BLOCK_SIZE, GetStoredText},
    {PTM_BLANK_GET_PROPERTY, kNoBlock, [](tBlankMessage &m) { return Property(m, &tRMTBlank::GetProperty); }},
    {PTM_BLANK_SET_PROPERTY, kNoBlock, [](tBlankMessage &m) { return Property(m, &tRMTBlank::SetProperty); }},
    {PTM_BLANK_CAN_CONNECT, PTM_VALUE_BLOCK_SIZE, Answer<&tRMTBlank::CanConnect>},
    {PTM_BLANK_CAN_DIAL_SIDE, PTM_VALUE_BLOCK_SIZE, AnswerOnSide<&tRMTBlank::CanDialSide>},
    {PTM_BLANK_HAS_SIDE_CALL, PTM_VALUE_BLOCK_SIZE, AnswerOnSide<&tRMTBlank::HasSideCall>},
    {PTM_BLANK_RESOLVE_NUMBER, PTM_NUMBER_BLOCK_SIZE, ResolveNumber},
    {PTM_BLANK_REFRESH_WINDOW, kNoBlock, Run<&tRMTBlank::RefreshWindow>},
    {PTM_BLANK_UPDATE_WINDOW, kNoBlock, Run<&tRMTBlank::UpdateWindow>},
    {PTM_BLANK_TICK, kNoBlock, Run<&tRMTBlank::Tick>},
    {PTM_BLANK_HOST_NOTIFY, PTM_VALUE_BLOCK_SIZE,
     [](tBlankMessage &m) {
       m.blank.HostNotify(m.View().GetInt32(PTM_VALUE_OFFSET));
       return true;
     }},
    {PTM_BLANK_ATTACH_CALL, PTM_VALUE_BLOCK_SIZE, RunOnCall<&tRMTBlank::AttachCall>},
    {PTM_BLANK_DETACH_CALL, PTM_VALUE_BLOCK_SIZE, RunOnCall<&tRMTBlank::DetachCall>},
    {PTM_BLANK_CALL_CHANGED, PTM_CALL_CHANGED_BLOCK_SIZE, CallChanged},
    {PTM_BLANK_CALL_TARIFF_DATA, PTM_VALUE_BLOCK_SIZE, RunOnCall<&tRMTBlank::CallTariffData>},
    {PTM_BLANK_CALL_STATE_CHANGED, PTM_VALUE_BLOCK_SIZE, RunOnCall<&tRMTBlank::CallStateChanged>},
    {PTM_BLANK_CALL_CHECK, PTM_VALUE_BLOCK_SIZE, RunOnCall<&tRMTBlank::CallCheck>},
    {PTM_BLANK_CALL_QUERY, PTM_VALUE_BLOCK_SIZE, AnswerOnCall<&tRMTBlank::CallQuery>},
    {PTM_BLANK_GET_DIAL_ADDRESS_LIST, PTM_DIAL_LIST_BLOCK_SIZE, GetDialAddressList},
    {PTM_BLANK_CONNECTION_QUERY, PTM_VALUE_BLOCK_SIZE, Answer<&tRMTBlank::ConnectionQuery>},
    {PTM_BLANK_CONNECTION_EVENT, kNoBlock, Run<&tRMTBlank::ConnectionEvent>},
    {PTM_BLANK_CHECK_TALK_TIME_LEFT, PTM_VALUE_BLOCK_SIZE, Answer<&tRMTBlank::CheckTalkTimeLeft>},
    {PTM_BLANK_TALK_STARTED, kNoBlock, Run<&tRMTBlank::TalkStarted>},
    {PTM_BLANK_TALK_QUERY, PTM_VALUE_BLOCK_SIZE, Answer<&tRMTBlank::TalkQuery>},
    {PTM_BLANK_TALK_FINISHED, kNoBlock, Run<&tRMTBlank::TalkFinished>},
    {PTM_BLANK_TALK_EVENT, PTM_VALUE_BLOCK_SIZE,
     [](tBlankMessage &m) {
       // Takes the single byte at this offset, not the whole dword as HostNotify does.
       m.blank.TalkEvent(m.View().GetByte(PTM_VALUE_OFFSET));
       return true;
     }},
    {PTM_BLANK_TALK_TIMES, PTM_TALK_TIMES_BLOCK_SIZE, TalkTimes},
    {PTM_BLANK_SHOW_WINDOW, PTM_VALUE_BLOCK_SIZE, ShowWindow},
    {PTM_BLANK_HIDE_WINDOW, kNoBlock, Run<&tRMTBlank::HideWindow>},
    {PTM_BLANK_GET_DESCRIPTION_TEXT, PTM_DESCRIPTION_BLOCK_SIZE, GetDescriptionText},
    {PTM_BLANK_GET_SIDE_TEXT, PTM_SIDE_TEXT_BLOCK_SIZE, GetSideText},
    {PTM_BLANK_TALK_STOPPED, kNoBlock, Run<&tRMTBlank::TalkStopped>},
    {PTM_BLANK_CALL_INFO_CHANGED, PTM_VALUE_BLOCK_SIZE, RunOnCall<&tRMTBlank::CallInfoChanged>},
    {PTM_BLANK_GET_BLANK_FLAGS, PTM_VALUE_BLOCK_SIZE,
     [](tBlankMessage &m) {
       // Stored as a full number, which Answer can't do because it reduces the result to a masked
       // flag.
       m.View().SetInt32(PTM_VALUE_OFFSET, m.blank.GetBlankFlags());
       return true;
     }},
    {PTM_BLANK_CAN_ARCHIVE, PTM_VALUE_BLOCK_SIZE, Answer<&tRMTBlank::CanArchive>},
    {PTM_BLANK_CAN_ANNUL, PTM_VALUE_BLOCK_SIZE, Answer<&tRMTBlank::CanAnnul>},
    {PTM_BLANK_CAN_POSTPONE, PTM_VALUE_BLOCK_SIZE, Answer<&tRMTBlank::CanPostpone>},
    // Closing runs only when its check allows; otherwise the answer is 0.
    {PTM_BLANK_ARCHIVE, PTM_VALUE_BLOCK_SIZE,
     [](tBlankMessage &m) { return m.Masked(m.blank.CanArchive() && m.blank.Archive(0)); }},
    {PTM_BLANK_ANNUL, PTM_VALUE_BLOCK_SIZE,
     [](tBlankMessage &m) { return m.Masked(m.blank.CanAnnul() && m.blank.Annul(0)); }},
    {PTM_BLANK_POSTPONE, PTM_VALUE_BLOCK_SIZE,
     [](tBlankMessage &m) { return m.Masked(m.blank.CanPostpone() && m.blank.Postpone()); }},
    {PTM_BLANK_SET_VALUE_ARRAY, PTM_VALUES_BLOCK_SIZE, SetValueArray},
    {PTM_BLANK_GET_HOST_VALUE, PTM_VALUE_BLOCK_SIZE,
     [](tBlankMessage &m) {
       m.View().SetInt32(PTM_VALUE_OFFSET, m.blank.GetHostValue());
       return true;
     }},
    {PTM_BLANK_CALL_ACCEPTABLE, PTM_VALUE_BLOCK_SIZE, AnswerOnCall<&tRMTBlank::CallAcceptable>},
});

}  // namespace

// Finds the blank for a handle and runs the table row for the code. The status tells how far it
// got: PTS_NO_OBJECT until a blank is found, then PTS_NOT_HANDLED until a handler or RunRow sets
// another. DispatchMessage calls this for codes whose upper half is 0x0003 and copies status and
// result into the block header.
bool DispatchBlank(pt_handle handle, std::uint32_t code, void *block, std::int32_t &status) {
  status = PTS_NO_OBJECT;
  if (handle == 0) {
    // The one message that acts without a blank: the plug-in's window is hidden all the same.
    if (code == PTM_BLANK_HIDE_WINDOW) {
      // The host still gets false and PTS_NO_OBJECT, even when the window was hidden.
      if (auto *window = hostlink::HostLink().window.get()) window->Hide();
    }
    return false;
  }
  auto *registry = ObjectManager();
  // Searching by kind is what makes the static_cast below valid: a handle of another kind of
  // object must not come back as an entry here.
  const auto *entry = registry != nullptr ? registry->FindEntry(handle, tObjectKind::Blank) : nullptr;
  if (entry == nullptr) return false;
  status = PTS_NOT_HANDLED;
  // The message refers to the caller's status, so what a handler sets there is seen by
  // DispatchMessage without copying.
  tBlankMessage message{{block, status}, *static_cast<tRMTBlank *>(entry->object.get())};
  return RunRow(kBlankMessages, code, message);
}

}  // namespace pp::plugin
