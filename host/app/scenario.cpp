/*
 * Turns a scenario's text into a list of checked steps, or throws tScenarioError at the first
 * fault found. ParseScenario splits a line into words, matches the verb against a table and hands
 * values to small checkers that fill the step's numeric fields; rules about the whole list, such
 * as the order coming first, wait until the last line is read. CheckAccount is a separate pass
 * over parsed steps because it needs the store's account names. Messages that quote the scenario
 * go through Printable before they are thrown.
 */
#include "host/app/scenario.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/rtl/cp1251.h"

namespace pp::host {
namespace {

struct tVerb {
  std::string_view name;
  std::size_t args;  // positional arguments it takes
};

// The count covers plain words, not key=value ones, so order has 0 although it needs fields. A new
// verb whose argument must become a number also needs its own branch in ParseScenario.
constexpr tVerb kVerbs[] = {{"order", 0},   {"deposit", 1}, {"execute", 0}, {"arrive", 0}, {"attach", 0}, {"dial", 0},
                            {"connect", 0}, {"answer", 0},  {"busy", 0},    {"noanswer", 0}, {"talk", 1},
                            {"end", 0},     {"hangup", 1},  {"stopped", 0}, {"archive", 0},  {"annul", 0},
                            {"wait", 1}};

// The stems of the scenarios compiled in (scenarios/<stem>.txt).
constexpr std::string_view kBuiltIn[] = {"demo", "out-of-money"};

[[noreturn]] void Fail(const std::string &source, int line, const std::string &message) {
  throw tScenarioError(Printable(source + ":" + std::to_string(line) + ": " + message));
}

// The length of the UTF-8 sequence at `at` when it is a whole one, 0 when it is not. An overlong
// form (C0 80 for a NUL), a surrogate or a code point above U+10FFFF is not UTF-8: a terminal that
// decodes it leniently would show what the escaping was there to hide.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x80) return 1;
  // Leads 80 to BF are continuation bytes, C0 and C1 could begin only overlong forms, and F5 and
  // up lie beyond U+10FFFF, so all of these get 0.
  const std::size_t length = byte >= 0xC2 && byte <= 0xDF   ? 2
                             : byte >= 0xE0 && byte <= 0xEF ? 3
                             : byte >= 0xF0 && byte <= 0xF4 ? 4
                                                            : 0;
  // A sequence cut off by the end of the text is refused before its later bytes are read, which
  // keeps text[at + 1] below in range.
  if (length == 0 || at + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k)
    if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return 0;
  // The second byte's range after the leads whose full range would reach those forms.
  const auto second = static_cast<unsigned char>(text[at + 1]);
  // ED A0 80 would be the surrogate U+D800 and F4 90 80 80 would be U+110000; both pass the
  // continuation test above and stop here.
  if ((byte == 0xE0 && second < 0xA0) || (byte == 0xED && second > 0x9F) || (byte == 0xF0 && second < 0x90) ||
      (byte == 0xF4 && second > 0x8F))
    return 0;
  return length;
}

bool Digits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::int32_t Seconds(std::string_view text, const std::string &source, int line) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars accepts a minus sign and stops quietly at the first odd character, so Digits is
  // what refuses "-5" and "90s"; the error catches digits that overflow 32 bits.
  if (!Digits(text) || error != std::errc() || end != text.data() + text.size() || value <= 0 || value > 86400)
    Fail(source, line, "seconds expected (1 to 86400), not \"" + std::string(text) + "\"");
  return value;
}

