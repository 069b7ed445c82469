// The message dispatch as a host sees it: the real pt_PP loaded at run time, the host model as its
// host, and blocks built byte by byte. Covers the common frame, every range, the masked answers,
// properties, blank creation and freeing, the class-level messages, the window messages and blocks
// whose fields point outside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/model/host_model.h"
#include "platform/os/window_handles.h"
#include "platform/rtl/cp1251.h"
#include "pt_pp/plugin_api.h"
#include "tests/common/message_block.h"
#include "tests/common/plugin_library.h"

namespace {

using namespace pp::literals;
using pp::test::tMessageBlock;

// The host's own name for its blank. It goes into creation messages at offset 9 and comes back as
// the handle on requests the plug-in sends to the host; messages to the plug-in use the handle it
// answers at offset 33 instead.
constexpr pt_handle kHostBlank = 0x7001;

// Gives each test a freshly initialised plug-in and a host that knows one blank. Tests build a
// block, pass it through Send, and then check three places: the returned result, the status
// pointer and the block as written back. CreateBlank supplies the live handle most blank messages
// need.
class Dispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    // The callback handed to Initialize carries no object pointer, so the model is activated and
    // filled before the plug-in gets a chance to call it.
    host.Activate();
    host.Data().SetSetting(1, 12);
    pp::host::tHostBlank blank;
    blank.handle = kHostBlank;
    blank.orderNumber = 345;
    host.Data().PutBlank(blank);
    std::int32_t status = -1;
    // A fatal failure in SetUp keeps gtest from running the test body, so no test sends messages
    // to a plug-in that did not start.
    ASSERT_TRUE(lib.Initialize(1, nullptr, nullptr, &pp::host::tHostModel::Callback, &status));
  }
  void TearDown() override { lib.Finalize(nullptr); }

  // Sends a message; answers the result, with the caller's status in `status`.
  bool Send(pt_handle handle, std::uint32_t code, tMessageBlock *block, std::int32_t *status = nullptr) {
    // Starts at -1 so that a status the plug-in never wrote does not look like PTS_OK.
    std::int32_t local = -1;
    // A null block is passed on as a null pointer, which is a case of its own: messages without
    // payload accept it, those with a minimum size answer PTS_ERROR.
    const bool result = lib.ProcessMessage(handle, code, block != nullptr ? block->Get() : nullptr, &local) != 0;
    if (status != nullptr) *status = local;
    return result;
  }

  // Module message 2 with the given identity and, when not empty, a stored text placed after the
  // fields; answers the block as written back.
  tMessageBlock CreateMessage(std::int32_t low, std::int32_t high, std::string_view text = {}) {
    // The fields end at 37 and the text follows them directly. The 14 bytes of
    // "0=1\r\n99.-1=1\r\n" give a block of 51 bytes with the text at 37 to 50.
    tMessageBlock block(static_cast<std::uint32_t>(37 + text.size()));
    block.SetU32(9, kHostBlank);
    block.SetU32(13, 0);
    block.SetI32(17, low);
    block.SetI32(21, high);
    if (!text.empty()) {
      block.SetI32(25, static_cast<std::int32_t>(text.size()));
      block.SetI32(29, 37);
      block.SetText(37, text);
    }
    // The result is dropped here; callers read the outcome from the header status and the new
    // handle from offset 33.
    Send(0, PTM_CREATE_BLANK, &block);
    return block;
  }
  // Uses EXPECT because ASSERT needs a function returning void. After a failed creation the test
  // therefore goes on with whatever offset 33 holds.
  pt_handle CreateBlank() {
    const auto block = CreateMessage(0, 0);
    EXPECT_EQ(block.Status(), PTS_OK);
    return block.U32(33);
  }

  // Members are destroyed in reverse order, so the host model goes before the library. TearDown
  // has to finalize the plug-in first, while its host still exists.
  pp::test::tPluginLibrary lib;
  pp::host::tHostModel host;
};

// --- Common frame and ranges

TEST_F(Dispatch, CodesOutsideTheRangesAreNotHandledWithTheHeaderWritten) {
  for (const std::uint32_t code : {0x40001u, 0x10001u, 0x20003u, 0x0007u, 0x0000u, 0x50005u, 0x50000u}) {
    // Nine bytes is the bare header: the status at 4, the result byte at 8, payload from 9 on. It
    // is the smallest block that can carry an answer back.
    tMessageBlock block(9);
    std::int32_t status = -1;
    EXPECT_FALSE(Send(0, code, &block, &status)) << std::hex << code;
    EXPECT_EQ(status, PTS_NOT_HANDLED) << std::hex << code;
    EXPECT_EQ(block.Status(), PTS_NOT_HANDLED) << std::hex << code;
    EXPECT_EQ(block.Result(), 0);
  }
}

// The handle is valid and this message even accepts a null block, so the stated size of 5 is the
// one thing left to refuse. The status then travels through the pointer alone, because the header
// has no room for it.
TEST_F(Dispatch, BlockShorterThanTheHeaderIsLeftUntouched) {
  const pt_handle blank = CreateBlank();
  // The second argument adds real bytes behind the stated size. A stray write lands there and can
  // be seen, instead of running out of the buffer.
  tMessageBlock block(5, 8);
  block.Fill(4, 8, 0xAB);
  std::int32_t status = -1;
  EXPECT_FALSE(Send(blank, PTM_BLANK_REFRESH_WINDOW, &block, &status));
  EXPECT_EQ(status, PTS_BLOCK_TOO_SMALL);
  EXPECT_EQ(block.U32(4), 0xABABABABu);
  EXPECT_EQ(block.Byte(8), 0xAB);
}

// --- One guard for every range

