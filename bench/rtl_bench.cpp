// The run time's format function and date-time pictures against the C library doing the same work.
// On simple %d and %s formats Format should stay within 3x of snprintf (with the std::string result
// both sides hand back).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "platform/rtl/date_format.h"
#include "platform/rtl/format.h"

namespace {

using namespace pp::rtl;

const std::string kText = "8495123456";

void BM_Format_d(benchmark::State &state) {
  int v = 12345;
  for (auto _ : state) {
    std::string s = Format("%d", {v});
    benchmark::DoNotOptimize(s);
    ++v;
  }
}
BENCHMARK(BM_Format_d);

void BM_Snprintf_d(benchmark::State &state) {
  int v = 12345;
  for (auto _ : state) {
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, "%d", v);
    std::string s(buf, static_cast<std::size_t>(n));
    benchmark::DoNotOptimize(s);
    ++v;
  }
}
BENCHMARK(BM_Snprintf_d);

void BM_Format_s(benchmark::State &state) {
  for (auto _ : state) {
    std::string s = Format("%s", {kText});
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_Format_s);

void BM_Snprintf_s(benchmark::State &state) {
  for (auto _ : state) {
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "%s", kText.c_str());
    std::string s(buf, static_cast<std::size_t>(n));
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_Snprintf_s);

void BM_Format_line(benchmark::State &state) {
  int v = 17;
  for (auto _ : state) {
    std::string s = Format("Attached call [channel=%d,caller=%s]", {v, kText});
    benchmark::DoNotOptimize(s);
    ++v;
  }
}
BENCHMARK(BM_Format_line);

void BM_Snprintf_line(benchmark::State &state) {
  int v = 17;
  for (auto _ : state) {
    char buf[128];
    const int n = std::snprintf(buf, sizeof buf, "Attached call [channel=%d,caller=%s]", v, kText.c_str());
    std::string s(buf, static_cast<std::size_t>(n));
    benchmark::DoNotOptimize(s);
    ++v;
  }
}
BENCHMARK(BM_Snprintf_line);

void BM_Format_width(benchmark::State &state) {
  int v = 185;
  for (auto _ : state) {
    std::string s = Format("%4d:%2.2d", {v / 60, v % 60});
    benchmark::DoNotOptimize(s);
    ++v;
  }
}
BENCHMARK(BM_Format_width);

void BM_Snprintf_width(benchmark::State &state) {
  int v = 185;
  for (auto _ : state) {
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, "%4d:%2.2d", v / 60, v % 60);
    std::string s(buf, static_cast<std::size_t>(n));
    benchmark::DoNotOptimize(s);
    ++v;
  }
}
BENCHMARK(BM_Snprintf_width);

void BM_Format_f(benchmark::State &state) {
  double v = 1234.5;
  for (auto _ : state) {
    std::string s = Format("%.2f", {v});
    benchmark::DoNotOptimize(s);
    v += 0.01;
  }
}
BENCHMARK(BM_Format_f);

void BM_Snprintf_f(benchmark::State &state) {
  double v = 1234.5;
  for (auto _ : state) {
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s(buf, static_cast<std::size_t>(n));
    benchmark::DoNotOptimize(s);
    v += 0.01;
  }
}
BENCHMARK(BM_Snprintf_f);

void BM_Format_money(benchmark::State &state) {
  std::int64_t raw = 12345000;
  for (auto _ : state) {
    std::string s = Format("%m", {Currency::FromRaw(raw)});
    benchmark::DoNotOptimize(s);
    raw += 100;
  }
}
BENCHMARK(BM_Format_money);

void BM_FormatDateTime(benchmark::State &state) {
  double dt = 45306.37871;
  for (auto _ : state) {
    std::string s = FormatDateTime("DD.MM.YYYY HH:NN", dt);
    benchmark::DoNotOptimize(s);
    dt += 1.0 / 1440;
  }
}
BENCHMARK(BM_FormatDateTime);

void BM_Strftime(benchmark::State &state) {
  std::time_t t = 1705309020;
  for (auto _ : state) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    const std::size_t n = std::strftime(buf, sizeof buf, "%d.%m.%Y %H:%M", &tm);
    std::string s(buf, n);
    benchmark::DoNotOptimize(s);
    t += 60;
  }
}
BENCHMARK(BM_Strftime);

void BM_FormatDateTime_stamp(benchmark::State &state) {
  double dt = 45306.37871;
  for (auto _ : state) {
    std::string s = FormatDateTime("YYYYMMDDHHNNSS", dt);
    benchmark::DoNotOptimize(s);
    dt += 1.0 / 86400;
  }
}
BENCHMARK(BM_FormatDateTime_stamp);

void BM_Strftime_stamp(benchmark::State &state) {
  std::time_t t = 1705309020;
  for (auto _ : state) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    const std::size_t n = std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &tm);
    std::string s(buf, n);
    benchmark::DoNotOptimize(s);
    ++t;
  }
}
BENCHMARK(BM_Strftime_stamp);

}  // namespace
