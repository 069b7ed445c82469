// pp-host: a workstation host on the command line, on its store (an SQLite database, created and
// seeded with the built-in call office on first use). "demo" takes a typical call-office order along
// its road through the plug-in; "run SCENARIO" takes the order a scenario file describes; both print a
// transcript a person can follow (or JSON lines with --json). "orders", "show", "report" and "check"
// read the store. Exit codes: 0 done (check: the store holds), 1 not (the road did not go through,
// the plug-in, scenario or store could not be used, an unknown order, a mismatch), 2 bad usage.
// "demo" and "run" with --pictures DIR also draw the plug-in's window at each step (host/window_pictures.h).
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "host/app/order_road.h"
#include "host/app/scenario.h"
#include "host/app/shift.h"
#include "host/app/transcript.h"
#include "host/app/version.h"
#include "host/app/window_pictures.h"
#include "host/console/console.h"
#include "host/store/call_office_seed.h"
#include "host/store/ledger.h"
#include "host/store/memory_store.h"
#include "host/store/sqlite_store.h"
#include "platform/os/clock.h"
#include "platform/os/paths.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/date_time.h"

namespace {

using namespace pp;

struct tOptions {
  bool json = false;
  bool open = false;  // orders: only those under way
  std::string clock;  // where the station's clock starts, "YYYY-MM-DD HH:MM:SS"; now without one
  std::string store;
  std::string plugin;
  std::string pictures;
  std::string listen = "127.0.0.1";  // console: the address it serves on
  int port = 0;                      // console: its port, 0 for a free one
  host::tShiftOptions shift;
  std::string faults = "all";
};

std::filesystem::path StorePath(const std::string &path) {
  return path.empty() ? host::DefaultStorePath() : std::filesystem::path(path);
}

// The host's database at `path` (the default path without one); only the road creates and seeds one,
// a command that reads it refuses a store that is not there. A host that starts again first mends
// what a killed run left between a transfer and its save.
std::unique_ptr<host::tSqliteStore> OpenHostStore(
    const std::string &path, bool reconcile,
    host::tSqliteStore::tIfMissing ifMissing = host::tSqliteStore::tIfMissing::Refuse) {
  auto store = host::tSqliteStore::Open(StorePath(path), host::SeedCallOffice, ifMissing);
  if (reconcile) host::Reconcile(*store);
  return store;
}

// Whether this user may write the store at `path` and the files beside it (its journal).
bool MayWrite(const std::filesystem::path &path) {
#ifdef _WIN32
  (void)path;
  return true;
#else
  const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  return access(path.c_str(), W_OK) == 0 && access(folder.c_str(), W_OK) == 0;
#endif
}

// The store of a command that only reads it: mended first as every start mends it when the user may
// write it, read as it stands when the user may not (a backup, another user's store).
std::unique_ptr<host::tSqliteStore> OpenStoreToRead(const std::string &path, bool reconcile) {
  const auto file = StorePath(path);
  std::error_code error;
  if (!std::filesystem::exists(file, error) || MayWrite(file)) return OpenHostStore(path, reconcile);
  return host::tSqliteStore::Open(file, host::SeedCallOffice, host::tSqliteStore::tIfMissing::ReadOnly);
}

std::string DefaultPlugin(const char *argv0) {
#ifdef _WIN32
  constexpr const char *kName = "pt_PP.dll";
#else
  constexpr const char *kName = "pt_PP.so";
#endif
  std::error_code error;
  auto self = std::filesystem::canonical(std::filesystem::path(argv0), error);
  if (error) self = std::filesystem::absolute(std::filesystem::path(argv0));
  return (self.parent_path() / kName).string();
}

// "YYYY-MM-DD HH:MM:SS" as a date-time; none when it is not one.
std::optional<double> ParseClock(const std::string &text) {
  static const std::regex kPattern(R"((\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2}))");
  std::smatch parts;
  if (!std::regex_match(text, parts, kPattern)) return std::nullopt;
  const auto part = [&](int k) { return std::stoi(parts[k].str()); };
  double moment = 0;
  if (!rtl::TryEncodeDateTime(part(1), part(2), part(3), part(4), part(5), part(6), 0, moment)) return std::nullopt;
  return moment;
}

// The station's clock is the host's, virtual: it starts at the local time of day (or where --clock
// says, so that a run can be read again the same) and moves as the orders' steps make it.
void StartClock(const tOptions &options) {
  if (const auto start = ParseClock(options.clock)) {
    os::UseVirtualClock(rtl::DateTimeToMs(*start));
    return;
  }
  os::UseRealClock();
  const std::int64_t now = os::NowMs();
  os::UseVirtualClock(now - now % 1000);
}

// The exit code of a road; a road that did not go through says why on stderr.
int Finish(const host::tWorkstation &workstation, bool done) {
  if (done) return 0;
  std::cerr << "pp-host: " << workstation.Failure() << "\n";
  return 1;
}

int Run(const std::vector<host::tScenarioStep> &steps, const std::string &source, const tOptions &options) {
  // A folder that cannot take the pictures is refused before anything is run.
  std::optional<host::tWindowPictures> pictures;
  if (!options.pictures.empty()) pictures.emplace(options.pictures);
  auto store = OpenHostStore(options.store, true, host::tSqliteStore::tIfMissing::Create);
  // So is an order on an account the store does not have.
  host::CheckAccount(steps, *store, source);
  auto transcript = options.json ? host::JsonTranscript(std::cout) : host::TextTranscript(std::cout);
  StartClock(options);
  host::tWorkstation workstation(options.plugin, std::move(store), *transcript);
  if (pictures) workstation.TakePictures(*pictures);
  workstation.ReopenOpenOrders();
  return Finish(workstation, workstation.Run(steps));
}

// The operator's console in a browser, on the store (created and seeded on first use, as the road's).
int Console(const tOptions &options) {
  auto store = OpenHostStore(options.store, true, host::tSqliteStore::tIfMissing::Create);
  StartClock(options);
  return host::console::RunConsole(std::move(store), {options.plugin, options.listen, options.port}, std::cout);
}

// Archives or annuls an order a stopped run, a refusal or a crash left under way, through the
// plug-in's own closing: its checks, the receipt, the change and the closing document.
int Close(std::int32_t number, const std::string &verb, const tOptions &options) {
  auto transcript = options.json ? host::JsonTranscript(std::cout) : host::TextTranscript(std::cout);
  auto store = OpenHostStore(options.store, true);
  StartClock(options);
  host::tWorkstation workstation(options.plugin, std::move(store), *transcript);
  host::tScenarioStep take;
  take.verb = "take";
  take.order = number;
  host::tScenarioStep close;
  close.verb = verb;
  return Finish(workstation, workstation.Run({take, close}));
}

// A workstation for reading stored orders: it tells no transcript. Its clock starts as the road's
// does, before the plug-in does.
struct tReader {
  std::ostream silent{nullptr};
  std::unique_ptr<host::tTranscript> transcript = host::TextTranscript(silent);
  host::tWorkstation workstation;
  explicit tReader(const tOptions &options) : tReader(options, OpenStoreToRead(options.store, true)) {}
  tReader(const tOptions &options, std::unique_ptr<host::tHostStore> store)
      : workstation((StartClock(options), std::filesystem::absolute(options.plugin).string()), std::move(store),
                    *transcript) {}
  host::tHostStore &Store() { return workstation.Model().Data(); }
};

// pp-host's version and commit, and what the plug-in it would load says it is when it starts (a
// plug-in has no version of its own to ask; its path, payment type and short name tell which it is).
std::string VersionText(const tOptions &options) {
  std::string text = "pp-host " PP_VERSION " (" PP_COMMIT ")";
  const std::string plugin = std::filesystem::absolute(options.plugin).string();
  try {
    // Started on a store in memory that it forgets, and a store's log folder of its own.
    tReader reader(options, std::make_unique<host::tMemoryStore>());
    text += "\nplug-in " + plugin + ": payment type " + std::to_string(reader.workstation.PaymentType()) + " \"" +
            rtl::Cp1251ToUtf8(reader.workstation.ShortName()) + "\"";
  } catch (const std::exception &error) {
    text += "\nplug-in " + plugin + ": " + error.what();
  }
  return text;
}

int Orders(const tOptions &options) {
  tReader reader(options);
  const auto ledger = host::Report(reader.Store());
  int listed = 0;
  for (const auto &line : ledger.orders) {
    const bool underWay = line.state != host::tOrderState::Archived && line.state != host::tOrderState::Annulled;
    if (options.open && !underWay) continue;
    ++listed;
    const auto order = reader.Store().Order(line.number);
    const std::string summary = order ? reader.workstation.Summary(order->storedText) : std::string();
    const bool closed = order && order->amountDue.has_value();
    if (options.json) {
      nlohmann::json object{{"event", "order"},
                            {"number", line.number},
                            {"state", host::StateName(line.state)},
                            {"deposit", host::MoneyText(line.userAvance)},
                            {"account_credit", host::MoneyText(line.accountCredit)},
                            {"summary", summary}};
      if (closed) {
        object["due"] = host::MoneyText(line.amountDue);
        object["change"] = host::MoneyText(line.change);
      }
      if (underWay) object["on_account"] = host::MoneyText(host::HeldOnAccount(line));
      std::cout << object.dump() << "\n";
      continue;
    }
    std::cout << "order " << line.number << " " << host::StateName(line.state) << ": deposit "
              << host::MoneyText(line.userAvance) << ", account credit " << host::MoneyText(line.accountCredit);
    if (closed) std::cout << ", due " << host::MoneyText(line.amountDue) << ", change " << host::MoneyText(line.change);
    if (underWay) std::cout << ", held on the account " << host::MoneyText(host::HeldOnAccount(line));
    std::cout << "\n  " << summary << "\n";
  }
  if (listed == 0 && !options.json)
    std::cout << (options.open ? "no order is under way\n" : "the store holds no orders yet\n");
  return 0;
}

int Show(std::int32_t number, const tOptions &options) {
  tReader reader(options);
  const auto order = reader.Store().Order(number);
  if (!order) {
    std::cerr << "pp-host: the store holds no order " << number << "\n";
    return 1;
  }
  const pt_handle blank = reader.workstation.Reopen(*order);
  if (blank == 0) {
    std::cerr << "pp-host: the plug-in could not open order " << number << " from its stored text\n";
    return 1;
  }
  for (const auto &[name, value] : reader.workstation.Macros(blank)) std::cout << name << " = " << value << "\n";
  return 0;
}

nlohmann::json LedgerLine(const std::string &event, const host::tOrderLedger &line) {
  nlohmann::json object{{"event", event}};
  if (line.number >= 0) {
    object["number"] = line.number;
    object["state"] = host::StateName(line.state);
  }
  object["deposits"] = host::MoneyText(line.deposits);
  object["due"] = host::MoneyText(line.amountDue);
  object["change"] = host::MoneyText(line.change);
  object["to_account"] = host::MoneyText(line.toAccount);
  object["from_account"] = host::MoneyText(line.fromAccount);
  object["side_charges"] = host::MoneyText(line.sideCharges);
  object["refunds"] = host::MoneyText(line.refunds);
  return object;
}

int Report(const tOptions &options) {
  auto store = OpenStoreToRead(options.store, true);
  const auto ledger = host::Report(*store);
  if (!options.json) {
    std::cout << rtl::Cp1251ToUtf8(host::FormatReport(ledger));
    return 0;
  }
  for (const auto &line : ledger.orders) std::cout << LedgerLine("order", line).dump() << "\n";
  std::cout << LedgerLine("total", ledger.totals).dump() << "\n";
  for (const auto &account : ledger.accounts)
    std::cout << nlohmann::json{{"event", "account"},
                                {"id", account.id},
                                {"name", rtl::Cp1251ToUtf8(account.name)},
                                {"opening", host::MoneyText(account.opening)},
                                {"journal", host::MoneyText(account.journal)},
                                {"balance", host::MoneyText(account.balance)}}
                     .dump()
              << "\n";
  return 0;
}

// The documents kept for an order, each as it was printed (only those of one template with it).
int Print(std::int32_t number, std::int32_t document, const tOptions &options) {
  auto store = OpenStoreToRead(options.store, false);
  if (!store->Order(number)) {
    std::cerr << "pp-host: the store holds no order " << number << "\n";
    return 1;
  }
  auto transcript = options.json ? host::JsonTranscript(std::cout) : host::TextTranscript(std::cout);
  int printed = 0;
  for (const auto &kept : store->Printed(number)) {
    if (document != 0 && kept.templateId != document) continue;
    transcript->Document(kept.templateId, rtl::Cp1251ToUtf8(kept.text));
    ++printed;
  }
  if (printed > 0) return 0;
  std::cerr << "pp-host: order " << number << " has no document"
            << (document != 0 ? " " + std::to_string(document) : std::string()) << " printed\n";
  return 1;
}

// Where the plug-in's log of a store's shifts is kept: the store's folder.
std::filesystem::path LogFolder(const tOptions &options) {
  const auto store = std::filesystem::absolute(StorePath(options.store));
  return store.parent_path();
}

// The plug-in's log beside the store (Logs/YYYY_MM_DD/HH_<plug-in>.log, code page 1251), oldest first,
// in UTF-8, each line with its day. With an order, only what was written while the order was under
// way: from its first take to its last save, to the second.
int ShowLog(std::int32_t number, const tOptions &options) {
  std::string from, to;
  if (number != 0) {
    const auto order = OpenStoreToRead(options.store, true)->Order(number);
    if (!order) {
      std::cerr << "pp-host: the store holds no order " << number << "\n";
      return 1;
    }
    from = rtl::FormatDateTime("YYYY-MM-DD HH:NN:SS", order->opened);
    to = rtl::FormatDateTime("YYYY-MM-DD HH:NN:SS", order->saved);
  }
  const auto logs = LogFolder(options) / "Logs";
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (auto day = std::filesystem::directory_iterator(logs, error); !error && day != std::filesystem::directory_iterator();
       day.increment(error))
    for (const auto &file : std::filesystem::directory_iterator(day->path(), error))
      if (file.path().extension() == ".log") files.push_back(file.path());
  if (files.empty()) {
    std::cerr << "pp-host: no log of the plug-in in " << logs.string() << "\n";
    return 1;
  }
  std::sort(files.begin(), files.end());
  for (const auto &file : files) {
    std::string day = file.parent_path().filename().string();
    std::replace(day.begin(), day.end(), '_', '-');
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::string stamped = day + " " + rtl::Cp1251ToUtf8(line);
      // A line begins with its time of day, HH:MM:SS.ZZZ.
      const std::string second = stamped.substr(0, 19);
      if (number != 0 && (second < from || second > to)) continue;
      std::cout << stamped << "\n";
    }
  }
  return 0;
}

