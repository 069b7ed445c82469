// fuzz_scenario: the input is a scenario text, read and run as `pp-host run FILE` reads and runs it.
//
// The reader (host::ParseScenario) either refuses the text or gives its steps. A refusal must be a
// tScenarioError whose message names the source and a line the text has ("scenario.txt:N: ..."; a
// text without a single step is refused without a line), and holds only what a terminal may be shown
// as it is: whole UTF-8 and no control character (C0, DEL, C1) or byte-order mark, told by a decoder
// of the harness's own rather than by host::Printable, which made the message.
//
// Steps the reader accepts take the road of pp-host's run: the built-in call office seeded in a store
// in memory, mended as a host starting again mends it (host::Reconcile), the order's account checked
// against the store (host::CheckAccount), then a workstation (host::tWorkstation) that loads the real
// plug-in by path (pt_PP.so beside the harness), reopens what a stopped run left under way and runs
// the steps. A refusal before the plug-in is loaded must leave the store exactly as it was: every
// order with its stored text, its documents, the accounts, the journal, the operator sessions and the
// running sides. A run that went to its end, and one refused at a step (the workstation's false, or
// an exception such as a dialog that waited for input the scenario did not give), must leave a store
// whose money holds: host::Check, the rules pp-host check runs, finds nothing. The workstation writes
// through a tWatchedStore into the harness's own store, so the store outlives it and is checked after
// the plug-in has been stopped, as pp-host check finds it after the run. No run may leave a message,
// a timer or a modal loop in the window system for the next input.
//
// Caps, so that one input stays well under a second under ASan: the run takes at most kMaxRunSteps
// steps (the reader reads them all), each talk step talks at most kMaxTalkSeconds seconds and all the
// talk steps of a run together kMaxRunTalkSeconds (each second is a tick, a talk-time check and a
// may-it-go-on through the plug-in, about a millisecond under ASan; a talk of the reader's 86400
// seconds would take a minute and a half). A wait is one move of the clock whatever its length, so the
// reader's own limit (86400 s) is the only one. Steps beyond the caps are left out, and a talk is cut
// at its cap, before the run, so a finding replays the same alone.
//
// The plug-in is loaded once by the harness and kept loaded: each workstation loads it again (the
// system only counts the load) and starts and stops it, so every input meets the plug-in freshly
// started, and the coverage counters of the library stay where libFuzzer found them at the start.
// The plug-in's log goes nowhere (the host's folder lies under a file).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fail.h"
#include "host/app/order_road.h"
#include "host/app/scenario.h"
#include "host/app/transcript.h"
#include "host/store/call_office_seed.h"
#include "host/store/ledger.h"
#include "host/store/memory_store.h"
#include "host/store/watched_store.h"
#include "platform/os/clock.h"
#include "platform/os/library.h"
#include "platform/os/messages.h"
#include "platform/os/modal_loop.h"
#include "platform/os/paths.h"
#include "platform/os/timers.h"

