/*
 * Runs the workstation on one thread for the browsers: takes commands from the hub, turns them
 * into window input or scenario steps, moves the clock and publishes the screen, the state and the
 * documents. Run is the main loop. While a dialog is open its modal loop holds that thread inside
 * a call made from Run, so the idle handler, Idle, does the taking, pumping and publishing until
 * the dialog closes. Both share Handle, PumpClock and the booth_ marks, which tell how far the
 * current order's calls have come. ReadOffice rebuilds the store's part of the state after a
 * command, and PublishState reuses it.
 */
#include "host/console/console_station.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "host/store/ledger.h"
#include "platform/os/clock.h"
#include "platform/os/focus.h"
#include "platform/os/input.h"
#include "platform/os/messages.h"
#include "platform/os/modal_loop.h"
#include "platform/os/window_handles.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/date_format.h"

namespace pp::host::console {
namespace {

using namespace std::chrono_literals;

// Kept in rising order, because "faster" and "slower" move to the neighbouring entry.
constexpr std::array kSpeeds = {1, 2, 5, 10, 30, 60};
// Real time the clock makes up at most at once: after a long step it does not race to catch up.
constexpr double kMostOwedMs = 2000;

// The store's texts are in code page 1251 while JSON needs UTF-8, so they pass through here on
// their way out and before a comparison with what the browser sent.
std::string Utf8(std::string_view cp) { return rtl::Cp1251ToUtf8(cp); }

// The key as the window system delivers it: with the character the browser says it makes (code page
// 1251), or the one a key makes by itself (Enter, Tab, Esc, Backspace, Space, letters, digits).
os::tInputEvent KeyEvent(const tConsoleCommand &command) {
  // With Ctrl held the browser's character is left aside and the key goes by its code.
  if (!command.character.empty() && (command.shift & os::kShiftCtrl) == 0) {
    const std::string cp = rtl::Utf8ToCp1251(command.character);
    // A character that does not become exactly one byte cannot be delivered as one; the key then
    // goes by its code as well.
    if (cp.size() == 1) return os::KeyWithChar(command.key, cp[0], command.shift);
  }
  return os::Key(command.key, command.shift);
}

os::tInputEvent ClickEvent(const tConsoleCommand &command) {
  // The right button wins over a double click when both flags are set.
  const auto button = command.right   ? os::tMouseButton::kRight
                      : command.twice ? os::tMouseButton::kLeftDouble
                                      : os::tMouseButton::kLeft;
  return os::ClickScreen({command.x, command.y}, button);
}

}  // namespace

tConsoleStation::tConsoleStation(tWorkstation &workstation, tConsoleHub &hub, std::ostringstream &transcript)
    : workstation_(workstation), hub_(hub), transcript_(transcript), lastPump_(std::chrono::steady_clock::now()) {
  // The handler holds `this`, so the destructor has to take it out again.
  os::SetIdleHandler([this] { return Idle(); });
}

tConsoleStation::~tConsoleStation() { os::SetIdleHandler({}); }

void tConsoleStation::Run() {
  // ReadOffice comes before the first PublishState, which parses the office_ text it fills.
  // Publishing before the loop gives a browser something to show before any command.
  ReadOffice();
  TakeLines();
  PublishScreen();
  PublishState();
  while (!hub_.Stopping()) {
    const auto command = hub_.Take(WaitTime());
    if (command) Handle(*command, false);
    PumpClock();
    // PumpClock only sets this flag, because it also runs from Idle, inside a dialog's call. The
    // step that ends the talk waits until control is back here.
    if (talkCut_) {
      // The exchange ends a talk the blank no longer allows.
      talkCut_ = false;
      Do("end");
      ReadOffice();
    }
    // Delivers what the clock's advance or the steps above have queued, so the pictures published
    // next show its effect.
    os::ProcessMessages();
    TakeLines();
    PublishScreen();
    PublishState();
  }
}

void tConsoleStation::Handle(const tConsoleCommand &command, bool inDialog) {
  using enum tConsoleCommand::tKind;
  // An exception from a step becomes the operator's notice and the loop goes on.
  try {
    switch (command.kind) {
      case kKey:
      case kClick:
        os::QueueInput(command.kind == kKey ? KeyEvent(command) : ClickEvent(command));
        // Published with the screen, so the page can tell which of its keys or clicks a picture
        // already follows.
        lastInput_ = command.sequence;
        if (inDialog) return;  // the dialog's loop delivers it
        os::ProcessMessages();
        // Published before the store is written and read again, so the operator sees the effect of
        // a key without waiting for either.
        PublishScreen();
        // What the operator did reaches the store as a workstation keeps it.
        workstation_.KeepCurrent();
        ReadOffice();
        return;
      case kClock:
        // The clock may be run, paused or set while a dialog is open: this touches only the
        // station's own fields.
        Clock(command.action);
        return;
      case kBooth:
      case kNewOrder:
      case kOpenOrder:
      case kViewOrder:
        // These would start new workstation steps while the dialog's own call is still unfinished
        // beneath them.
        if (inDialog) {
          notice_ = "A dialog is open in the window: answer it first.";
          return;
        }
        notice_.clear();
        // The booth works on the current order: its window comes back in place of a closed one's.
        if (command.kind == kBooth && viewing_ != 0) workstation_.ShowCurrent();
        if (command.kind == kBooth) Booth(command.action);
        if (command.kind == kNewOrder) NewOrder(command.fields);
        if (command.kind == kOpenOrder) OpenOrder(command.order);
        if (command.kind == kViewOrder) ViewOrder(command.order);
        // ViewOrder sets viewing_ itself; after the others the current order is the one being
        // worked on.
        if (command.kind != kViewOrder) viewing_ = 0;
        ReadOffice();
        return;
    }
  } catch (const std::exception &error) {
    notice_ = std::string("That did not go through: ") + error.what();
  }
}

// Performs a single step. On failure the workstation's reason becomes the notice, and a later
// failure in the same command replaces it.
bool tConsoleStation::Do(const std::string &verb, char side) {
  tScenarioStep step;
  step.verb = verb;
  step.side = side;
  if (workstation_.Perform(step)) return true;
  notice_ = workstation_.Failure();
  return false;
}

void tConsoleStation::Booth(const std::string &action) {
  if (workstation_.CurrentOrder() == 0) {
    notice_ = "No order is shown: take a new order or open one first.";
    return;
  }
  auto &b = booth_;
  if (action == "arrive") {
    // A second arrival that fails does not take back the first.
    b.arrived = Do("arrive") || b.arrived;
  } else if (action == "attach") {
    b.attached = Do("attach");
    // Attaching the lines implies the customer is there, so an operator may skip "arrive".
    b.arrived = b.arrived || b.attached;
  } else if (action == "dial") {
    b.dialled = Do("dial");
  } else if (action == "answer") {
    // If "connect" fails, "answer" is not tried; both marks are then false and PublishState offers
    // dialling again.
    b.talked = Do("connect") && Do("answer");
    b.dialled = b.talked;
  } else if (action == "busy" || action == "noanswer") {
    Do(action);
    // The attempt is over whatever the step answered, so the next number can be dialled on the
    // same lines.
    b.dialled = false;
  } else if (action == "hangupA" || action == "hangupB") {
    const char side = action.back();
    // Hanging up either side ends a running talk first; by the second hang-up it is already over.
    if (workstation_.Talking()) Do("end");
    Do("hangup", side);
    (side == 'A' ? b.hungA : b.hungB) = true;
    // Given once both sides are down, and only for a call that was answered.
    if (b.talked && b.hungA && b.hungB) Do("stopped");
  }
}

void tConsoleStation::Clock(const std::string &action) {
  const auto at = std::ranges::find(kSpeeds, speed_);
  if (action == "run") running_ = true;
  if (action == "pause") running_ = false;
  // At either end of the list the speed stays as it is: "faster" goes from 10 to 30, but does
  // nothing at 60.
  if (action == "faster" && at + 1 != kSpeeds.end()) speed_ = *(at + 1);
  if (action == "slower" && at != kSpeeds.begin()) speed_ = *(at - 1);
  // Time not yet accounted for is dropped, so none of it is counted at the new speed.
  lastPump_ = std::chrono::steady_clock::now();
  owedMs_ = 0;
}

bool tConsoleStation::MayLeaveCurrent() {
  const auto &b = booth_;
  // An order may be left before its lines are attached or after both sides have hung up; in
  // between, its calls would be left hanging.
  if (workstation_.CurrentOrder() == 0 || !b.attached || (b.hungA && b.hungB)) return true;
  notice_ =
      "The calls of order " + std::to_string(workstation_.CurrentOrder()) + " are not over: hang up A and B first.";
  return false;
}

void tConsoleStation::NewOrder(const std::map<std::string, std::string> &fields) {
  if (!MayLeaveCurrent()) return;
  const std::string account = fields.at("account");
  const auto accounts = workstation_.Model().Data().Accounts();
  if (std::ranges::none_of(accounts, [&](const tAccount &a) { return Utf8(a.name) == account; })) {
    notice_ = "The store has no account \"" + account + "\".";
    return;
  }
  // Released only after the checks above, so a refused request leaves the current order and its
  // booth marks alone.
  workstation_.ReleaseCurrent();
  tScenarioStep order;
  order.verb = "order";
  order.named = {{"caller", fields.at("caller")},
                 {"code", fields.at("code")},
                 {"phone", fields.at("phone")},
                 {"account", account}};
  const std::string &minutes = fields.at("minutes");
  // -1 stands for no minutes given; "3" gives 180 seconds. ReadCommand lets through digits only,
  // three at most, so the conversion cannot fail.
  order.seconds = minutes.empty() ? -1 : std::stoi(minutes) * 60;
  // The marks belonged to the released order and must not carry over, even if the new order fails
  // below.
  booth_ = {};
  if (!workstation_.Perform(order)) {
    notice_ = workstation_.Failure();
    return;
  }
  if (!workstation_.ShowCurrent()) notice_ = "The plug-in did not show the order's window.";
}

void tConsoleStation::OpenOrder(std::int32_t number) {
  // Opening the current order again only brings its window back; its booth marks stay, so a call
  // under way is not lost.
  if (number == workstation_.CurrentOrder()) {
    if (!workstation_.ShowCurrent()) notice_ = "The plug-in did not show the order's window.";
    return;
  }
  if (!MayLeaveCurrent()) return;
  workstation_.ReleaseCurrent();
  booth_ = {};
  tScenarioStep take;
  take.verb = "take";
  take.order = number;
  if (!workstation_.Perform(take)) {
    notice_ = workstation_.Failure();
    return;
  }
  if (!workstation_.ShowCurrent()) notice_ = "The plug-in did not show the order's window.";
}

void tConsoleStation::ViewOrder(std::int32_t number) {
  // Cleared first, so each refusal below leaves no order marked as viewed.
  viewing_ = 0;
  const auto order = workstation_.Model().Data().Order(number);
  if (!order) {
    notice_ = "The store holds no order " + std::to_string(number) + ".";
    return;
  }
  if (order->state != tOrderState::Archived && order->state != tOrderState::Annulled) {
    notice_ = "Order " + std::to_string(number) + " is under way: open it instead.";
    return;
  }
  if (!workstation_.ShowStored(order->storedText)) {
    notice_ = "The plug-in did not show order " + std::to_string(number) + ".";
    return;
  }
  viewing_ = number;
  notice_ = "Order " + std::to_string(number) + " is shown for reading only: page through it with its tabs; Esc "
            "closes it.";
}

// Called by the dialog's loop when it has nothing to do. Returning true gives control back to that
// loop, so this stays inside until there is an input, a clock message or the stop for the loop to
// act on. It publishes on entry, because Run cannot do so while the dialog is open.
bool tConsoleStation::Idle() {
  TakeLines();
  PublishScreen();
  PublishState();
  for (;;) {
    if (hub_.Stopping()) {
      // The console stops: the dialog is cancelled, as Esc would.
      os::EndModal(os::ActiveModalWindow(), 2);
      return true;
    }
    if (PumpClock()) return true;
    const auto command = hub_.Take(WaitTime());
    if (!command) {
      PublishState();
      continue;
    }
    const bool input = command->kind == tConsoleCommand::tKind::kKey || command->kind == tConsoleCommand::tKind::kClick;
    Handle(*command, true);
    // Handle has only queued the key or click; the dialog's loop has to deliver it, and its effect
    // is published at the next call.
    if (input) return true;
    PublishState();
  }
}

std::chrono::milliseconds tConsoleStation::WaitTime() const {
  if (!running_) return 200ms;
  // A talk moves a second at a time; otherwise the clock is looked at often enough for its timers.
  const auto step = std::chrono::milliseconds(1000 / speed_);
  // At speed 1 the step of 1000 ms is cut to 100; at 30 it is 33 ms and at 60 it is 16.
  return std::clamp(step, std::chrono::milliseconds(10), std::chrono::milliseconds(100));
}

bool tConsoleStation::PumpClock() {
  const auto now = std::chrono::steady_clock::now();
  const double passed = std::chrono::duration<double, std::milli>(now - lastPump_).count();
  // Moved on even while the clock is paused, so the pause is not made up afterwards.
  lastPump_ = now;
  if (!running_) return false;
  // owedMs_ is in the station's time, so the cap grows with the speed: at 30 the clock makes up at
  // most 60000 ms, one minute, at once.
  owedMs_ = std::min(owedMs_ + passed * speed_, kMostOwedMs * speed_);
  if (workstation_.Talking()) {
    // Once the talk is cut no more seconds pass in it until Run has ended it.
    if (talkCut_) return false;
    bool moved = false;
    // Owing 2500 ms gives two seconds and leaves 500 for later. Talking is asked again on each
    // pass, since a second may end the talk.
    while (owedMs_ >= 1000 && workstation_.Talking()) {
      owedMs_ -= 1000;
      moved = true;
      if (!workstation_.TalkSecond()) {
        talkCut_ = true;
        break;
      }
    }
    return moved;
  }
  const auto whole = static_cast<std::int64_t>(owedMs_);
  if (whole <= 0) return false;
  // The fraction stays owed: of 16.7 ms, 16 go to the clock and 0.7 waits, so short steps do not
  // slow it down.
  owedMs_ -= static_cast<double>(whole);
  os::AdvanceClock(whole);
  // True only when the advance left messages to deliver; otherwise Idle would return to the
  // dialog's loop for nothing.
  return os::PendingMessageCount() > 0;
}

void tConsoleStation::PublishScreen() {
  auto windows = nlohmann::json::array();
  for (const auto handle : os::ShowingTopLevelWindows()) {
    const std::string svg = os::PrintWindowSvg(handle);
    if (svg.empty()) continue;
    const auto bounds = os::GetWindowBounds(handle);
    windows.push_back({{"id", handle},
                       {"class", os::GetWindowClassName(handle)},
                       {"x", bounds.left},
                       {"y", bounds.top},
                       {"width", bounds.width},
                       {"height", bounds.height},
                       {"svg", svg}});
  }
  // Called on each pass of Run; the hub drops a text equal to the last. Bytes that are not valid
  // UTF-8 are replaced instead of making dump throw.
  hub_.PublishScreen(
      nlohmann::json{{"input", lastInput_}, {"modal", os::ActiveModalWindow() != 0}, {"windows", std::move(windows)}}
          .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void tConsoleStation::PublishState() {
  // The operator closed the closed order's window (Esc).
  if (viewing_ != 0 && os::ShowingTopLevelWindows().empty()) viewing_ = 0;
  const auto &b = booth_;
  const bool order = workstation_.CurrentOrder() != 0;
  const bool talking = workstation_.Talking();
  const bool dialog = os::ActiveModalWindow() != 0;
  // Which buttons the page may offer, from the booth marks. After "busy" dialled is false and
  // "dial" comes back; after an answered call talked stays true and it does not.
  nlohmann::json booth{{"arrive", order && !b.arrived && !b.attached},
                       {"attach", order && !b.attached},
                       {"dial", order && b.attached && !b.dialled && !b.talked},
                       {"answer", order && b.dialled && !b.talked},
                       {"busy", order && b.dialled && !b.talked},
                       {"noanswer", order && b.dialled && !b.talked},
                       {"hangupA", order && b.attached && !b.hungA},
                       {"hangupB", order && b.attached && !b.hungB}};
  // Tested from the latest stage to the earliest, because marks add up: an attached order has also
  // arrived, and the first match must be the furthest one.
  std::string where = !order    ? "no order shown"
                      : talking ? "talking, " + std::to_string(workstation_.TalkDuration()) + " s"
                      : b.talked && b.hungA && b.hungB
                          ? "the talk is over, " + std::to_string(workstation_.TalkDuration()) + " s"
                      : b.talked   ? "the talk has ended, " + std::to_string(workstation_.TalkDuration()) + " s"
                      : b.dialled  ? "dialled, waiting for the called party"
                      : b.attached ? "lines attached"
                      : b.arrived  ? "the customer is at the booth"
                                   : "no call yet";
  // office_ is parsed back so that it nests as an object and not as a quoted string. The time is
  // written to the second, so a running clock makes the state differ, and go out, once for each of
  // its seconds.
  auto state = nlohmann::json{
      {"clock",
       {{"time", rtl::FormatDateTime("DD.MM.YYYY HH:NN:SS", os::Now())}, {"running", running_}, {"speed", speed_}}},
      {"order", workstation_.CurrentOrder()},
      {"viewing", viewing_},
      {"dialog", dialog},
      {"booth", booth},
      {"calls", where},
      {"notice", notice_},
      {"office", nlohmann::json::parse(office_)}};
  hub_.PublishState(state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// Reads the whole store, so it runs at the start and after commands that may change it, not on
// each pass.
void tConsoleStation::ReadOffice() {
  auto &store = workstation_.Model().Data();
  const auto ledger = host::Report(store);
  auto orders = nlohmann::json::array();
  auto documents = nlohmann::json::object();
  for (const auto &line : ledger.orders) {
    const bool underWay = line.state != tOrderState::Archived && line.state != tOrderState::Annulled;
    const auto stored = store.Order(line.number);
    std::string summary;
    if (stored) {
      // The plug-in is asked once for each stored text it has not summarised yet.
      auto &cached = summaries_[line.number];
      // A new entry holds two empty strings, so the first sight of an order asks as well; an empty
      // summary is asked for again each time.
      if (cached.first != stored->storedText || cached.second.empty())
        cached = {stored->storedText, workstation_.Summary(stored->storedText)};
      summary = cached.second;
    }
    nlohmann::json order{{"number", line.number},
                         {"state", StateName(line.state)},
                         {"open", underWay},
                         {"deposit", MoneyText(line.userAvance)},
                         {"credit", MoneyText(line.accountCredit)},
                         {"summary", summary}};
    if (underWay) order["held"] = MoneyText(HeldOnAccount(line));
    if (line.settled) {
      order["due"] = MoneyText(line.amountDue);
      order["change"] = MoneyText(line.change);
    }
    // A closed order prints nothing more: its documents are read once it is closed.
    auto &[closed, printed] = printed_[line.number];
    // A new entry starts as not closed. An order under way is read again each time, the pass that
    // first finds it closed reads it one last time, and from then on the kept copy serves.
    if (!closed) {
      closed = !underWay;
      printed = nlohmann::json::array();
      for (const auto &document : store.Printed(line.number))
        printed.push_back({{"template", document.templateId},
                           {"time", rtl::FormatDateTime("DD.MM.YYYY HH:NN:SS", document.time)},
                           {"text", Utf8(document.text)}});
    }
    order["documents"] = printed.size();
    // Orders that printed nothing are left out here and show a count of 0 in their own entry.
    if (!printed.empty()) documents[std::to_string(line.number)] = printed;
    orders.push_back(std::move(order));
  }
  // Published apart from the state, so a ticking clock does not send all the documents again.
  hub_.PublishDocuments(documents.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  auto accounts = nlohmann::json::array();
  for (const auto &account : ledger.accounts)
    accounts.push_back({{"name", Utf8(account.name)}, {"balance", MoneyText(account.balance)}});
  office_ =
      nlohmann::json{
          {"orders", std::move(orders)}, {"accounts", std::move(accounts)}, {"report", Utf8(FormatReport(ledger))}}
          .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void tConsoleStation::TakeLines() {
  // Only whole lines go out. With "ab" kept from last time and "c\nde" new, the line "abc" is sent
  // and "de" waits for its end.
  std::string text = partialLine_ + transcript_.str();
  // Emptied so that the next call finds only what was written since.
  transcript_.str({});
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  partialLine_ = text.substr(start);
  hub_.AddLines(lines);
}

}  // namespace pp::host::console