// The built-in scenarios with what each is, or the text of one.
int Scenarios(const std::string &name) {
  if (!name.empty()) {
    const auto text = host::FindScenario(name);
    if (text.empty()) {
      std::cerr << "pp-host: no built-in scenario \"" << host::Printable(name) << "\"; pp-host scenarios lists them\n";
      return 1;
    }
    std::cout << text;
    return 0;
  }
  for (const auto stem : host::BuiltInScenarios()) std::cout << stem << ": " << host::ScenarioTitle(stem) << "\n";
  return 0;
}

// The check reads the store as it is: it mends nothing first.
int Check(const tOptions &options) {
  auto store = OpenStoreToRead(options.store, false);
  const auto mismatches = host::Check(*store);
  for (const auto &mismatch : mismatches) std::cout << "mismatch: " << rtl::Cp1251ToUtf8(mismatch) << "\n";
  if (!mismatches.empty()) return 1;
  std::cout << "the store holds: every order's money and every account's balance add up\n";
  return 0;
}

// A shift under faults on its own store: in memory, or in a new SQLite database with --store. Its
// failure names the seed, the step and the order, and how to run it again.
int Shift(tOptions options) {
  auto &shift = options.shift;
  const auto faults = host::ParseShiftFaults(options.faults);
  if (!faults) {
    std::cerr << "pp-host: --faults: " << host::Printable(options.faults)
              << " is not a list of decline, status, text, print, crash, all or none\n";
    return 2;
  }
  shift.faults = *faults;
  shift.plugin = options.plugin;
  if (const auto start = ParseClock(options.clock)) shift.start = *start;
  if (!options.store.empty()) {
    shift.store = StorePath(options.store);
    std::error_code error;
    if (std::filesystem::exists(shift.store, error)) {
      std::cerr << "pp-host: the store: a shift starts on a store of its own; " << shift.store.string()
                << " is there already\n";
      return 1;
    }
  }
  auto transcript = options.json ? host::JsonTranscript(std::cout) : host::TextTranscript(std::cout);
  const auto result = host::RunShift(shift, *transcript);
  transcript.reset();
  if (result.ok) return 0;
  std::cerr << "pp-host: shift seed " << shift.seed << " failed at step " << result.failedStep
            << (result.failedOrder > 0 ? ", order " + std::to_string(result.failedOrder) : std::string()) << ": "
            << result.failure << "\n"
            << "pp-host: run it again with: pp-host shift --seed " << shift.seed << " --orders " << shift.orders
            << " --booths " << shift.booths << " --accounts " << shift.accounts << " --faults " << options.faults
            << "\n";
  return 1;
}