// A message of each range whose count, capacity or area reaches past the block's stated end: status 2
// through the status pointer and in the block header, result 0, nothing written past the end.
TEST_F(Dispatch, AFieldOutsideTheBlockAnswersErrorInTheStatusAndTheHeader) {
  const pt_handle blank = CreateBlank();
  // One 32-bit field to write into the block before it is sent.
  struct tField {
    std::size_t offset;
    std::int32_t value;
  };
  // The size is what the block claims to be; the test adds 16 guard bytes behind it.
  struct tCase {
    const char *what;
    pt_handle handle;
    std::uint32_t code;
    std::uint32_t size;
    std::vector<tField> fields;
  };
  // Most cases miss by a few bytes. The template area has room for 4 bytes and claims 8; the help
  // area has 4 but needs 5, its capacity plus a terminator; the text to show starts 6 bytes before
  // the end and claims 10; the text to summarise is one byte long and starts exactly at the end.
  const std::vector<tCase> cases = {
      {"module: template ids past the end",
       0,
       PTM_GET_TEMPLATE_IDS,
       PTM_TEMPLATE_IDS + 4,
       {{PTM_TEMPLATE_IDS_CAPACITY, 8}}},
      {"module: help text area past the end",
       0,
       PTM_GET_MACRO_HELP,
       PTM_HELP_BLOCK_SIZE + 4,
       {{PTM_HELP_CAPACITY, 4}, {PTM_HELP_OFFSET, PTM_HELP_BLOCK_SIZE}}},
      {"blank: stored text capacity past the end",
       blank,
       PTM_BLANK_GET_STORED_TEXT,
       PTM_STORED_TEXT + 4,
       {{PTM_STORED_TEXT_LENGTH, 5}}},
      {"blank: value count past the end",
       blank,
       PTM_BLANK_SET_VALUE_ARRAY,
       PTM_VALUES_BLOCK_SIZE,
       {{PTM_VALUES_COUNT, 2}}},
      {"window: text to show past the end",
       0,
       PTM_WINDOW_SHOW_STORED,
       PTM_SHOW_STORED_BLOCK_SIZE,
       {{PTM_SHOW_STORED_TEXT_LENGTH, 10}, {PTM_SHOW_STORED_TEXT_OFFSET, PTM_SHOW_STORED_BLOCK_SIZE - 6}}},
      {"window: text to summarise past the end",
       0,
       PTM_WINDOW_GET_SUMMARY,
       PTM_SUMMARY_BLOCK_SIZE,
       {{PTM_SUMMARY_TEXT_LENGTH, 1}, {PTM_SUMMARY_TEXT_OFFSET, PTM_SUMMARY_BLOCK_SIZE}}},
  };
  for (const auto &[what, handle, code, size, fields] : cases) {
    tMessageBlock block(size, 16);
    // Neither value is a possible answer here, so finding PTS_ERROR and 0 afterwards proves that
    // both header fields were written and not merely left alone.
    block.SetI32(PT_BLOCK_STATUS_OFFSET, 0x7777);
    block.SetByte(PT_BLOCK_RESULT_OFFSET, 0xAB);
    for (const auto &[offset, value] : fields) block.SetI32(offset, value);
    block.Fill(size, 16, 0xEE);
    std::int32_t status = -1;
    EXPECT_FALSE(Send(handle, code, &block, &status)) << what;
    EXPECT_EQ(status, PTS_ERROR) << what;
    EXPECT_EQ(block.Status(), PTS_ERROR) << what;
    EXPECT_EQ(block.Result(), 0) << what;
    const auto &bytes = block.Bytes();
    // The guard bytes start right at the stated end, so a single byte written past it fails the
    // check.
    EXPECT_TRUE(std::all_of(bytes.begin() + size, bytes.end(), [](std::uint8_t b) { return b == 0xEE; })) << what;
  }
}

// --- Blank creation and freeing

TEST_F(Dispatch, CreatesAndFreesABlank) {
  // Follows one blank through its whole life: created, used, freed, freed again and then addressed
  // once more.
  const auto created = CreateMessage(0, 0);
  EXPECT_EQ(created.Status(), PTS_OK);
  EXPECT_EQ(created.Result(), 1);
  const pt_handle blank = created.U32(33);
  // Fatal, since the rest of the test is meaningless with a null handle.
  ASSERT_NE(blank, 0u);
  EXPECT_NE(blank, kHostBlank) << "a blank is named by its own plug-in handle";

  std::int32_t status = -1;
  EXPECT_TRUE(Send(blank, PTM_BLANK_REFRESH_WINDOW, nullptr, &status));
  EXPECT_TRUE(Send(blank, PTM_FREE_OBJECT, nullptr, &status));
  EXPECT_EQ(status, PTS_OK);
  // Freeing twice is told apart from using a freed blank: the second free answers false with
  // PTS_OK, while an ordinary blank message on the same handle answers PTS_NO_OBJECT.
  EXPECT_FALSE(Send(blank, PTM_FREE_OBJECT, nullptr, &status)) << "the entry is gone";
  EXPECT_EQ(status, PTS_OK);
  EXPECT_FALSE(Send(blank, PTM_BLANK_REFRESH_WINDOW, nullptr, &status));
  EXPECT_EQ(status, PTS_NO_OBJECT);
}

// If a number were handed out again, a handle the host kept from a freed blank would silently
// reach the new one.
TEST_F(Dispatch, HandlesOfBlanksAreNeverReused) {
  const pt_handle first = CreateBlank();
  // The free has to come between the two creations; two blanks alive together would differ in any
  // case.
  Send(first, PTM_FREE_OBJECT, nullptr);
  const pt_handle second = CreateBlank();
  EXPECT_NE(first, second);
}

// The identity is the pair at offsets 17 and 21, and -1 stands for an unknown half. Creation fails
// only when both are -1, and then no handle is answered.
TEST_F(Dispatch, ABlankWithoutIdentityIsNotCreated) {
  const auto block = CreateMessage(-1, -1);
  EXPECT_EQ(block.Status(), PTS_CREATE_FAILED);
  EXPECT_EQ(block.Result(), 0);
  EXPECT_EQ(block.U32(33), 0u);
  // Only one half unknown is still an identity.
  EXPECT_EQ(CreateMessage(-1, 0).Status(), PTS_OK);
}

TEST_F(Dispatch, ABlankFromAStoredTextIsCreated) {
  const auto block = CreateMessage(3, 4, "0=1\r\n99.-1=1\r\n");
  EXPECT_EQ(block.Status(), PTS_OK);
  EXPECT_NE(block.U32(33), 0u);
}

// Three refusals with different codes: a missing block is PTS_ERROR, a block of 36 bytes, one
// below the fields' end at 37, is PTS_BLOCK_TOO_SMALL, and a text area leaving the block is
// PTS_ERROR again.
TEST_F(Dispatch, CreationRefusesShortBlocksAndAreasOutsideTheBlock) {
  std::int32_t status = -1;
  EXPECT_FALSE(Send(0, PTM_CREATE_BLANK, nullptr, &status));
  EXPECT_EQ(status, PTS_ERROR);

  tMessageBlock shortBlock(36);
  EXPECT_FALSE(Send(0, PTM_CREATE_BLANK, &shortBlock, &status));
  EXPECT_EQ(status, PTS_BLOCK_TOO_SMALL);

  // The stored text would reach 10 bytes past the block's end: refused, the answer field untouched.
  tMessageBlock outside(37, 16);
  outside.SetI32(17, 0);
  outside.SetI32(25, 10);
  outside.SetI32(29, 37);
  // The marker distinguishes a field that was left alone from one that was answered with 0.
  outside.SetU32(33, 0xCDCDCDCD);
  EXPECT_FALSE(Send(0, PTM_CREATE_BLANK, &outside, &status));
  EXPECT_EQ(status, PTS_ERROR);
  EXPECT_EQ(outside.Status(), PTS_ERROR);
  EXPECT_EQ(outside.U32(33), 0xCDCDCDCDu);
}

TEST_F(Dispatch, ANegativeOrZeroTextAreaMeansNoStoredText) {
  // A length or offset of zero or less switches the text off before any bounds check. Length 5 at
  // offset 0 would even lie inside the block, yet it is ignored and not read as text. Only when
  // both are positive can the area be refused for leaving the block.
  for (const auto &[length, offset] : std::vector<std::pair<std::int32_t, std::int32_t>>{{5, -3}, {-5, 37}, {5, 0}}) {
    tMessageBlock block(37);
    block.SetU32(9, kHostBlank);
    block.SetI32(25, length);
    block.SetI32(29, offset);
    std::int32_t status = -1;
    EXPECT_TRUE(Send(0, PTM_CREATE_BLANK, &block, &status)) << length << " " << offset;
    EXPECT_EQ(status, PTS_OK);
  }
}

