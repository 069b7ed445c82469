/*
 * Resolves the plug-in's three exports while the object is being built, so an object that exists
 * has three non-null entry points to call.
 */
#include "host/app/plugin_library.h"

namespace pp::host {

tPlugInLibrary::tPlugInLibrary(const std::string &path) : library_(os::tLibrary::FromPath(path)) {
  if (!library_.IsLoaded()) {
    const std::string why = os::tLibrary::LastLoadError();
    throw tPlugInError("cannot load the plug-in " + path + (why.empty() ? "" : ": " + why));
  }
  const auto find = [&](const char *name) {
    void *symbol = library_.FindExport(name);
    if (symbol == nullptr) throw tPlugInError(path + " has no export " + name);
    return symbol;
  };
  initialize_ = reinterpret_cast<tInitialize>(find("PT_Initialize"));
  finalize_ = reinterpret_cast<tFinalize>(find("PT_Finalize"));
  process_ = reinterpret_cast<tProcessMessage>(find("PT_ProcessMessage"));
}

bool tPlugInLibrary::Initialize(tHostCallback callback, std::int32_t *paymentType, const char **shortName,
                                std::int32_t *status) {
  // Any non-zero answer counts as started. The callback goes fourth here, though callers pass it
  // first.
  return initialize_(1, paymentType, shortName, callback, status) != 0;
}

// Passes no status pointer, so a failing stop goes unreported.
void tPlugInLibrary::Finalize() { finalize_(nullptr); }

}  // namespace pp::host
