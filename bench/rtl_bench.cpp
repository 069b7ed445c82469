// The run time's format function and date-time pictures against the C library doing the same work.
// On simple %d and %s formats Format should stay within 3x of snprintf; both sides hand back a
// std::string, as callers use them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "platform/rtl/date_format.h"
#include "platform/rtl/format.h"
#include "platform/rtl/string_list.h"

namespace {

using namespace pp::rtl;

const std::string kText = "8495123456";

// Runs `work` with a changing step number so that no result can be computed once and reused.
template <typename tWork>
void Run(benchmark::State &state, tWork work) {
  int step = 0;
  for (auto _ : state) {
    std::string s = work(step++);
    benchmark::DoNotOptimize(s);
  }
}

std::string Text(const char *buf, int n) { return std::string(buf, static_cast<std::size_t>(n)); }

// The C library's clock fields of a step, one minute or one second apart.
std::tm Moment(int step, int secondsPerStep) {
  const std::time_t t = 1705309020 + static_cast<std::time_t>(step) * secondsPerStep;
  std::tm tm{};
  gmtime_r(&t, &tm);
  return tm;
}

void BM_Format_d(benchmark::State &state) {
  Run(state, [](int step) { return Format("%d", {12345 + step}); });
}
void BM_Snprintf_d(benchmark::State &state) {
  Run(state, [](int step) {
    char buf[32];
    return Text(buf, std::snprintf(buf, sizeof buf, "%d", 12345 + step));
  });
}
void BM_Format_s(benchmark::State &state) {
  Run(state, [](int) { return Format("%s", {kText}); });
}
void BM_Snprintf_s(benchmark::State &state) {
  Run(state, [](int) {
    char buf[64];
    return Text(buf, std::snprintf(buf, sizeof buf, "%s", kText.c_str()));
  });
}
void BM_Format_line(benchmark::State &state) {
  Run(state, [](int step) { return Format("Attached call [channel=%d,caller=%s]", {step, kText}); });
}
void BM_Snprintf_line(benchmark::State &state) {
  Run(state, [](int step) {
    char buf[128];
    return Text(buf, std::snprintf(buf, sizeof buf, "Attached call [channel=%d,caller=%s]", step, kText.c_str()));
  });
}
void BM_Format_width(benchmark::State &state) {
  Run(state, [](int step) { return Format("%4d:%2.2d", {step / 60, step % 60}); });
}
void BM_Snprintf_width(benchmark::State &state) {
  Run(state, [](int step) {
    char buf[32];
    return Text(buf, std::snprintf(buf, sizeof buf, "%4d:%2.2d", step / 60, step % 60));
  });
}
void BM_Format_f(benchmark::State &state) {
  Run(state, [](int step) { return Format("%.2f", {1234.5 + step * 0.01}); });
}
void BM_Snprintf_f(benchmark::State &state) {
  Run(state, [](int step) {
    char buf[64];
    return Text(buf, std::snprintf(buf, sizeof buf, "%.2f", 1234.5 + step * 0.01));
  });
}
void BM_Format_money(benchmark::State &state) {
  Run(state, [](int step) { return Format("%m", {Currency::FromRaw(12345000 + step * 100)}); });
}
void BM_FormatDateTime(benchmark::State &state) {
  Run(state, [](int step) { return FormatDateTime("DD.MM.YYYY HH:NN", 45306.37871 + step / 1440.0); });
}
void BM_Strftime(benchmark::State &state) {
  Run(state, [](int step) {
    const std::tm tm = Moment(step, 60);
    char buf[64];
    return std::string(buf, std::strftime(buf, sizeof buf, "%d.%m.%Y %H:%M", &tm));
  });
}
void BM_FormatDateTime_stamp(benchmark::State &state) {
  Run(state, [](int step) { return FormatDateTime("YYYYMMDDHHNNSS", 45306.37871 + step / 86400.0); });
}
void BM_Strftime_stamp(benchmark::State &state) {
  Run(state, [](int step) {
    const std::tm tm = Moment(step, 1);
    char buf[64];
    return std::string(buf, std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &tm));
  });
}

// A sorted list that accepts duplicates filled with a host's full account list: every name empty, the
// worst case for inserting one by one, for each lands before all its equals.
std::vector<tStringList::tItem> EmptyNames(benchmark::State &state) {
  return std::vector<tStringList::tItem>(static_cast<std::size_t>(state.range(0)));
}

tStringList AcceptingSortedList() {
  tStringList list;
  list.SetSorted(true);
  list.Duplicates = tStringList::tDuplicates::Accept;
  return list;
}

void BM_SortedList_AddInTurn(benchmark::State &state) {
  for (auto _ : state) {
    tStringList list = AcceptingSortedList();
    for (auto &item : EmptyNames(state)) list.Add(std::move(item.text), item.object);
    benchmark::DoNotOptimize(list.Count());
  }
}

void BM_SortedList_AddStrings(benchmark::State &state) {
  for (auto _ : state) {
    tStringList list = AcceptingSortedList();
    list.AddStrings(EmptyNames(state));
    benchmark::DoNotOptimize(list.Count());
  }
}

BENCHMARK(BM_Format_d);
BENCHMARK(BM_Snprintf_d);
BENCHMARK(BM_Format_s);
BENCHMARK(BM_Snprintf_s);
BENCHMARK(BM_Format_line);
BENCHMARK(BM_Snprintf_line);
BENCHMARK(BM_Format_width);
BENCHMARK(BM_Snprintf_width);
BENCHMARK(BM_Format_f);
BENCHMARK(BM_Snprintf_f);
BENCHMARK(BM_Format_money);
BENCHMARK(BM_FormatDateTime);
BENCHMARK(BM_Strftime);
BENCHMARK(BM_FormatDateTime_stamp);
BENCHMARK(BM_Strftime_stamp);
BENCHMARK(BM_SortedList_AddInTurn)->Arg(3501);
BENCHMARK(BM_SortedList_AddStrings)->Arg(3501);

}  // namespace