// Freeing is the lenient message: neither an unknown nor a null handle is an error in the status.
// The host can tell from the false result alone that nothing was freed.
TEST_F(Dispatch, FreeingAnUnknownHandleAnswersFalseWithStatusZero) {
  std::int32_t status = -1;
  EXPECT_FALSE(Send(0x5555, PTM_FREE_OBJECT, nullptr, &status));
  EXPECT_EQ(status, PTS_OK);
  EXPECT_FALSE(Send(0, PTM_FREE_OBJECT, nullptr, &status));
  EXPECT_EQ(status, PTS_OK);
}

// --- Blank messages: handles, sizes and shapes

TEST_F(Dispatch, UnknownAndNullBlankHandlesAnswerNoObject) {
  const pt_handle blank = CreateBlank();
  // The list holds null, an arbitrary number and a value well above the one blank created here.
  // The block has the full 13 bytes this message needs, so the handle alone causes the refusal.
  for (const pt_handle handle : {pt_handle{0}, pt_handle{0x4242}, blank + 1000}) {
    tMessageBlock block(13);
    std::int32_t status = -1;
    EXPECT_FALSE(Send(handle, PTM_BLANK_CAN_ARCHIVE, &block, &status));
    EXPECT_EQ(status, PTS_NO_OBJECT);
    EXPECT_EQ(block.Status(), PTS_NO_OBJECT);
  }
}

TEST_F(Dispatch, AProxyHandleIsNotABlank) {
  // A call proxy registered under some handle is not taken for a blank.
  const pt_handle blank = CreateBlank();
  // The call handle travels in the field at 9, and the message leaves a proxy registered under it.
  // The tick sent to that handle needs no block, so only the lookup of the handle can turn it
  // down.
  tMessageBlock attach(13);
  attach.SetU32(9, blank + 1);
  Send(blank, PTM_BLANK_CALL_CHECK, &attach);
  std::int32_t status = -1;
  EXPECT_FALSE(Send(blank + 1, PTM_BLANK_TICK, nullptr, &status));
  EXPECT_EQ(status, PTS_NO_OBJECT);
}

TEST_F(Dispatch, MessagesWithoutPayloadWorkWithAndWithoutABlock) {
  const pt_handle blank = CreateBlank();
  // The same blank receives all of these in turn, each once with a bare header and once with a
  // null block. The order is part of the test: the window is hidden and the talk finished without
  // ever having been shown or started.
  for (const std::uint32_t code :
       {PTM_BLANK_REFRESH_WINDOW, PTM_BLANK_UPDATE_WINDOW, PTM_BLANK_TICK, PTM_BLANK_CONNECTION_EVENT,
        PTM_BLANK_TALK_STARTED, PTM_BLANK_TALK_FINISHED, PTM_BLANK_HIDE_WINDOW, PTM_BLANK_TALK_STOPPED}) {
    tMessageBlock block(9);
    std::int32_t status = -1;
    EXPECT_TRUE(Send(blank, code, &block, &status)) << std::hex << code;
    EXPECT_EQ(status, PTS_OK);
    EXPECT_EQ(block.Status(), PTS_OK);
    EXPECT_EQ(block.Result(), 1);
    EXPECT_TRUE(Send(blank, code, nullptr, &status)) << std::hex << code;
    EXPECT_EQ(status, PTS_OK);
  }
}

// A message code with the smallest stated block size, in bytes, that it accepts.
struct tSizedCode {
  std::uint32_t code;
  std::uint32_t minimum;
};

// Sends each code with a null block, with one byte too few and with exactly the minimum. The last
// step shows that the limit is not set too high.
TEST_F(Dispatch, MessagesWithAMinimumSizeRefuseShortAndMissingBlocks) {
  const pt_handle blank = CreateBlank();
  // The minimum is the 9-byte header plus the fixed fields. One dword gives 13 and two give 17;
  // the property messages carry id, capacity and offset, so 21; the number resolution carries
  // three strings of 65 bytes, so 9 + 195 = 204. A changed field layout has to change its row here
  // too.
  const std::vector<tSizedCode> codes = {
      {PTM_BLANK_GET_STORED_TEXT, 14},
      {PTM_BLANK_GET_PROPERTY, 21},
      {PTM_BLANK_SET_PROPERTY, 21},
      {PTM_BLANK_CAN_CONNECT, 13},
      {PTM_BLANK_CAN_DIAL_SIDE, 13},
      {PTM_BLANK_HAS_SIDE_CALL, 13},
      {PTM_BLANK_RESOLVE_NUMBER, 204},
      {PTM_BLANK_HOST_NOTIFY, 13},
      {PTM_BLANK_ATTACH_CALL, 13},
      {PTM_BLANK_DETACH_CALL, 13},
      {PTM_BLANK_CALL_CHANGED, 17},
      {PTM_BLANK_CALL_TARIFF_DATA, 13},
      {PTM_BLANK_CALL_STATE_CHANGED, 13},
      {PTM_BLANK_CALL_CHECK, 13},
      {PTM_BLANK_CALL_QUERY, 13},
      {PTM_BLANK_GET_DIAL_ADDRESS_LIST, 4425},
      {PTM_BLANK_CONNECTION_QUERY, 13},
      {PTM_BLANK_CHECK_TALK_TIME_LEFT, 13},
      {PTM_BLANK_TALK_QUERY, 13},
      {PTM_BLANK_TALK_EVENT, 13},
      {PTM_BLANK_TALK_TIMES, 14},
      {PTM_BLANK_SHOW_WINDOW, 13},
      {PTM_BLANK_GET_DESCRIPTION_TEXT, 114},
      {PTM_BLANK_GET_SIDE_TEXT, 119},
      {PTM_BLANK_CALL_INFO_CHANGED, 13},
      {PTM_BLANK_GET_BLANK_FLAGS, 13},
      {PTM_BLANK_CAN_ARCHIVE, 13},
      {PTM_BLANK_CAN_ANNUL, 13},
      {PTM_BLANK_CAN_POSTPONE, 13},
      {PTM_BLANK_ARCHIVE, 13},
      {PTM_BLANK_ANNUL, 13},
      {PTM_BLANK_POSTPONE, 13},
      {PTM_BLANK_SET_VALUE_ARRAY, 22},
      {PTM_BLANK_GET_HOST_VALUE, 13},
      {PTM_BLANK_CALL_ACCEPTABLE, 13},
  };
  for (const auto &[code, minimum] : codes) {
    std::int32_t status = -1;
    EXPECT_FALSE(Send(blank, code, nullptr, &status)) << std::hex << code;
    EXPECT_EQ(status, PTS_ERROR) << std::hex << code;

    tMessageBlock shortBlock(minimum - 1);
    EXPECT_FALSE(Send(blank, code, &shortBlock, &status)) << std::hex << code;
    EXPECT_EQ(status, PTS_BLOCK_TOO_SMALL) << std::hex << code;
    EXPECT_EQ(shortBlock.Status(), PTS_BLOCK_TOO_SMALL) << std::hex << code;

    // The smallest block of the stored text has no room for it: refused with status 0.
    tMessageBlock block(minimum);
    // The two property messages are refused because nothing in the block names a valid property
    // and area. They answer an error status that is not checked in this test, which is why the
    // status check below leaves them out.
    EXPECT_EQ(Send(blank, code, &block, &status),
              code != PTM_BLANK_GET_PROPERTY && code != PTM_BLANK_SET_PROPERTY && code != PTM_BLANK_GET_STORED_TEXT)
        << std::hex << code;
    if (code != PTM_BLANK_GET_PROPERTY && code != PTM_BLANK_SET_PROPERTY) {
      EXPECT_EQ(status, PTS_OK) << std::hex << code;
    }
  }
}

