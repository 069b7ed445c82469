// fuzz_stored_text: the input is the stored text of an order, as the host hands it back.
//
// Module message 2 creates a blank from it (the host model answers the blank's requests). The blank's
// own stored text is read back (0x30001, asking the length first), every property is read (0x30002),
// and every macro of every template is expanded (module message 3 for each name module message 5 lists
// for each id of module message 4). The input also goes to the read-only view (0x50001) and the
// one-line summary (0x50004). Every answer is checked against the interface (checked_send.h).
//
// A text a blank wrote must come back unchanged when it is loaded and written again. Creating a blank
// through module message 2 adds to its history, so that round trip runs on blanks of the registered
// class as the view window makes them (no host handle), loaded and saved directly.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "blank/rmt_blank.h"
#include "fuzz/checked_send.h"
#include "fuzz/fake_stack.h"
#include "fuzz/plugin_session.h"
#include "platform/rtl/text.h"
#include "plugin/descriptor.h"

namespace pp::fuzz {
namespace {

constexpr std::uint32_t kMacroFields = PTM_MACRO_BLOCK_SIZE;
constexpr std::uint32_t kMacroArea = 512;
constexpr std::uint32_t kPropertyArea = 256;
constexpr std::uint32_t kHelpArea = 4096;
constexpr std::uint32_t kLastPropertyId = 19;

void ReadProperties(pt_handle handle) {
  for (std::uint32_t id = 0; id <= kLastPropertyId; ++id) {
    auto block = NewBlock(PTM_PROPERTY_BLOCK_SIZE + kPropertyArea);
    StoreU32(block.data() + PTM_PROPERTY_ID, id);
    StoreU32(block.data() + PTM_PROPERTY_CAPACITY, kPropertyArea);
    StoreU32(block.data() + PTM_PROPERTY_OFFSET, PTM_PROPERTY_BLOCK_SIZE);
    // Ids 17 and 18 read the side from the value area.
    block[PTM_PROPERTY_BLOCK_SIZE + PTM_SIDE_VALUE_SIDE] = id % 2 ? 'B' : 'A';
    Send(handle, PTM_BLANK_GET_PROPERTY, &block);
  }
}

std::vector<std::int32_t> TemplateIds() {
  constexpr std::uint32_t kCapacity = 64 * 4;
  auto block = NewBlock(PTM_TEMPLATE_IDS + kCapacity);
  StoreU32(block.data() + PTM_TEMPLATE_IDS_CAPACITY, kCapacity);
  Send(0, PTM_GET_TEMPLATE_IDS, &block);
  const std::uint32_t filled = std::min(LoadU32(block.data() + PTM_TEMPLATE_IDS_CAPACITY), kCapacity) / 4;
  std::vector<std::int32_t> ids;
  for (std::uint32_t i = 0; i < filled; ++i)
    ids.push_back(static_cast<std::int32_t>(LoadU32(block.data() + PTM_TEMPLATE_IDS + 4 * i)));
  return ids;
}

// The macro names of a template: each help line begins with "%" and the name.
std::vector<std::string> MacroNames(std::int32_t templateId) {
  auto block = NewBlock(PTM_HELP_BLOCK_SIZE + kHelpArea + 1);
  StoreU32(block.data() + PTM_HELP_TEMPLATE, static_cast<std::uint32_t>(templateId));
  StoreU32(block.data() + PTM_HELP_CAPACITY, kHelpArea);
  StoreU32(block.data() + PTM_HELP_OFFSET, PTM_HELP_BLOCK_SIZE);
  Send(0, PTM_GET_MACRO_HELP, &block);
  const std::string help(reinterpret_cast<const char *>(block.data() + PTM_HELP_BLOCK_SIZE));
  std::vector<std::string> names;
  for (std::size_t at = help.find('%'); at != std::string::npos; at = help.find("\n%", at)) {
    if (help[at] == '\n') ++at;
    const std::size_t end = help.find_first_of(" \r\n", at);
    names.push_back(help.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1));
    if (end == std::string::npos) break;
    at = end;
  }
  return names;
}

// Each macro once: every template lists the same names (the template id is only passed on as the
// expansion's argument). The list depends on no input, so it is asked for once per process.
const std::vector<std::pair<std::string, std::int32_t>> &Macros() {
  static const auto macros = [] {
    std::vector<std::pair<std::string, std::int32_t>> found;
    for (const auto id : TemplateIds())
      for (auto &name : MacroNames(id))
        if (std::ranges::find(found, name, &std::pair<std::string, std::int32_t>::first) == found.end())
          found.emplace_back(std::move(name), id);
    return found;
  }();
  return macros;
}

void ExpandMacros(pt_handle handle) {
  for (const auto &[name, id] : Macros()) {
    auto block = NewBlock(kMacroFields + kMacroArea);
    StoreU32(block.data() + PTM_MACRO_BLANK, handle);
    std::memcpy(block.data() + PTM_MACRO_NAME, name.data(), std::min<std::size_t>(name.size(), PTM_MACRO_NAME_WIDTH));
    StoreU32(block.data() + PTM_MACRO_AREA_LENGTH, kMacroArea);
    StoreU32(block.data() + PTM_MACRO_AREA_OFFSET, kMacroFields);
    StoreU32(block.data() + PTM_MACRO_NUMBER, static_cast<std::uint32_t>(id));
    // The typed value record's data capacity: the whole area after its 3-byte header.
    constexpr std::size_t kLength = kMacroFields + PT_MACRO_VALUE_LENGTH;
    constexpr std::uint32_t kCapacity = kMacroArea - PT_MACRO_VALUE_DATA;
    block[kLength] = static_cast<std::uint8_t>(kCapacity);
    block[kLength + 1] = static_cast<std::uint8_t>(kCapacity >> 8);
    Send(0, PTM_EXPAND_MACRO, &block);
    const std::uint32_t count = block[kLength] | block[kLength + 1] << 8;
    if (count > kCapacity) Fail("a macro value reports more bytes than its area holds", PTM_EXPAND_MACRO, count);
  }
}

// Window messages 0x50001 and 0x50004 with the text zero-terminated after their fixed fields.
void ShowAndSummarize(std::string_view text) {
  auto show =
      WindowTextBlock(PTM_SHOW_STORED_BLOCK_SIZE, PTM_SHOW_STORED_TEXT_LENGTH, PTM_SHOW_STORED_TEXT_OFFSET, text);
  Send(0, PTM_WINDOW_SHOW_STORED, &show);
  auto summary = WindowTextBlock(PTM_SUMMARY_BLOCK_SIZE, PTM_SUMMARY_TEXT_LENGTH, PTM_SUMMARY_TEXT_OFFSET, text);
  Send(0, PTM_WINDOW_GET_SUMMARY, &summary);
}

// A text for a report: line ends kept, other control and non-ASCII bytes as \xNN.
std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n' || (byte >= 0x20 && byte < 0x7F)) {
      out += c;
    } else if (c != '\r') {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    }
  }
  return out;
}

