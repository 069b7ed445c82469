// What a workstation host sends the plug-in's message entry (PT_ProcessMessage) about a blank: it
// opens one from a stored text (module message 2), frees an object it no longer needs (module message
// 1), asks a blank's stored text (0x30001) and the typed value of a macro (module message 3), shows a
// blank's window (0x30028) and tells it to close (archive, annul, postpone). Each answers what the
// plug-in answered; none (or 0) when it declined. Texts are code page 1251.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/model/host_model.h"

namespace pp::host {

// A macro's typed value record: its kind and data.
struct tMacroRecord {
  std::uint8_t kind = 0;
  std::string data;
};

// Module message 3 for the blank's macro `name` with the field number `number`.
std::optional<tMacroRecord> AskMacroRecord(tProcessMessage plugIn, pt_handle blank, std::string_view name,
                                           std::int32_t number = 0);
// The macro's value as the host prints it without a picture; empty when the plug-in declines.
std::string MacroText(tProcessMessage plugIn, pt_handle blank, std::string_view name);

// Blank message 0x30001: the stored text, asked again with room enough when it did not fit.
std::optional<std::string> AskStoredText(tProcessMessage plugIn, pt_handle blank);

// Module message 2 for the host's blank `hostBlank` (its record in the model's store gives the
// blank's identity, its tarification context) in `session`, with `text` as its stored text. The
// plug-in's handle of the blank, which the host's record then keeps with the session; 0 when refused.
pt_handle OpenBlank(tHostModel &model, pt_handle hostBlank, pt_handle session, std::string_view text);

// Module message 1: the plug-in lets go of its object for the handle (a blank by its plug-in handle,
// the proxy of a call, connection or session by the host's handle).
bool FreeObject(tProcessMessage plugIn, pt_handle handle);

// Blank message 0x30003 with a dword property (4 the talk's seconds, 8 and 9 the host's tags, 10 the
// blank's session, 17 a side's value): whether the blank took it.
bool SetBlankProperty(tProcessMessage plugIn, pt_handle blank, std::int32_t id, std::int32_t value);

// Blank message 0x30028: the blank shows itself in the plug-in's window; the window's handle, or 0.
pt_handle ShowBlankWindow(tProcessMessage plugIn, pt_handle blank);

// A blank message with the 13-byte block whose answer is the byte at offset 9 (archive, annul,
// postpone): whether the blank did it; none when the message failed.
std::optional<bool> BlankOperation(tProcessMessage plugIn, pt_handle blank, std::uint32_t code);

}  // namespace pp::host
