// The station behind the console, on the plug-in's thread: it takes the browser's commands from the
// hub and does them as a workstation does, and publishes what a person then sees.
//
// Keys and clicks go into the shared window system's input queue, as a host's keyboard and mouse
// deliver them, so every key and menu of the plug-in's window works as at the workstation. Its
// modal dialogs (the menu, the add-cash dialog, message boxes, selection lists) run their own loops;
// while one runs, the station waits for the browser in the loop's idle handler and feeds it from
// there. The booth panel moves the calls of the shown order with the call driver, a step at a time
// as a scenario's steps; new and stored orders are taken through the plug-in as pp-host takes them,
// and a closed order's blank is shown from its stored text for reading only.
// The clock is the host's virtual clock: it runs with real time, faster, or stands still.
//
// After each command the station publishes the screen (every showing top-level window: its SVG, as
// it draws itself on kWmPrintSvg, and its bounds), the state (clock, booth, the shown order, the
// orders with their money, the accounts and the report), the documents the store keeps for each
// order (so a closed order's receipts can be read again) and the transcript's new lines.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "host/app/order_road.h"
#include "host/console/console_hub.h"

namespace pp::host::console {

class tConsoleStation {
 public:
  // `transcript` is the stream the workstation's transcript writes to; the station hands its lines
  // on to the browsers.
  tConsoleStation(tWorkstation &workstation, tConsoleHub &hub, std::ostringstream &transcript);
  ~tConsoleStation();
  tConsoleStation(const tConsoleStation &) = delete;
  tConsoleStation &operator=(const tConsoleStation &) = delete;

  // Serves the commands until the hub stops; a dialog open then is cancelled.
  void Run();

 private:
  // Where the calls of the shown order are.
  struct tBooth {
    bool arrived = false;
    bool attached = false;
    bool dialled = false;
    bool talked = false;
    bool hungA = false;
    bool hungB = false;
  };

  void Handle(const tConsoleCommand &command, bool inDialog);
  void Booth(const std::string &action);
  void Clock(const std::string &action);
  void NewOrder(const std::map<std::string, std::string> &fields);
  void OpenOrder(std::int32_t number);
  // A closed order's blank, shown for reading only; the current order stays current.
  void ViewOrder(std::int32_t number);
  // Whether the shown order may be put aside for another: its calls are over. Says why not.
  bool MayLeaveCurrent();
  bool Do(const std::string &verb, char side = ' ');
  // The modal loops' idle handler: waits for the browser or the clock; never answers false.
  bool Idle();
  // Moves the virtual clock on by the real time passed (times the speed) while it runs; during a
  // talk a second at a time, as the talk passes. Answers whether anything happened.
  bool PumpClock();
  std::chrono::milliseconds WaitTime() const;
  void PublishScreen();
  void PublishState();
  // The orders, accounts and report, read anew from the store (outside dialogs only), and the
  // documents printed for the orders.
  void ReadOffice();
  void TakeLines();

  tWorkstation &workstation_;
  tConsoleHub &hub_;
  std::ostringstream &transcript_;
  std::string partialLine_;
  tBooth booth_;
  bool talkCut_ = false;
  std::uint64_t lastInput_ = 0;  // the sequence of the last key or click delivered
  bool running_ = true;
  int speed_ = 1;
  double owedMs_ = 0;
  std::chrono::steady_clock::time_point lastPump_;
  std::string notice_;
  std::int32_t viewing_ = 0;  // the closed order shown for reading, 0 for none
  std::string office_ = "{}";                                              // JSON: orders, accounts, report
  std::map<std::int32_t, std::pair<std::string, std::string>> summaries_;  // order -> stored text, summary
  std::map<std::int32_t, std::pair<bool, nlohmann::json>> printed_;        // order -> read closed, its documents
};

}  // namespace pp::host::console