// Covers the gaps between the blank codes and both ends of the range, 0x30000 and 0x30043. The
// blank is live and the block roomy, so the code itself is the reason for the refusal. A code that
// gains an operation must leave these lists.
TEST_F(Dispatch, CodesWithoutAnOperationAreNotHandled) {
  const pt_handle blank = CreateBlank();
  std::vector<std::uint32_t> codes;
  for (std::uint32_t code = 0x30004; code <= 0x3000E; ++code) codes.push_back(code);
  for (const std::uint32_t code : {0x30013u, 0x3002Fu, 0x30030u, 0x30031u, 0x30032u}) codes.push_back(code);
  for (std::uint32_t code = 0x30036; code <= 0x3003C; ++code) codes.push_back(code);
  codes.push_back(0x30000);
  codes.push_back(0x30043);
  for (const std::uint32_t code : codes) {
    tMessageBlock block(64);
    std::int32_t status = -1;
    EXPECT_FALSE(Send(blank, code, &block, &status)) << std::hex << code;
    EXPECT_EQ(status, PTS_NOT_HANDLED) << std::hex << code;
    EXPECT_EQ(block.Status(), PTS_NOT_HANDLED);
  }
}

TEST_F(Dispatch, MaskedAnswersCarryOnlyTheFlag) {
  const pt_handle blank = CreateBlank();
  for (const std::uint32_t code :
       {PTM_BLANK_CAN_DIAL_SIDE, PTM_BLANK_CALL_QUERY, PTM_BLANK_CONNECTION_QUERY, PTM_BLANK_CHECK_TALK_TIME_LEFT,
        PTM_BLANK_CAN_ARCHIVE, PTM_BLANK_CAN_ANNUL, PTM_BLANK_CAN_POSTPONE, PTM_BLANK_ANNUL, PTM_BLANK_POSTPONE,
        PTM_BLANK_CALL_ACCEPTABLE}) {
    tMessageBlock block(13);
    // The field is both input and answer. Writing back only the low byte would leave 0xFFFFFF01,
    // so comparing the whole dword with 1 shows that the upper three bytes are cleared as well.
    block.SetU32(9, 0xFFFFFF41);  // a call handle or side letter 'A' with junk above it
    std::int32_t status = -1;
    EXPECT_TRUE(Send(blank, code, &block, &status)) << std::hex << code;
    EXPECT_EQ(status, PTS_OK);
    EXPECT_EQ(block.U32(9), 1u) << std::hex << code;
  }
  // A call office without a tarification cannot charge the order, so it is not archived: 0.
  tMessageBlock archive(13);
  archive.SetU32(9, 0xFFFFFF41);
  // Result and answer are separate: true means that the message was handled, and the 0 in the
  // field is the blank's "no".
  EXPECT_TRUE(Send(blank, PTM_BLANK_ARCHIVE, &archive));
  EXPECT_EQ(archive.U32(9), 0u);
  // The host has no call on side A of this blank, so it has none to connect or talk on: false travels
  // as 0.
  for (const std::uint32_t code : {PTM_BLANK_HAS_SIDE_CALL, PTM_BLANK_CAN_CONNECT, PTM_BLANK_TALK_QUERY}) {
    tMessageBlock side(13);
    side.SetU32(9, 0xFFFFFF41);
    EXPECT_TRUE(Send(blank, code, &side)) << std::hex << code;
    EXPECT_EQ(side.U32(9), 0u) << std::hex << code;
  }
}

// The plug-in is addressed by its own handle but must name the blank to the host by the host's
// handle. The host's reply then becomes the masked answer.
TEST_F(Dispatch, ClosingAsksTheHostOnTheBlanksHostHandle) {
  struct tCase {
    std::uint32_t message;
    std::uint32_t request;
  };
  for (const auto &[message, request] :
       {tCase{PTM_BLANK_ANNUL, PTH_BLANK_ANNUL}, tCase{PTM_BLANK_POSTPONE, PTH_BLANK_POSTPONE}}) {
    // Requests of the previous pass are dropped, so the count below belongs to this message alone.
    host.ClearRequests();
    tMessageBlock block(13);
    // Each send gets a blank of its own, so an earlier closing cannot influence the answer.
    EXPECT_TRUE(Send(CreateBlank(), message, &block));
    EXPECT_EQ(block.U32(9), 1u);
    const auto sent = host.RequestsWithCode(request);
    // Fatal, because the checks below index the first request.
    ASSERT_EQ(sent.size(), 1u) << std::hex << request;
    EXPECT_EQ(sent[0].handle, kHostBlank);
    EXPECT_TRUE(sent[0].sent.empty()) << "no block";
    EXPECT_EQ(sent[0].paymentType, 4);

    // The host declines: the masked answer is 0, the message itself succeeds.
    host.SetFault(request, pp::host::tFault::AnswerFalse);
    tMessageBlock declined(13);
    EXPECT_TRUE(Send(CreateBlank(), message, &declined));
    EXPECT_EQ(declined.U32(9), 0u);
    // The fault stays set on the model until cleared, so it is removed before the next pass
    // starts.
    host.ClearFaults();
  }
}

TEST_F(Dispatch, GetHostValueAndFlagsAnswerWholeDwords) {
  const pt_handle blank = CreateBlank();
  tMessageBlock value(13);
  EXPECT_TRUE(Send(blank, PTM_BLANK_GET_HOST_VALUE, &value));
  // These answers are not masked to a byte: -2 is 0xFFFFFFFE and would arrive as 254 if only the
  // low byte were kept.
  EXPECT_EQ(value.I32(9), -2);
  tMessageBlock flags(13);
  // Filled with ones, so an answer of 0 has to overwrite all four bytes.
  flags.SetU32(9, 0xFFFFFFFF);
  EXPECT_TRUE(Send(blank, PTM_BLANK_GET_BLANK_FLAGS, &flags));
  EXPECT_EQ(flags.I32(9), 0);
}

TEST_F(Dispatch, DescriptionAndSideTextsAreShortStrings) {
  const pt_handle blank = CreateBlank();
  struct tCase {
    std::int32_t kind;
    std::string text;
  };
  // Kind 7 answers three zero characters, which is not the same as the empty text of kind 1: the
  // length byte is 3. The string is built with a count because a literal would end at its first
  // zero.
  for (const auto &[kind, text] : {tCase{0, std::string("ПП"_cp)}, tCase{1, ""}, tCase{7, std::string(3, '\0')}}) {
    tMessageBlock block(114);
    block.SetI32(9, kind);
    // The 101 bytes are one length byte and up to 100 characters, from 13 to the end of the block
    // at 114.
    block.Fill(13, 101, 0xEE);
    EXPECT_TRUE(Send(blank, PTM_BLANK_GET_DESCRIPTION_TEXT, &block));
    EXPECT_EQ(block.ShortString(13), text) << kind;
  }
  tMessageBlock side(119);
  side.SetByte(13, 'A');
  // The answer starts at 14, right behind the side letter. The 9 placed there would read as a
  // nine-character text unless the empty answer overwrites the length.
  side.SetByte(14, 9);
  EXPECT_TRUE(Send(blank, PTM_BLANK_GET_SIDE_TEXT, &side));
  EXPECT_EQ(side.ShortString(14), "");
}

