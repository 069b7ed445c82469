// The registry of host objects: lookups, lazy proxies, the ways an entry goes, and the busy bracket
// CallHost puts around a request on a registered handle.
#include "hostlink/object_manager.h"

#include "hostlink/host_call.h"
#include "hostlink/rmt_call.h"
#include "hostlink/rmt_conn.h"
#include "hostlink/rmt_session.h"
#include "tests/hostlink/host_link_fixture.h"

namespace {

using namespace pp::hostlink;
using namespace pp::plugin;
using pp::test::HostLink;

// A registered object that notes when it is freed.
class tProbe final : public tInternalClass {
 public:
  // Keeps a reference to the list, so the list must live until the probe is destroyed. The handle
  // passed on is the host handle, not the key under which the registry files the probe.
  tProbe(pt_handle handle, std::vector<int> &freed, int id) : tInternalClass(handle), freed_(freed), id_(id) {}
  ~tProbe() override { freed_.push_back(id_); }
  tProbe(const tProbe &) = delete;
  tProbe &operator=(const tProbe &) = delete;

 private:
  std::vector<int> &freed_;
  int id_;
};

// The list is destroyed before the fixture's own members, but TearDown has run Finalize by then,
// so late probes still find it.
class HostObjects : public HostLink {
 protected:
  // Outlives the registry, which may free probes only at Finalize.
  std::vector<int> freed;
};

TEST_F(HostObjects, AProxyIsMadeOnceAndNeverForTheNullHandle) {
  auto &registry = Registry();
  auto *call = registry.GetCallProxy(70);
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->HostHandle(), 70u);
  // The second call returns the same pointer and the count stays at 1, so callers may fetch a
  // proxy by handle whenever they need it.
  EXPECT_EQ(registry.GetCallProxy(70), call);
  EXPECT_EQ(registry.Count(), 1u);
  EXPECT_EQ(registry.FindEntry(70)->kind, tObjectKind::Call);
  EXPECT_EQ(registry.FindObject(70), call);

  EXPECT_EQ(registry.GetCallProxy(0), nullptr);
  EXPECT_EQ(registry.GetConnectionProxy(0), nullptr);
  EXPECT_EQ(registry.GetSessionProxy(0), nullptr);
  EXPECT_EQ(registry.FindEntry(0), nullptr);
  EXPECT_EQ(registry.FindObject(71), nullptr);
  EXPECT_EQ(registry.Count(), 1u);
  EXPECT_TRUE(host.Requests().empty());  // making a proxy asks the host nothing
}

TEST_F(HostObjects, EachKindKeepsItsOwnProxyUnderASharedHandle) {
  auto &registry = Registry();
  auto *call = registry.GetCallProxy(5);
  auto *connection = registry.GetConnectionProxy(5);
  auto *session = registry.GetSessionProxy(5);
  // Both pointers are compared as the common base. An entry is identified by handle and kind
  // together, so handle 5 holds three objects at once.
  EXPECT_NE(static_cast<tInternalClass *>(call), connection);
  EXPECT_EQ(registry.Count(), 3u);
  EXPECT_EQ(registry.GetConnectionProxy(5), connection);
  EXPECT_EQ(registry.GetSessionProxy(5), session);
  EXPECT_EQ(registry.FindObject(5), call);  // the first registered wins a plain lookup
  EXPECT_EQ(registry.FindEntry(5, tObjectKind::Session)->object.get(), session);
}

TEST_F(HostObjects, FreeObjectRemovesExactlyOneEntryAndTheDestructorFindsNothingMore) {
  auto &registry = Registry();
  registry.GetCallProxy(1);
  registry.GetCallProxy(2);
  registry.GetConnectionProxy(3);
  EXPECT_TRUE(registry.FreeObject(2));
  EXPECT_EQ(registry.Count(), 2u);
  EXPECT_EQ(registry.FindEntry(2), nullptr);
  EXPECT_NE(registry.FindEntry(1), nullptr);
  EXPECT_NE(registry.FindEntry(3), nullptr);
  // The result tells whether an entry was found. Freeing a handle twice, or the null handle, is
  // harmless and answers false.
  EXPECT_FALSE(registry.FreeObject(2));
  EXPECT_FALSE(registry.FreeObject(0));
}

