// The stored text of the call-office blank: SaveToText and LoadFromText for blanks with 10 and with
// 1,000 history entries. Both should grow linearly with the history.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "blank/pp_mtf.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/date_time.h"

namespace {

using namespace pp::literals;

// A blank with every field of the order and `entries` history lines, one every 97 seconds.
std::unique_ptr<pp::blank::tRMTBlank> BlankWithHistory(std::int64_t entries) {
  auto blank = pp::blank::PPMTFClass().Create(0, 0, -1, -1);
  blank->LoadFromText(
      "4=2\r\n5=ТВЕРЬ\r\n6=812\r\n7=5551,5552\r\n8=ИВАНОВ\r\n12=4951234567\r\n16=S1,S2\r\n17.Count=2\r\n"
      "17.0=первая\r\n17.1=вторая\r\n22=185\r\n23=125.5\r\n99.-6=RUB\r\n99.1=ПП\r\nPP.UserAvance=200\r\n"_cp);
  const double start = pp::rtl::EncodeDate(2024, 1, 15);
  for (std::int64_t i = 0; i < entries; ++i)
    blank->History().Add("Присоединен вызов [Канал=12,АОН=4951234567]"_cp, start + static_cast<double>(i) * 97 / 86400);
  return blank;
}

void BM_SaveToText(benchmark::State &state) {
  const auto blank = BlankWithHistory(state.range(0));
  std::string text;
  for (auto _ : state) {
    blank->SaveToText(text);
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_LoadFromText(benchmark::State &state) {
  const auto blank = BlankWithHistory(state.range(0));
  std::string text;
  blank->SaveToText(text);
  const auto target = pp::blank::PPMTFClass().Create(0, 0, -1, -1);
  for (auto _ : state) {
    target->LoadFromText(text);
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}

BENCHMARK(BM_SaveToText)->Arg(10)->Arg(1000);
BENCHMARK(BM_LoadFromText)->Arg(10)->Arg(1000);

}  // namespace
