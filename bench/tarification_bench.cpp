// The tarification's two hot questions, the cost of a talk (request 72) and the maximum duration for
// the money (request 80):
// - answered by the host model's tariff engine through the model's callback, as the plug-in's
//   transport delivers them (host message 0x50001 with the record inside); the argument is the number
//   of tariffs in the in-memory store, which it searches for the longest prefix;
// - asked by the call-office blank that the host drives through PT_ProcessMessage of the real
//   pt_PP.so: the longest talk (property 5, through the blank's tariff cache, key "3_") and the cost
//   of the chosen services (the annul check, key "1_"), which refuses the annulment for its sum; each
//   as a cache hit (the same question within the minute) and as a miss (every question a minute later
//   than the last), the timings including the host model's answers; the misses both with the host's
//   data in memory and in its SQLite store (a database in a temporary folder), which a miss reaches
//   for the tariff, the services and the account.
// Each benchmark reports queries per second and allocations per query (for the blank's questions apart
// for the plug-in and for the host model). A cache hit allocates nothing; the one allocation of the
// annul check is the text of its refusal, which the host is shown. The model does not record the requests here, as a
// long-running host would not.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "bench/allocation_count.h"
#include "host/model/host_model.h"
#include "host/store/sqlite_store.h"
#include "platform/os/clock.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/little_endian.h"
#include "tests/common/plugin_library.h"
#include "tests/common/temp_folder.h"
#include "tests/host/tar_record.h"

namespace {

using namespace pp::host;
using pp::rtl::Currency;
using pp::test::tMessageBlock;

constexpr std::int32_t kRuble = 643;

double Noon() { return pp::rtl::EncodeDate(2024, 1, 15) + pp::rtl::EncodeTime(12, 0, 30, 0); }

// A host with `tariffs` destination prefixes (day and night bands each), two services and the
// call-office account open for the benchmark's context.
class tTarHost {
 public:
  explicit tTarHost(std::int64_t tariffs) {
    model_.Activate();
    model_.SetRecording(false);
    auto &data = model_.Data();
    for (std::int64_t k = 0; k < tariffs; ++k)
      data.AddTariff({"8" + std::to_string(300 + k),
                      60,
                      Currency::FromRaw(5000),
                      {{8 * 3600, Currency::FromRaw(30000)}, {22 * 3600, Currency::FromRaw(15000)}}});
    data.AddTarService({4, 16, "SRV", "Urgent", 5, 0, Currency::FromRaw(100000)});
    data.AddTarService({4, 1000, "N1", "Note", 0, 1, Currency::FromRaw(0)});
    data.PutAccount({1, "Office", PT_TAR_ACCOUNT_DEBIT, kRuble, Currency::FromRaw(5'000'000), {}, "", {}, false});
    tMessageBlock open(PT_TAR_ACCOUNT_OPEN_SIZE);
    open.SetI32(PT_TAR_ACCOUNT_OPEN_PAYMENT_TYPE, 4);
    open.SetI32(PT_TAR_ACCOUNT_OPEN_BLOCK_SIZE_AT, PT_TAR_ACCOUNT_BLOCK_SIZE);
    open.SetI32(PT_TAR_ACCOUNT_OPEN_BLOCK_AT, PT_TAR_ACCOUNT_OPEN_BLOCK);
    open.SetI32(PT_TAR_ACCOUNT_OPEN_BLOCK + PT_TAR_ACCOUNT_BLOCK_ID, 1);
    if (pp::test::SendTarRecord(open, PT_TAR_ACCOUNT_OPEN).result != 0) throw std::runtime_error("no account");
    // The last tariff added, so that the store walks all of them.
    number_ = "8" + std::to_string(300 + tariffs - 1) + "1234567";
  }

  const std::string &Number() const { return number_; }

