// pp-host console: the operator's workstation in a browser, on the real plug-in and the real store.
// It serves the console on an address of this machine (127.0.0.1 unless told otherwise), prints the
// address with its access token as the first line of `out`, and runs the station on the calling
// thread, which becomes the plug-in's, until SIGINT or SIGTERM; then it stops the server, frees the
// plug-in and closes the store.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "host/store/host_store.h"

namespace pp::host::console {

struct tConsoleOptions {
  std::string plugin;  // the plug-in's whole path
  std::string address = "127.0.0.1";
  int port = 0;  // 0: a free one
};

// Answers the exit code: 0 after a clean stop. Failures to start (the plug-in, the port) throw.
int RunConsole(std::unique_ptr<tHostStore> store, const tConsoleOptions &options, std::ostream &out);

}  // namespace pp::host::console
