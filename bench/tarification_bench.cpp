// Tariff questions of the call-office blank driven by the host through PT_ProcessMessage of the real
// pt_PP.so, answered by the host model's tarification:
// - the longest talk (property 5, request 80 through the blank's tariff cache, key "3_");
// - the cost of the chosen services (the annul check, request 72 through the cache, key "1_"), which
//   refuses the annulment for its sum.
// Each as a cache hit (the same question within the minute) and as a miss (every question a minute
// later than the last). Allocations are counted per message, apart for the plug-in and for the host
// model (which records nothing here). The timings include the host model's answers.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>

#include "host/host_model.h"
#include "platform/os/clock.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/date_time.h"
#include "pt_pp/plugin_api.h"

namespace {
std::atomic<std::uint64_t> gPlugInAllocations{0};
std::atomic<std::uint64_t> gHostAllocations{0};
// Set while the host model answers a request: what is allocated then is the host's.
thread_local bool tInHost = false;
}  // namespace

// Counts every allocation of the process, the plug-in's included (its operator new resolves here).
void *operator new(std::size_t size) {
  (tInHost ? gHostAllocations : gPlugInAllocations).fetch_add(1, std::memory_order_relaxed);
  if (void *p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }

namespace {

using pp::rtl::Currency;
using tProcessMessage = int32_t (*)(pt_handle, uint32_t, void *, int32_t *);

constexpr pt_handle kHostBlank = 0x7001;
constexpr std::int64_t kMinuteMs = 60000;

std::string Cp(std::string_view utf8) { return pp::rtl::Utf8ToCp1251(utf8); }

std::int32_t PT_STDCALL HostCallback(std::int32_t paymentType, pt_handle handle, std::uint32_t code, void *block,
                                     std::int32_t *status) {
  tInHost = true;
  const std::int32_t answer = pp::host::tHostModel::Callback(paymentType, handle, code, block, status);
  tInHost = false;
  return answer;
}

// The plug-in loaded as a host loads it, with a call-office blank taken from a stored order: calls
// to 8812 priced by the minute, the call office's account open for viewing, the service S1 chosen.
class tLoadedPlugIn {
 public:
  tLoadedPlugIn() : library_(dlopen(PP_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL)) {
    if (library_ == nullptr) throw std::runtime_error(dlerror());
    auto initialize = reinterpret_cast<int32_t (*)(pt_handle, int32_t *, const char **, tHostCallback, int32_t *)>(
        dlsym(library_, "PT_Initialize"));
    finalize_ = reinterpret_cast<int32_t (*)(int32_t *)>(dlsym(library_, "PT_Finalize"));
    process = reinterpret_cast<tProcessMessage>(dlsym(library_, "PT_ProcessMessage"));
    pp::os::UseVirtualClock(pp::rtl::DateTimeToMs(pp::rtl::EncodeDate(2024, 1, 15) + 0.5));
    auto &data = host_.Data();
    data.AddTariff({"8812", 60, Currency(), {{0, Currency::FromRaw(125'500)}}});
    data.AddTariff({"495", 60, Currency(), {{0, Currency()}}});
    data.AddZone({"", 1, ""});
    data.AddTarService({4, 16, "S1", "", 0, 0, Currency::FromUnits(5)});
    data.PutAccount({1, Cp("ПП-1"), 0, 643, Currency::FromUnits(100'000), {}, "4951234567", {}, false});
    pp::host::tHostBlank blank;
    blank.handle = kHostBlank;
    blank.tarLow = 0x345;
    blank.tarHigh = 0x2;
    data.PutBlank(blank);
    host_.Activate();
    host_.SetRecording(false);
    initialize(1, nullptr, nullptr, &HostCallback, nullptr);
    Create();
  }
  ~tLoadedPlugIn() {
    finalize_(nullptr);
    dlclose(library_);
    pp::os::UseRealClock();
  }
  tLoadedPlugIn(const tLoadedPlugIn &) = delete;
  tLoadedPlugIn &operator=(const tLoadedPlugIn &) = delete;

  // A new blank instead of the one in use, whose tariff cache holds every question asked so far.
  void Renew() {
    process(blank_, PTM_FREE_OBJECT, nullptr, nullptr);
    Create();
  }

  // Module message 2 with the stored order.
  void Create() {
    const std::string text = Cp("6=812\r\n7=5551\r\n12=4951234567\r\n16=S1\r\n99.1=ПП-1\r\n");
    std::string create(37 + text.size(), '\0');
    auto put = [&](std::size_t at, std::uint32_t v) {
      for (int i = 0; i < 4; ++i) create[at + i] = static_cast<char>(v >> (8 * i));
    };
    put(0, static_cast<std::uint32_t>(create.size()));
    put(9, kHostBlank);
    put(17, 0x345);
    put(21, 0x2);
    put(25, static_cast<std::uint32_t>(text.size()));
    put(29, 37);
    create.replace(37, text.size(), text);
    process(0, PTM_CREATE_BLANK, create.data(), nullptr);
    blank_ = static_cast<std::uint8_t>(create[33]) | static_cast<std::uint8_t>(create[34]) << 8 |
             static_cast<std::uint8_t>(create[35]) << 16 | static_cast<std::uint32_t>(create[36]) << 24;
    if (blank_ == 0) throw std::runtime_error("no blank");
  }

  // Property 5: the longest talk, in seconds.
  std::int32_t MaxTalk() {
    std::uint8_t block[25] = {25};
    block[9] = PTP_MAX_TALK_DURATION;
    block[13] = 4;
    block[17] = 21;
    std::int32_t status = -1;
    if (process(blank_, PTM_BLANK_GET_PROPERTY, block, &status) == 0 || status != PTS_OK)
      throw std::runtime_error("property 5 failed");
    return static_cast<std::int32_t>(block[21] | block[22] << 8 | block[23] << 16 | block[24] << 24);
  }
  // Blank message 0x3003E: the annulment, refused for the sum of the chosen services.
  bool Annul() {
    std::uint8_t block[13] = {13};
    std::int32_t status = -1;
    if (process(blank_, PTM_BLANK_ANNUL, block, &status) == 0 || status != PTS_OK)
      throw std::runtime_error("annul failed");
    return block[9] != 0;
  }
  pp::host::tHostModel &Host() { return host_; }

  tProcessMessage process = nullptr;

 private:
  void *library_;
  int32_t (*finalize_)(int32_t *) = nullptr;
  pp::host::tHostModel host_;
  pt_handle blank_ = 0;
};

tLoadedPlugIn &PlugIn() {
  static tLoadedPlugIn plugIn;
  return plugIn;
}

struct tAllocations {
  std::uint64_t plugIn = gPlugInAllocations.load();
  std::uint64_t host = gHostAllocations.load();
};

void Report(benchmark::State &state, const tAllocations &before) {
  const tAllocations after;
  state.counters["plugin_allocs/query"] =
      benchmark::Counter(static_cast<double>(after.plugIn - before.plugIn), benchmark::Counter::kAvgIterations);
  state.counters["host_allocs/query"] =
      benchmark::Counter(static_cast<double>(after.host - before.host), benchmark::Counter::kAvgIterations);
  state.counters["queries/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_MaxDuration_CacheHit(benchmark::State &state) {
  auto &plugIn = PlugIn();
  if (plugIn.MaxTalk() <= 0) state.SkipWithError("no talk allowed");
  const tAllocations before;
  for (auto _ : state) benchmark::DoNotOptimize(plugIn.MaxTalk());
  Report(state, before);
}
BENCHMARK(BM_MaxDuration_CacheHit);

// Every question a minute after the last, on a blank that has asked at most kQuestionsPerBlank
// questions: a blank lives for one order, not for hundreds of thousands of minutes.
template <typename Ask>
void AskAnew(benchmark::State &state, Ask &&ask) {
  constexpr std::int64_t kQuestionsPerBlank = 512;
  auto &plugIn = PlugIn();
  plugIn.Renew();
  std::uint64_t plugInAllocations = 0;
  std::uint64_t hostAllocations = 0;
  std::int64_t asked = 0;
  tAllocations before;
  for (auto _ : state) {
    if (++asked % kQuestionsPerBlank == 0) {
      state.PauseTiming();
      const tAllocations now;
      plugInAllocations += now.plugIn - before.plugIn;
      hostAllocations += now.host - before.host;
      plugIn.Renew();
      before = tAllocations();
      state.ResumeTiming();
    }
    pp::os::AdvanceClock(kMinuteMs);
    benchmark::DoNotOptimize(ask(plugIn));
  }
  const tAllocations now;
  plugInAllocations += now.plugIn - before.plugIn;
  hostAllocations += now.host - before.host;
  state.counters["plugin_allocs/query"] =
      benchmark::Counter(static_cast<double>(plugInAllocations), benchmark::Counter::kAvgIterations);
  state.counters["host_allocs/query"] =
      benchmark::Counter(static_cast<double>(hostAllocations), benchmark::Counter::kAvgIterations);
  state.counters["queries/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_MaxDuration_CacheMiss(benchmark::State &state) {
  AskAnew(state, [](tLoadedPlugIn &plugIn) { return plugIn.MaxTalk(); });
}
BENCHMARK(BM_MaxDuration_CacheMiss);

void BM_ServiceCost_CacheHit(benchmark::State &state) {
  auto &plugIn = PlugIn();
  if (plugIn.Annul()) state.SkipWithError("the annulment went through");
  const tAllocations before;
  for (auto _ : state) benchmark::DoNotOptimize(plugIn.Annul());
  Report(state, before);
}
BENCHMARK(BM_ServiceCost_CacheHit);

void BM_ServiceCost_CacheMiss(benchmark::State &state) {
  AskAnew(state, [](tLoadedPlugIn &plugIn) { return plugIn.Annul(); });
}
BENCHMARK(BM_ServiceCost_CacheMiss);

}  // namespace
