// A whole shift through the real pt_PP.so (host/app/shift.h): 200 customers on the call office's
// shared accounts, every fault on (the host's refusals, crashes with their restarts), the money proved
// after every step; each iteration a seed of its own, its store in memory or a new SQLite database.
// Reports orders per second on one core.
#include <benchmark/benchmark.h>

#include <ostream>
#include <stdexcept>
#include <streambuf>

#include "host/app/shift.h"
#include "tests/common/temp_folder.h"

namespace {

using namespace pp::host;

// Where the transcript goes: nowhere.
class tNullBuffer final : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

void RunShifts(benchmark::State &state, bool sqlite) {
  tNullBuffer nothing;
  std::ostream out(&nothing);
  const auto orders = static_cast<std::int32_t>(state.range(0));
  std::uint64_t seed = 1;
  std::int64_t taken = 0;
  for (auto _ : state) {
    pp::test::tTempFolder folder;
    tShiftOptions options;
    options.seed = seed++;
    options.orders = orders;
    options.plugin = PP_PLUGIN_PATH;
    options.logs = folder.Path();
    if (sqlite) options.store = folder.Path() / "shift.db";
    auto transcript = TextTranscript(out);
    const auto result = RunShift(options, *transcript);
    if (!result.ok) {
      state.SkipWithError(("seed " + std::to_string(options.seed) + ": " + result.failure).c_str());
      return;
    }
    taken += result.orders;
  }
  state.counters["orders/s"] = benchmark::Counter(static_cast<double>(taken), benchmark::Counter::kIsRate);
}

void BM_ShiftInMemory(benchmark::State &state) { RunShifts(state, false); }
void BM_ShiftOnSqlite(benchmark::State &state) { RunShifts(state, true); }
BENCHMARK(BM_ShiftInMemory)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShiftOnSqlite)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