TEST_F(Dispatch, ResolveNumberAnswersTheFirstTwoForms) {
  const pt_handle blank = CreateBlank();
  tMessageBlock block(204);
  // The number goes in as a short string: the length 6 at offset 9 and the characters from 10. The
  // fields are 65 bytes apart, which puts the two answers at 74 and 139. This number comes back
  // unchanged in both.
  block.SetByte(9, 6);
  block.SetText(10, "812345");
  EXPECT_TRUE(Send(blank, PTM_BLANK_RESOLVE_NUMBER, &block));
  EXPECT_EQ(block.ShortString(74), "812345");
  EXPECT_EQ(block.ShortString(139), "812345");
}

TEST_F(Dispatch, DialAddressListIsCopiedWhole) {
  const pt_handle blank = CreateBlank();
  tMessageBlock block(4425);
  block.SetByte(9, 'B');
  // The side letter is at 9 and the list takes the remaining 4415 bytes, 10 + 4415 = 4425.
  block.Fill(10, 4415, 0xEE);
  EXPECT_TRUE(Send(blank, PTM_BLANK_GET_DIAL_ADDRESS_LIST, &block));
  EXPECT_EQ(block.I32(10), 0);
  const auto &bytes = block.Bytes();
  // An empty list still overwrites its whole area: past the count at 10 to 13, each byte must be 0
  // and none may keep the 0xEE of the filling.
  EXPECT_TRUE(std::all_of(bytes.begin() + 14, bytes.begin() + 4425, [](std::uint8_t b) { return b == 0; }));
}

TEST_F(Dispatch, ValueArrayCountMustStayInsideTheBlock) {
  const pt_handle blank = CreateBlank();
  struct tCase {
    std::uint32_t size;
    std::int32_t count;
    std::int32_t status;
  };
  // The values start at 18, so a count fits when 18 + 4 * count is at most the size: 1 needs 22, 2
  // needs 26. The last case guards the arithmetic: 4 * 0x40000000 is 0 in 32 bits, so a check done
  // in that width would let it pass.
  for (const auto &[size, count, expected] : {tCase{22, 1, PTS_OK}, tCase{26, 2, PTS_OK}, tCase{22, 2, PTS_ERROR},
                                              tCase{30, -1, PTS_ERROR}, tCase{22, 0x40000000, PTS_ERROR}}) {
    tMessageBlock block(size, 64);
    block.SetI32(14, count);
    std::int32_t status = -1;
    EXPECT_EQ(Send(blank, PTM_BLANK_SET_VALUE_ARRAY, &block, &status), expected == PTS_OK) << count;
    EXPECT_EQ(status, expected) << size << " " << count;
  }
}

// --- Stored text

TEST_F(Dispatch, StoredTextTooLongForTheBufferReportsItsLength) {
  const pt_handle blank = CreateBlank();
  tMessageBlock block(20);
  block.SetI32(9, 7);
  std::int32_t status = -1;
  EXPECT_FALSE(Send(blank, PTM_BLANK_GET_STORED_TEXT, &block, &status));
  EXPECT_EQ(status, PTS_OK);
  EXPECT_GT(block.I32(9), 7);
  EXPECT_EQ(block.Byte(13), 0) << "nothing copied";
}

TEST_F(Dispatch, StoredTextCapacityMustStayInsideTheBlock) {
  const pt_handle blank = CreateBlank();
  // With the text area at 13 in a block of 20, a capacity of 8 ends one byte too far, at 21.
  // Adding 13 to 0x7FFFFFFF overflows a signed 32-bit sum, so the limit must hold without relying
  // on that addition.
  for (const std::int32_t capacity : {8, -1, 0x7FFFFFFF}) {
    tMessageBlock block(20, 64);
    block.SetI32(9, capacity);
    std::int32_t status = -1;
    EXPECT_FALSE(Send(blank, PTM_BLANK_GET_STORED_TEXT, &block, &status)) << capacity;
    EXPECT_EQ(status, PTS_ERROR);
    EXPECT_EQ(block.I32(9), capacity) << "nothing written";
  }
}

// --- Properties

tMessageBlock PropertyBlock(std::int32_t id, std::int32_t capacity, std::int32_t offset, std::uint32_t size = 40) {
  tMessageBlock block(size, 16);
  block.SetI32(9, id);
  block.SetI32(13, capacity);
  block.SetI32(17, offset);
  return block;
}

TEST_F(Dispatch, PropertyReadAnswersEachKnownId) {
  const pt_handle blank = CreateBlank();
  struct tCase {
    // The size is the number expected back in the capacity field; for texts it leaves out the
    // terminating zero.
    std::int32_t id;
    std::int32_t size;  // 4 dword, 8 double, otherwise the text length
    std::int32_t dword;
  };
  for (const auto &[id, size, dword] :
       {tCase{PTP_PRIORITY, 4, 0}, tCase{PTP_TALK_DURATION, 4, 0}, tCase{PTP_MAX_TALK_DURATION, 4, 0},
        tCase{PTP_IS_SHOWN, 4, 0}, tCase{PTP_HOST_TAG_A, 4, 0}, tCase{PTP_HOST_TAG_B, 4, 0}, tCase{PTP_STATUS, 4, 2},
        tCase{PTP_ZAK_DUR, 4, -1}, tCase{PTP_PROC_TIME, 8, 0}, tCase{PTP_CURRENT_COST, 8, 0},
        tCase{PTP_EXEC_TIME, 8, 0}, tCase{PTP_SIDES, 2, 0}, tCase{PTP_DEST_NUMBER, 0, 0},
        tCase{PTP_CALLER_NUMBER, 0, 0}, tCase{PTP_SIDE_VALUE, 5, 0}, tCase{PTP_SIDE_VALUE2, 5, 0}}) {
    auto block = PropertyBlock(id, 10, 21);
    block.Fill(21, 10, 0xEE);
    // The fifth byte of the area is an input for the side values: it names the side to read. It
    // has to be set after the fill, which covers bytes 21 to 30 and would erase it.
    block.SetByte(25, 'B');
    std::int32_t status = -1;
    EXPECT_TRUE(Send(blank, PTM_BLANK_GET_PROPERTY, &block, &status)) << id;
    EXPECT_EQ(status, PTS_OK) << id;
    // The capacity of 10 given in the block is replaced by the real size, so the same field
    // carries both the question and the answer.
    EXPECT_EQ(block.I32(13), size) << id;
    if (size == 4) {
      EXPECT_EQ(block.I32(21), dword) << id;
    }
    if (id == PTP_SIDES) {
      EXPECT_EQ(block.Text(21, 3), std::string("AB\0", 3));
    }
    if (id == PTP_SIDE_VALUE) {
      EXPECT_EQ(block.Text(21, 6), std::string("\0\0\0\0B\0", 6)) << "value, side, zero";
    }
  }
  // Proc time is the current minute of the creation, so a real date, not 0.
  auto proc = PropertyBlock(PTP_PROC_TIME, 8, 21);
  Send(blank, PTM_BLANK_GET_PROPERTY, &proc);
  EXPECT_GT(proc.Double(21), 40000.0);
}

