// The plug-in's message box: a modal question with a text, a type (icon and caption) and a set of
// buttons that closes by itself with a given result after a given number of seconds, so that an
// unattended question never blocks the workstation. Captions and button texts come from the
// string table (support/string_table.h) each time a box is created.
//
// The narrow header through which the blank and the windows ask the operator; the box itself is
// message_form.h. UI thread only.
#pragma once

#include <cstdint>
#include <string_view>

namespace pp::windows {

// Message types.
inline constexpr int kMtWarning = 0;
inline constexpr int kMtError = 1;
inline constexpr int kMtInformation = 2;
inline constexpr int kMtConfirmation = 3;
inline constexpr int kMtCustom = 4;

// Button set bits, in the order the buttons stand from left to right.
inline constexpr std::uint16_t kMbYes = 1 << 0;
inline constexpr std::uint16_t kMbNo = 1 << 1;
inline constexpr std::uint16_t kMbOk = 1 << 2;
inline constexpr std::uint16_t kMbCancel = 1 << 3;
inline constexpr std::uint16_t kMbAbort = 1 << 4;
inline constexpr std::uint16_t kMbRetry = 1 << 5;
inline constexpr std::uint16_t kMbIgnore = 1 << 6;
inline constexpr std::uint16_t kMbAll = 1 << 7;
inline constexpr std::uint16_t kMbNoToAll = 1 << 8;
inline constexpr std::uint16_t kMbYesToAll = 1 << 9;
inline constexpr std::uint16_t kMbHelp = 1 << 10;
inline constexpr std::uint16_t kMbOkCancel = kMbOk | kMbCancel;  // 12
inline constexpr std::uint16_t kMbYesNo = kMbYes | kMbNo;        // 3

// Results.
inline constexpr std::int32_t kMrOk = 1;
inline constexpr std::int32_t kMrCancel = 2;
inline constexpr std::int32_t kMrAbort = 3;
inline constexpr std::int32_t kMrRetry = 4;
inline constexpr std::int32_t kMrIgnore = 5;
inline constexpr std::int32_t kMrYes = 6;
inline constexpr std::int32_t kMrNo = 7;
inline constexpr std::int32_t kMrAll = 8;
inline constexpr std::int32_t kMrNoToAll = 9;
inline constexpr std::int32_t kMrYesToAll = 10;

// Builds a box, shows it modally and frees it; answers the result of the button pressed, 2 when
// the box was closed, or the timeout result when the countdown ran out.
std::int32_t ShowMessageBox(std::string_view text, int type, std::uint16_t buttons, std::int32_t timeoutResult,
                            int seconds);

}  // namespace pp::windows