TEST_F(HostObjects, AnObjectDestroyedByItsOwnerTakesItsEntryWithIt) {
  auto &registry = Registry();
  const pt_handle handle = registry.RegisterBlank(std::make_unique<tProbe>(0, freed, 1));
  // RemoveEntry hands the ownership to the caller. The entry is gone while the object still lives,
  // and destroying the object later must not look for an entry again.
  auto object = registry.RemoveEntry(handle);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(registry.Count(), 0u);
  EXPECT_TRUE(freed.empty());  // RemoveEntry does not free the object
  object.reset();
  EXPECT_EQ(freed, std::vector<int>{1});
  EXPECT_EQ(registry.RemoveEntry(handle), nullptr);
}

TEST_F(HostObjects, BlanksGetFreshHandlesThatNoEntryUses) {
  auto &registry = Registry();
  // Host handles that a counter would reach next are skipped.
  const pt_handle first = registry.RegisterBlank(std::make_unique<tProbe>(900, freed, 1));
  // Call proxies are put on the next two handles, since host handles and blank handles share one
  // key space. The next blank must step over both, which gives first + 3.
  registry.GetCallProxy(first + 1);
  registry.GetCallProxy(first + 2);
  const pt_handle second = registry.RegisterBlank(std::make_unique<tProbe>(901, freed, 2));
  EXPECT_NE(first, 0u);
  EXPECT_EQ(second, first + 3);
  EXPECT_EQ(registry.FindEntry(second)->kind, tObjectKind::Blank);
  EXPECT_EQ(registry.FindEntry(second)->object->HostHandle(), 901u);
  // A blank is keyed by its plug-in handle, never by its host handle.
  EXPECT_EQ(registry.FindEntry(901), nullptr);
  // Freed handles are not given out again.
  registry.FreeObject(second);
  // The new handle must be greater than the freed one, so a stale handle held by someone cannot
  // suddenly name another blank.
  EXPECT_GT(registry.RegisterBlank(std::make_unique<tProbe>(0, freed, 3)), second);
}

TEST_F(HostObjects, ClearingFreesFromTheFrontAndEachEntryIsGoneBeforeItsObject) {
  auto &registry = Registry();
  std::vector<std::size_t> countsSeen;
  class tCounting final : public tInternalClass {
   public:
    tCounting(std::vector<int> &f, std::vector<std::size_t> &c, int id) : tInternalClass(0), f_(f), c_(c), id_(id) {}
    ~tCounting() override {
      // Asks the registry from inside a destructor, so Clear must keep it usable and consistent
      // while it frees each object.
      c_.push_back(ObjectManager()->Count());
      f_.push_back(id_);
    }
    tCounting(const tCounting &) = delete;
    tCounting &operator=(const tCounting &) = delete;

   private:
    std::vector<int> &f_;
    std::vector<std::size_t> &c_;
    int id_;
  };
  for (int id = 1; id <= 3; ++id) registry.RegisterBlank(std::make_unique<tCounting>(freed, countsSeen, id));
  // Clear has to run inside the test, because countsSeen is a local that no longer exists when
  // TearDown frees what is left.
  registry.Clear();
  EXPECT_EQ(freed, (std::vector<int>{1, 2, 3}));
  // With three entries the first destructor already sees 2. If objects were destroyed before their
  // entries were removed, the counts would be 3, 2 and 1.
  EXPECT_EQ(countsSeen, (std::vector<std::size_t>{2, 1, 0}));
}

