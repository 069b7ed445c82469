// tObjectManager: the registry that maps each handle the host names to the plug-in object standing
// for it: blanks under their own plug-in handle, proxies of calls, connections and sessions under the
// host's handle. Entries are kept in the order they were registered, and a lookup answers the first
// entry with the handle. An index beside the list keeps lookups fast with thousands of entries.
//
// There is one registry, created by PT_Initialize and freed by PT_Finalize (CreateObjectManager,
// FreeObjectManager); ObjectManager() is null outside that span. The registry owns every registered
// object. Destructors of registered objects do not throw: whatever they ask the host is guarded like
// every host request, so freeing an object cannot fail. No lock: all users run on the host's thread.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "hostlink/internal_class.h"
#include "pt_pp/plugin_api.h"

namespace pp::hostlink {

class tRMTCall;
class tRMTConn;
class tRMTSession;

enum class tObjectKind : std::int32_t { Call = 1, Connection = 2, Blank = 3, Session = 4 };

struct tObjectManagerItem {
  tObjectKind kind;
  pt_handle key;
  std::unique_ptr<tInternalClass> object;
  // Unique for the life of the process, so a caller can tell whether an entry it saw earlier is still
  // the one registered.
  std::uint64_t serial;
};

class tObjectManager {
 public:
  tObjectManager() = default;
  // Frees every remaining entry and its object (see Clear).
  ~tObjectManager();
  tObjectManager(const tObjectManager &) = delete;
  tObjectManager &operator=(const tObjectManager &) = delete;

  // The first entry with this key, or null (always null for handle 0).
  const tObjectManagerItem *FindEntry(pt_handle handle) const;
  // The first entry with this key and kind, or null.
  const tObjectManagerItem *FindEntry(pt_handle handle, tObjectKind kind) const;
  // The object of the first entry with this key, or null; never creates.
  tInternalClass *FindObject(pt_handle handle) const;

  // The proxy registered for this host handle; when there is none, a new one is registered. Null for
  // handle 0. An entry of another kind under the same handle is never taken for the proxy.
  tRMTCall *GetCallProxy(pt_handle handle);
  tRMTConn *GetConnectionProxy(pt_handle handle);
  tRMTSession *GetSessionProxy(pt_handle handle);

  // Registers a blank (kind 3) under a new plug-in handle and answers that handle. The handle is never
  // 0, not reused while the library is loaded, and not the key of any entry registered at the time.
  pt_handle RegisterBlank(std::unique_ptr<tInternalClass> blank);

  // Removes the first entry with this key and hands its object to the caller (the object is not
  // freed here); null when there is no entry.
  std::unique_ptr<tInternalClass> RemoveEntry(pt_handle handle);
  // Removes the entry that holds this very object, leaving the object alone; the destructor of
  // tInternalClass uses it. Answers whether an entry was found.
  bool RemoveEntryOf(const tInternalClass &object);
  // Module message 1: removes the first entry with this key, then frees its object. Answers whether
  // an entry was found.
  bool FreeObject(pt_handle handle);

  // Frees the entries from the front one by one, each taken out of the list before its object is freed.
  void Clear();
  std::size_t Count() const { return items_.size(); }

 private:
  using tItems = std::list<tObjectManagerItem>;

  template <typename T>
  T *GetProxy(pt_handle handle, tObjectKind kind);
  tObjectManagerItem &Add(tObjectKind kind, pt_handle key, std::unique_ptr<tInternalClass> object);
  std::unique_ptr<tInternalClass> Remove(tItems::iterator item);

  // The entries of one key in list order. The first is kept inline, so the common lookup (one entry
  // per key) goes from the index straight to the entry.
  struct tKeyEntries {
    tItems::iterator first;
    std::vector<tItems::iterator> later;
  };

  tItems items_;
  std::unordered_map<pt_handle, tKeyEntries> index_;
};

// The registry between PT_Initialize and PT_Finalize, else null.
tObjectManager *ObjectManager();
// Replaces the registry with a new, empty one (the old one, if any, is freed first).
tObjectManager &CreateObjectManager();
// Frees the registry and everything still registered; ObjectManager() is null afterwards.
void FreeObjectManager();

}  // namespace pp::hostlink