namespace pp::fuzz {
namespace {

constexpr std::size_t kMaxRunSteps = 40;
constexpr std::int32_t kMaxTalkSeconds = 180;
constexpr std::int32_t kMaxRunTalkSeconds = 360;

// The name the scenario goes by in the reader's messages.
constexpr const char *kSource = "scenario.txt";

// 15 January 2024, 11:20:00, in milliseconds since 30 December 1899: every run starts its clock there.
constexpr std::int64_t kStartMs = 45306LL * 86400000LL + (11 * 60 + 20) * 60 * 1000LL;

// mkdir under /dev/null fails at once, so the plug-in's log neither writes nor grows.
constexpr const char *kHostExecutable = "/dev/null/pp-fuzz-host";

std::string gPlugin;
os::tLibrary gKeptLoaded;
const host::tMemoryStore *gSeeded = nullptr;

[[noreturn]] void FailWith(const char *what, const std::string &detail) {
  std::fprintf(stderr, "%s\n", detail.c_str());
  Fail(what, 0, static_cast<std::int64_t>(detail.size()));
}

// How many lines the reader counts in `text`: a last line without its line end counts too.
std::size_t LineCount(std::string_view text) {
  const auto ends = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  return ends + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

// Whether the text holds a word outside comments, which is a step the reader must name by its line
// when it refuses it.
bool HasWords(std::string_view text) {
  std::istringstream lines{std::string(text)};
  for (std::string line; std::getline(lines, line);) {
    line.erase(std::min(line.find('#'), line.size()));
    std::istringstream words(line);
    std::string word;
    if (words >> word) return true;
  }
  return false;
}

// Whether a terminal may be shown `text` as it is: whole UTF-8 sequences (none longer than needed,
// no surrogate, nothing above U+10FFFF) and no control character (C0, DEL, C1) or byte-order mark.
// Worked out here, not by host::Printable, so that a fault there is not its own proof.
bool ShowsAsItIs(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      if (byte < 0x20 || byte == 0x7F) return false;
      ++at;
      continue;
    }
    const std::size_t length = byte >= 0xC2 && byte <= 0xDF   ? 2
                               : byte >= 0xE0 && byte <= 0xEF ? 3
                               : byte >= 0xF0 && byte <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || at + length > text.size()) return false;
    std::uint32_t point = byte & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[at + k]);
      if ((next & 0xC0) != 0x80) return false;
      point = point << 6 | (next & 0x3F);
    }
    const std::uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    if (point <= 0x9F || point == 0xFEFF) return false;
    at += length;
  }
  return true;
}

void CheckRefusal(const std::string &message, std::string_view text) {
  if (!ShowsAsItIs(message)) FailWith("a refusal holds bytes a terminal must not see", message);
  const std::string prefix = std::string(kSource) + ":";
  if (!message.starts_with(prefix)) FailWith("a refusal does not name its source", message);
  const auto rest = std::string_view(message).substr(prefix.size());
  const auto digits = rest.find_first_not_of("0123456789");
  if (digits == 0 || digits == std::string_view::npos) {
    // Without a line only a text that has no step at all.
    if (!rest.starts_with(" ") || HasWords(text)) FailWith("a refusal names no line", message);
    return;
  }
  if (rest[digits] != ':' || digits > 9) FailWith("a refusal's line is not a number", message);
  const auto line = std::stoul(std::string(rest.substr(0, digits)));
  if (line < 1 || line > LineCount(text)) FailWith("a refusal names a line the text does not have", message);
}

// Everything of the store a run may change, written out field by field (times bit for bit).
std::string Dump(const host::tHostStore &store) {
  std::ostringstream out;
  const auto money = [](rtl::Currency value) { return std::to_string(value.Raw()); };
  const auto time = [](double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return std::to_string(bits);
  };
  for (const auto &order : store.Orders()) {
    out << "order " << order.number << " " << order.hostBlank << " " << order.session << " "
        << static_cast<int>(order.state) << " " << time(order.opened) << " " << time(order.saved) << " "
        << (order.amountDue ? money(*order.amountDue) : "-") << " " << (order.change ? money(*order.change) : "-")
        << " [" << order.storedText << "]\n";
    for (const auto &document : store.Printed(order.number))
      out << " printed " << document.id << " " << document.templateId << " " << time(document.time) << " ["
          << document.text << "]\n";
  }
  for (const auto &account : store.Accounts()) {
    out << "account " << account.id << " [" << account.name << "] " << account.type << " " << account.currency << " "
        << money(account.balance) << " " << money(account.creditLimit) << " [" << account.phones << "] ["
        << account.texts[0] << "] [" << account.texts[1] << "] " << account.blocked << " opening "
        << (store.OpeningBalance(account.id) ? money(*store.OpeningBalance(account.id)) : "-") << "\n";
  }
  for (const auto &event : store.Journal())
    out << "money " << event.id << " " << event.orderNumber << " " << static_cast<int>(event.kind) << " "
        << event.account << " " << money(event.amount) << " " << time(event.time) << "\n";
  for (const auto &session : store.OperatorSessions())
    out << "operator " << session.id << " " << session.operatorNumber << " " << time(session.opened) << " "
        << time(session.closed) << "\n";
  for (const auto &side : store.RunningSides())
    out << "running " << side.serviceId << " " << side.orderNumber << " " << side.side << " " << side.account << " "
        << side.duration << " " << money(side.cost) << " " << time(side.moment) << "\n";
  out << host::FormatReport(host::Report(store));
  return out.str();
}

