// A handle lookup in the object registry, as CallHost and every message about an object make it, with
// 10 and with 10,000 registered objects. The lookup must not grow with the registry: the ratio of the
// two times should stay under 2.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "hostlink/object_manager.h"
#include "hostlink/rmt_call.h"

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

}  // namespace
