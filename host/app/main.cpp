// pp-host: a workstation host on the command line. "demo" takes a typical call-office order along its
// road through the plug-in; "run SCENARIO" takes the order a scenario file describes. Both print a
// transcript a person can follow (or JSON lines with --json). Exit codes: 0 the road went through,
// 1 it did not (or the plug-in or scenario could not be used), 2 bad usage.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "host/call_office_seed.h"
#include "host/memory_store.h"
#include "host/order_road.h"
#include "host/scenario.h"
#include "host/transcript.h"
#include "platform/os/clock.h"
#include "platform/rtl/date_time.h"

namespace {

using namespace pp;

struct tOptions {
  bool json = false;
  std::string store;
  std::string plugin;
};

// The store the host keeps its data in. Until the database store exists every run starts from the
// built-in call office in memory; `path` names where the database will be.
std::unique_ptr<host::tHostStore> OpenHostStore(const std::string & /*path*/) {
  auto store = std::make_unique<host::tMemoryStore>();
  host::SeedCallOffice(*store);
  return store;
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

int Run(const std::vector<host::tScenarioStep> &steps, const tOptions &options) {
  auto transcript = options.json ? host::JsonTranscript(std::cout) : host::TextTranscript(std::cout);
  // The station's clock is the host's: a fixed morning, so every run reads the same.
  double start = 0;
  rtl::TryEncodeDateTime(2024, 1, 15, 11, 20, 0, 0, start);
  os::UseVirtualClock(rtl::DateTimeToMs(start));
  try {
    host::tWorkstation workstation(options.plugin, OpenHostStore(options.store), *transcript);
    return workstation.Run(steps) ? 0 : 1;
  } catch (const std::exception &error) {
    // A plug-in that cannot be loaded, or a dialog that waited for input the scenario did not give.
    std::cerr << "pp-host: " << error.what() << "\n";
    return 1;
  }
}

void AddCommon(CLI::App &command, tOptions &options) {
  command.add_flag("--json", options.json, "one JSON object per line instead of the text transcript");
  command.add_option("--store", options.store, "the host's database (created and seeded on first use)");
  command.add_option("--plugin", options.plugin, "the plug-in to load (default: pt_PP next to pp-host)");
}

}  // namespace

int main(int argc, char **argv) {
  CLI::App app{"pp-host: a workstation host that takes call-office orders through the pt_PP plug-in"};
  app.require_subcommand(1);
  tOptions options;
  options.plugin = DefaultPlugin(argv[0]);
  auto *demo = app.add_subcommand("demo", "take a typical call-office order along its road, step by step");
  AddCommon(*demo, options);
  auto *run = app.add_subcommand("run", "take the order a scenario file describes (see README: pp-host)");
  std::string scenario;
  run->add_option("SCENARIO", scenario, "the scenario file")->required();
  AddCommon(*run, options);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp &e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp &e) {
    return app.exit(e);
  } catch (const CLI::ParseError &e) {
    app.exit(e);
    return 2;
  }
  try {
    if (demo->parsed()) return Run(host::ParseScenario(host::DemoScenario(), "demo"), options);
    return Run(host::LoadScenario(scenario), options);
  } catch (const host::tScenarioError &error) {
    std::cerr << "pp-host: " << error.what() << "\n";
    return 1;
  }
}