TEST_F(Dispatch, PropertyReadRefusesUnknownIdsAndSmallAreas) {
  const pt_handle blank = CreateBlank();
  // An unknown id leaves the capacity field as it was, so after PTS_BAD_PROPERTY the 8 in it is
  // the caller's own number and not a size.
  for (const std::int32_t id : {0, 1, 10, 19, 100, -1}) {
    auto block = PropertyBlock(id, 8, 21);
    std::int32_t status = -1;
    EXPECT_FALSE(Send(blank, PTM_BLANK_GET_PROPERTY, &block, &status)) << id;
    EXPECT_EQ(status, PTS_BAD_PROPERTY) << id;
    EXPECT_EQ(block.I32(13), 8) << "capacity untouched";
  }
  struct tCase {
    std::int32_t id;
    std::int32_t capacity;
    std::int32_t length;
  };
  // Texts need one byte more than the length they report. The sides "AB" do not fit in 2 bytes,
  // and an empty number does not fit in 0. The length is still answered, but no partial value is
  // copied.
  for (const auto &[id, capacity, length] :
       {tCase{PTP_STATUS, 3, 4}, tCase{PTP_EXEC_TIME, 7, 8}, tCase{PTP_SIDES, 2, 2}, tCase{PTP_DEST_NUMBER, 0, 0}}) {
    auto block = PropertyBlock(id, capacity, 21);
    block.Fill(21, 8, 0xEE);
    std::int32_t status = -1;
    EXPECT_FALSE(Send(blank, PTM_BLANK_GET_PROPERTY, &block, &status)) << id;
    EXPECT_EQ(status, PTS_BLOCK_TOO_SMALL) << id;
    EXPECT_EQ(block.I32(13), length) << id;
    EXPECT_EQ(block.U32(21), 0xEEEEEEEEu) << "nothing copied";
  }
}

TEST_F(Dispatch, PropertyReadWithoutAnAreaReportsTheSizeOnly) {
  const pt_handle blank = CreateBlank();
  // Offset 0 means that the caller gives no area and asks only for the size, which counts as
  // success.
  auto block = PropertyBlock(PTP_STATUS, 4, 0);
  std::int32_t status = -1;
  EXPECT_TRUE(Send(blank, PTM_BLANK_GET_PROPERTY, &block, &status));
  EXPECT_EQ(status, PTS_OK);
  EXPECT_EQ(block.I32(13), 4);
}

TEST_F(Dispatch, PropertyAreasOutsideTheBlockAreRefused) {
  const pt_handle blank = CreateBlank();
  struct tCase {
    std::uint32_t code;
    std::int32_t id;
    std::int32_t capacity;
    std::int32_t offset;
  };
  // The block ends at 40. A read is judged by the stated capacity, so 100 bytes at 21 are refused
  // although the status needs 4. A write is judged by what the id needs, since its capacity here
  // is 0: the tag at 38 would end at 42, and the side value at 36 needs more than the 4 bytes
  // left. The unknown id 99 answers PTS_ERROR, so the area is checked before the id.
  for (const auto &[code, id, capacity, offset] :
       {tCase{PTM_BLANK_GET_PROPERTY, PTP_STATUS, 4, 38}, tCase{PTM_BLANK_GET_PROPERTY, PTP_STATUS, 100, 21},
        tCase{PTM_BLANK_GET_PROPERTY, PTP_SIDES, 4, 40}, tCase{PTM_BLANK_GET_PROPERTY, PTP_EXEC_TIME, 8, 0x7FFFFFF0},
        tCase{PTM_BLANK_SET_PROPERTY, PTP_HOST_TAG_A, 0, 38}, tCase{PTM_BLANK_SET_PROPERTY, PTP_SIDE_VALUE, 0, 36},
        tCase{PTM_BLANK_SET_PROPERTY, 99, 0, 40}}) {
    auto block = PropertyBlock(id, capacity, offset);
    block.Fill(40, 16, 0xEE);
    std::int32_t status = -1;
    EXPECT_FALSE(Send(blank, code, &block, &status)) << id << " at " << offset;
    EXPECT_EQ(status, PTS_ERROR) << id << " at " << offset;
    EXPECT_EQ(block.I32(13), capacity) << "nothing written";
    const auto &bytes = block.Bytes();
    EXPECT_TRUE(std::all_of(bytes.begin() + 40, bytes.end(), [](std::uint8_t b) { return b == 0xEE; }));
  }
}

// Sends the same value to writable and other ids. An id that takes no write answers
// PTS_BAD_PROPERTY, the same as an unknown one. Tag A is then read back to show that an accepted
// write sticks, and the status to show that a refused one leaves the blank alone.
TEST_F(Dispatch, PropertyWriteChangesTheHostTagsAndNothingElse) {
  const pt_handle blank = CreateBlank();
  struct tCase {
    std::int32_t id;
    bool written;
  };
  for (const auto &[id, written] :
       {tCase{PTP_HOST_TAG_A, true}, tCase{PTP_HOST_TAG_B, true}, tCase{PTP_TALK_DURATION, true},
        tCase{PTP_SESSION, true}, tCase{PTP_SIDE_VALUE, true}, tCase{PTP_PROC_TIME, false}, tCase{PTP_STATUS, false},
        tCase{0, false}, tCase{19, false}}) {
    // The capacity is 0 even for the accepted writes: writing takes its length from the id and
    // does not look at that field.
    auto block = PropertyBlock(id, 0, 21);
    block.SetI32(21, 4711);
    std::int32_t status = -1;
    EXPECT_EQ(Send(blank, PTM_BLANK_SET_PROPERTY, &block, &status), written) << id;
    EXPECT_EQ(status, written ? PTS_OK : PTS_BAD_PROPERTY) << id;
  }
  auto readA = PropertyBlock(PTP_HOST_TAG_A, 4, 21);
  Send(blank, PTM_BLANK_GET_PROPERTY, &readA);
  EXPECT_EQ(readA.I32(21), 4711);
  auto status = PropertyBlock(PTP_STATUS, 4, 21);
  Send(blank, PTM_BLANK_GET_PROPERTY, &status);
  EXPECT_EQ(status.I32(21), 2) << "a write of id 14 changed nothing: the blank is in service";

  // Unlike a read, a write with offset 0 has no size to report and nothing to take a value from,
  // so it is an error.
  auto noArea = PropertyBlock(PTP_HOST_TAG_A, 0, 0);
  std::int32_t code = -1;
  EXPECT_FALSE(Send(blank, PTM_BLANK_SET_PROPERTY, &noArea, &code));
  EXPECT_EQ(code, PTS_ERROR);
}

// --- Window binding through blank messages