// The steps the run takes: see the caps above.
std::vector<host::tScenarioStep> Capped(std::vector<host::tScenarioStep> steps) {
  if (steps.size() > kMaxRunSteps) steps.resize(kMaxRunSteps);
  std::int32_t talked = 0;
  for (auto &step : steps)
    if (step.verb == "talk") {
      step.seconds = std::min({step.seconds, kMaxTalkSeconds, kMaxRunTalkSeconds - talked});
      talked += step.seconds;
    }
  // A talk the run has no seconds left for is left out: the reader gives none of 0 seconds.
  std::erase_if(steps, [](const host::tScenarioStep &step) { return step.verb == "talk" && step.seconds <= 0; });
  return steps;
}

void CheckMoney(const host::tHostStore &store, const std::string &how) {
  const auto mismatches = host::Check(store);
  if (mismatches.empty()) return;
  std::string detail = how + ":";
  for (const auto &mismatch : mismatches) detail += "\n  " + mismatch;
  FailWith("the store's money does not hold after a run", detail);
}

void RunSteps(const std::vector<host::tScenarioStep> &steps, std::string_view text) {
  host::tMemoryStore store = *gSeeded;
  const std::string before = Dump(store);
  host::Reconcile(store);
  try {
    host::CheckAccount(steps, store, kSource);
  } catch (const host::tScenarioError &error) {
    CheckRefusal(error.what(), text);
    if (Dump(store) != before)
      FailWith("a scenario refused before the plug-in was loaded changed the store", error.what());
    return;
  }
  std::ostream silent(nullptr);
  auto transcript = host::TextTranscript(silent);
  os::UseVirtualClock(kStartMs);
  std::string how;
  try {
    host::tWorkstation workstation(gPlugin, std::make_unique<host::tWatchedStore>(store), *transcript);
    workstation.ReopenOpenOrders();
    how = workstation.Run(Capped(steps)) ? "the scenario ran to its end" : "refused: " + workstation.Failure();
  } catch (const host::tRoadError &error) {
    FailWith("the plug-in could not be started", error.what());
  } catch (const std::exception &error) {
    how = std::string("stopped: ") + error.what();
  }
  // Whatever the run left in the window system would meet the next input.
  if (os::PendingMessageCount() != 0 || os::TimerCount() != 0 || os::ActiveModalWindow() != 0)
    FailWith("a run left messages, a timer or a modal loop behind", how);
  CheckMoney(store, how);
}

}  // namespace
}  // namespace pp::fuzz

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  using namespace pp::fuzz;
  pp::os::OverrideExecutablePath(kHostExecutable);
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) Fail("the harness cannot find itself", 0, 0);
  gPlugin = (self.parent_path() / "pt_PP.so").string();
  gKeptLoaded = pp::os::tLibrary::FromPath(gPlugin);
  if (!gKeptLoaded.IsLoaded()) FailWith("the plug-in cannot be loaded", pp::os::tLibrary::LastLoadError());
  static pp::host::tMemoryStore seeded;
  pp::host::SeedCallOffice(seeded);
  gSeeded = &seeded;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace pp::fuzz;
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  std::vector<pp::host::tScenarioStep> steps;
  try {
    steps = pp::host::ParseScenario(text, kSource);
  } catch (const pp::host::tScenarioError &error) {
    CheckRefusal(error.what(), text);
    return 0;
  }
  RunSteps(steps, text);
  return 0;
}
