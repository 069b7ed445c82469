/*
 * Owns the registered objects in a list of entries and finds them through an index from handle to
 * entries. Several entries may share a handle: the earliest is the one a plain lookup finds, and
 * later ones are reached by kind or by object. Every removal goes through Remove, which updates
 * index, list and the object's own mark together. That mark tells an object's destructor whether
 * an entry still has to be taken out.
 */
#include "hostlink/object_manager.h"

#include <algorithm>

#include "hostlink/rmt_call.h"
#include "hostlink/rmt_conn.h"
#include "hostlink/rmt_session.h"

namespace pp::hostlink {
namespace {

std::unique_ptr<tObjectManager> gManager;
// Starts at 1 because the busy bracket in CallHost takes serial 0 to mean that no entry was found.
std::uint64_t gNextSerial = 1;
// Plug-in handles of blanks count up for the life of the library.
pt_handle gNextBlankHandle = 1;

}  // namespace

tObjectManager::~tObjectManager() { Clear(); }

const tObjectManagerItem *tObjectManager::FindEntry(pt_handle handle) const {
  if (handle == 0) return nullptr;
  const auto found = index_.find(handle);
  return found == index_.end() ? nullptr : &*found->second.first;
}

// Needed where handles collide: if a blank and a call proxy share handle 5, the plain lookup gives
// whichever was registered first, while this one gives the entry of the wanted kind.
const tObjectManagerItem *tObjectManager::FindEntry(pt_handle handle, tObjectKind kind) const {
  if (handle == 0) return nullptr;
  const auto found = index_.find(handle);
  if (found == index_.end()) return nullptr;
  if (found->second.first->kind == kind) return &*found->second.first;
  for (const auto item : found->second.later)
    if (item->kind == kind) return &*item;
  return nullptr;
}

tInternalClass *tObjectManager::FindObject(pt_handle handle) const {
  const auto *entry = FindEntry(handle);
  return entry != nullptr ? entry->object.get() : nullptr;
}

template <typename T>
T *tObjectManager::GetProxy(pt_handle handle, tObjectKind kind) {
  if (handle == 0) return nullptr;
  // The cast is unchecked and relies on the kind: an entry of a given kind must always hold the
  // matching class.
  if (const auto *entry = FindEntry(handle, kind)) return static_cast<T *>(entry->object.get());
  return static_cast<T *>(Add(kind, handle, std::make_unique<T>(handle)).object.get());
}

tRMTCall *tObjectManager::GetCallProxy(pt_handle handle) { return GetProxy<tRMTCall>(handle, tObjectKind::Call); }

tRMTConn *tObjectManager::GetConnectionProxy(pt_handle handle) {
  return GetProxy<tRMTConn>(handle, tObjectKind::Connection);
}

tRMTSession *tObjectManager::GetSessionProxy(pt_handle handle) {
  return GetProxy<tRMTSession>(handle, tObjectKind::Session);
}

// Takes ownership and returns the key. If the counter stands at 5 and a proxy already uses 5, the
// blank gets 6 and the counter moves to 7. Zero is skipped because lookups treat it as no object.
pt_handle tObjectManager::RegisterBlank(std::unique_ptr<tInternalClass> blank) {
  // Skipping the keys in use keeps a new blank from hiding behind an entry registered earlier.
  while (gNextBlankHandle == 0 || index_.contains(gNextBlankHandle)) ++gNextBlankHandle;
  const pt_handle handle = gNextBlankHandle++;
  Add(tObjectKind::Blank, handle, std::move(blank));
  return handle;
}

tObjectManagerItem &tObjectManager::Add(tObjectKind kind, pt_handle key, std::unique_ptr<tInternalClass> object) {
  object->registered_ = true;
  object->registryKey_ = key;
  // The serial is new for each entry, so a handle registered again can be told from its earlier
  // use.
  items_.push_back({kind, key, std::move(object), gNextSerial++});
  const auto item = std::prev(items_.end());
  // A key already present keeps its first entry; the new one queues behind it in registration
  // order.
  if (const auto keyed = index_.find(key); keyed != index_.end()) {
    keyed->second.later.push_back(item);
  } else {
    index_.emplace(key, tKeyEntries{item, {}});
  }
  return *item;
}

// Hands the object to the caller, who decides whether it is destroyed or let go. The iterator must
// belong to a registered entry, since the index lookup is not checked.
std::unique_ptr<tInternalClass> tObjectManager::Remove(tItems::iterator item) {
  const auto keyed = index_.find(item->key);
  auto &same = keyed->second;
  if (same.first != item) {
    same.later.erase(std::find(same.later.begin(), same.later.end(), item));
  } else if (same.later.empty()) {
    index_.erase(keyed);
  } else {
    // The oldest of the waiting entries moves up, so plain lookups by this key now find it. With
    // entries A, B, C, removing A leaves B first and C waiting.
    same.first = same.later.front();
    same.later.erase(same.later.begin());
  }
  // Moved out before the erase, which would otherwise destroy the object along with its entry.
  auto object = std::move(item->object);
  items_.erase(item);
  // With the mark cleared, the object's destructor finds nothing to remove and does not enter the
  // registry again.
  object->registered_ = false;
  return object;
}

std::unique_ptr<tInternalClass> tObjectManager::RemoveEntry(pt_handle handle) {
  if (handle == 0) return nullptr;
  const auto found = index_.find(handle);
  if (found == index_.end()) return nullptr;
  return Remove(found->second.first);
}

// Called from the object's destructor. It compares addresses, because the first entry under the
// key may hold a different object.
bool tObjectManager::RemoveEntryOf(const tInternalClass &object) {
  if (!object.registered_) return false;
  const auto found = index_.find(object.registryKey_);
  if (found == index_.end()) return false;
  auto item = found->second.first;
  if (item->object.get() != &object) {
    const auto &later = found->second.later;
    const auto match =
        std::find_if(later.begin(), later.end(), [&](tItems::iterator i) { return i->object.get() == &object; });
    if (match == later.end()) return false;
    item = *match;
  }
  // The object is being destroyed by someone else; the entry only lets go of it.
  static_cast<void>(Remove(item).release());
  return true;
}

bool tObjectManager::FreeObject(pt_handle handle) {
  // The entry is out of the list before the object goes, so whatever the object does while it is
  // freed finds the registry consistent.
  auto object = RemoveEntry(handle);
  if (object == nullptr) return false;
  // The destructor runs here, and it may look up the same handle and find another entry that
  // shared it.
  object.reset();
  return true;
}

void tObjectManager::Clear() {
  while (!items_.empty()) Remove(items_.begin()).reset();
}

tObjectManager *ObjectManager() { return gManager.get(); }

tObjectManager &CreateObjectManager() {
  // Any earlier registry is emptied and freed first, so pointers obtained from it are no longer
  // valid.
  FreeObjectManager();
  gManager = std::make_unique<tObjectManager>();
  return *gManager;
}

void FreeObjectManager() {
  if (gManager == nullptr) return;
  // Objects freed from here must not find a half-destroyed registry.
  gManager->Clear();
  gManager.reset();
}

}  // namespace pp::hostlink