// Two stored texts alike: every line the same, except that history entries equal without regard to
// letter case may trade places. The history is a sorted list that ignores case and puts a new entry
// before its equals, so each load reverses such entries.
bool SameStoredText(std::string_view a, std::string_view b) {
  struct tSplit {
    std::vector<std::string> other, history, folded;
  };
  auto split = [](std::string_view text) {
    tSplit parts;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = std::min(text.find('\n', at), text.size());
      const std::string_view line = text.substr(at, end - at);
      at = end + 1;
      const bool entry = line.starts_with("H.") && !line.starts_with("H.Count=");
      const auto equals = line.find('=');
      if (!entry || equals == std::string_view::npos) {
        parts.other.emplace_back(line);
        continue;
      }
      parts.other.emplace_back(line.substr(0, equals));
      parts.history.emplace_back(line.substr(equals + 1));
      parts.folded.push_back(rtl::AnsiUpperCase(parts.history.back()));
    }
    std::sort(parts.history.begin(), parts.history.end());
    return parts;
  };
  const auto x = split(a);
  const auto y = split(b);
  return x.other == y.other && x.folded == y.folded && x.history == y.history;
}

// Load, save, load, save: the two saved texts must be alike.
void RoundTrip(std::string_view input) {
  const auto &blankClass = *plugin::Descriptor().blankClass;
  std::string first;
  try {
    const auto blank = blankClass.Create(0, 0, -1, -1);
    blank->LoadFromText(input);
    blank->SaveToText(first);
  } catch (...) {
    // A text the blank refuses to load (an impossible history date) has nothing to come back.
    return;
  }
  std::string second;
  try {
    const auto blank = blankClass.Create(0, 0, -1, -1);
    blank->LoadFromText(first);
    blank->SaveToText(second);
  } catch (...) {
    Fail("a stored text the blank wrote cannot be loaded again", 0, 0);
  }
  if (!SameStoredText(first, second)) {
    std::fprintf(stderr, "written:\n%s\nwritten again:\n%s\n", Escaped(first).c_str(), Escaped(second).c_str());
    Fail("a stored text changes when it is loaded and written again", 0, 0);
  }
}

}  // namespace
}  // namespace pp::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace pp::fuzz;
  FreeLeftFakeFrames();
  const std::string_view input(reinterpret_cast<const char *>(data), size);
  tPluginSession session(&pp::host::tHostModel::Callback, &CancelDialog);
  ShowAndSummarize(input);
  RoundTrip(input);
  const pt_handle blank = CreateBlank(kHostBlank, kSession, input);
  if (blank == 0) return 0;
  ReadStoredText(blank);
  ReadProperties(blank);
  ExpandMacros(blank);
  return 0;
}
