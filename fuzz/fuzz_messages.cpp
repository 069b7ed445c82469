// fuzz_messages: sequences of messages through PT_ProcessMessage, with the host's answers to the
// plug-in's requests and the results of its dialogs taken from the same input (message_program.h).
// Each answer is checked against the interface (checked_send.h); a blank created is registered under a
// new non-zero handle; the blocks the plug-in sends the host state at least their header, and the host
// writes only inside the size they state.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/checked_send.h"
#include "fuzz/fake_stack.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/message_program.h"
#include "fuzz/plugin_session.h"
#include "hostlink/host_link.h"
#include "platform/os/clock.h"
#include "platform/os/input.h"
#include "platform/os/messages.h"
#include "platform/os/modal_loop.h"

namespace pp::fuzz {
namespace {

// Caps the steps of one input. RunStep reads at least one byte each time, so the loop ends without
// the cap too, but a long program of one-byte steps would otherwise run much longer.
constexpr int kMaxSteps = 256;

// The host's part of the input; none while the plug-in starts and after the input, when the model answers.
tFuzzInput *gHostInput = nullptr;
// Handles this input believes to be live. Created adds to it, Forget removes from it, and a
// restart or a new input empties it. PickHandle draws from it, and Created searches it for
// duplicates, so a stale entry would turn a reused handle into a false finding.
std::vector<pt_handle> gBlanks;
int gRestarts = 0;

// --- The host

// Writes the patches of an answer into the plug-in's block, inside the size it stated.
void Patch(tFuzzInput &in, std::uint8_t *block, std::uint32_t size) {
  // `size` must not be 0, since the offset is taken modulo it; FuzzHost ensures this by refusing
  // blocks below the header size. It also reads the size before answering, so a patch that
  // overwrites the block's own size field cannot widen the range of later patches.
  const int count = in.Byte() % 8;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t kind = in.Byte();
    // With size 20, an offset word of 25 becomes 5 and a length word of 100 is cut to 15, so the
    // patch ends exactly at the block's end.
    const std::uint32_t offset = in.U16() % size;
    const std::uint32_t length = std::min<std::uint32_t>(in.U16(), size - offset);
    if (kind & 1) {
      std::memset(block + offset, in.Byte(), length);
    } else {
      // Near the end of the input fewer than `length` bytes may come back, so the copy uses the
      // count actually read.
      const auto bytes = in.Bytes(length);
      std::memcpy(block + offset, bytes.data(), bytes.size());
    }
  }
}

std::int32_t PT_STDCALL FuzzHost(std::int32_t paymentType, pt_handle handle, std::uint32_t code, void *block,
                                 std::int32_t *status) {
  if (paymentType != 4) Fail("a host request with another payment type", code, paymentType);
  auto *bytes = static_cast<std::uint8_t *>(block);
  const std::uint32_t size = bytes != nullptr ? LoadU32(bytes) : 0;
  if (bytes != nullptr && size < PT_BLOCK_HEADER_SIZE) Fail("a host request block shorter than its header", code, size);
  // The checks above hold for the model's answers too; only the choice of answer depends on the
  // input being active.
  if (gHostInput == nullptr) return host::tHostModel::Callback(paymentType, handle, code, block, status);
  auto &in = *gHostInput;
  switch (static_cast<tAnswer>(in.Byte() % static_cast<std::uint8_t>(tAnswer::kCount))) {
    case tAnswer::Model:
      return host::tHostModel::Callback(paymentType, handle, code, block, status);
    case tAnswer::Decline:
      return 0;
    case tAnswer::Bytes: {
      // Both numbers are read even when there is no status pointer, so the same bytes are consumed
      // either way and later answers keep their place in the input.
      const auto result = in.I32();
      const auto code32 = in.I32();
      if (status != nullptr) *status = code32;
      if (bytes != nullptr) Patch(in, bytes, size);
      return result;
    }
    case tAnswer::ModelThenPatches:
    default: {
      // The model fills the block first and the patches then damage a plausible answer; in the
      // opposite order the model could overwrite them.
      const auto result = host::tHostModel::Callback(paymentType, handle, code, block, status);
      if (bytes != nullptr) Patch(in, bytes, size);
      return result;
    }
  }
}

std::int32_t ModalResult(tFuzzInput &in) { return kModalResults[in.Byte() % kModalResults.size()]; }

// Queues `count` operator input events read from `in` for `window` (tDialogEvent).
void QueueOperatorInput(tFuzzInput &in, std::uint32_t window, int count) {
  const os::tRect bounds = os::GetWindowBounds(window);
  for (int i = 0; i < count; ++i) {
    switch (static_cast<tDialogEvent>(in.Byte() % static_cast<std::uint8_t>(tDialogEvent::kCount))) {
      case tDialogEvent::Key: {
        const std::uint16_t key = kOperatorKeys[in.Byte() % kOperatorKeys.size()];
        const std::uint8_t shift = in.Byte();
        os::QueueInput(os::Key(key, (shift & 1 ? os::kShiftShift : 0) | (shift & 2 ? os::kShiftCtrl : 0) |
                                        (shift & 4 ? os::kShiftAlt : 0)));
        break;
      }
      case tDialogEvent::Character:
        os::QueueText(in.Bytes(1));
        break;
      case tDialogEvent::Click: {
        // Scales a byte to a position within the window's size: for a width of 200, byte 128 gives
        // 100 and byte 255 gives 199. An empty window counts as one pixel wide and high, which
        // gives 0.
        const int x = in.Byte() * std::max(bounds.width, 1) / 256;
        const int y = in.Byte() * std::max(bounds.height, 1) / 256;
        static constexpr os::tMouseButton kButtons[] = {os::tMouseButton::kLeft, os::tMouseButton::kLeftDouble,
                                                        os::tMouseButton::kRight};
        os::QueueInput(os::Click(window, {x, y}, kButtons[in.Byte() % 3]));
        break;
      }
      case tDialogEvent::Wait:
      default:
        os::QueueInput(os::AdvanceBy(std::int64_t{in.Byte()} * 100));
        break;
    }
  }
}

// The operator's input for the dialog: queued, so that the dialog's own loop takes it as it would
// take the keyboard and the mouse, and then its end, which only acts when the input left it open.
void AnswerDialog(std::uint32_t window) {
  if (gHostInput == nullptr) return CancelDialog(window);
  auto &in = *gHostInput;
  const std::uint8_t pick = in.Byte();
  // Low picks close the dialog at once, and the same byte selects the result, so this path costs
  // one byte of input.
  if (pick < kDialogEndsAt) {
    os::EndModal(window, kModalResults[pick % kModalResults.size()]);
    return;
  }
  QueueOperatorInput(in, window, in.Byte() % kMaxDialogEvents + 1);
  // The result is read now, not when the queued call runs: host requests made while the dialog
  // handles the events read from the same input and would change which byte is taken. The lambda
  // captures by value because it runs after this function has returned.
  const std::int32_t result = ModalResult(in);
  os::QueueInput(os::Call([window, result] { os::EndModal(window, result); }));
}

// --- Steps

pt_handle PickHandle(tFuzzInput &in) {
  // 0xFF takes any 32-bit value and 0xF0 to 0xFE a fixed handle; the rest choose a live blank, so
  // most picks reach a real object. With three blanks, pick 7 gives index 1. Without blanks the
  // answer is 0.
  const std::uint8_t pick = in.Byte();
  if (pick == 0xFF) return in.U32();
  if (pick >= 0xF0) return kFixedHandles[(pick - 0xF0u) % kFixedHandles.size()];
  return gBlanks.empty() ? 0 : gBlanks[pick % gBlanks.size()];
}

void Forget(pt_handle handle) { std::erase(gBlanks, handle); }

// A refused block (status 2) leaves the answer field as it was; otherwise it holds the new blank's
// handle exactly when the answer is true.
void Created(pt_handle handle, tAnswerSeen answer) {
  // Without a status pointer a refusal cannot be told from another failure, so a zero result is
  // then not checked against the answer field either.
  if (answer.result == 0 && (answer.status == PTS_ERROR || answer.status == kNoStatus)) return;
  if ((answer.result == 1) != (handle != 0)) Fail("module message 2 answered a handle that disagrees", 2, handle);
  if (handle == 0) return;
  // Only handles still in the list count, so a number may come back once its blank was freed.
  if (std::find(gBlanks.begin(), gBlanks.end(), handle) != gBlanks.end())
    Fail("a new blank got the handle of a live one", 2, handle);
  gBlanks.push_back(handle);
}

void MessageStep(tFuzzInput &in) {
  const pt_handle handle = PickHandle(in);
  const std::uint8_t pick = in.Byte();
  // A pick beyond the table sends an arbitrary code, with the bare header as its nominal size.
  const tCodeShape shape = pick < kCodes.size() ? kCodes[pick] : tCodeShape{in.U32(), PT_BLOCK_HEADER_SIZE};
  const std::uint8_t flags = in.Byte();
  const std::uint8_t sizePick = in.Byte();
  // The size varies around the nominal one by -4 to +4: a pick of 4 gives it exactly, 0 four bytes
  // less and 8 four more. This reaches both sides of a handler's size check; 0xFF instead states
  // any size up to 65535.
  const std::uint32_t stated =
      sizePick == 0xFF ? in.U16()
                       : static_cast<std::uint32_t>(std::max<std::int64_t>(0, shape.size + sizePick % 9 - 4));
  auto block = NewBlock(stated);
  // The payload starts behind the header, so it cannot alter the stated size. A block with nothing
  // behind its header has no room and takes no payload.
  const std::size_t room = block.size() > PT_BLOCK_HEADER_SIZE ? block.size() - PT_BLOCK_HEADER_SIZE : 0;
  const auto payload = in.Bytes(std::min<std::size_t>(in.U16(), room));
  std::memcpy(block.data() + PT_BLOCK_HEADER_SIZE, payload.data(), payload.size());

  const bool withBlock = !(flags & 1);
  const auto answer = Send(handle, shape.code, withBlock ? &block : nullptr, !(flags & 2));
  // The answer field is read only if the block was sent and is long enough to hold all four bytes
  // of it.
  if (shape.code == PTM_CREATE_BLANK && withBlock && stated >= PTM_CREATE_ANSWER + 4)
    Created(LoadU32(block.data() + PTM_CREATE_ANSWER), answer);
  // Message codes from the table or the input can free an object as well, so the list has to
  // follow here as it does in FreeObjectStep.
  if (shape.code == PTM_FREE_OBJECT && answer.result == 1) Forget(handle);
}

void CreateBlankStep(tFuzzInput &in) {
  // Pick 0 means the ordinary value in each of these choices. As reads past the end give zeros, a
  // cut-off input still asks for a blank with the usual host handle and session, a zero identity
  // and no text.
  const std::uint8_t hostPick = in.Byte();
  const pt_handle host = hostPick == 0 ? kHostBlank : hostPick == 1 ? 0 : hostPick == 2 ? 0x7002 : in.U32();
  const std::uint8_t sessionPick = in.Byte();
  const pt_handle session = sessionPick == 0 ? kSession : sessionPick == 1 ? 0 : in.U32();
  const std::uint8_t identityPick = in.Byte();
  std::int32_t low = 0, high = 0;
  // The identity is two halves: pick 1 sets both to -1, pick 2 only the low one, and higher picks
  // read both from the input.
  if (identityPick == 1) {
    low = high = -1;
  } else if (identityPick == 2) {
    low = -1;
  } else if (identityPick > 2) {
    low = in.I32();
    high = in.I32();
  }
  const auto text = in.Bytes(in.U16());

  auto block = CreateBlankBlock(host, session, low, high, text);
  const auto answer = Send(0, PTM_CREATE_BLANK, &block, true);
  Created(LoadU32(block.data() + PTM_CREATE_ANSWER), answer);
}

void FreeObjectStep(tFuzzInput &in) {
  const pt_handle handle = PickHandle(in);
  if (Send(handle, PTM_FREE_OBJECT, nullptr, true).result == 1) Forget(handle);
}

void StoredTextStep(tFuzzInput &in) {
  const pt_handle handle = PickHandle(in);
  const std::uint8_t pick = in.Byte();
  std::uint32_t capacity = 0;
  if (pick <= 1) {
    // The probe's capacity field is zero, so this first call serves to learn the length. Pick 0
    // then offers exactly that length and pick 1 one byte less: for a text of 10 bytes, 10 and 9.
    // The limit of 0xFFFF bounds the second block's allocation.
    auto probe = NewBlock(PTM_STORED_TEXT + 1);
    Send(handle, PTM_BLANK_GET_STORED_TEXT, &probe, true);
    capacity = std::min<std::uint32_t>(LoadU32(probe.data() + PTM_STORED_TEXT_LENGTH), 0xFFFF);
    if (pick == 1 && capacity > 0) --capacity;
  } else {
    capacity = in.U16();
  }
  auto block = NewBlock(PTM_STORED_TEXT + std::max<std::uint32_t>(capacity, 1));
  StoreU32(block.data() + PTM_STORED_TEXT_LENGTH, capacity);
  Send(handle, PTM_BLANK_GET_STORED_TEXT, &block, true);
}

void PropertyStep(tFuzzInput &in) {
  const pt_handle handle = PickHandle(in);
  const std::uint32_t code = in.Byte() & 1 ? PTM_BLANK_SET_PROPERTY : PTM_BLANK_GET_PROPERTY;
  const std::uint32_t id = in.Byte();
  const std::uint8_t capacityPick = in.Byte();
  const std::uint32_t capacity = capacityPick == 0xFF ? in.U32() : capacityPick;
  const std::uint8_t offsetPick = in.Byte();
  // Pick 0 points at the 16 value bytes placed right behind the fields, pick 1 at the start of the
  // block, and others anywhere. Capacity is chosen independently, so it may claim more than those
  // 16 bytes.
  const std::uint32_t offset = offsetPick == 0 ? PTM_PROPERTY_BLOCK_SIZE : offsetPick == 1 ? 0 : in.U32();
  auto block = NewBlock(PTM_PROPERTY_BLOCK_SIZE + 16);
  StoreU32(block.data() + PTM_PROPERTY_ID, id);
  StoreU32(block.data() + PTM_PROPERTY_CAPACITY, capacity);
  StoreU32(block.data() + PTM_PROPERTY_OFFSET, offset);
  const auto value = in.Bytes(16);
  std::memcpy(block.data() + PTM_PROPERTY_BLOCK_SIZE, value.data(), value.size());
  Send(handle, code, &block, true);
}

void WindowStep(tFuzzInput &in) {
  switch (in.Byte() % 4) {
    case 0: {
      auto block = WindowTextBlock(PTM_SHOW_STORED_BLOCK_SIZE, PTM_SHOW_STORED_TEXT_LENGTH, PTM_SHOW_STORED_TEXT_OFFSET,
                                   in.Bytes(in.U16()));
      Send(0, PTM_WINDOW_SHOW_STORED, &block, true);
      return;
    }
    case 1:
      Send(0, PTM_WINDOW_HIDE, nullptr, true);
      return;
    case 2: {
      auto block = NewBlock(PTM_POSITION_BLOCK_SIZE);
      Send(0, PTM_WINDOW_GET_POSITION, &block, true);
      return;
    }
    default: {
      auto block =
          WindowTextBlock(PTM_SUMMARY_BLOCK_SIZE, PTM_SUMMARY_TEXT_LENGTH, PTM_SUMMARY_TEXT_OFFSET, in.Bytes(in.U16()));
      Send(0, PTM_WINDOW_GET_SUMMARY, &block, true);
      return;
    }
  }
}

void MacroStep(tFuzzInput &in) {
  const pt_handle handle = PickHandle(in);
  const std::uint8_t pick = in.Byte();
  // Raw bytes may fill the whole width and leave no terminating zero. A listed name must fit the
  // width, as it is copied without a check.
  char name[PTM_MACRO_NAME_WIDTH] = {};
  if (pick < kMacroNames.size()) {
    std::memcpy(name, kMacroNames[pick].data(), kMacroNames[pick].size());
  } else {
    const auto raw = in.Bytes(sizeof name);
    std::memcpy(name, raw.data(), raw.size());
  }
  const std::uint32_t area = in.Byte();
  const std::uint16_t capacity = in.U16();
  const std::int32_t argument = in.I32();
  auto block = NewBlock(PTM_MACRO_BLOCK_SIZE + area);
  // The blank's handle travels inside the block; the message itself goes to handle 0.
  StoreU32(block.data() + PTM_MACRO_BLANK, handle);
  std::memcpy(block.data() + PTM_MACRO_NAME, name, sizeof name);
  StoreU32(block.data() + PTM_MACRO_AREA_LENGTH, area);
  StoreU32(block.data() + PTM_MACRO_AREA_OFFSET, area != 0 ? PTM_MACRO_BLOCK_SIZE : 0);
  StoreU32(block.data() + PTM_MACRO_NUMBER, static_cast<std::uint32_t>(argument));
  // The typed value record: its data capacity at bytes 1 and 2 of the area.
  if (area >= PT_MACRO_VALUE_DATA) {
    // Stored low byte first: 0x0123 becomes 0x23, 0x01. The capacity is not tied to the area,
    // which is at most 255 bytes, so the record can claim more than the block holds.
    block[PTM_MACRO_BLOCK_SIZE + PT_MACRO_VALUE_LENGTH] = static_cast<std::uint8_t>(capacity);
    block[PTM_MACRO_BLOCK_SIZE + PT_MACRO_VALUE_LENGTH + 1] = static_cast<std::uint8_t>(capacity >> 8);
  }
  Send(0, PTM_EXPAND_MACRO, &block, true);
}

void RunStep(tFuzzInput &in, tPluginSession &session) {
  switch (static_cast<tStep>(in.Byte() % static_cast<std::uint8_t>(tStep::kCount))) {
    case tStep::Message:
      return MessageStep(in);
    case tStep::CreateBlank:
      return CreateBlankStep(in);
    case tStep::FreeObject:
      return FreeObjectStep(in);
    case tStep::StoredText:
      return StoredTextStep(in);
    case tStep::Property:
      return PropertyStep(in);
    case tStep::Window:
      return WindowStep(in);
    case tStep::Macro:
      return MacroStep(in);
    case tStep::AdvanceClock:
      return os::AdvanceClock(std::int64_t{in.U16()} * 50);
    case tStep::Operator: {
      // The count is read before looking for the window, so that byte is consumed either way; the
      // events themselves are read only when there is a window to receive them.
      const int count = in.Byte() % kMaxDialogEvents + 1;
      if (const auto &window = hostlink::HostLink().window) {
        QueueOperatorInput(in, window->Handle(), count);
        os::ProcessMessages();
      }
      return;
    }
    case tStep::Restart:
    default:
      // The mark byte is consumed even when no restart follows. Once the limit is reached the step
      // does nothing more, and the dpi byte stays for the next step.
      if (in.Byte() != kRestartMark || gRestarts == kMaxRestarts) return;
      ++gRestarts;
      session.Restart(kScreenDpis[in.Byte() % kScreenDpis.size()]);
      // Handles from before the restart must go: if the new session issued one of those numbers
      // again, Created would report it as a live duplicate.
      gBlanks.clear();
      return;
  }
}

}  // namespace
}  // namespace pp::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace pp::fuzz;
  FreeLeftFakeFrames();
  tFuzzInput whole(data, size);
  // The first two bytes give the program's length and what follows the program belongs to the
  // host: 50 bytes with a length of 30 leave 18 for the host. A length beyond the input takes
  // everything, and the host's part then reads as zeros. Separate readers keep a changed step from
  // shifting the host's answers.
  const std::size_t programLength = whole.U16();
  const auto program = whole.Bytes(programLength);
  const auto host = whole.Bytes(size);
  tFuzzInput in(reinterpret_cast<const std::uint8_t *>(program.data()), program.size());
  tFuzzInput hostInput(reinterpret_cast<const std::uint8_t *>(host.data()), host.size());
  gBlanks.clear();
  gRestarts = 0;
  {
    // The plug-in's start, which only the first input of a process meets, and the clearing up after
    // the input are answered by the model: answered from the input, the start would shift every
    // answer after it, and an input would run otherwise alone than after others.
    gHostInput = nullptr;
    tPluginSession session(&FuzzHost, &AnswerDialog);
    gHostInput = &hostInput;
    for (int step = 0; step < kMaxSteps && !in.Empty(); ++step) RunStep(in, session);
    // Must come before the brace below, where the session is destroyed: requests and dialogs
    // during its clean-up then find no input. It also keeps the pointer from outliving
    // `hostInput`, which is local to this call.
    gHostInput = nullptr;
  }
  return 0;
}