 private:
  tHostModel model_;
  std::string number_;
};

// A transport block carrying the record, built once; Send answers it again as a fresh query.
class tTransportBlock {
 public:
  explicit tTransportBlock(tMessageBlock &record, std::int32_t kind)
      : block_(record.U32(0) + PTH_TRANSPORT_EXTRA_SIZE) {
    pp::test::SendTarRecord(record, kind);  // fills the header as the transport does
    record.SetI32(PT_REQ_STATUS, 1);
    record.SetI32(PT_REQ_RESULT, 3);
    block_.SetU32(PTH_TRANSPORT_LENGTH_OFFSET, record.U32(0));
    block_.SetText(PTH_TRANSPORT_RECORD_OFFSET, record.Text(0, record.U32(0)));
  }
  // The record's result code, 0 on success.
  std::int32_t Send() {
    std::int32_t status = 0;
    tHostModel::Callback(4, 0, PTH_SEND_REQUEST, block_.Get(), &status);
    return block_.I32(PTH_TRANSPORT_RECORD_OFFSET + PT_REQ_RESULT);
  }
  std::int32_t Field(std::size_t offset) const { return block_.I32(PTH_TRANSPORT_RECORD_OFFSET + offset); }

 private:
  tMessageBlock block_;
};

void ReportQueries(benchmark::State &state, std::uint64_t before) {
  pp::bench::ReportAllocations(state, before, "allocs/query");
  state.counters["queries/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_CostQuery(benchmark::State &state) {
  tTarHost host(state.range(0));
  tMessageBlock record(PT_TAR_COST_SIZE);
  record.SetI32(PT_TAR_COST_SERVICE_TYPE, PT_TAR_SERVICE_ORDERED);
  record.SetI32(PT_TAR_COST_SIDE_KIND, PT_TAR_SIDE_B);
  record.SetText(PT_TAR_COST_NUMBER, host.Number());
  record.SetText(PT_TAR_COST_CODES, "SRV,N1");
  record.SetI32(PT_TAR_COST_CHANNEL, -1);
  record.SetI32(PT_TAR_COST_MOMENT_AT, PT_TAR_COST_MOMENT);
  record.SetI32(PT_TAR_COST_DURATION_AT, PT_TAR_COST_DURATION);
  record.SetI32(PT_TAR_COST_RESULT_AT, PT_TAR_COST_RESULT);
  record.SetDouble(PT_TAR_COST_MOMENT, Noon());
  record.SetI32(PT_TAR_COST_DURATION, 600);
  record.SetI64(PT_TAR_COST_RESULT, PT_TAR_UNKNOWN_COST);
  tTransportBlock block(record, PT_TAR_COST);
  const auto before = pp::bench::Allocations();
  for (auto _ : state) benchmark::DoNotOptimize(block.Send());
  ReportQueries(state, before);
  if (block.Send() != 0) state.SkipWithError("cost query failed");
}
BENCHMARK(BM_CostQuery)->Arg(10)->Arg(1000);

void BM_MaxDurationQuery(benchmark::State &state) {
  tTarHost host(state.range(0));
  tMessageBlock record(PT_TAR_DURATION_SIZE);
  record.SetI32(PT_TAR_DURATION_SERVICE_TYPE, PT_TAR_SERVICE_ORDERED);
  record.SetDouble(PT_TAR_DURATION_MOMENT, Noon());
  record.SetI32(PT_TAR_DURATION_COUNT, 2);
  record.SetI32(PT_TAR_DURATION_FIRST, PT_TAR_DURATION_ITEMS);
  const std::size_t itemB = PT_TAR_DURATION_ITEMS, itemA = itemB + PT_TAR_DURATION_ITEM_SIZE;
  pp::test::InitEntries(record, itemB, 2, PT_TAR_DURATION_ITEM_SIZE);
  record.SetText(itemB + PT_TAR_DURATION_ITEM_NUMBER, host.Number());
  record.SetText(itemB + PT_TAR_DURATION_ITEM_CODES, "SRV,N1");
  record.SetI32(itemB + PT_TAR_DURATION_ITEM_SIDE_KIND, PT_TAR_SIDE_B);
  record.SetI32(itemB + PT_TAR_DURATION_ITEM_CHANNEL, -1);
  record.SetText(itemA + PT_TAR_DURATION_ITEM_NUMBER, host.Number());
  record.SetI32(itemA + PT_TAR_DURATION_ITEM_SIDE_KIND, PT_TAR_SIDE_A);
  record.SetI32(itemA + PT_TAR_DURATION_ITEM_CHANNEL, -1);
  tTransportBlock block(record, PT_TAR_DURATION);
  const auto before = pp::bench::Allocations();
  for (auto _ : state) benchmark::DoNotOptimize(block.Send());
  ReportQueries(state, before);
  if (block.Send() != 0 || block.Field(PT_TAR_DURATION_ANSWER) <= 0) state.SkipWithError("duration query failed");
}
BENCHMARK(BM_MaxDurationQuery)->Arg(10)->Arg(1000);

// --- The call-office blank's questions through PT_ProcessMessage

constexpr pt_handle kHostBlank = 0x7001;
constexpr std::int64_t kMinuteMs = 60000;

std::string Cp(std::string_view utf8) { return pp::rtl::Utf8ToCp1251(utf8); }

// The host model's callback, its allocations counted as the host's.
std::int32_t PT_STDCALL HostCallback(std::int32_t paymentType, pt_handle handle, std::uint32_t code, void *block,
                                     std::int32_t *status) {
  const pp::bench::tHostTurn turn;
  return tHostModel::Callback(paymentType, handle, code, block, status);
}

enum class tStoreKind { Memory, Sqlite };

// The plug-in loaded as a host loads it, with a call-office blank taken from a stored order: calls
// to 8812 priced by the minute, the call office's account open for viewing, the service S1 chosen.
// Two hosts hold the same data, one in memory and one in an SQLite store; Use() chooses the one the
// plug-in speaks to.
class tLoadedPlugIn {
 public:
  tLoadedPlugIn() : sqlite_(tSqliteStore::Open(folder_.Path() / "pp-host.db")) {
    pp::os::UseVirtualClock(pp::rtl::DateTimeToMs(pp::rtl::EncodeDate(2024, 1, 15) + 0.5));
    for (tHostModel *host : {&memory_, &sqlite_}) {
      auto &data = host->Data();
      data.AddTariff({"8812", 60, Currency(), {{0, Currency::FromRaw(125'500)}}});
      data.AddTariff({"495", 60, Currency(), {{0, Currency()}}});
      data.AddZone({"", 1, ""});
      data.AddTarService({4, 16, "S1", "", 0, 0, Currency::FromUnits(5)});
      data.PutAccount(
          {1, Cp("ПП-1"), PT_TAR_ACCOUNT_DEBIT, kRuble, Currency::FromUnits(100'000), {}, "4951234567", {}, false});
      tHostBlank blank;
      blank.handle = kHostBlank;
      blank.tarLow = 0x345;
      blank.tarHigh = 0x2;
      data.PutBlank(blank);
      host->SetRecording(false);
    }
    memory_.Activate();
    library_.Initialize(1, nullptr, nullptr, &HostCallback, nullptr);
    Create();
  }
  ~tLoadedPlugIn() {
    library_.Finalize(nullptr);
    pp::os::UseRealClock();
  }
  tLoadedPlugIn(const tLoadedPlugIn &) = delete;
  tLoadedPlugIn &operator=(const tLoadedPlugIn &) = delete;

  // The host the plug-in speaks to from now on, with a new blank.
  void Use(tStoreKind kind) {
    (kind == tStoreKind::Sqlite ? sqlite_ : memory_).Activate();
    Renew();
  }
  // A new blank instead of the one in use, whose tariff cache holds every question asked so far.
  void Renew() {
    library_.ProcessMessage(blank_, PTM_FREE_OBJECT, nullptr, nullptr);
    Create();
  }

  // Property 5: the longest talk, in seconds. The blocks are built once, as a host keeps its own.
  std::int32_t MaxTalk() {
    property_.SetI32(PTM_VALUE_OFFSET, PTP_MAX_TALK_DURATION);
    property_.SetI32(13, 4);
    property_.SetI32(17, 21);
    Send(PTM_BLANK_GET_PROPERTY, property_);
    return property_.I32(21);
  }
  // Blank message 0x3003E: the annulment, refused for the sum of the chosen services.
  bool Annul() {
    Send(PTM_BLANK_ANNUL, annul_);
    return annul_.Byte(PTM_VALUE_OFFSET) != 0;
  }

 private:
  // Module message 2 with the stored order.
  void Create() {
    const std::string text = Cp("6=812\r\n7=5551\r\n12=4951234567\r\n16=S1\r\n99.1=ПП-1\r\n");
    tMessageBlock block(static_cast<std::uint32_t>(37 + text.size()));
    block.SetU32(9, kHostBlank);
    block.SetI32(17, 0x345);
    block.SetI32(21, 0x2);
    block.SetI32(25, static_cast<std::int32_t>(text.size()));
    block.SetI32(29, 37);
    block.SetText(37, text);
    library_.ProcessMessage(0, PTM_CREATE_BLANK, block.Get(), nullptr);
    blank_ = block.U32(33);
    if (blank_ == 0) throw std::runtime_error("no blank");
  }
  void Send(std::uint32_t code, tMessageBlock &block) {
    std::int32_t status = -1;
    if (library_.ProcessMessage(blank_, code, block.Get(), &status) == 0 || status != PTS_OK)
      throw std::runtime_error("message failed");
  }

  pp::test::tTempFolder folder_;
  tHostModel memory_;
  tHostModel sqlite_;
  pp::test::tPluginLibrary library_;
  pt_handle blank_ = 0;
  tMessageBlock property_{25};
  tMessageBlock annul_{13};
};

tLoadedPlugIn &PlugIn(tStoreKind kind = tStoreKind::Memory) {
  static tLoadedPlugIn plugIn;
  static tStoreKind used = tStoreKind::Memory;
  if (kind != used) {
    plugIn.Use(kind);
    used = kind;
  }
  return plugIn;
}

struct tAllocations {
  std::uint64_t host = pp::bench::HostAllocations();
  std::uint64_t plugIn = pp::bench::Allocations() - host;
};

void Report(benchmark::State &state, const tAllocations &before) {
  const tAllocations after;
  state.counters["plugin_allocs/query"] =
      benchmark::Counter(static_cast<double>(after.plugIn - before.plugIn), benchmark::Counter::kAvgIterations);
  state.counters["host_allocs/query"] =
      benchmark::Counter(static_cast<double>(after.host - before.host), benchmark::Counter::kAvgIterations);
  state.counters["queries/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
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
void AskAnew(benchmark::State &state, Ask &&ask, tStoreKind kind = tStoreKind::Memory) {
  constexpr std::int64_t kQuestionsPerBlank = 512;
  auto &plugIn = PlugIn(kind);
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
  state.counters["queries/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_MaxDuration_CacheMiss(benchmark::State &state) {
  AskAnew(state, [](tLoadedPlugIn &plugIn) { return plugIn.MaxTalk(); });
}
BENCHMARK(BM_MaxDuration_CacheMiss);

void BM_MaxDuration_CacheMiss_Sqlite(benchmark::State &state) {
  AskAnew(state, [](tLoadedPlugIn &plugIn) { return plugIn.MaxTalk(); }, tStoreKind::Sqlite);
}
BENCHMARK(BM_MaxDuration_CacheMiss_Sqlite);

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

void BM_ServiceCost_CacheMiss_Sqlite(benchmark::State &state) {
  AskAnew(state, [](tLoadedPlugIn &plugIn) { return plugIn.Annul(); }, tStoreKind::Sqlite);
}
BENCHMARK(BM_ServiceCost_CacheMiss_Sqlite);

}  // namespace