TEST_F(Dispatch, ShowingAndHidingTheBlankWindow) {
  const pt_handle blank = CreateBlank();
  tMessageBlock show(13);
  // The field at 9 goes in as a number and comes back as the window's handle.
  show.SetI32(9, 2);
  EXPECT_TRUE(Send(blank, PTM_BLANK_SHOW_WINDOW, &show));
  const pt_handle window = show.U32(9);
  ASSERT_NE(window, 0u);
  EXPECT_TRUE(pp::os::IsWindowVisible(window));
  auto shown = PropertyBlock(PTP_IS_SHOWN, 4, 21);
  Send(blank, PTM_BLANK_GET_PROPERTY, &shown);
  EXPECT_EQ(shown.I32(21), 1);

  // A null handle hides the plug-in's window and still answers no object.
  std::int32_t status = -1;
  EXPECT_FALSE(Send(0, PTM_BLANK_HIDE_WINDOW, nullptr, &status));
  EXPECT_EQ(status, PTS_NO_OBJECT);
  EXPECT_FALSE(pp::os::IsWindowVisible(window));
  // The block can be sent again as it is, because the first read put the size 4 back over the
  // equal capacity of 4.
  Send(blank, PTM_BLANK_GET_PROPERTY, &shown);
  EXPECT_EQ(shown.I32(21), 0);

  // Freeing a blank that is bound to the hidden window leaves the window usable.
  Send(blank, PTM_FREE_OBJECT, nullptr);
  const pt_handle other = CreateBlank();
  EXPECT_TRUE(Send(other, PTM_BLANK_SHOW_WINDOW, &show));
  // The check uses the handle of the first showing: the window outlives the freed blank and serves
  // the next one.
  EXPECT_TRUE(pp::os::IsWindowVisible(window));
  EXPECT_TRUE(Send(other, PTM_BLANK_HIDE_WINDOW, nullptr));
  EXPECT_FALSE(pp::os::IsWindowVisible(window));
}

TEST_F(Dispatch, HidingTheWindowLetsGoOfItsBlank) {
  // The host hides the window, then the blank forgets it and is freed: the window must not keep the
  // freed blank for the next blank it shows (a sanitizer build reports the use after free).
  const pt_handle blank = CreateBlank();
  tMessageBlock show(13);
  ASSERT_TRUE(Send(blank, PTM_BLANK_SHOW_WINDOW, &show));
  const pt_handle window = show.U32(9);
  tMessageBlock none(9);
  // This is the window message, sent without naming a blank. It has to come before the blank's own
  // hide message, which then finds the window already hidden and must still succeed.
  EXPECT_TRUE(Send(0, PTM_WINDOW_HIDE, &none));
  EXPECT_FALSE(pp::os::IsWindowVisible(window));
  EXPECT_TRUE(Send(blank, PTM_BLANK_HIDE_WINDOW, nullptr));
  EXPECT_TRUE(Send(blank, PTM_FREE_OBJECT, nullptr));

  const pt_handle other = CreateBlank();
  EXPECT_TRUE(Send(other, PTM_BLANK_SHOW_WINDOW, &show));
  EXPECT_TRUE(pp::os::IsWindowVisible(window));
  auto shown = PropertyBlock(PTP_IS_SHOWN, 4, 21);
  Send(other, PTM_BLANK_GET_PROPERTY, &shown);
  // Visibility alone would not show whom the window belongs to; this property proves that it is
  // now bound to the second blank.
  EXPECT_EQ(shown.I32(21), 1);
}

// --- Module messages of the class

TEST_F(Dispatch, TemplateIdsOfTheCallOffice) {
  struct tCase {
    std::int32_t capacity;
    bool all;
  };
  // There are five ids of 4 bytes, so 20 bytes is the least that succeeds, and 23 and 24 still
  // answer 20. With less room, as many whole ids as fit are copied, two for a capacity of 8 and
  // none for 3. The message then fails, but still reports 20 so that the caller knows what to
  // provide.
  for (const auto &[capacity, all] :
       {tCase{20, true}, tCase{23, true}, tCase{24, true}, tCase{8, false}, tCase{3, false}, tCase{0, false}}) {
    // For a capacity of 0 the block still gets one byte behind the capacity field.
    tMessageBlock block(static_cast<std::uint32_t>(13 + std::max(capacity, 1)));
    block.SetI32(9, capacity);
    std::int32_t status = -1;
    EXPECT_EQ(Send(0, PTM_GET_TEMPLATE_IDS, &block, &status), all) << capacity;
    EXPECT_EQ(status, all ? PTS_OK : PTS_ERROR) << capacity;
    EXPECT_EQ(block.I32(9), 20) << "the full count times 4";
    for (std::int32_t i = 0; i < std::min(capacity / 4, 5); ++i)
      EXPECT_EQ(block.I32(13 + 4 * static_cast<std::size_t>(i)), 1400 + i) << capacity;
  }
  // The 17 bytes hold one id at 13, so 8 bytes would end at 21. The status is the same PTS_ERROR
  // as for a small capacity; the difference is that the field keeps the caller's number and does
  // not become 20.
  for (const std::int32_t capacity : {8, -4}) {
    tMessageBlock outside(17, 16);
    outside.SetI32(9, capacity);
    std::int32_t status = -1;
    EXPECT_FALSE(Send(0, PTM_GET_TEMPLATE_IDS, &outside, &status));
    EXPECT_EQ(status, PTS_ERROR);
    EXPECT_EQ(outside.I32(9), capacity);
  }
}

TEST_F(Dispatch, MacroHelpIsCutToTheCapacity) {
  const std::string full = std::string("%NORDER      Номер заказа\r\n"_cp);
  // One byte more than the capacity of 2000, for the terminating zero.
  tMessageBlock block(21 + 2001);
  block.SetI32(13, 2000);
  block.SetI32(17, 21);
  std::int32_t status = -1;
  EXPECT_TRUE(Send(0, PTM_GET_MACRO_HELP, &block, &status));
  EXPECT_EQ(status, PTS_OK);
  const std::int32_t length = block.I32(13);
  EXPECT_GT(length, 0);
  EXPECT_LT(length, 2000);
  // Only the first line of the help is compared, so lines behind it can change freely.
  EXPECT_EQ(block.Text(21, full.size()), full);
  EXPECT_EQ(block.Byte(21 + static_cast<std::size_t>(length)), 0);

  tMessageBlock cut(21 + 11);
  cut.SetI32(13, 10);
  cut.SetI32(17, 21);
  EXPECT_TRUE(Send(0, PTM_GET_MACRO_HELP, &cut));
  // A cut text is a success, unlike a stored text that does not fit. A returned length equal to
  // the capacity is therefore the caller's sign that there may be more. The ten characters kept
  // are "%NORDER" and three spaces, with the zero behind them.
  EXPECT_EQ(cut.I32(13), 10) << "the capacity stays when the text is longer";
  EXPECT_EQ(cut.Text(21, 11), std::string("%NORDER   \0", 11));

  // The area needs 10 + 1 bytes from 21, so up to 32, and the block ends at 31.
  tMessageBlock outside(21 + 10, 16);
  outside.SetI32(13, 10);
  outside.SetI32(17, 21);
  EXPECT_FALSE(Send(0, PTM_GET_MACRO_HELP, &outside, &status)) << "capacity + 1 bytes do not fit";
  EXPECT_EQ(status, PTS_ERROR);
}

TEST_F(Dispatch, TypeValueOfTheCallOffice) {
  tMessageBlock block(13);
  std::int32_t status = -1;
  EXPECT_TRUE(Send(0, PTM_GET_TYPE_VALUE, &block, &status));
  EXPECT_EQ(block.I32(9), 255);
  tMessageBlock shortBlock(12);
  EXPECT_FALSE(Send(0, PTM_GET_TYPE_VALUE, &shortBlock, &status));
  EXPECT_EQ(status, PTS_BLOCK_TOO_SMALL);
}