// "300", "300.5" or "300.00": money in 1/10000 of the unit.
std::int64_t Amount(std::string_view text, const std::string &source, int line) {
  const auto point = text.find('.');
  const auto units = text.substr(0, point);
  const auto cents = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  // At most nine digits keep stoll from throwing and the product within 64 bits. "300." is refused
  // because a point must be followed by one or two digits.
  if (!Digits(units) || units.size() > 9 || (point != std::string_view::npos && (!Digits(cents) || cents.size() > 2)))
    Fail(source, line, "an amount like 300.00 expected, not \"" + std::string(text) + "\"");
  std::int64_t value = std::stoll(std::string(units)) * 10000;
  // "300.5" gives 3000000 + 5 * 1000 = 3005000, while "300.05" gives 3000000 + 5 * 100 = 3000500:
  // a lone digit counts tenths.
  if (!cents.empty()) value += std::stoll(std::string(cents)) * (cents.size() == 1 ? 1000 : 100);
  if (value == 0) Fail(source, line, "a deposit must be above 0.00");
  return value;
}

// Leaves the account's value to CheckAccount. Only the minutes become a number; the phones and the
// code stay text, so leading zeros survive.
void CheckOrder(tScenarioStep &step, const std::string &source) {
  static const std::set<std::string, std::less<>> kKeys = {"caller", "code", "phone", "minutes", "account"};
  for (const auto &[key, value] : step.named)
    if (!kKeys.contains(key)) Fail(source, step.line, "order: unknown field \"" + key + "\"");
  // The longest a number is that an exchange dials: 15 digits; an area code has at most 6.
  struct tDigitsField {
    const char *key;
    std::size_t most;
  };
  constexpr tDigitsField kFields[] = {{"caller", 15}, {"code", 6}, {"phone", 15}};
  for (const auto &field : kFields) {
    const std::string key = field.key;
    const auto found = step.named.find(key);
    if (found == step.named.end()) Fail(source, step.line, "order: " + key + "= missing");
    if (!Digits(found->second)) Fail(source, step.line, "order: " + key + " must be digits");
    if (found->second.size() > field.most)
      Fail(source, step.line, "order: " + key + " has at most " + std::to_string(field.most) + " digits, not " +
                                  std::to_string(found->second.size()));
  }
  // The -1 stands when no minutes are named; minutes=2 gives 120.
  step.seconds = -1;
  if (const auto minutes = step.named.find("minutes"); minutes != step.named.end())
    step.seconds = Seconds(minutes->second, source, step.line) * 60;
}

}  // namespace

std::string Printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  const auto escape = [&](std::string_view bytes) {
    for (const char c : bytes) {
      const auto byte = static_cast<unsigned char>(c);
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    }
  };
  // Goes sequence by sequence. A byte that begins no whole sequence is escaped alone and the next
  // one is tried afresh: C3 followed by "(" shows as \xC3(. Advancing at least one byte keeps the
  // loop moving.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = Utf8Length(text, at);
    const auto sequence = text.substr(at, std::max<std::size_t>(length, 1));
    const auto byte = static_cast<unsigned char>(text[at]);
    // Control bytes (C0, DEL, C1), a byte-order mark and bytes that are not UTF-8 never reach the
    // terminal as they are.
    const bool control = byte < 0x20 || byte == 0x7F ||
                         (length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0);
    if (length == 0 || control || sequence == "\xEF\xBB\xBF")
      escape(sequence);
    else
      shown += sequence;
    at += sequence.size();
  }
  return shown;
}

std::span<const std::string_view> BuiltInScenarios() { return kBuiltIn; }

std::string ScenarioTitle(std::string_view stem) {
  // The comment the scenario begins with says what it is.
  std::istringstream lines{std::string(FindScenario(stem))};
  std::string title;
  // Stops at the first line without "# ", so comments further down stay out; "# a" and "# b" give
  // "a b".
  for (std::string line; std::getline(lines, line) && line.starts_with("# ");)
    title += (title.empty() ? "" : " ") + line.substr(2);
  return title;
}

