// The small language fuzz_messages reads its input in, shared with the seed writer.
//
// An input is two streams: a word with the length of the program, the program, then the host's part
// (the rest). The program is a sequence of steps; each starts with a step byte (taken modulo the number
// of steps). Whenever the plug-in calls the host, the host callback reads an answer byte (modulo the
// number of answers) and what that answer needs from the host's part; whenever a modal dialog opens, how
// it is answered is read from there too (its result, or the operator's keys, characters, clicks and
// waits in it). So the messages, the host's answers and the operator's choices all come
// from the input, the latter two in the order the plug-in asks for them. Past the end of a stream every
// read gives zeros: the program ends; the host model answers and dialogs are cancelled. Seeds written
// without a host part therefore run against the model alone.
//
// Handles are picked by a byte: below 0xF0 a live blank (the byte modulo their count), 0xF0 to 0xFE one
// of kFixedHandles, 0xFF a raw dword that follows. Codes are picked by a byte: below the size of
// kCodes that entry, else a raw dword that follows.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "fuzz/plugin_session.h"
#include "pt_pp/plugin_api.h"

namespace pp::fuzz {

inline constexpr int kMaxRestarts = 1;
inline constexpr std::uint8_t kRestartMark = 0xA5;
// Screens a restart may put the plug-in on, in dots per inch.
inline constexpr std::array<int, 3> kScreenDpis = {96, 120, 144};

enum class tStep : std::uint8_t {
  // handle, code, flags (1: no block, 2: no status pointer), size (0xFF: a raw word follows; else the
  // code's usual size + (byte % 9) - 4), payload length word, payload bytes from offset 9.
  Message,
  // host handle (0: the host's blank, 1: none, 2: one the host does not know, else a raw dword),
  // session (0: the host's, 1: none, else a raw dword), identity (0: 0/0, 1: -1/-1, 2: -1/0, else two
  // raw dwords), text length word, text.
  CreateBlank,
  // handle: module message 1.
  FreeObject,
  // handle, capacity (0: the length the blank states, 1: one byte less, else a raw word): 0x30001.
  StoredText,
  // handle, 0: read / 1: write, id, capacity (0xFF: a raw dword follows), offset (0: the area after the
  // fields, 1: none, else a raw dword), 16 bytes of value area.
  Property,
  // window message (byte % 4 from 0x50001); 0x50001 and 0x50004 take a text length word and the text.
  Window,
  // handle, name (below the size of kMacroNames that name, else 33 raw bytes), output area length,
  // argument dword: module message 3.
  Macro,
  // word: virtual time moves on by word * 50 ms, timers fire.
  AdvanceClock,
  // A byte, then, when it is kRestartMark, a screen byte (kScreenDpis[byte % their count]) and
  // PT_Finalize and PT_Initialize on a screen of that resolution; once an input at most
  // (kMaxRestarts), later ones do nothing. Each start builds the window anew, which costs as much as
  // the rest of a typical input, and a second start runs the code of the first again; the mark keeps
  // a step byte that happens to pick this step from restarting nearly every input.
  Restart,
  // The operator at the plug-in's window: a count byte (% kMaxDialogEvents + 1) of input events as a
  // dialog takes them (tDialogEvent), delivered to the window; the dialogs they open are answered
  // from the host's part like any other.
  Operator,
  kCount
};

enum class tAnswer : std::uint8_t {
  Model,    // the host model answers
  Decline,  // the callback answers 0 and writes nothing
  // raw dword result, raw dword status, patches: a count byte (% 8), each a kind byte (bit 0: fill with
  // one byte, else copy bytes), offset word (% the block size), length word (cut at the block's end),
  // then the byte or the bytes
  Bytes,
  ModelThenPatches,  // the model answers, then patches as above
  kCount
};

// Results a modal dialog is ended with, picked by a byte.
inline constexpr std::array<std::int32_t, 5> kModalResults = {2, 1, 6, 7, 0};

// How a modal dialog is answered, read from the host's part when its loop starts: a byte below
// kDialogEndsAt ends it at once with kModalResults[byte % their count]; any other byte has the
// operator work in it: a count byte (% kMaxDialogEvents + 1) of input events, each a kind byte (%
// tDialogEvent::kCount) and what it needs, and then a result byte for the end that follows them in
// case the dialog is still open (kModalResults as above).
inline constexpr std::uint8_t kDialogEndsAt = 0x40;
inline constexpr int kMaxDialogEvents = 16;

enum class tDialogEvent : std::uint8_t {
  Key,        // key byte (kOperatorKeys[byte % their count]), shift byte (bit 0 Shift, 1 Ctrl, 2 Alt)
  Character,  // a byte typed (code page 1251)
  Click,      // x and y bytes, taken modulo the dialog's client size, button byte (% 3)
  Wait,       // a byte: virtual time moves on by byte * 100 ms (a message box closes on its countdown)
  kCount
};

// Keys that move, choose, confirm and cancel in windows and dialogs, open menus and run shortcuts:
// Enter, Esc, Tab, Space, the arrows, Home, End, Page Up and Down, Backspace, Delete, Insert, digits,
// letters, the menu key and F1 to F12.
inline constexpr std::array<std::uint16_t, 36> kOperatorKeys = {
    0x0D, 0x1B, 0x09, 0x20, 0x26, 0x28, 0x25, 0x27, 0x24, 0x23, 0x21, 0x22, 0x08, 0x2E, 0x2D, 0x30, 0x31, 0x35,
    0x39, 0x41, 0x44, 0x50, 0x53, 0x5D, 0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B,
};

inline constexpr std::array<pt_handle, 6> kFixedHandles = {0, kSession, kCallA, kCallB, kConnection, kHostBlank};

// A message code and the size of its usual block (9 for a message without payload).
struct tCodeShape {
  std::uint32_t code;
  std::uint32_t size;
};

inline constexpr std::array kCodes = {
    tCodeShape{PTM_FREE_OBJECT, PT_BLOCK_HEADER_SIZE},
    tCodeShape{PTM_CREATE_BLANK, PTM_CREATE_BLOCK_SIZE},
    tCodeShape{PTM_EXPAND_MACRO, PTM_MACRO_BLOCK_SIZE},
    tCodeShape{PTM_GET_TEMPLATE_IDS, PTM_TEMPLATE_IDS_BLOCK_SIZE},
    tCodeShape{PTM_GET_MACRO_HELP, PTM_HELP_BLOCK_SIZE},
    tCodeShape{PTM_GET_TYPE_VALUE, PTM_TYPE_VALUE_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_GET_STORED_TEXT, PTM_STORED_TEXT_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_GET_PROPERTY, PTM_PROPERTY_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_SET_PROPERTY, PTM_PROPERTY_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_CAN_CONNECT, PTM_VALUE_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_CAN_DIAL_SIDE, PTM_VALUE_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_HAS_SIDE_CALL, PTM_VALUE_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_RESOLVE_NUMBER, PTM_NUMBER_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_REFRESH_WINDOW, PT_BLOCK_HEADER_SIZE},
    tCodeShape{PTM_BLANK_UPDATE_WINDOW, PT_BLOCK_HEADER_SIZE},
    tCodeShape{PTM_BLANK_TICK, PT_BLOCK_HEADER_SIZE},
    tCodeShape{PTM_BLANK_HOST_NOTIFY, PTM_VALUE_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_ATTACH_CALL, PTM_VALUE_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_DETACH_CALL, PTM_VALUE_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_CALL_CHANGED, PTM_CALL_CHANGED_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_CALL_TARIFF_DATA, PTM_VALUE_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_CALL_STATE_CHANGED, PTM_VALUE_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_CALL_CHECK, PTM_VALUE_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_CALL_QUERY, PTM_VALUE_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_GET_DIAL_ADDRESS_LIST, PTM_DIAL_LIST_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_CONNECTION_QUERY, PTM_VALUE_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_CONNECTION_EVENT, PT_BLOCK_HEADER_SIZE},
    tCodeShape{PTM_BLANK_CHECK_TALK_TIME_LEFT, PTM_VALUE_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_TALK_STARTED, PT_BLOCK_HEADER_SIZE},
    tCodeShape{PTM_BLANK_TALK_QUERY, PTM_VALUE_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_TALK_FINISHED, PT_BLOCK_HEADER_SIZE},
    tCodeShape{PTM_BLANK_TALK_EVENT, PTM_VALUE_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_TALK_TIMES, PTM_TALK_TIMES_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_SHOW_WINDOW, PTM_VALUE_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_HIDE_WINDOW, PT_BLOCK_HEADER_SIZE},
    tCodeShape{PTM_BLANK_GET_DESCRIPTION_TEXT, PTM_DESCRIPTION_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_GET_SIDE_TEXT, PTM_SIDE_TEXT_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_TALK_STOPPED, PT_BLOCK_HEADER_SIZE},
    tCodeShape{PTM_BLANK_CALL_INFO_CHANGED, PTM_VALUE_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_GET_BLANK_FLAGS, PTM_VALUE_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_CAN_ARCHIVE, PTM_VALUE_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_CAN_ANNUL, PTM_VALUE_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_CAN_POSTPONE, PTM_VALUE_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_ARCHIVE, PTM_VALUE_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_ANNUL, PTM_VALUE_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_POSTPONE, PTM_VALUE_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_SET_VALUE_ARRAY, PTM_VALUES_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_GET_HOST_VALUE, PTM_VALUE_BLOCK_SIZE},
    tCodeShape{PTM_BLANK_CALL_ACCEPTABLE, PTM_VALUE_BLOCK_SIZE},
    tCodeShape{PTM_WINDOW_SHOW_STORED, PTM_SHOW_STORED_BLOCK_SIZE},
    tCodeShape{PTM_WINDOW_HIDE, PT_BLOCK_HEADER_SIZE},
    tCodeShape{PTM_WINDOW_GET_POSITION, PTM_POSITION_BLOCK_SIZE},
    tCodeShape{PTM_WINDOW_GET_SUMMARY, PTM_SUMMARY_BLOCK_SIZE},
    // Codes nobody handles, at the edges of the ranges.
    tCodeShape{0x0000u, PT_BLOCK_HEADER_SIZE},
    tCodeShape{0x0007u, PT_BLOCK_HEADER_SIZE},
    tCodeShape{0x10000u, PT_BLOCK_HEADER_SIZE},
    tCodeShape{0x30004u, PT_BLOCK_HEADER_SIZE},
    tCodeShape{0x30013u, PT_BLOCK_HEADER_SIZE},
    tCodeShape{0x30030u, PT_BLOCK_HEADER_SIZE},
    tCodeShape{0x30043u, PT_BLOCK_HEADER_SIZE},
    tCodeShape{0x40001u, PT_BLOCK_HEADER_SIZE},
    tCodeShape{0x50005u, PT_BLOCK_HEADER_SIZE},
};

// The macros the blank classes know, plus one nobody knows.
inline constexpr std::array<std::string_view, 35> kMacroNames = {
    "NORDER",     "PAYMTYPE",  "NOW",           "ORDERTIME",  "PROCTIME",     "CLOSETIME",  "ZAKDUR",
    "STATUS",     "CUROPER",   "FIRSTOPER",     "LASTOPER",   "HISTORY",      "DESTPLACE",  "DESTCODE",
    "DESTPHONES", "DESTNAME",  "DESTADDRESS",   "INPUTZONE",  "CNCTTOPHONES", "CNCTTONAME", "SERVICES",
    "SERVNOTES",  "MESSAGE",   "SHORTTALKINFO", "ALLSUMM",    "ACCOUNTCURR",  "PP_NAME",    "PP_OPER",
    "PP_ORDER",   "PP_AVANCE", "PP_PAYDIFF",    "PP_LASTPAY", "norder",       "DESTPLACE ", "NOSUCHMACRO",
};

}  // namespace pp::fuzz