void AddStore(CLI::App &command, tOptions &options) {
  command.add_option("--store", options.store,
                     "the host's database (default $XDG_DATA_HOME/pp-host/pp-host.db; demo and run create and "
                     "seed it on first use); the plug-in's log is kept beside it, in Logs/");
}

void AddPlugin(CLI::App &command, tOptions &options) {
  command.add_option("--plugin", options.plugin, "the plug-in to load (default: pt_PP next to pp-host)");
}

void AddPictures(CLI::App &command, tOptions &options) {
  command.add_option("--pictures", options.pictures,
                     "write the plug-in's window at each step as DIR/step-NN.svg (and .png when rsvg-convert is "
                     "on the PATH); DIR is created when missing");
}

void AddClock(CLI::App &command, tOptions &options) {
  command
      .add_option("--clock", options.clock,
                  "start the station's clock at \"YYYY-MM-DD HH:MM:SS\" instead of the local time now, so that a "
                  "run reads the same each time")
      ->check([](const std::string &text) {
        return ParseClock(text) ? std::string() : "a date and time like \"2024-01-15 11:20:00\" expected";
      });
}

void AddJson(CLI::App &command, tOptions &options) {
  command.add_flag("--json", options.json, "one JSON object per line instead of the text");
}

int Dispatch(CLI::App &app, const tOptions &options, const std::string &scenario, std::int32_t orderNumber,
             std::int32_t documentNumber);

