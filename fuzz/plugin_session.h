// The plug-in as a fuzz harness runs it for one input: the clock in virtual time at a fixed moment, a
// host model that knows a small station (an operator session, two calls, a connection, the host's
// blank, directories, settings), and each modal dialog answered by the harness as its loop starts: it
// ends the dialog, or queues operator input for it followed by an end of its own, so a modal loop can
// never wait for input that will not come.
//
// The plug-in is started once per process and stays started between inputs: starting it builds its
// window, which took half of each input's time. What an input can leave behind is put back when its
// session ends, as a host does between orders and more: every object the registry holds is freed (as
// PT_Finalize frees them), the window is hidden and shows nothing, the shared category list is emptied,
// and the next input gets a new host model and the clock at the same moment. When the input leaves
// what that cannot take back (messages or input still queued, a timer, a modal loop, a window other
// than the plug-in's own), the plug-in is stopped and started again. Any input therefore runs as it
// runs first in a fresh process, so a finding replays alone.
//
// The harness passes its own host callback (it may forward to Host() through tHostModel::Callback).
// The log has no folder to write to (the host's folder lies under a file), so long runs leave no files.
// One session at a time; the host's thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "host/model/host_model.h"
#include "pt_pp/plugin_api.h"

namespace pp::fuzz {

// Handles the host model knows.
inline constexpr pt_handle kSession = 0x1001;
inline constexpr pt_handle kCallA = 0x2001;
inline constexpr pt_handle kCallB = 0x2002;
inline constexpr pt_handle kConnection = 0x4001;
inline constexpr pt_handle kHostBlank = 0x7001;

// Ends a modal dialog as Cancel or Esc would (the answer of the harnesses that drive no dialog).
void CancelDialog(std::uint32_t window);

class tPluginSession {
 public:
  // Called with the window of each modal loop as it starts.
  using tModalAnswer = std::function<void(std::uint32_t window)>;

  // Starts the plug-in with `callback` (or finds it started by an earlier session with the same one);
  // `answer` answers each modal dialog that opens.
  tPluginSession(tHostCallback callback, tModalAnswer answer);
  // Puts back what the input changed (see above).
  ~tPluginSession();
  tPluginSession(const tPluginSession &) = delete;
  tPluginSession &operator=(const tPluginSession &) = delete;

  host::tHostModel &Host() { return *host_; }
  // PT_Finalize, then PT_Initialize again: the host restarting the plug-in, on a screen of `dpi` dots
  // per inch (the windows adapt their fonts to it as they are made; the next input starts at 96).
  void Restart(int dpi = 96);

 private:
  std::optional<host::tHostModel> host_;
};

}  // namespace pp::fuzz
