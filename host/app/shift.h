// A shift under faults: a deterministic simulation of a call office's working day through the real
// plug-in, loaded as pp-host loads it. Customers arrive at the booths on the virtual clock and order
// calls on the call office's accounts; their orders overlap in time. Everything one does comes from
// the seed: deposits that cover the order or do not, a second deposit during the talk, no answer, a
// busy line, hang-ups at any second on either side, the money running out, annulments before and
// after a talk, postponements, codes no tariff knows, the host sending a closing twice or while a
// dialog waits, orders left open and finished later. The host itself fails from the same seed:
// requests declined or failing with a status, a stored text or a print refused, and crashes at a
// chosen moment, after which everything not in the store is gone and the plug-in and the host model
// start again from the store, in the same process, and the shift goes on.
//
// After every step (one thing a customer, the operator, a line or the host does) the shift proves
// the money with the ledger's check (host/store/ledger.h), that the order's closing document and the
// receipt the customer saw agree with the store, and that the order's stored text loads and is
// written back the same. At the end the check holds and the plug-in's registry held nothing the host
// had let go. The first failure stops the shift and names the seed, the step and the order.
//
// The same options give the same transcript, byte for byte: the clock starts at a fixed moment unless
// told otherwise, and nothing else enters but the seed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/app/transcript.h"
#include "host/model/host_model.h"

namespace pp::host {

// The host's faults a shift may make, as bits.
enum tShiftFault : unsigned {
  kFaultDecline = 1,  // a request the host declines (answers false)
  kFaultStatus = 2,   // a tarification record refused with a status word, or the host failing inside
  kFaultText = 4,     // the host refuses to keep a blank's stored text (0x30003)
  kFaultPrint = 8,    // the printer refuses a document
  kFaultCrash = 16,   // the host crashes and starts again from its store
};
inline constexpr unsigned kAllShiftFaults = 31;
// "decline,status,text,print,crash" (any of them, comma separated), "all" or "none"; none for a word
// that is none of these.
std::optional<unsigned> ParseShiftFaults(std::string_view list);

struct tShiftOptions {
  std::uint64_t seed = 1;
  std::int32_t orders = 200;
  std::int32_t booths = 4;
  std::int32_t accounts = 2;
  unsigned faults = kAllShiftFaults;
  std::string plugin;  // the plug-in's whole path
  double start = 0;    // where the clock starts (a date-time); 0: kShiftStart
  // An SQLite store at a path where none is yet; empty: the shift's store is in memory.
  std::filesystem::path store;
  // Where the plug-in writes its log (its Logs/ folder there); empty: a temporary folder of the
  // shift's own, removed afterwards. The shift reads the log the plug-in writes as it stops.
  std::filesystem::path logs;
  // Called with every host model the shift builds (at its start and after each crash), after the
  // shift has set it up: a test plants a fault of its own through it.
  std::function<void(tHostModel &)> prepare;
};

// 15 January 2024, 09:00:00.
double ShiftStart();

struct tShiftResult {
  bool ok = true;
  std::int32_t steps = 0;
  std::int32_t orders = 0;  // taken
  std::int32_t archived = 0;
  std::int32_t annulled = 0;
  std::int32_t open = 0;  // left under way at the end
  std::int32_t faults = 0;
  std::int32_t crashes = 0;
  // The first failure: the step and the order it names (0 for the shift's end), and what broke.
  std::int32_t failedStep = 0;
  std::int32_t failedOrder = 0;
  std::string failure;
};

// Runs the shift and tells the transcript each step. A plug-in or store that cannot be used throws.
tShiftResult RunShift(const tShiftOptions &options, tTranscript &transcript);

}  // namespace pp::host
