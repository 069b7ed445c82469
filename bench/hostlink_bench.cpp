// A handle lookup in the object registry, as CallHost and every message about an object make it, with
// 10 and with 10,000 registered objects. The lookup must not grow with the registry: the ratio of the
// two times should stay under 2.
//
// The account-list request every call-office blank sends when it is created: its half-megabyte record
// built, sent through the transport and read back, against a host that answers at once. One request
// allocates nothing once the first has run (allocations per iteration: 0), and takes about as long as
// zero-filling the record once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "bench/allocation_count.h"
#include "hostlink/host_link.h"
#include "hostlink/host_transport.h"
#include "hostlink/object_manager.h"
#include "hostlink/rmt_call.h"
#include "pt_pp/tar_records.h"

namespace {

void BM_FindEntry(benchmark::State &state) {
  const auto count = static_cast<pt_handle>(state.range(0));
  pp::hostlink::tObjectManager registry;
  // Host handles are spread out like the host's own, not a dense range.
  std::vector<pt_handle> handles;
  std::mt19937 random(7);
  for (pt_handle i = 0; i < count; ++i) handles.push_back(registry.GetCallProxy(random() | 1)->HostHandle());
  // The same number of distinct lookups whatever the size, in an order the cache cannot predict.
  std::vector<pt_handle> order(1024);
  for (auto &handle : order) handle = handles[random() % handles.size()];
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(registry.FindEntry(order[next]));
    next = (next + 1) & (order.size() - 1);
  }
}

BENCHMARK(BM_FindEntry)->Arg(10)->Arg(10000);

// A host that answers every transport request with result 0 and no entries.
std::int32_t PT_STDCALL AnswerAtOnce(std::int32_t, pt_handle, std::uint32_t code, void *block, std::int32_t *status) {
  if (status != nullptr) *status = PTS_OK;
  if (code != PTH_SEND_REQUEST || block == nullptr) return 0;
  auto *record = static_cast<std::uint8_t *>(block) + PTH_TRANSPORT_RECORD_OFFSET;
  std::memset(record + PT_REQ_RESULT, 0, 4);
  std::memset(record + PT_TAR_ACCOUNTS_CAPACITY, 0, 4);
  return 1;
}

void BM_AccountListRequest(benchmark::State &state) {
  auto &link = pp::hostlink::HostLink();
  link.paymentType = 4;
  link.hostCallback = &AnswerAtOnce;
  auto request = [] {
    auto record = pp::hostlink::InitRecord(PT_TAR_ACCOUNTS_SIZE);
    auto r = record.View();
    r.SetInt32(PT_TAR_ACCOUNTS_CAPACITY, PT_TAR_ACCOUNTS_MAX);
    r.SetInt32(PT_TAR_ACCOUNTS_FIRST, PT_TAR_ACCOUNTS_ENTRIES);
    pp::hostlink::InitEntries(r, PT_TAR_ACCOUNTS_ENTRIES, PT_TAR_ACCOUNTS_MAX + 1, PT_TAR_ACCOUNTS_ENTRY_SIZE);
    return pp::hostlink::SendHostRequest(PT_TAR_ACCOUNTS, &record, pp::hostlink::kNoRequestLimit, nullptr, {-1, 3});
  };
  request();  // the first request finds no buffer to reuse
  const auto before = pp::bench::Allocations();
  for (auto _ : state) benchmark::DoNotOptimize(request());
  pp::bench::ReportAllocations(state, before, "allocations");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * PT_TAR_ACCOUNTS_SIZE);
  link.hostCallback = nullptr;
}

BENCHMARK(BM_AccountListRequest);

}  // namespace