TEST_F(Dispatch, MacroExpansionChecksItsAreaAndItsBlank) {
  const pt_handle blank = CreateBlank();
  // Sends one expansion with the blank's handle at 9, the macro name at 13, and the area's length
  // and offset at 54 and 58. The message itself goes to handle 0, so the blank is found through
  // the field. Both the status and the block are returned, so a caller can check either.
  auto macro = [&](pt_handle target, std::int32_t length, std::int32_t offset, std::uint32_t size = 80) {
    tMessageBlock block(size, 16);
    block.SetU32(9, target);
    block.SetText(13, "UNKNOWNMACRO");
    block.SetI32(54, length);
    block.SetI32(58, offset);
    // With the usual offset of 66 this byte and the next lie inside the area. In the case with a
    // size of 65 they fall into the extra bytes behind the stated end.
    block.SetByte(67, 1);
    block.SetByte(68, 10);
    std::int32_t status = -1;
    Send(0, PTM_EXPAND_MACRO, &block, &status);
    return std::pair{status, block};
  };
  EXPECT_EQ(macro(blank, 13, 66).first, PTS_OK);
  EXPECT_EQ(macro(blank, 13, 66).second.Byte(66), 0) << "an unknown name leaves the record untouched";
  // Here an empty area or a negative offset is refused as too small, whereas creating a blank
  // takes the same values as "no text".
  EXPECT_EQ(macro(blank, 0, 66).first, PTS_BLOCK_TOO_SMALL);
  EXPECT_EQ(macro(blank, 13, -66).first, PTS_BLOCK_TOO_SMALL);
  EXPECT_EQ(macro(0, 13, 66).first, PTS_NO_OBJECT);
  EXPECT_EQ(macro(blank + 99, 13, 66).first, PTS_NO_OBJECT);
  // 66 + 20 is 86, past the end at 80; the 13 bytes used above end at 79.
  EXPECT_EQ(macro(blank, 20, 66).first, PTS_ERROR) << "area past the block";
  EXPECT_EQ(macro(blank, 2, 66).first, PTS_ERROR) << "area without room for the record header";
  EXPECT_EQ(macro(blank, 13, 66, 65).first, PTS_BLOCK_TOO_SMALL);
}

// --- Window messages

TEST_F(Dispatch, WindowMessages) {
  tMessageBlock show(21);
  std::int32_t status = -1;
  // Without a stored text the message still shows the window and answers its handle at 9.
  EXPECT_TRUE(Send(0, PTM_WINDOW_SHOW_STORED, &show, &status));
  EXPECT_EQ(status, PTS_OK);
  const pt_handle window = show.U32(9);
  ASSERT_NE(window, 0u);
  EXPECT_TRUE(pp::os::IsWindowVisible(window));

  EXPECT_TRUE(Send(0, PTM_WINDOW_HIDE, nullptr, &status));
  EXPECT_EQ(status, PTS_OK);
  EXPECT_FALSE(pp::os::IsWindowVisible(window));

  // A stored text is shown read-only in the window's own view blank.
  const std::string text = "99.-1=5\r\nH.Count=2\r\nH.0=H2024011510\r\nH.1=I3742x\r\n";
  tMessageBlock stored(static_cast<std::uint32_t>(21 + text.size() + 1));
  stored.SetI32(13, static_cast<std::int32_t>(text.size()));
  stored.SetI32(17, 21);
  stored.SetText(21, text);
  EXPECT_TRUE(Send(0, PTM_WINDOW_SHOW_STORED, &stored, &status));
  // The same handle as before: the hidden window is shown again and no second one is made.
  EXPECT_EQ(stored.U32(9), window);
  EXPECT_TRUE(pp::os::IsWindowVisible(window));

  tMessageBlock position(17);
  EXPECT_TRUE(Send(0, PTM_WINDOW_GET_POSITION, &position, &status));
  // The point (3, 3) of the main panel, which starts at the client area: past the window's frame (3
  // pixels) and caption bar (19), the window standing at the corner of the screen.
  const auto bounds = pp::os::GetWindowBounds(window);
  // Taken together, x is the window's left edge plus 6 and y its top edge plus 25.
  EXPECT_EQ(position.I32(9), bounds.left + 3 + 3);
  EXPECT_EQ(position.I32(13), bounds.top + 3 + 19 + 3);
}

TEST_F(Dispatch, WindowMessageFailuresAndBounds) {
  std::int32_t status = -1;
  // A stored text whose history header is impossible cannot be shown.
  const std::string bad = "H.Count=1\r\nH.0=H2024023010\r\n";
  // The header in this text names 30 February 2024. The block itself is well formed, so the
  // failure comes from the content and has a code of its own.
  tMessageBlock stored(static_cast<std::uint32_t>(21 + bad.size()));
  stored.SetI32(13, static_cast<std::int32_t>(bad.size()));
  stored.SetI32(17, 21);
  stored.SetText(21, bad);
  EXPECT_FALSE(Send(0, PTM_WINDOW_SHOW_STORED, &stored, &status));
  EXPECT_EQ(status, PTS_SHOW_FAILED);
  EXPECT_EQ(stored.Status(), PTS_SHOW_FAILED) << "a failure with its own code reaches the header too";
  EXPECT_EQ(stored.Result(), 0);

  tMessageBlock outside(21, 16);
  outside.SetI32(13, 10);
  // 15 + 10 is 25, four bytes past the stated 21.
  outside.SetI32(17, 15);
  EXPECT_FALSE(Send(0, PTM_WINDOW_SHOW_STORED, &outside, &status));
  EXPECT_EQ(status, PTS_ERROR);

  // Without a stored text the summary is that of a fresh blank.
  tMessageBlock summary(1046);
  // 1046 bytes is the exact minimum; the block below with 1045 is refused.
  EXPECT_TRUE(Send(0, PTM_WINDOW_GET_SUMMARY, &summary, &status));
  EXPECT_EQ(status, PTS_OK);
  tMessageBlock shortSummary(1045);
  EXPECT_FALSE(Send(0, PTM_WINDOW_GET_SUMMARY, &shortSummary, &status));
  EXPECT_EQ(status, PTS_BLOCK_TOO_SMALL);
  tMessageBlock shortPosition(16);
  EXPECT_FALSE(Send(0, PTM_WINDOW_GET_POSITION, &shortPosition, &status));
  EXPECT_EQ(status, PTS_BLOCK_TOO_SMALL);
}

// --- Everything is freed at the end

TEST_F(Dispatch, FinalizeFreesBlanksAndProxies) {
  const pt_handle blank = CreateBlank();
  // Registers a call proxy besides the blank, so that Finalize has both kinds of entry to release.
  tMessageBlock call(13);
  call.SetU32(9, 0x9001);
  Send(blank, PTM_BLANK_CALL_CHECK, &call);
  std::int32_t status = -1;
  EXPECT_TRUE(lib.Finalize(&status));
  EXPECT_EQ(status, PTS_OK);
  // The plug-in is started again so that the old handle can be tried on it, and so that TearDown
  // has a running plug-in to finalize. Blanks do not survive the restart.
  EXPECT_TRUE(lib.Initialize(1, nullptr, nullptr, &pp::host::tHostModel::Callback, &status));
  EXPECT_FALSE(Send(blank, PTM_BLANK_TICK, nullptr, &status));
  EXPECT_EQ(status, PTS_NO_OBJECT);
}

}  // namespace
