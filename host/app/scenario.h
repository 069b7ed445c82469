// A call-office order as a scenario: plain text, one step per line, a "#" starts a comment. Each line
// is a verb and its arguments, named (key=value) or in order:
//   order caller=2123456 code=812 phone=5551234 minutes=2 [account=ЦЕНТР]
//   deposit 300.00      execute      arrive      attach    dial         connect   answer
//   busy      noanswer  talk 90      end         hangup A  stopped      archive   annul   wait 30
// Parsing checks every line, so a bad scenario is refused before the plug-in is loaded, naming the
// file and line.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/store/host_store.h"

namespace pp::host {

struct tScenarioStep {
  int line = 0;
  std::string verb;
  std::vector<std::string> args;             // in order
  std::map<std::string, std::string> named;  // key=value arguments
  std::int64_t amount = 0;                   // deposit: money in 1/10000 of the unit
  std::int32_t seconds = 0;                  // talk, wait; order: the ordered minutes in seconds (-1 none)
  char side = ' ';                           // hangup
  std::int32_t order = 0;                    // take: the stored order's number
};

class tScenarioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses a scenario's text; `source` names it in errors ("file:line: message").
std::vector<tScenarioStep> ParseScenario(std::string_view text, const std::string &source);
// The account an order is taken on when its step names none.
inline constexpr std::string_view kDefaultAccount = "ЦЕНТР";
// The account the scenario's order is taken on (UTF-8).
std::string OrderAccount(const std::vector<tScenarioStep> &steps);
// Refuses (tScenarioError at the order's line) a scenario whose order names an account the store
// does not have; `accounts`: the store's account names, UTF-8.
void CheckAccount(const std::vector<tScenarioStep> &steps, const std::vector<std::string> &accounts,
                  const std::string &source);
// The same against the accounts `store` holds (their names in code page 1251), as pp-host's run
// checks a scenario before it loads the plug-in.
void CheckAccount(const std::vector<tScenarioStep> &steps, const tHostStore &store, const std::string &source);
// Reads and parses a scenario file; a file that cannot be read is a tScenarioError too.
std::vector<tScenarioStep> LoadScenario(const std::string &path);

// `text` as a terminal may show it: control bytes (C0, DEL, C1), a byte-order mark and bytes that are
// not UTF-8 as \xNN; the rest as it is. Every message about a scenario's words goes through it.
std::string Printable(std::string_view text);

// The stems of the scenarios compiled into the program, and what each is (the comment it begins with).
std::span<const std::string_view> BuiltInScenarios();
std::string ScenarioTitle(std::string_view stem);
// The scenarios compiled into the program (scenarios/<stem>.txt), or an empty view.
std::string_view FindScenario(std::string_view stem);
// The demo: the road of a typical order, scenarios/demo.txt.
std::string_view DemoScenario();

}  // namespace pp::host
