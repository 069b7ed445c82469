// One run of the plug-in for a fuzz harness, from PT_Initialize to PT_Finalize, so that nothing of one
// input is left for the next: the clock in virtual time at a fixed moment, a host model that knows a
// small station (an operator session, two calls, a connection, the host's blank, directories, settings),
// and every modal dialog closed as soon as its loop starts, with the result the harness picks. A modal
// loop can therefore never wait for input that will not come.
//
// The harness passes its own host callback (it may forward to Host() through tHostModel::Callback).
// The log has no folder to write to (the host's folder lies under a file), so long runs leave no files.
// One session at a time; the host's thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "host/model/host_model.h"
#include "pt_pp/plugin_api.h"

namespace pp::fuzz {

// Handles the host model knows.
inline constexpr pt_handle kSession = 0x1001;
inline constexpr pt_handle kCallA = 0x2001;
inline constexpr pt_handle kCallB = 0x2002;
inline constexpr pt_handle kConnection = 0x4001;
inline constexpr pt_handle kHostBlank = 0x7001;

class tPluginSession {
 public:
  using tModalResult = std::function<std::int32_t()>;

  // Starts the plug-in with `callback`; `modalResult` answers each modal dialog that opens.
  tPluginSession(tHostCallback callback, tModalResult modalResult);
  // Stops the plug-in (PT_Finalize) and puts the clock back.
  ~tPluginSession();
  tPluginSession(const tPluginSession &) = delete;
  tPluginSession &operator=(const tPluginSession &) = delete;

  host::tHostModel &Host() { return host_; }
  // PT_Finalize, then PT_Initialize again: the host restarting the plug-in.
  void Restart();

 private:
  void Initialize();

  host::tHostModel host_;
  tHostCallback callback_;
  int responder_ = 0;
};

}  // namespace pp::fuzz