// The subcommands, for a word that is none of them.
std::string CommandList(const CLI::App &app) {
  std::string names;
  for (const auto *command : app.get_subcommands({})) names += (names.empty() ? "" : ", ") + command->get_name();
  return names;
}

}  // namespace

int main(int argc, char **argv) {
#ifndef _WIN32
  // A reader that goes away (pp-host demo | head -1) makes the writes fail instead of killing pp-host
  // in the middle of an order.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  CLI::App app{"pp-host: a workstation host that takes call-office orders through the pt_PP plug-in"};
  app.require_subcommand(1);
  tOptions options;
  options.plugin = DefaultPlugin(argv[0]);
  app.set_version_flag("--version", [&options] {
    os::OverrideExecutablePath((LogFolder(options) / "pp-host").string());
    return VersionText(options);
  }, "pp-host's version, and what the plug-in says it is");
  std::int32_t orderNumber = 0;
  std::int32_t documentNumber = 0;
  app.add_subcommand("help", "this help");
  auto *scenarios = app.add_subcommand("scenarios", "list the built-in scenarios, or print one to start from");
  auto *demo = app.add_subcommand("demo", "take a typical call-office order along its road, step by step");
  auto *run = app.add_subcommand("run", "take the order a scenario file describes (see README: pp-host)");
  std::string scenario;
  run->add_option("SCENARIO", scenario, "the scenario file")->required();
  scenarios->add_option("NAME", scenario, "the built-in scenario to print");
  auto *orders = app.add_subcommand("orders", "list the stored orders with their summary lines");
  orders->add_flag("--open", options.open, "only the orders under way (not archived or annulled), with the money each "
                                           "holds on the account");
  auto *archive = app.add_subcommand("archive", "archive an order left under way: its receipt, change and closing "
                                                "document");
  auto *annul = app.add_subcommand("annul", "annul an order left under way: its money goes back to the customer");
  for (auto *command : {archive, annul})
    command->add_option("ORDER", orderNumber, "the order's number")->required();
  auto *show = app.add_subcommand("show", "every macro of a stored order, as the printing sees it");
  show->add_option("ORDER", orderNumber, "the order's number")->required();
  auto *print = app.add_subcommand("print", "print the documents kept for an order again");
  print->add_option("ORDER", orderNumber, "the order's number")->required();
  print->add_option("DOCUMENT", documentNumber, "only the documents of this template (1400 to 1404)");
  auto *report = app.add_subcommand("report", "the shift's cash ledger, per order, in total and per account");
  auto *log = app.add_subcommand("log", "the plug-in's log, kept beside the store in Logs/, in UTF-8");
  log->add_option("ORDER", orderNumber, "only what the plug-in wrote while this order was under way");
  auto *check =
      app.add_subcommand("check", "verify the store's money: exit 0 when it adds up, 1 with every mismatch");
  auto *console = app.add_subcommand("console", "serve the operator's console in a browser: the plug-in's window "
                                                "live, worked with mouse and keyboard (see README: Console)");
  console->add_option("--port", options.port, "the port to serve on (default 0: a free one)")
      ->check(CLI::Range(0, 65535));
  console->add_option("--listen", options.listen,
                      "the address to serve on (default 127.0.0.1: this machine only; anyone who can reach "
                      "another address and has the token can work the console)");
  auto *shift = app.add_subcommand("shift", "a shift of many orders on shared accounts under faults, from one seed, "
                                            "with the money checked after every step (see README: pp-host shift)");
  shift->add_option("--seed", options.shift.seed, "the seed everything in the shift comes from")->required();
  shift->add_option("--orders", options.shift.orders, "how many customers come (default 200)")
      ->check(CLI::Range(1, 1'000'000));
  shift->add_option("--booths", options.shift.booths, "the call office's booths (default 4)")->check(CLI::Range(1, 64));
  shift->add_option("--accounts", options.shift.accounts, "the call-office accounts the orders are on (default 2)")
      ->check(CLI::Range(1, 64));
  shift->add_option("--faults", options.faults,
                    "the host's faults: a comma list of decline, status, text, print and crash, or all (the "
                    "default) or none");
  // Before the subcommand as well as after it.
  AddStore(app, options);
  for (auto *command : {demo, run, orders, show, report, check, archive, annul, print, log}) AddStore(*command, options);
  AddStore(*console, options);
  AddStore(*shift, options);
  for (auto *command : {demo, run, orders, show, archive, annul}) AddPlugin(*command, options);
  AddPlugin(*console, options);
  AddPlugin(*shift, options);
  AddClock(*console, options);
  for (auto *command : {demo, run, orders, report, archive, annul, print}) AddJson(*command, options);
  AddJson(*shift, options);
  for (auto *command : {demo, run}) AddPictures(*command, options);
  for (auto *command : {demo, run, orders, show, archive, annul, shift}) AddClock(*command, options);
  // A first word that is neither an option nor a subcommand is named, with the subcommands there are;
  // no word at all is told the same.
  bool named = false;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--store") {
      ++i;
      continue;
    }
    named = true;
    if (word.starts_with("-")) break;
    const auto commands = app.get_subcommands({});
    if (std::ranges::none_of(commands, [&](const CLI::App *command) { return command->get_name() == word; })) {
      std::cerr << "pp-host: unknown command \"" << host::Printable(word) << "\"; the commands are " << CommandList(app)
                << "\n";
      return 2;
    }
    break;
  }
  if (!named) {
    std::cerr << "pp-host: name a command: " << CommandList(app) << " (`pp-host help` says what each does)\n";
    return 2;
  }
  try {
    app.parse(argc, argv);
    // The system loads a plug-in by its whole path only.
    options.plugin = std::filesystem::absolute(options.plugin).string();
  } catch (const CLI::CallForHelp &e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp &e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion &e) {
    return app.exit(e);
  } catch (const CLI::ParseError &e) {
    app.exit(e);
    return 2;
  }
  const int code = Dispatch(app, options, scenario, orderNumber, documentNumber);
  // Output that could not be written is a failure, never a silent success: the road itself went on
  // to its end (a closed pipe does not kill pp-host), so nothing is left half-done.
  if (std::cout.flush().fail() || std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    std::cerr << "pp-host: the output could not be written: " << std::strerror(errno != 0 ? errno : EIO) << "\n";
    return 1;
  }
  return code;
}