TEST_F(HostObjects, CallHostRaisesTheBusyCountWhileTheHostAnswers) {
  auto *call = Registry().GetCallProxy(44);
  std::vector<std::int32_t> seen;
  host.SetResponder(PTH_CALL_STATE, [&](const pp::host::tRequest &, std::span<std::uint8_t>) {
    // Runs while GetState is still waiting for the host, the one moment when the raised count can
    // be seen. Two calls in a row must both see 1, which shows that the count was lowered in
    // between.
    seen.push_back(call->BusyCount());
    return true;
  });
  call->GetState();
  call->GetState();
  EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 1}));
  EXPECT_EQ(call->BusyCount(), 0);
}

TEST_F(HostObjects, AnObjectFreedWhileTheHostAnswersIsNotTouchedAfterwards) {
  auto *call = Registry().GetCallProxy(44);
  host.SetResponder(PTH_CALL_STATE, [&](const pp::host::tRequest &, std::span<std::uint8_t>) {
    // The host frees the call from inside its answer, as module message 1 would.
    EXPECT_TRUE(ProcessMessage(44, PTM_FREE_OBJECT, nullptr, nullptr));
    // The same handle now names a new proxy, and call points to a freed object. After the answer,
    // CallHost must find out that its own object is gone; looking up the handle alone would find
    // the wrong one.
    Registry().GetCallProxy(44);  // and the handle is met again at once
    return true;
  });
  call->GetState();
  // The new proxy was never raised, so its count must be 0. Lowering it by mistake would give -1.
  EXPECT_EQ(Registry().GetCallProxy(44)->BusyCount(), 0);
}

TEST_F(HostObjects, AFreedSessionProxyTellsTheHost) {
  Registry().GetSessionProxy(8);
  Registry().GetCallProxy(9);
  // The call goes first because its release sends nothing, so the session's notice is the only
  // request when Only checks for it.
  EXPECT_TRUE(Registry().FreeObject(9));
  EXPECT_TRUE(host.Requests().empty());
  EXPECT_TRUE(Registry().FreeObject(8));
  const auto &request = Only(PTH_SESSION_FREED);
  EXPECT_EQ(request.handle, 8u);
  // The notice carries no block; the handle alone says which session was freed.
  EXPECT_TRUE(request.sent.empty());
}

TEST_F(HostObjects, FinalizeFreesEveryEntryWithoutReachingTheHost) {
  Registry().GetCallProxy(1);
  Registry().GetConnectionProxy(2);
  Registry().GetSessionProxy(3);
  Registry().RegisterBlank(std::make_unique<tProbe>(0, freed, 1));
  // The session proxy would send PTH_SESSION_FREED if it were freed with the host still connected,
  // as FreeObject does in the test above.
  EXPECT_TRUE(Finalize(nullptr));
  EXPECT_EQ(ObjectManager(), nullptr);
  EXPECT_EQ(freed, std::vector<int>{1});
  EXPECT_TRUE(host.Requests().empty());  // the callback is gone before the session proxy is freed
}

TEST_F(HostObjects, EveryInitializeStartsAnEmptyRegistry) {
  Registry().GetCallProxy(1);
  // A second Initialize with no Finalize in between. Registry() is called again afterwards,
  // because a reference taken before may belong to the earlier registry.
  ASSERT_TRUE(Initialize(1, nullptr, nullptr, &pp::host::tHostModel::Callback, nullptr));
  EXPECT_EQ(Registry().Count(), 0u);
}

TEST_F(HostObjects, ModuleMessageOneFreesAnyKindAndAnswersWhetherItFoundOne) {
  Registry().GetConnectionProxy(12);
  std::int32_t status = -1;
  EXPECT_TRUE(ProcessMessage(12, PTM_FREE_OBJECT, nullptr, &status));
  EXPECT_EQ(status, PTS_OK);
  EXPECT_EQ(Registry().Count(), 0u);
  // Reset so that the next check proves the status was written again. It is PTS_OK in both cases;
  // only the return value says whether an object was found.
  status = -1;
  EXPECT_FALSE(ProcessMessage(12, PTM_FREE_OBJECT, nullptr, &status));
  EXPECT_EQ(status, PTS_OK);
}

}  // namespace
