// pp-host as a person runs it, in a child process with the real pt_PP next to it: the demo and the
// out-of-money scenario end with the receipt the tariff makes (8812: 125.50 a started minute), as
// text and as JSON lines; "Доплатить" is not offered for an order without an account; scenario
// errors name the file and line; usage errors exit 2. On one store, the orders, show, report and check
// commands tell the same money as the demos that filled it, check names every mismatch of a store
// damaged behind its back, and the commands that read a store create none; a host killed in the middle
// of an order (PP_HOST_CRASH_AT) loses nothing of it. With --pictures the window is drawn at every
// step it is shown, as SVG, and as PNG by rsvg-convert when the PATH has it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "tests/common/system.h"
#include "tests/common/temp_folder.h"
#include "tests/host/store_file.h"

namespace pp::test {
namespace {

// Runs the program at PP_HOST_PATH as a child process and judges it by its exit code, its output
// and the files it leaves. Most cases go through tHost, which adds a store path in its own
// temporary folder, so commands run one after another see the same orders; Host passes the
// arguments as given. Expected money is counted in whole cents from the constant below and written
// by Cents, while JsonLines and Event take the JSON output apart. The crash and PATH cases change
// this process's environment through guard objects, and a child started during a guard's life
// inherits the change.
constexpr std::int64_t kPerMinuteCents = 12'550;  // the built-in tariff of 8812

// Prints the whole part and the remainder apart, with a zero before a remainder under ten: 25'100
// gives "251.00" and 4'905 gives "49.05". Meant for amounts of zero or more; a caller that expects
// a negative transfer writes the minus in front itself.
std::string Cents(std::int64_t cents) {
  std::ostringstream text;
  text << cents / 100 << '.' << (cents % 100 < 10 ? "0" : "") << cents % 100;
  return text.str();
}

// The arguments are taken by value, so putting the program's path in front leaves the caller's
// list as it was; the loops that print their arguments on failure rely on that.
tProgramRun Host(std::vector<std::string> args) {
  args.insert(args.begin(), PP_HOST_PATH);
  return RunProgram(args);
}

// The morning every run of the tests starts its station's clock at, so their documents read the same.
const std::vector<std::string> kClock = {"--clock", "2024-01-15 11:20:00"};

// pp-host on a store of its own, in a temporary folder, with the clock of the tests.
class tHost {
 public:
  tProgramRun operator()(std::vector<std::string> args) const {
    args.push_back("--store");
    args.push_back(Store());
    static const std::set<std::string> kClocked = {"demo", "run", "orders", "show", "archive", "annul"};
    if (!args.empty() && kClocked.contains(args.front())) args.insert(args.end(), kClock.begin(), kClock.end());
    return Host(std::move(args));
  }
  std::string Store() const { return (folder_.Path() / "pp-host.db").string(); }
  const std::filesystem::path &Folder() const { return folder_.Path(); }