std::vector<tScenarioStep> ParseScenario(std::string_view text, const std::string &source) {
  std::vector<tScenarioStep> steps;
  std::istringstream lines{std::string(text)};
  std::string raw;
  int number = 0;
  while (std::getline(lines, raw)) {
    ++number;
    // The cut comes before the split, so a # inside a value ends it too: account=A#1 leaves
    // account=A. The line is counted already, which keeps the numbers in messages true to the
    // file.
    if (const auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    tScenarioStep step;
    step.line = number;
    if (!(words >> step.verb)) continue;
    for (std::string word; words >> word;) {
      // Splits at the first equals sign, so a value may hold more of them; a key given twice keeps
      // its last value.
      if (const auto equals = word.find('='); equals != std::string::npos)
        step.named[word.substr(0, equals)] = word.substr(equals + 1);
      else
        step.args.push_back(word);
    }
    const tVerb *verb = nullptr;
    for (const auto &v : kVerbs)
      if (v.name == step.verb) verb = &v;
    if (verb == nullptr) Fail(source, number, "unknown step \"" + step.verb + "\"");
    // The exact count must be checked before the branches below, which read args[0].
    if (step.args.size() != verb->args)
      Fail(source, number, step.verb + " takes " + std::to_string(verb->args) + " argument(s), not " +
                               std::to_string(step.args.size()));
    if (step.verb != "order" && !step.named.empty()) Fail(source, number, step.verb + " takes no key=value fields");
    if (step.verb == "order") CheckOrder(step, source);
    if (step.verb == "deposit") step.amount = Amount(step.args[0], source, number);
    if (step.verb == "talk" || step.verb == "wait") step.seconds = Seconds(step.args[0], source, number);
    if (step.verb == "hangup") {
      if (step.args[0] != "A" && step.args[0] != "B") Fail(source, number, "hangup A or hangup B");
      step.side = step.args[0][0];
    }
    steps.push_back(std::move(step));
  }
  if (steps.empty())
    throw tScenarioError(Printable(source) + (text.empty() ? ": the file is empty" : ": no steps, only comments and blank lines") +
                         "; a scenario begins with an order step");
  if (steps.front().verb != "order") Fail(source, steps.front().line, "a scenario begins with an order step");
  for (std::size_t i = 1; i < steps.size(); ++i)
    if (steps[i].verb == "order") Fail(source, steps[i].line, "one order per scenario");
  return steps;
}

std::string OrderAccount(const std::vector<tScenarioStep> &steps) {
  for (const auto &step : steps)
    if (step.verb == "order") {
      const auto account = step.named.find("account");
      return account != step.named.end() ? account->second : std::string(kDefaultAccount);
    }
  return {};
}

void CheckAccount(const std::vector<tScenarioStep> &steps, const std::vector<std::string> &accounts,
                  const std::string &source) {
  const std::string account = OrderAccount(steps);
  // Steps without an order give an empty name and nothing to check. Past this return the list
  // cannot be empty, so front() below exists.
  if (account.empty() || std::ranges::find(accounts, account) != accounts.end()) return;
  std::string known;
  for (const auto &name : accounts) known += (known.empty() ? "" : ", ") + name;
  Fail(source, steps.front().line, "order: the store has no account \"" + account + "\" (it has " + known + ")");
}

void CheckAccount(const std::vector<tScenarioStep> &steps, const tHostStore &store, const std::string &source) {
  std::vector<std::string> accounts;
  // Scenario text is UTF-8 and names are compared byte for byte, so the store's names are
  // converted first.
  for (const auto &account : store.Accounts()) accounts.push_back(rtl::Cp1251ToUtf8(account.name));
  CheckAccount(steps, accounts, source);
}

std::vector<tScenarioStep> LoadScenario(const std::string &path) {
  std::error_code error;
  // Tested first because some platforms open a folder as a stream and then read nothing, which
  // would be reported as an empty file. With the error code, a failed lookup does not throw and
  // the open below reports it.
  if (std::filesystem::is_directory(path, error))
    throw tScenarioError(Printable(path) + ": is a folder, not a scenario file");
  std::ifstream file(path, std::ios::binary);
  if (!file) throw tScenarioError(Printable(path) + ": cannot be read");
  std::ostringstream text;
  text << file.rdbuf();
  return ParseScenario(text.str(), path);
}

std::string_view DemoScenario() { return FindScenario("demo"); }

}  // namespace pp::host