namespace {

int Dispatch(CLI::App &app, const tOptions &options, const std::string &scenario, std::int32_t orderNumber,
             std::int32_t documentNumber) {
  const auto parsed = [&](const char *name) { return app.get_subcommand(name)->parsed(); };
  try {
    // The plug-in writes its log (and reads the host's .ini) beside the host's executable; pp-host puts
    // that beside its store, so each store keeps the log of its own shifts.
    os::OverrideExecutablePath((LogFolder(options) / "pp-host").string());
    if (parsed("help")) {
      // The whole program's help, not that of the "help" subcommand itself.
      std::cout << app.get_formatter()->make_help(&app, "pp-host", CLI::AppFormatMode::Normal);
      return 0;
    }
    if (parsed("scenarios")) return Scenarios(scenario);
    if (parsed("demo")) return Run(host::ParseScenario(host::DemoScenario(), "demo"), "demo", options);
    if (parsed("run")) return Run(host::LoadScenario(scenario), scenario, options);
    if (parsed("orders")) return Orders(options);
    if (parsed("show")) return Show(orderNumber, options);
    if (parsed("archive")) return Close(orderNumber, "archive", options);
    if (parsed("annul")) return Close(orderNumber, "annul", options);
    if (parsed("report")) return Report(options);
    if (parsed("log")) return ShowLog(orderNumber, options);
    if (parsed("print")) return Print(orderNumber, documentNumber, options);
    if (parsed("console")) return Console(options);
    if (parsed("shift")) return Shift(options);
    return Check(options);
  } catch (const host::tStoreError &error) {
    std::cerr << "pp-host: the store: " << error.what() << "\n";
    return 1;
  } catch (const std::exception &error) {
    // A scenario that cannot be read, a plug-in that cannot be loaded, or a dialog that waited for
    // input the scenario did not give. A reader of the JSON lines learns it as the end of the road.
    std::cerr << "pp-host: " << error.what() << "\n";
    if (options.json) host::JsonTranscript(std::cout)->Finished(false, error.what());
    return 1;
  }
}

}  // namespace
