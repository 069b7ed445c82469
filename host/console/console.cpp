#include "host/console/console.h"

#include <pthread.h>

#include <csignal>
#include <iostream>
#include <sstream>
#include <thread>

#include "host/app/order_road.h"
#include "host/app/transcript.h"
#include "host/console/console_hub.h"
#include "host/console/console_server.h"
#include "host/console/console_station.h"

namespace pp::host::console {
namespace {

// Ctrl-C and SIGTERM are taken by a thread of their own that waits for them, so the station stops
// between two commands instead of inside the plug-in. Every thread started after it blocks them.
class tStopSignals {
 public:
  explicit tStopSignals(tConsoleHub &hub) {
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGINT);
    sigaddset(&signals_, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals_, &previous_);
    waiter_ = std::thread([this, &hub] {
      int signal = 0;
      sigwait(&signals_, &signal);
      hub.Stop();
    });
  }
  ~tStopSignals() {
    // The console ended otherwise: the waiter is woken with a signal only it waits for.
    pthread_kill(waiter_.native_handle(), SIGTERM);
    waiter_.join();
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  tStopSignals(const tStopSignals &) = delete;
  tStopSignals &operator=(const tStopSignals &) = delete;

 private:
  sigset_t signals_{};
  sigset_t previous_{};
  std::thread waiter_;
};

}  // namespace

int RunConsole(std::unique_ptr<tHostStore> store, const tConsoleOptions &options, std::ostream &out) {
  tConsoleHub hub;
  const tStopSignals stop(hub);
  std::ostringstream lines;
  auto transcript = TextTranscript(lines);
  {
    tWorkstation workstation(options.plugin, std::move(store), *transcript);
    transcript->Step(0, "The workstation starts pt_PP.so for the operator at the browser.");
    workstation.Report();
    tConsoleServer server(hub, options.address, options.port);
    out << server.Access().Url() << std::endl;
    std::cerr << "pp-host console: serving the console at http://" << server.Access().Authority()
              << "/ (open the address above, token included); Ctrl-C ends it\n";
    {
      tConsoleStation station(workstation, hub, lines);
      station.Run();
    }
    server.Stop();
  }
  std::cerr << "pp-host console: stopped; the store is closed\n";
  return 0;
}

}  // namespace pp::host::console
