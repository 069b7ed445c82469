// The tarification's two hot questions answered by the host model's tariff engine through the model's
// callback, as the plug-in's transport delivers them (host message 0x50001 with the record inside):
// the cost of a talk (request 72) and the maximum duration for the money (request 80). The argument is
// the number of tariffs in the in-memory store, which it searches for the longest prefix. Each
// benchmark reports queries per second and allocations per query. The model does not record the
// requests here, as a long-running host would not.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/allocation_count.h"
#include "host/host_model.h"
#include "platform/rtl/date_time.h"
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

}  // namespace