 private:
  tTempFolder folder_;
};

// Every line has to be a whole JSON value: parse throws on anything else, an empty line included,
// and that fails the calling test. Empty output gives an empty list, so callers check for it
// before they use front, back or an index.
std::vector<nlohmann::json> JsonLines(const std::string &out) {
  std::vector<nlohmann::json> lines;
  std::istringstream stream(out);
  for (std::string line; std::getline(stream, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// Returns the first line of that event, so later ones of the same name need a loop of their own.
// If there is none, the failure is recorded and a null value returned; the caller's next at() on
// it throws and ends the test.
nlohmann::json Event(const std::vector<nlohmann::json> &lines, std::string_view event) {
  for (const auto &line : lines)
    if (line.at("event") == event) return line;
  ADD_FAILURE() << "no " << event << " event";
  return {};
}

TEST(PPHost, TheDemoEndsWithTheReceiptTheTariffMakes) {
  const tHost host;
  const auto run = host({"demo"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  // 300.00 deposited; a talk of 90 s is two started minutes.
  const std::int64_t due = 2 * kPerMinuteCents;
  // Two minutes at 125.50 make 25'100 cents, so 251.00 is due and 49.00 of the 300.00 goes back.
  // The three lines are sought as one string, which also fixes their order and leaves no room for
  // a line between them.
  EXPECT_NE(run.out.find("   | Внесено:  300.00 РУБ\n   | К оплате: " + Cents(due) + " РУБ\n   | Возврат:  " +
                         Cents(30'000 - due) + " РУБ\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("printed document 1401:"), std::string::npos);  // the deposit
  EXPECT_NE(run.out.find("printed document 1403:"), std::string::npos);  // the closing document
  EXPECT_NE(run.out.find("tar.transfer (0x50001) amount=300.00"), std::string::npos);
  // The change leaves the account through the same request as the deposit, told apart only by its
  // sign: here "-49.00".
  EXPECT_NE(run.out.find("tar.transfer (0x50001) amount=-" + Cents(30'000 - due)), std::string::npos);
  EXPECT_NE(run.out.find("blank.execute (0x30019) order=executed"), std::string::npos);
  EXPECT_NE(run.out.find("Done: "), std::string::npos);
}

TEST(PPHost, JsonLinesCarryTheStepsAndTheReceipt) {
  const tHost host;
  const auto run = host({"demo", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto lines = JsonLines(run.out);
  ASSERT_FALSE(lines.empty());
  const auto receipt = Event(lines, "receipt");
  EXPECT_EQ(receipt.at("deposit"), "300.00");
  EXPECT_EQ(receipt.at("due"), Cents(2 * kPerMinuteCents));
  EXPECT_EQ(receipt.at("change"), Cents(30'000 - 2 * kPerMinuteCents));
  EXPECT_EQ(receipt.at("currency"), "РУБ");
  // Step 0 is the plug-in's start; the order's road begins with step 1.
  EXPECT_EQ(Event(lines, "step").at("number"), 0);
  EXPECT_EQ(lines.back().at("event"), "finished");
  EXPECT_EQ(lines.back().at("ok"), true);
  bool printed = false;
  bool taken = false;
  for (const auto &line : lines) {
    if (line.at("event") == "document" && line.at("template") == 1403) printed = true;
    // An order is a number here as in orders --json and report --json.
    if (line.at("event") == "note" && line.at("text") == "order taken") {
      taken = true;
      EXPECT_EQ(line.at("fields").at("order"), 1) << line;
    }
  }
  EXPECT_TRUE(printed);
  EXPECT_TRUE(taken);
}

TEST(PPHost, ATalkThatRunsOutOfMoneyIsCutWhereTheMoneyEnds) {
  const tHost host;
  const auto run = host({"run", PP_SCENARIOS "/out-of-money.txt", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto lines = JsonLines(run.out);
  // 150.00 pays for one started minute, not for a second one: the talk stops at 60 s, warned from
  // 30 s before.
  bool cut = false;
  // Without these two flags the test would pass if a note never came, since the checks on its
  // fields run only when it is found.
  bool warned = false;
  for (const auto &line : lines) {
    if (line.at("event") != "note") continue;
    if (line.at("text") == "the talk was cut off: the money ran out") {
      cut = true;
      EXPECT_EQ(line.at("fields").at("duration"), "60 s");
    }
    if (line.at("text") == "the talk-time warning is on: the money is running out") {
      warned = true;
      // From second 31 on, 30 of the 60 paid seconds are left.
      EXPECT_EQ(line.at("fields").at("second"), "31");
    }
  }
  EXPECT_TRUE(cut);
  EXPECT_TRUE(warned);
  const auto receipt = Event(lines, "receipt");
  EXPECT_EQ(receipt.at("deposit"), "150.00");
  EXPECT_EQ(receipt.at("due"), Cents(kPerMinuteCents));
  // 15'000 less 12'550 leaves 2'450 cents, 24.50 in change; a second minute would have needed
  // 251.00 in all.
  EXPECT_EQ(receipt.at("change"), Cents(15'000 - kPerMinuteCents));
}

// A called line found busy, or a called party who does not answer, ends side B's try before a talk:
// it costs nothing, and the line is dialled again until the party answers; the order then pays for
// its talk alone.
TEST(PPHost, ABusyOrUnansweredCalledLineCostsNothingAndIsDialledAgain) {
  const tHost host;
  const auto path = (host.Folder() / "busy.txt").string();
  std::ofstream(path) << "order caller=2123456 code=812 phone=5551234 minutes=2\ndeposit 300.00\nexecute\narrive\n"
                         "attach\ndial\nbusy\ndial\nnoanswer\ndial\nconnect\nanswer\ntalk 90\nend\nhangup B\n"
                         "hangup A\nstopped\narchive\n";
  const auto run = host({"run", path, "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto lines = JsonLines(run.out);
  // Each try of side B that ended before an answer closes its tarification with nothing charged.
  int cancelled = 0;
  for (const auto &line : lines) {
    if (line.at("event") != "request" || line.at("name") != "tar.side_close") continue;
    const auto &fields = line.at("fields");
    if (fields.at("side") == "B" && fields.at("duration") == "0 s") {
      EXPECT_EQ(fields.at("cost"), "0.00");
      cancelled += line.at("count").get<int>();
    }
  }
  EXPECT_EQ(cancelled, 2);
  const auto receipt = Event(lines, "receipt");
  EXPECT_EQ(receipt.at("due"), Cents(2 * kPerMinuteCents));
  EXPECT_EQ(receipt.at("change"), Cents(30'000 - 2 * kPerMinuteCents));
}

TEST(PPHost, AStepThatDoesNotGoThroughSaysWhyAndItsMoneyWaitsForTheAnnulment) {
  const tHost host;
  const auto path = (host.Folder() / "unpriced.txt").string();
  std::ofstream(path) << "order caller=2123456 code=999 phone=5551234 minutes=2\ndeposit 500.00\nexecute\nattach\n";
  // No tariff knows 8 999: the order cannot be executed, in the plug-in's own words.
  const auto run = host({"run", path});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("step 3 (line 3, execute) did not go through: the plug-in said \"Номер \"89995551234\". "
                         "Не настроены параметры тарификации!\""),
            std::string::npos)
      << run.err;
  const auto json = JsonLines(host({"run", path, "--json"}).out);
  const auto finished = Event(json, "finished");
  EXPECT_EQ(finished.at("ok"), false);
  EXPECT_NE(finished.at("text").get<std::string>().find("89995551234"), std::string::npos) << finished;
  // Each customer's 500.00 waits on the account until the annulment hands it back.
  const auto open = host({"orders", "--open"});
  EXPECT_NE(open.out.find("order 1 open: deposit 500.00, account credit 500.00, held on the account 500.00"),
            std::string::npos)
      << open.out;
  for (const std::string order : {"1", "2"}) {
    const auto annul = host({"annul", order});
    EXPECT_EQ(annul.exitCode, 0) << annul.out << annul.err;
    EXPECT_NE(annul.out.find("| Возврат:    500.00"), std::string::npos) << annul.out;
  }
  const auto report = JsonLines(host({"report", "--json"}).out);
  EXPECT_EQ(report[2].at("refunds"), "1000.00") << report[2];
  EXPECT_EQ(host({"check"}).exitCode, 0);

  // Money short of one minute: the blank will not dial, and the host says what the minute costs.
  const auto poor = (host.Folder() / "poor.txt").string();
  std::ofstream(poor) << "order caller=2123456 code=812 phone=5551234 minutes=2\ndeposit 100.00\nexecute\nattach\ndial\n";
  const auto refused = host({"run", poor});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("step 5 (line 5, dial) did not go through: the blank did not let side B be dialled "
                             "(0x3001E answered no): not enough money for one minute to 88125551234, which costs "
                             "125.50, with 100.00 on the account for the order"),
            std::string::npos)
      << refused.err;
}

TEST(PPHost, AScenarioOnAnAccountTheStoreLacksIsRefusedBeforeItRuns) {
  const tHost host;
  const auto path = (host.Folder() / "no-account.txt").string();
  std::ofstream(path) << "# an account of another call office\norder caller=2123456 code=812 phone=5551234 account=НЕТ\n";
  const auto run = host({"run", path});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "pp-host: " + path + ":2: order: the store has no account \"НЕТ\" (it has ЦЕНТР, ВОКЗАЛ)\n");
  EXPECT_TRUE(run.out.empty()) << run.out;
}

TEST(PPHost, BadScenariosNameTheFileAndLine) {
  tTempFolder folder;
  struct tCase {
    std::string text;
    std::string error;  // after "<path>:"
  };
  const tCase cases[] = {
      {"order caller=1 code=812 phone=5\n# fine\nfly away\n", "3: unknown step \"fly\""},
      {"order caller=1 code=812 phone=5\ndeposit 12.345\n", "2: an amount like 300.00 expected, not \"12.345\""},
      {"order caller=1 code=812 phone=5\ntalk\n", "2: talk takes 1 argument(s), not 0"},
      {"order caller=1 code=812 phone=5\nhangup C\n", "2: hangup A or hangup B"},
      {"\norder caller=1 phone=5\n", "2: order: code= missing"},
      {"order caller=1 code=812 phone=" + std::string(70'000, '5') + "\n", "1: order: phone has at most 15 digits, not 70000"},
      {"order caller=1 code=8120000 phone=5\n", "1: order: code has at most 6 digits, not 7"},
      {"deposit 10\n", "1: a scenario begins with an order step"},
      // Control bytes and a byte-order mark reach the terminal escaped.
      {"\xEF\xBB\xBForder caller=1 code=812 phone=5\n", "1: unknown step \"\\xEF\\xBB\\xBForder\""},
      {"order caller=1 code=812 phone=5\ntalk 1\x1b]0;pwned\x07\n", "2: seconds expected (1 to 86400), not \"1\\x1B]0;pwned\\x07\""},
  };
  for (const auto &c : cases) {
    const auto path = (folder.Path() / "bad.txt").string();
    std::ofstream(path) << c.text;
    const auto run = Host({"run", path});
    EXPECT_EQ(run.exitCode, 1) << c.text;
    EXPECT_EQ(run.err, "pp-host: " + path + ":" + c.error + "\n") << c.text;
    EXPECT_TRUE(run.out.empty()) << "nothing runs before the scenario is whole";
    // A reader of the JSON lines learns the refusal as the end of the road.
    const auto json = JsonLines(Host({"run", path, "--json"}).out);
    ASSERT_EQ(json.size(), 1u) << c.text;
    EXPECT_EQ(json[0].at("event"), "finished");
    EXPECT_EQ(json[0].at("ok"), false);
    EXPECT_EQ(json[0].at("text"), path + ":" + c.error) << c.text;
  }
  const auto emptyFile = (folder.Path() / "empty.txt").string();
  std::ofstream(emptyFile).close();
  const std::pair<std::string, std::string> unreadable[] = {
      {emptyFile, ": the file is empty; a scenario begins with an order step"},
      {folder.Path().string(), ": is a folder, not a scenario file"}};
  for (const auto &[path, error] : unreadable) {
    const auto run = Host({"run", path});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "pp-host: " + path + error + "\n");
  }
  const auto missing = Host({"run", (folder.Path() / "none.txt").string()});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("none.txt: cannot be read"), std::string::npos);
  const tHost host;
  const auto noPlugIn = host({"demo", "--plugin", (folder.Path() / "pt_PP.so").string()});
  EXPECT_EQ(noPlugIn.exitCode, 1);
  EXPECT_NE(noPlugIn.err.find("cannot load the plug-in"), std::string::npos);
  // A file that is no library: the system's reason is given.
  const auto text = (folder.Path() / "text.so").string();
  std::ofstream(text) << "not a library\n";
  const auto notLibrary = host({"demo", "--plugin", text});
  EXPECT_EQ(notLibrary.exitCode, 1);
  EXPECT_EQ(notLibrary.err.rfind("pp-host: cannot load the plug-in " + text + ": ", 0), 0u) << notLibrary.err;
  EXPECT_GT(notLibrary.err.size(), ("pp-host: cannot load the plug-in " + text + ": \n").size()) << notLibrary.err;
}

TEST(PPHost, OrdersShowReportAndCheckAgreeWithTheDemos) {
  const tHost host;
  ASSERT_EQ(host({"demo"}).exitCode, 0);
  const auto second = host({"demo"});
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_NE(second.out.find("Заказ № 2 "), std::string::npos) << "the store gives the next order number";
  const std::string due = Cents(2 * kPerMinuteCents);
  const std::string change = Cents(30'000 - 2 * kPerMinuteCents);

  const auto orders = host({"orders", "--json"});
  ASSERT_EQ(orders.exitCode, 0) << orders.err;
  const auto orderLines = JsonLines(orders.out);
  ASSERT_EQ(orderLines.size(), 2u) << orders.out;
  for (int i = 0; i < 2; ++i) {
    const auto &order = orderLines[static_cast<std::size_t>(i)];
    EXPECT_EQ(order.at("number"), i + 1);
    EXPECT_EQ(order.at("state"), "archived");
    EXPECT_EQ(order.at("deposit"), "300.00");
    EXPECT_EQ(order.at("due"), due);
    EXPECT_EQ(order.at("change"), change);
    EXPECT_NE(order.at("summary").get<std::string>().find("2123456  -> САНКТ-ПЕТЕРБУРГ (5551234)"), std::string::npos) << order;
  }
  const auto ordersText = host({"orders"});
  EXPECT_NE(ordersText.out.find("order 2 archived: deposit 300.00, account credit " + due + ", due " + due +
                                ", change " + change + "\n"),
            std::string::npos)
      << ordersText.out;

  const auto report = host({"report", "--json"});
  ASSERT_EQ(report.exitCode, 0) << report.err;
  const auto reportLines = JsonLines(report.out);
  ASSERT_GE(reportLines.size(), 3u) << report.out;
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(reportLines[i].at("event"), "order");
    EXPECT_EQ(reportLines[i].at("number"), orderLines[i].at("number"));
    EXPECT_EQ(reportLines[i].at("deposits"), orderLines[i].at("deposit"));
    EXPECT_EQ(reportLines[i].at("due"), orderLines[i].at("due"));
    EXPECT_EQ(reportLines[i].at("change"), orderLines[i].at("change"));
    EXPECT_EQ(reportLines[i].at("refunds"), change);
  }
  EXPECT_EQ(reportLines[2].at("event"), "total");
  EXPECT_EQ(reportLines[2].at("deposits"), "600.00");
  const auto reportText = host({"report"});
  EXPECT_NE(reportText.out.find("total: deposits 600.00, due " + Cents(4 * kPerMinuteCents)), std::string::npos)
      << reportText.out;
  EXPECT_NE(reportText.out.find("account 1 ЦЕНТР: opening "), std::string::npos) << reportText.out;

  const auto show = host({"show", "2"});
  ASSERT_EQ(show.exitCode, 0) << show.err;
  for (const auto &line : {"NORDER = 2\n", "PP_AVANCE = 300.00\n", "PP_NAME = ЦЕНТР\n", "DESTCODE = 812\n"})
    EXPECT_NE(show.out.find(line), std::string::npos) << line << show.out;
  EXPECT_NE(show.out.find("ALLSUMM = " + due + "\n"), std::string::npos) << show.out;
  // Shown as it was closed, by the operator who wrote it down, taken once; showing it takes it again
  // neither into service nor into its history.
  for (const auto &line : {"STATUS = Архивирован\n", "FIRSTOPER = 12\n", "LASTOPER = 12\n"})
    EXPECT_NE(show.out.find(line), std::string::npos) << line << show.out;
  const auto taken = [](const std::string &text) {
    int count = 0;
    for (auto at = text.find("Взят оператором"); at != std::string::npos; at = text.find("Взят оператором", at + 1))
      ++count;
    return count;
  };
  EXPECT_EQ(taken(show.out), 1) << show.out;
  EXPECT_EQ(taken(host({"show", "2"}).out), 1) << "a second showing leaves the stored history as it was";

  const auto check = host({"check"});
  EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
}

TEST(PPHost, CheckNamesEveryMismatchOfADamagedStore) {
  const tHost host;
  ASSERT_EQ(host({"demo"}).exitCode, 0);
  // The closing document made to say 1.00 more was due, and a rouble gone from the account.
  RunSqlOnFile(host.Store(),
               "UPDATE orders SET amount_due=amount_due+10000 WHERE number=1;"
               "UPDATE accounts SET balance=balance-10000 WHERE id=1;");
  const auto check = host({"check"});
  EXPECT_EQ(check.exitCode, 1);
  const std::string due = Cents(2 * kPerMinuteCents + 100);
  EXPECT_EQ(check.out, "mismatch: order 1: deposits 300.00 but the closing document's due " + due + " and change " +
                           Cents(30'000 - 2 * kPerMinuteCents) +
                           " make 301.00\n"
                           "mismatch: order 1: the closing document's due is " + due +
                           " but the account was charged " + Cents(2 * kPerMinuteCents) +
                           " for its talk\n"
                           "mismatch: account 1: opening 0.00 and journal 0.00 do not make the balance -1.00\n"
                           "mismatch: account 1: balance -1.00 below the lowest its kind allows, 0.00\n"
                           "mismatch: the cash: 300.00 taken but closed orders were paid " + due + ", " +
                           Cents(30'000 - 2 * kPerMinuteCents) + " went back as change and open orders hold 0.00\n");
}

TEST(PPHost, CommandsOnStoredOrdersRefuseAStoreThatIsNotThereAndCreateNone) {
  const tHost host;
  const auto missing = host.Folder() / "none" / "pp-host.db";
  const std::vector<std::string> commands[] = {{"orders"},    {"report"},       {"check"},
                                               {"show", "1"}, {"archive", "1"}, {"annul", "1"}};
  for (auto args : commands) {
    args.insert(args.end(), {"--store", missing.string()});
    const auto run = Host(args);
    EXPECT_EQ(run.exitCode, 1) << args[0];
    EXPECT_EQ(run.err, "pp-host: the store: no store at " + missing.string() + "\n") << args[0];
  }
  EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
#ifndef _WIN32
  // The default path, under XDG_DATA_HOME.
  const auto check = RunProgram({"/usr/bin/env", "XDG_DATA_HOME=" + host.Folder().string(), PP_HOST_PATH, "check"});
  EXPECT_EQ(check.exitCode, 1);
  EXPECT_EQ(check.err, "pp-host: the store: no store at " + (host.Folder() / "pp-host" / "pp-host.db").string() + "\n");
  EXPECT_FALSE(std::filesystem::exists(host.Folder() / "pp-host"));
#endif
}

// Reads an amount with a point and exactly two digits after it. The sign is set aside first and
// put back at the end, because the whole part of "-0.50" is zero and could not carry it: 0 units
// and 50 cents give 50, returned as -50.
std::int64_t CentsOf(const nlohmann::json &money) {
  const std::string text = money.get<std::string>();
  const auto point = text.find('.');
  const bool negative = text.starts_with('-');
  const std::int64_t units = std::stoll(text.substr(negative ? 1 : 0, point - (negative ? 1 : 0)));
  const std::int64_t cents = units * 100 + std::stoll(text.substr(point + 1));
  return negative ? -cents : cents;
}

#ifndef _WIN32
// PP_HOST_CRASH_AT for the child processes started while it lives.
class tCrashAt {
 public:
  // The last argument makes setenv replace a value that is already there. The variable is set in
  // this process and reaches the children by inheritance, so the guard has to be gone before a
  // command that is meant to survive is started.
  explicit tCrashAt(const std::string &at) { setenv("PP_HOST_CRASH_AT", at.c_str(), 1); }
  ~tCrashAt() { unsetenv("PP_HOST_CRASH_AT"); }
  // A copy would unset the variable when it dies, while the first guard still counts on it.
  tCrashAt(const tCrashAt &) = delete;
  tCrashAt &operator=(const tCrashAt &) = delete;
};
#endif

TEST(PPHost, AKilledOrderIsReopenedWithItsMoneyAndTheStoreStillHolds) {
#ifdef _WIN32
  GTEST_SKIP() << "killing the host mid-order is tried on POSIX systems";
#else
  struct tCase {
    std::string at;     // PP_HOST_CRASH_AT
    std::string moment;
    std::string due;    // what the receipt of the order's archive after the restart asks
  };
  const tCase cases[] = {
      {"save", "the deposit saved in the order, its transfer not made yet", "0.00"},
      {"transfer", "the deposit's transfer journaled, the order not saved since", "0.00"},
      // The talk's sides were running: the restart closes them at their last second and charges them.
      {"talk#30", "at the 30th second of the talk", "125.50"},
      {"receipt", "inside the archive, the receipt on the screen", "251.00"},
      {"transfer#2", "inside the archive, the change gone from the account, the order not saved since", "251.00"},
      {"print#2", "inside the archive, between the closing document and the order's save", "251.00"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.moment);
    const tHost host;
    {
      const tCrashAt crash(c.at);
      const auto killed = host({"demo"});
      ASSERT_EQ(killed.exitCode, -1) << "not killed: " << killed.out;
      EXPECT_EQ(killed.out.find("Done: "), std::string::npos);
    }
    // The next start finds the order open, with the customer's money and the account's credit the
    // journal holds.
    const auto orders = host({"orders", "--json"});
    ASSERT_EQ(orders.exitCode, 0) << orders.err;
    const auto orderLines = JsonLines(orders.out);
    ASSERT_EQ(orderLines.size(), 1u) << orders.out;
    const auto &order = orderLines[0];
    EXPECT_NE(order.at("state"), "archived");
    EXPECT_EQ(order.at("deposit"), "300.00");
    const auto report = JsonLines(host({"report", "--json"}).out);
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report[0].at("deposits"), order.at("deposit"));
    EXPECT_EQ(CentsOf(report[0].at("to_account")) - CentsOf(report[0].at("from_account")),
              CentsOf(order.at("account_credit")));
    const auto show = host({"show", "1"});
    EXPECT_NE(show.out.find("PP_AVANCE = 300.00\n"), std::string::npos) << show.out;
    const auto check = host({"check"});
    EXPECT_EQ(check.exitCode, 0) << check.out;

    // The host goes on: the killed order is reopened and named, a new order goes its whole road.
    const auto next = host({"demo"});
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_NE(next.out.find("order reopened order=1, deposit=300.00, account credit=" +
                            order.at("account_credit").get<std::string>()),
              std::string::npos)
        << next.out;
    EXPECT_NE(next.out.find("Заказ № 2 "), std::string::npos);
    const auto after = host({"check"});
    EXPECT_EQ(after.exitCode, 0) << after.out;
    const auto ordersAfter = JsonLines(host({"orders", "--json"}).out);
    ASSERT_EQ(ordersAfter.size(), 2u);
    EXPECT_EQ(ordersAfter[1].at("state"), "archived");
    EXPECT_EQ(ordersAfter[0].at("deposit"), "300.00") << "the reopened order stays for the operator";

    // The operator finishes the killed order: it is paid for what it talked, and its change goes back.
    const auto archived = host({"archive", "1"});
    if (ordersAfter[0].at("state") == "archived") {
      EXPECT_EQ(archived.exitCode, 1) << "an archived order is not archived again";
      EXPECT_NE(archived.err.find("order 1 is archived already"), std::string::npos) << archived.err;
      continue;
    }
    EXPECT_EQ(archived.exitCode, 0) << archived.out << archived.err;
    EXPECT_NE(archived.out.find("| К оплате: " + c.due + " РУБ"), std::string::npos) << archived.out;
    const auto closed = JsonLines(host({"report", "--json"}).out);
    EXPECT_EQ(closed[0].at("state"), "archived");
    EXPECT_EQ(closed[0].at("due"), c.due);
    EXPECT_EQ(CentsOf(closed[0].at("due")) + CentsOf(closed[0].at("change")), 30'000);
    const auto last = host({"check"});
    EXPECT_EQ(last.exitCode, 0) << last.out;
  }
#endif
}

TEST(PPHost, AnOrderLeftOpenKeepsItsMoneyOnTheAccountUntilItIsClosed) {
  const tHost host;
  const auto path = (host.Folder() / "open.txt").string();
  std::ofstream(path) << "order caller=2123456 code=812 phone=5551234 minutes=2\ndeposit 300.00\nexecute\n";
  ASSERT_EQ(host({"run", path}).exitCode, 0);
  // A second customer's order on the same account returns exactly its own change.
  const auto demo = host({"demo"});
  ASSERT_EQ(demo.exitCode, 0) << demo.err;
  EXPECT_NE(demo.out.find("tar.transfer (0x50001) amount=-49.00"), std::string::npos) << demo.out;
  const auto open = host({"orders", "--open"});
  EXPECT_EQ(open.out.find("order 2"), std::string::npos) << open.out;
  EXPECT_NE(open.out.find("order 1 executed: deposit 300.00, account credit 300.00, held on the account 300.00"),
            std::string::npos)
      << open.out;
  auto accounts = JsonLines(host({"report", "--json"}).out);
  EXPECT_EQ(accounts[3].at("balance"), "300.00") << accounts[3];
  EXPECT_EQ(host({"check"}).exitCode, 0);

  // The first customer changes their mind: the annulment hands the 300.00 back with its document.
  const auto annul = host({"annul", "1"});
  EXPECT_EQ(annul.exitCode, 0) << annul.out << annul.err;
  EXPECT_NE(annul.out.find("tar.transfer (0x50001) amount=-300.00"), std::string::npos) << annul.out;
  EXPECT_NE(annul.out.find("printed document 1404"), std::string::npos) << annul.out;
  accounts = JsonLines(host({"report", "--json"}).out);
  EXPECT_EQ(accounts[0].at("state"), "annulled");
  EXPECT_EQ(accounts[0].at("refunds"), "300.00");
  EXPECT_EQ(accounts[3].at("balance"), "0.00") << accounts[3];
  EXPECT_EQ(host({"check"}).exitCode, 0);
  EXPECT_EQ(host({"orders", "--open"}).out, "no order is under way\n");
  // Nothing is left to close.
  const auto again = host({"annul", "1"});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.err.find("order 1 is annulled already"), std::string::npos) << again.err;
  const auto unknown = host({"archive", "7"});
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_NE(unknown.err.find("the store holds no order 7"), std::string::npos) << unknown.err;
}

#ifndef _WIN32
// PATH for the child processes started while it lives.
class tPathFor {
 public:
  explicit tPathFor(const std::string &path) {
    if (const char *old = std::getenv("PATH")) old_ = old;
    setenv("PATH", path.c_str(), 1);
  }
  ~tPathFor() { setenv("PATH", old_.c_str(), 1); }
  tPathFor(const tPathFor &) = delete;
  tPathFor &operator=(const tPathFor &) = delete;

 private:
  std::string old_;
};
#endif

// Binary mode keeps the bytes as they are, which the comparison with the PNG signature needs. A
// file that cannot be opened gives an empty string and no error, so it is the caller's check of
// the content that notices it.
std::string ReadFile(const std::filesystem::path &path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A directory is listed in no particular order, so the names are sorted before they are compared
// with a list built step by step. A folder that does not exist throws.
std::vector<std::string> FilesIn(const std::filesystem::path &folder) {
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The step is padded to two digits so that sorting by name gives the order of the steps:
// "step-02.svg" comes before "step-10.svg", while "step-2.svg" would come after it.
std::string StepFile(int step, const char *extension) {
  return std::string("step-") + (step < 10 ? "0" : "") + std::to_string(step) + extension;
}

// The demo shows the window from the deposit (step 2) to the archive (step 13); before it, the
// plug-in's start (0) and the order's taking (1) leave it hidden.
constexpr int kFirstShown = 2;
// Both ends count, so the demo gives 13 - 2 + 1 = 12 pictures. If the demo gains or loses a step,
// these bounds have to follow.
constexpr int kLastStep = 13;

TEST(PPHost, TheDemoDrawsTheWindowAtEveryStepItIsShown) {
#ifdef _WIN32
  GTEST_SKIP() << "the PATH of the child is set on POSIX systems";
#else
  const tHost host;
  const auto pictures = host.Folder() / "pictures" / "demo";  // created, parents too
  const tPathFor path(host.Folder().string());                 // no rsvg-convert on it
  const auto run = host({"demo", "--pictures", pictures.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("pictures as SVG only: rsvg-convert is not on the PATH"), std::string::npos);
  std::vector<std::string> expected;
  std::set<std::string> looks;
  std::string previous;
  for (int step = 0; step <= kLastStep; ++step) {
    SCOPED_TRACE(step);
    const std::string heading = "\n" + std::to_string(step) + ". ";
    const auto at = run.out.find(heading);
    ASSERT_NE(at, std::string::npos);
    const auto next = run.out.find("\n" + std::to_string(step + 1) + ". ", at);
    const std::string section = run.out.substr(at, next == std::string::npos ? std::string::npos : next - at);
    if (step < kFirstShown) {
      EXPECT_NE(section.find("   window hidden: no picture\n"), std::string::npos) << section;
      EXPECT_EQ(section.find("window picture:"), std::string::npos) << section;
      continue;
    }
    const std::string file = StepFile(step, ".svg");
    EXPECT_NE(section.find("   window picture: " + (pictures / file).string() + "\n"), std::string::npos) << section;
    expected.push_back(file);
    const std::string svg = ReadFile(pictures / file);
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
    // The blank's caption, the order's time and its number in the window.
    EXPECT_NE(svg.find(">ПП</text>"), std::string::npos);
    EXPECT_NE(svg.find(">15.01.2024 11:20</text>"), std::string::npos);
    const auto number = svg.find("№");
    ASSERT_NE(number, std::string::npos);
    EXPECT_NE(svg.find("1</text>", number), std::string::npos);
    // The host has the window redrawn after it archived the order: the page turns read-only.
    if (step == kLastStep) {
      EXPECT_NE(svg, previous) << "the archived order looks as during its talk";
      // Filed out of the operator's session, it wears the archive's blue pages, not a line's glyph.
      EXPECT_NE(svg.find("fill=\"#0000FF\" textLength=\"31\" lengthAdjust=\"spacingAndGlyphs\" "
                         "xml:space=\"preserve\">\U0001F5D0</text>"),
                std::string::npos)
          << svg;
    }
    previous = svg;
    looks.insert(svg);
  }
  EXPECT_EQ(FilesIn(pictures), expected);
  EXPECT_GT(looks.size(), 1u) << "every step drew the same window";
#endif
}

TEST(PPHost, PngPicturesComeFromTheConverterAndItsFailureIsOnlyReported) {
#ifdef _WIN32
  GTEST_SKIP() << "the PATH of the child is set on POSIX systems";
#else
  const tHost host;
  // A converter that always fails, alone on the PATH.
  const auto failing = host.Folder() / "failing";
  std::filesystem::create_directories(failing);
  // The script names its shell by a full path and uses only what the shell has built in, so it
  // runs although PATH holds nothing but its folder.
  std::ofstream(failing / "rsvg-convert") << "#!/bin/sh\necho cannot convert >&2\nexit 3\n";
  // A file made by ofstream has no execute permission, and without it the script could not be run
  // as a program.
  std::filesystem::permissions(failing / "rsvg-convert", std::filesystem::perms::owner_all);
  {
    const auto pictures = host.Folder() / "failed";
    const tPathFor path(failing.string());
    const auto run = host({"demo", "--json", "--pictures", pictures.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    int reported = 0;
    for (const auto &line : JsonLines(run.out)) {
      // Hidden steps have picture lines too, but without "svg"; only drawn steps are asked about
      // their PNG.
      if (line.at("event") == "picture" && line.contains("svg")) {
        EXPECT_FALSE(line.contains("png")) << line;
      }
      if (line.at("event") == "note" &&
          line.at("text").get<std::string>().find("rsvg-convert could not make step-") != std::string::npos) {
        EXPECT_NE(line.at("text").get<std::string>().find("(exit code 3)"), std::string::npos);
        ++reported;
      }
    }
    // One note for each drawn step, 12 in all: the host tries the converter again at every picture
    // and still ends well.
    EXPECT_EQ(reported, kLastStep - kFirstShown + 1);
    EXPECT_EQ(JsonLines(run.out).back().at("ok"), true);
    // As many files as drawn steps means that only the SVG pictures are there, with nothing left
    // by the failed conversions.
    EXPECT_EQ(FilesIn(pictures).size(), static_cast<std::size_t>(kLastStep - kFirstShown + 1));
  }
  // The guard of the block above is gone, so this is the system's own PATH again, on which a real
  // converter may be found.
  const char *system = std::getenv("PATH");
  const tPathFor path(system != nullptr ? system : "");
  const auto pictures = host.Folder() / "drawn";
  const auto run = host({"demo", "--json", "--pictures", pictures.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The host's own message decides whether to skip, so the test and the host cannot disagree about
  // what is on the PATH.
  if (run.out.find("rsvg-convert is not on the PATH") != std::string::npos)
    GTEST_SKIP() << "no rsvg-convert on this system's PATH";
  std::vector<std::string> expected;
  for (const auto &line : JsonLines(run.out)) {
    if (line.at("event") != "picture") continue;
    const int step = line.at("step");
    if (step < kFirstShown) {
      EXPECT_EQ(line.at("hidden"), true);
      continue;
    }
    EXPECT_EQ(line.at("svg"), (pictures / StepFile(step, ".svg")).string());
    EXPECT_EQ(line.at("png"), (pictures / StepFile(step, ".png")).string());
    // The first eight bytes are the PNG signature; they show that a real picture was written, not
    // just a file with the right name.
    EXPECT_EQ(ReadFile(pictures / StepFile(step, ".png")).substr(0, 8), "\x89PNG\r\n\x1A\n");
    // The PNG name goes in first because FilesIn sorts "step-02.png" before "step-02.svg".
    expected.push_back(StepFile(step, ".png"));
    expected.push_back(StepFile(step, ".svg"));
  }
  EXPECT_EQ(FilesIn(pictures), expected);
#endif
}

TEST(PPHost, APicturesFolderThatIsAFileIsRefusedBeforeTheRoad) {
  const tHost host;
  const auto file = host.Folder() / "pictures.txt";
  std::ofstream(file) << "kept\n";
  // Both commands that draw pictures are tried, since each must refuse the folder before its first
  // step prints anything.
  const std::vector<std::string> commands[] = {{"demo"}, {"run", PP_SCENARIOS "/demo.txt"}};
  for (const auto &args : commands) {
    auto withPictures = args;
    withPictures.insert(withPictures.end(), {"--pictures", file.string()});
    const auto run = host(withPictures);
    EXPECT_EQ(run.exitCode, 1) << args[0];
    EXPECT_EQ(run.err, "pp-host: --pictures " + file.string() + ": exists and is not a folder\n") << args[0];
    EXPECT_EQ(run.out, "") << args[0];
  }
  // The refusal must leave the user's file as it was.
  EXPECT_EQ(ReadFile(file), "kept\n");
}

TEST(PPHost, StoreCommandsRefuseWhatTheyCannotDo) {
  const tHost host;
  ASSERT_EQ(host({"demo"}).exitCode, 0);
  const auto unknown = host({"show", "7"});
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_EQ(unknown.err, "pp-host: the store holds no order 7\n");
  // A folder where the database should be: the store cannot be opened.
  const auto folder = (host.Folder() / "folder.db").string();
  std::filesystem::create_directories(folder);
  for (const std::string command : {"demo", "orders", "report", "check"}) {
    const auto run = Host({command, "--store", folder});
    EXPECT_EQ(run.exitCode, 1) << command;
    EXPECT_EQ(run.err.rfind("pp-host: the store: ", 0), 0u) << command << ": " << run.err;
  }
}

TEST(PPHost, UsageErrorsExitTwoAndHelpExitsZero) {
  const std::vector<std::vector<std::string>> bad = {
      {}, {"fly"}, {"run"}, {"demo", "--frobnicate"}, {"demo", "extra"}, {"run", "a.txt", "b.txt"},
      {"show"}, {"show", "two"}, {"check", "--json"}, {"orders", "extra"}};
  for (const auto &args : bad) {
    const auto run = Host(args);
    EXPECT_EQ(run.exitCode, 2) << testing::PrintToString(args);
    EXPECT_FALSE(run.err.empty()) << testing::PrintToString(args);
  }
  const std::pair<std::vector<std::string>, std::string> helps[] = {
      {{"--help"}, "run"},          {{"demo", "--help"}, "--json"},   {{"run", "--help"}, "SCENARIO"},
      {{"orders", "--help"}, "--json"}, {{"show", "--help"}, "ORDER"}, {{"report", "--help"}, "--store"},
      {{"check", "--help"}, "--store"}, {{"help"}, "scenarios"}};
  for (const auto &[args, shows] : helps) {
    const auto run = Host(args);
    EXPECT_EQ(run.exitCode, 0) << testing::PrintToString(args);
    EXPECT_NE(run.out.find(shows), std::string::npos) << testing::PrintToString(args) << run.out;
  }
  // The version of the build, and what the plug-in it loads says it is; nothing is stored for that.
  const tHost host;
  const auto version = host({"--version"});
  EXPECT_EQ(version.exitCode, 0) << version.err;
  EXPECT_EQ(version.out.rfind("pp-host 1.", 0), 0u) << version.out;
  EXPECT_NE(version.out.find(": payment type 4 \"ПП\"\n"), std::string::npos) << version.out;
  EXPECT_FALSE(std::filesystem::exists(host.Store()));
  // A word that is no command is named, with the commands there are, shown escaped.
  const auto fly = Host({"fly\x1b[31m"});
  EXPECT_EQ(fly.exitCode, 2);
  EXPECT_EQ(fly.err.rfind("pp-host: unknown command \"fly\\x1B[31m\"; the commands are help, scenarios, demo, run,", 0),
            0u)
      << fly.err;
  // No command at all is told the commands too.
  const auto none = Host({});
  EXPECT_EQ(none.err.rfind("pp-host: name a command: help, scenarios, demo, run,", 0), 0u) << none.err;
}

TEST(PPHost, TheStoreMayBeNamedBeforeTheCommandAndAnEmptyStoreSaysSo) {
  const tHost host;
  ASSERT_EQ(host({"demo"}).exitCode, 0);
  const auto before = Host({"--store", host.Store(), "orders", "--open"});
  EXPECT_EQ(before.exitCode, 0) << before.err;
  EXPECT_EQ(before.out, "no order is under way\n");
  const tHost empty;
  const auto path = (empty.Folder() / "open.txt").string();
  std::ofstream(path) << "order caller=2123456 code=812 phone=5551234\n";
  ASSERT_EQ(empty({"run", path}).exitCode, 0);
  const auto none = JsonLines(empty({"orders", "--open", "--json"}).out);
  EXPECT_EQ(none.size(), 1u);
}

TEST(PPHost, TheClockStartsNowUnlessToldWhere) {
  const tHost host;
  const auto today = [] {
    const std::time_t now = std::time(nullptr);
    char text[16];
    std::strftime(text, sizeof text, "%d.%m.%Y", std::localtime(&now));
    return std::string(text);
  };
  const std::string before = today();
  const auto demo = Host({"demo", "--store", host.Store()});
  ASSERT_EQ(demo.exitCode, 0) << demo.err;
  const std::string after = today();
  EXPECT_TRUE(demo.out.find("от " + before) != std::string::npos || demo.out.find("от " + after) != std::string::npos)
      << demo.out;
  const auto fixed = host({"demo"});
  EXPECT_NE(fixed.out.find("Заказ № 2           от 15.01.2024 11:20"), std::string::npos) << fixed.out;
  const auto bad = Host({"demo", "--clock", "2024-02-30 11:20:00"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.err.find("a date and time like \"2024-01-15 11:20:00\" expected"), std::string::npos) << bad.err;
}

TEST(PPHost, ADepositAfterTheTalkLeavesTheCalledPhoneAsItWas) {
  const tHost host;
  const auto path = (host.Folder() / "more.txt").string();
  std::ofstream(path) << "order caller=2123456 code=812 phone=5551234 minutes=2\ndeposit 300\nexecute\nattach\ndial\n"
                         "connect\nanswer\ntalk 30\nend\nhangup B\nhangup A\nstopped\ndeposit 50\narchive\n";
  const auto run = host({"run", path});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("| Вызываемый: 812             5551234\n"), std::string::npos) << run.out;
  EXPECT_NE(host({"show", "1"}).out.find("DESTPHONES = 5551234\n"), std::string::npos);
}

TEST(PPHost, TheDocumentsKeptForAnOrderArePrintedAgain) {
  const tHost host;
  ASSERT_EQ(host({"demo"}).exitCode, 0);
  const auto all = host({"print", "1"});
  EXPECT_EQ(all.exitCode, 0) << all.err;
  EXPECT_LT(all.out.find("printed document 1401:\n   | КВИТАНЦИЯ О ВЗНОСЕ"), all.out.find("printed document 1403:"))
      << all.out;
  const auto closing = JsonLines(host({"print", "1", "1403", "--json"}).out);
  ASSERT_EQ(closing.size(), 1u);
  EXPECT_EQ(closing[0].at("template"), 1403);
  EXPECT_NE(closing[0].at("text").get<std::string>().find("Возврат:    49.00"), std::string::npos) << closing[0];
  const std::pair<std::vector<std::string>, std::string> refused[] = {
      {{"print", "1", "1404"}, "pp-host: order 1 has no document 1404 printed\n"},
      {{"print", "9"}, "pp-host: the store holds no order 9\n"}};
  for (const auto &[args, error] : refused) {
    const auto run = host(args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, error);
  }
}

TEST(PPHost, ATalkCutByTheOrderedTimeIsNotSaidToRunOutOfMoney) {
  const tHost host;
  const auto path = (host.Folder() / "minute.txt").string();
  std::ofstream(path) << "order caller=2123456 code=812 phone=5551234 minutes=1\ndeposit 300\nexecute\nattach\n"
                         "dial\nconnect\nanswer\ntalk 90\n";
  const auto run = host({"run", path});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("the talk-time warning is on: the ordered time is running out second=31"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("the talk was cut off: the ordered time ran out duration=60 s"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("money"), std::string::npos) << run.out;
}

TEST(PPHost, ThePlugInsLogIsKeptBesideTheStoreAndShownInUtf8) {
  {
    // The plug-in as built reads the language file beside it and is left holding no object of the
    // host's when it stops: a demo gives it nothing to write in its log.
    const tHost host;
    const auto none = host({"log"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("no log of the plug-in in "), std::string::npos) << none.err;
    ASSERT_EQ(host({"demo"}).exitCode, 0);
    const auto log = host({"log"});
    EXPECT_EQ(log.out.find("Зависших объектов"), std::string::npos) << log.out;
    EXPECT_EQ(log.out.find("Файл языка не прочитан"), std::string::npos) << "the language file beside the plug-in is read";
  }
  // A copy of the plug-in without its language file says so at each start.
  const tHost host;
  std::filesystem::create_directory(host.Folder() / "alone");
  const auto plugin = host.Folder() / "alone" / "pt_PP.so";
  std::filesystem::copy_file(std::filesystem::path(PP_HOST_PATH).parent_path() / "pt_PP.so", plugin);
  ASSERT_EQ(host({"demo", "--plugin", plugin.string()}).exitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(host.Folder() / "Logs" / "2024_01_15" / "11_pt_PP.so.log"));
  const auto log = host({"log"});
  EXPECT_EQ(log.exitCode, 0) << log.err;
  EXPECT_EQ(log.out.rfind("2024-01-15 11:", 0), 0u) << log.out;
  EXPECT_NE(log.out.find("Файл языка не прочитан"), std::string::npos) << log.out;
  // With an order, only the lines of its time: a later shift's order has lines of its own.
  ASSERT_EQ(Host({"demo", "--store", host.Store(), "--clock", "2024-01-15 14:00:00", "--plugin", plugin.string()}).exitCode,
            0);
  const auto first = host({"log", "1"});
  const auto second = host({"log", "2"});
  EXPECT_EQ(first.exitCode, 0) << first.err;
  EXPECT_NE(first.out.find("2024-01-15 11:"), std::string::npos) << first.out;
  EXPECT_EQ(first.out.find("2024-01-15 14:"), std::string::npos) << first.out;
  EXPECT_NE(second.out.find("2024-01-15 14:"), std::string::npos) << second.out;
  EXPECT_EQ(second.out.find("2024-01-15 11:"), std::string::npos) << second.out;
  EXPECT_EQ(host({"log", "3"}).exitCode, 1);
}

// A shift from a seed: its transcript ends with what became of its orders; as JSON lines its last is
// "finished"; on a store of its own in SQLite, which check then reads. Words that are no faults and a
// store that is there already are refused.
TEST(PPHost, AShiftRunsFromItsSeedOnAStoreOfItsOwn) {
  const auto text = Host({"shift", "--seed", "2", "--orders", "15"});
  EXPECT_EQ(text.exitCode, 0) << text.err;
  EXPECT_NE(text.out.find("\nDone: seed 2: "), std::string::npos) << text.out;
  const auto json = JsonLines(Host({"shift", "--seed", "2", "--orders", "15", "--json"}).out);
  ASSERT_FALSE(json.empty());
  EXPECT_EQ(json.back().at("event"), "finished");
  EXPECT_EQ(json.back().at("ok"), true);
  const tHost host;
  EXPECT_EQ(host({"shift", "--seed", "2", "--orders", "15"}).exitCode, 0);
  EXPECT_EQ(host({"check"}).exitCode, 0);
  const auto again = host({"shift", "--seed", "2", "--orders", "15"});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.err.find("a shift starts on a store of its own"), std::string::npos) << again.err;
  const auto bad = Host({"shift", "--seed", "2", "--faults", "decline,flood"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.err.find("decline,flood"), std::string::npos) << bad.err;
}

TEST(PPHost, BuiltInScenariosAreListedAndPrinted) {
  const auto list = Host({"scenarios"});
  EXPECT_EQ(list.exitCode, 0);
  EXPECT_NE(list.out.find("demo: The road of a typical call-office order"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("out-of-money: "), std::string::npos) << list.out;
  std::ifstream file(std::string(PP_SCENARIOS) + "/demo.txt", std::ios::binary);
  const std::string demo((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(Host({"scenarios", "demo"}).out, demo);
  const auto unknown = Host({"scenarios", "nope"});
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_EQ(unknown.err, "pp-host: no built-in scenario \"nope\"; pp-host scenarios lists them\n");
}

#ifndef _WIN32
TEST(PPHost, AStoreTheUserMayOnlyReadIsInspectedAsItStands) {
  if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0)
    GTEST_SKIP() << "needs root and setpriv to run pp-host as a user who may not write the store";
  const tHost host;
  ASSERT_EQ(host({"demo"}).exitCode, 0);
  // Another user's copy of the store, which this user may read but not write.
  const tTempFolder shared;
  const auto copy = shared.Path() / "backup.db";
  std::filesystem::copy_file(host.Store(), copy);
  std::filesystem::permissions(shared.Path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                  std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                                  std::filesystem::perms::others_exec);
  std::filesystem::permissions(copy, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_read | std::filesystem::perms::others_read);
  const auto asNobody = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", PP_HOST_PATH});
    args.insert(args.end(), {"--store", copy.string()});
    return RunProgram(args);
  };
  const std::pair<std::vector<std::string>, std::string> reads[] = {
      {{"orders"}, "order 1 archived: deposit 300.00"},
      {{"show", "1"}, "PP_AVANCE = 300.00"},
      {{"report"}, "order 1: deposits 300.00"},
      {{"check"}, "the store holds"}};
  for (const auto &[args, shows] : reads) {
    const auto run = asNobody(args);
    EXPECT_EQ(run.exitCode, 0) << args[0] << ": " << run.err;
    EXPECT_NE(run.out.find(shows), std::string::npos) << args[0] << ": " << run.out;
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared.Path()), {}), 1) << "nothing written beside it";
  // A store another process holds is refused as in use, not read behind its back.
  const int file = ::open(copy.c_str(), O_RDWR);
  ASSERT_GE(file, 0);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(fcntl(file, F_SETLK, &lock), 0);
  const auto held = asNobody({"orders"});
  ::close(file);
  EXPECT_EQ(held.exitCode, 1);
  EXPECT_NE(held.err.find("another pp-host is using it"), std::string::npos) << held.err;
}

TEST(PPHost, OutputThatCannotBeWrittenIsAFailureAndTheOrderIsStillFinished) {
  struct tCase {
    std::string name;
    std::string shell;  // $0 pp-host, $1 the store
  };
  const tCase cases[] = {
      {"a full disk", "\"$0\" demo --store \"$1\" > /dev/full; echo \"exit $?\""},
      {"a reader that goes away", "\"$0\" demo --store \"$1\" | head -c 1 > /dev/null; echo \"exit ${PIPESTATUS[0]}\""},
      {"a closed output", "\"$0\" demo --store \"$1\" >&-; echo \"exit $?\""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const tHost host;
    const auto run = RunProgram({"/bin/bash", "-c", c.shell, PP_HOST_PATH, host.Store()});
    EXPECT_EQ(run.out, "exit 1\n") << run.err;
    EXPECT_NE(run.err.find("pp-host: the output could not be written: "), std::string::npos) << run.err;
    // The road went on to its end all the same: the order is archived with its change.
    const auto orders = JsonLines(host({"orders", "--json"}).out);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].at("state"), "archived");
    EXPECT_EQ(orders[0].at("change"), "49.00");
  }
}
#endif

}  // namespace
}  // namespace pp::test
