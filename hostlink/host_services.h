// Module-level host services: the station's settings, channel texts, number checks and the
// tarification's error texts. Each is one host request with no object handle; an answer is read only
// when the host answers true, otherwise the stated default is given. None of them raises. Used by the
// blanks, the windows and the tarification.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pp::hostlink {

// Attributes of GetChannelText in use.
inline constexpr std::int32_t kChannelKind = 2;
inline constexpr std::int32_t kChannelDirection = 3;

// The host's text of a channel attribute; none when the host does not answer.
std::optional<std::string> GetChannelText(std::int32_t channel, std::int32_t attribute);
// An integer setting of the host, or `fallback`.
std::int32_t GetHostSetting(std::int32_t number, std::int32_t fallback);
// A text setting of the host, or `fallback`.
std::string GetHostSettingText(std::int32_t number, std::string_view fallback);
// The host's check of a number (at most 64 characters are sent), or -1.
std::int32_t QueryNumber(std::string_view number);
// The text of a tarification error, or empty.
std::string GetHostErrorText(std::int32_t tarKind, std::int32_t code);

}  // namespace pp::hostlink
