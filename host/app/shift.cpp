#include "host/app/shift.h"

#include <algorithm>
#include <cerrno>
#include <array>
#include <cstdio>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <vector>

#include "host/app/message_names.h"
#include "host/app/order_road.h"
#include "host/app/plugin_library.h"
#include "host/model/call_driver.h"
#include "host/model/operator_input.h"
#include "host/model/orders.h"
#include "host/model/plugin_messages.h"
#include "host/model/wire.h"
#include "host/store/call_office_seed.h"
#include "host/store/ledger.h"
#include "host/store/memory_store.h"
#include "host/store/sqlite_store.h"
#include "host/store/stored_keys.h"
#include "host/store/watched_store.h"
#include "platform/os/clock.h"
#include "platform/os/focus.h"
#include "platform/os/input.h"
#include "platform/os/messages.h"
#include "platform/os/modal_loop.h"
#include "platform/os/paths.h"
#include "platform/os/window_handles.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/little_endian.h"
#include "platform/rtl/string_list.h"
#include "pt_pp/tar_records.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace pp::host {
namespace {

using rtl::Currency;

// --- Numbers from the seed

// splitmix64: small, fast and the same on every platform and compiler, unlike the standard
// library's distributions.
class tRandom {
 public:
  explicit tRandom(std::uint64_t seed = 0) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 to n - 1.
  std::int32_t Below(std::int32_t n) {
    return n <= 0 ? 0 : static_cast<std::int32_t>(Next() % static_cast<std::uint64_t>(n));
  }
  // lo to hi, both included.
  std::int32_t Between(std::int32_t lo, std::int32_t hi) { return lo + Below(hi - lo + 1); }
  bool Chance(std::int32_t percent) { return Below(100) < percent; }

 private:
  std::uint64_t state_;
};

// The seed of one stream of numbers: each customer has its own, so cutting the shift short leaves
// the first customers as they were; arrivals, faults and crashes have theirs.
std::uint64_t StreamSeed(std::uint64_t seed, std::uint64_t stream, std::uint64_t index) {
  tRandom mix(seed ^ (stream * 0xD1B54A32D192ED03ull));
  for (std::uint64_t i = 0; i <= index % 4; ++i) mix.Next();
  return mix.Next() ^ (index * 0x9E3779B97F4A7C15ull);
}
enum tStream : std::uint64_t { kCustomerStream = 1, kArrivalStream = 2, kFaultStream = 3, kCrashStream = 4 };

// --- The call office

// The host's handles of its objects, far from the plug-in's handles of its blanks (which count up
// from 1), since module message 1 names either.
constexpr pt_handle kSession = 0x10000001;
constexpr pt_handle kFirstCall = 0x20000000;
constexpr pt_handle kFirstConnection = 0x40000000;
constexpr pt_handle kFirstHostBlank = 0x70000000;
// The tarification context of the blank that proves a stored text loads (no order's: theirs are
// their numbers).
constexpr std::int32_t kProbeContext = -7;
// The stored text's keys a blank's taking sets afresh: its caller phones, its currency's code and
// name from the account; and its status, for an order under way.
constexpr std::array<std::string_view, 3> kTakingKeys{"12", "99.-5", "99.-6"};
constexpr std::string_view kStatusKey = "99.-1";
// The state word of a called line that is busy: no live channel.
constexpr std::int32_t kCallBusy = 12;
constexpr std::int32_t kFirstBoothChannel = 40;
constexpr std::int32_t kFirstTrunkChannel = 70;
// Every so many percent of the steps the host fails in one way during the step.
constexpr std::int32_t kFaultPercent = 12;
// The crash points passed between two crashes.
constexpr std::int32_t kCrashEvery = 600;

std::string BoothPhone(std::int32_t booth) { return std::to_string(2123456 + booth); }

std::string Cp(std::string_view utf8) { return rtl::Utf8ToCp1251(utf8); }
std::string Utf8(std::string_view cp) { return rtl::Cp1251ToUtf8(cp); }

// The shift's call office: the built-in one, a booth line and a trunk for each booth, and the
// accounts beyond the built-in two (unlimited, debit and credit by turns). Every account is the
// booths' own: it lists their phones, which the orders on it take as their caller phones.
void SetUpCallOffice(tHostStore &store, std::int32_t booths, std::int32_t accounts) {
  std::vector<std::string> phones;
  for (std::int32_t booth = 0; booth < booths; ++booth) {
    phones.push_back(BoothPhone(booth));
    store.SetChannelText(kFirstBoothChannel + booth, 2, Cp("СЛ"));
    store.SetChannelText(kFirstBoothChannel + booth, 3, Cp("исход"));
    store.SetChannelText(kFirstTrunkChannel + booth, 2, Cp("МГЛ"));
    store.SetChannelText(kFirstTrunkChannel + booth, 3, Cp("исход"));
  }
  for (std::int32_t id = 3; id <= accounts; ++id) {
    tAccount account;
    account.id = id;
    account.name = Cp("ПУНКТ ") + std::to_string(id);
    account.type = (id % 3 == 0)   ? PT_TAR_ACCOUNT_UNLIMITED
                   : (id % 3 == 1) ? PT_TAR_ACCOUNT_DEBIT
                                   : PT_TAR_ACCOUNT_CREDIT;
    account.currency = 643;
    account.creditLimit = account.type == PT_TAR_ACCOUNT_CREDIT ? Currency::FromUnits(500) : Currency();
    store.PutAccount(account);
  }
  for (auto account : store.Accounts()) {
    account.phones = rtl::JoinCommaText(phones);
    store.PutAccount(account);
  }
}

std::string Clock(double moment) { return rtl::FormatDateTime("HH:NN:SS", moment); }

// --- What each customer will do, drawn when they come in

enum class tLine { Talk, NoAnswer, Busy };
enum class tClosing { Archive, Annul, Postpone, LeaveOpen };
enum class tRepeat { None, Twice, WhileDialog };

struct tPlan {
  std::int32_t account = 1;
  std::string code;
  std::string phone;
  std::int32_t minutes = 0;         // ordered; 0: none
  std::int32_t depositPercent = 0;  // of the estimate; 0: no deposit before the talk
  bool execute = true;
  tLine line = tLine::Talk;
  std::int32_t ringSeconds = 0;
  std::int32_t hangAt = 0;  // the talk second a side hangs up; 0: the talk runs until the blank ends it
  char hangSide = 'A';
  std::int32_t topUpAt = 0;  // the talk second of a second deposit; 0: none
  std::int32_t topUpPercent = 0;
  bool depositAfterTalk = false;
  tClosing closing = tClosing::Archive;
  bool finishLater = true;  // an order left open or postponed is finished later in the shift
  tRepeat repeat = tRepeat::None;
  bool detach = false;  // the host detaches the lines once the customer leaves the booth
  bool payRest = true;  // pays what the archive asks beyond the deposits
  bool confirmReceipt = true;
};

tPlan DrawPlan(tRandom &r, std::int32_t accounts) {
  tPlan plan;
  plan.account = 1 + r.Below(accounts);
  const std::int32_t code = r.Below(100);
  // 999 has no tariff: the order cannot be priced.
  plan.code = code < 45 ? "812" : code < 65 ? "495" : code < 80 ? "343" : code < 93 ? "10" : "999";
  plan.phone = "55" + std::to_string(10000 + r.Below(90000));
  plan.minutes = r.Chance(5) ? 0 : r.Between(1, 5);
  const std::int32_t deposit = r.Below(100);
  plan.depositPercent = deposit < 6 ? 0 : deposit < 60 ? r.Between(100, 150) : r.Between(20, 95);
  plan.execute = !r.Chance(4);
  const std::int32_t line = r.Below(100);
  plan.line = line < 8 ? tLine::NoAnswer : line < 13 ? tLine::Busy : tLine::Talk;
  plan.ringSeconds = r.Between(15, 60);
  plan.hangAt = r.Chance(30) ? 0 : r.Between(1, std::max(plan.minutes, 1) * 60 + 120);
  plan.hangSide = r.Chance(50) ? 'A' : 'B';
  if (r.Chance(15)) {
    plan.topUpAt = r.Between(5, 150);
    plan.topUpPercent = r.Between(20, 100);
  }
  plan.depositAfterTalk = r.Chance(8);
  const std::int32_t closing = r.Below(100);
  plan.closing = closing < 70   ? tClosing::Archive
                 : closing < 82 ? tClosing::Annul
                 : closing < 87 ? tClosing::Postpone
                                : tClosing::LeaveOpen;
  plan.finishLater = r.Chance(80);
  const std::int32_t repeat = r.Below(100);
  plan.repeat = repeat < 5 ? tRepeat::Twice : repeat < 10 ? tRepeat::WhileDialog : tRepeat::None;
  plan.detach = r.Chance(40);
  plan.payRest = !r.Chance(15);
  plan.confirmReceipt = !r.Chance(5);
  return plan;
}

enum class tPhase {
  Coming,     // not yet at the call office
  Queued,     // waiting for a booth
  AtBooth,    // to order
  Ordered,    // to pay
  Paid,       // to be executed
  Executed,   // the lines to attach
  Attached,   // to dial
  Dialled,    // to connect
  Connected,  // the called party to answer (or not)
  Talking,    // the talk runs second by second
  TalkOver,   // the lines to hang up
  AfterTalk,  // to pay more or close
  Closing,    // to close
  Away,       // the order left open; its blank let go
  Done,
};

struct tCustomer {
  std::int32_t index = 0;
  tRandom random;
  tPlan plan;
  tClosing closing = tClosing::Archive;  // what the next closing tries
  std::int64_t arrival = 0;              // seconds after the start
  std::int64_t due = 0;                  // when the next step is, seconds after the start
  tPhase phase = tPhase::Coming;
  std::int32_t booth = -1;
  std::int32_t number = -1;  // the order's number
  pt_handle hostBlank = 0;
  pt_handle blank = 0;
  pt_handle booth_call = 0;
  pt_handle called_call = 0;
  pt_handle connection = 0;
  std::unique_ptr<tCallDriver> calls;
  std::int32_t attempts = 0;  // closings tried
  bool topUp = false;         // the second deposit is due
  bool stays = false;         // left open for good
};

// A failure of the shift: the step's checks found the store or the plug-in wrong.
struct tViolation {
  std::string text;
};
// The host crashed: thrown by the shift's own code (never through the plug-in) once the plug-in's
// call has returned, to start the host again.
struct tCrash {};

// The figures a receipt or a closing document shows; none of those it lacks.
struct tFigures {
  std::optional<Currency> deposit;
  std::optional<Currency> due;
  std::optional<Currency> change;
};

// The amount written after `label` in a text (two decimals and a point); none without one.
std::optional<Currency> MoneyAfter(const std::string &text, const std::string &label) {
  const auto at = text.find(label);
  if (at == std::string::npos) return std::nullopt;
  static const std::regex kAmount(R"(^[\s:]*(-?)([0-9]+)\.([0-9]{2}))");
  std::smatch match;
  const std::string rest = text.substr(at + label.size(), 64);
  if (!std::regex_search(rest, match, kAmount)) return std::nullopt;
  const std::int64_t cents = std::stoll(match[2].str()) * 100 + std::stoll(match[3].str());
  return Currency::FromRaw((match[1].length() > 0 ? -cents : cents) * 100);
}

// --- The shift

class tShift;
tShift *gShift = nullptr;

class tShift {
 public:
  tShift(const tShiftOptions &options, tTranscript &transcript);
  ~tShift();
  tShiftResult Run();

 private:
  static std::int32_t PT_STDCALL Traced(pt_handle handle, std::uint32_t code, void *block, std::int32_t *status);

  // The host.
  void OpenStore();
  void StartHost();
  void NewBook();
  void StopHost();
  void Restart();
  void Observe(const tRequest &request);
  void CrashPoint(const char *event);
  void Guard() const {
    if (crashed_) throw tCrash{};
  }

  // Time.
  std::int64_t Now() const { return (os::NowMs() - startMs_) / 1000; }
  void AdvanceTo(std::int64_t second) {
    if (second > Now()) os::AdvanceClock((second - Now()) * 1000);
  }

  // Steps.
  void Seat();
  tCustomer *NextDue();
  void RunStep(tCustomer &c);
  void Act(tCustomer &c);
  void Tick(tCustomer &c);
  void Begin(const tCustomer *c, const std::string &words);
  void Note(const std::string &words, const tFields &fields = {}) { transcript_.Note(words, fields); }
  void Later(tCustomer &c, std::int32_t lo, std::int32_t hi) { c.due = Now() + c.random.Between(lo, hi); }

  // What the customers and the operator do.
  void TakeOrder(tCustomer &c);
  bool Deposit(tCustomer &c, std::int32_t percent);
  void Execute(tCustomer &c);
  void Attach(tCustomer &c);
  void Dial(tCustomer &c);
  void Connect(tCustomer &c);
  void Answer(tCustomer &c);
  void EndTalk(tCustomer &c);
  void LinesDown(tCustomer &c, char first, std::int32_t state);
  void Close(tCustomer &c);
  bool Closing(tCustomer &c, std::uint32_t code);
  void LeaveOpen(tCustomer &c);
  void DetachLines(tCustomer &c);
  void Reopen(tCustomer &c, const char *why);
  void Leave(tCustomer &c);
  void FreeBooth(tCustomer &c);
  void FreeObjects(tCustomer &c);
  pt_handle ShowWindow(const tCustomer &c);
  Currency Estimate(const tCustomer &c);
  std::string Macro(const tCustomer &c, std::string_view name) { return Utf8(MacroText(&Traced, c.blank, name)); }

  // The host's faults.
  void PlanFault();
  void ClearFault();

  // Checks.
  void Verify(const tCustomer *c);
  void VerifyClosing(const tCustomer &c, const tLedger &ledger);
  void VerifyStoredText(const tCustomer &c);
  std::optional<std::string> LoadAndWrite(const std::string &text);
  void VerifyRegistry(const std::string &log);
  [[noreturn]] void Fail(const std::string &text) { throw tViolation{text}; }
  std::uintmax_t LogSize() const;
  std::string LogSince(std::uintmax_t size) const;
  void Finish(tShiftResult &result);

  const tShiftOptions &options_;
  tTranscript &transcript_;
  tShiftResult result_;
  std::int64_t startMs_ = 0;
  std::filesystem::path logs_;
  bool ownLogs_ = false;

  std::unique_ptr<tHostStore> store_;
  // The store as the host and the checks see it: it notes what changes, so each step's check reads
  // only that.
  std::unique_ptr<tWatchedStore> data_;
  std::unique_ptr<tLedgerBook> book_;
  tMemoryStore *memory_ = nullptr;  // the store, when it is in memory
  std::unique_ptr<tPlugInLibrary> library_;
  std::unique_ptr<tHostModel> model_;
  tProcessMessage process_ = nullptr;
  int depth_ = 0;
  bool started_ = false;

  std::vector<std::unique_ptr<tCustomer>> customers_;
  std::deque<tCustomer *> queue_;
  std::vector<tCustomer *> booths_;
  std::size_t nextArrival_ = 0;
  pt_handle nextCall_ = kFirstCall;
  pt_handle nextConnection_ = kFirstConnection;
  pt_handle nextHostBlank_ = kFirstHostBlank;

  tRandom faultRandom_;
  tRandom crashRandom_;
  std::int32_t crashCountdown_ = 0;
  std::int32_t crashPoints_ = 0;
  std::int64_t talkSeconds_ = 0;
  bool crashed_ = false;
  std::string crashNote_;  // told under the next step's heading
  std::optional<std::uint32_t> faultCode_;
  std::optional<std::pair<std::string, tFields>> faultNote_;
  std::optional<std::int32_t> faultKind_;

  // Each order's stored text as it was last proved to load.
  std::map<std::int32_t, std::string> verifiedTexts_;
  // What the step's dialogs met.
  std::optional<tFigures> receipt_;
  bool receiptConfirmed_ = false;
};

tShift::tShift(const tShiftOptions &options, tTranscript &transcript)
    : options_(options),
      transcript_(transcript),
      faultRandom_(StreamSeed(options.seed, kFaultStream, 0)),
      crashRandom_(StreamSeed(options.seed, kCrashStream, 0)) {
  gShift = this;
  const double start = options.start != 0 ? options.start : ShiftStart();
  startMs_ = rtl::DateTimeToMs(start);
  os::UseVirtualClock(startMs_);
  // The plug-in keeps its log beside the host's executable: here, a folder of the shift's own.
  logs_ = options.logs;
  if (logs_.empty()) {
#ifdef _WIN32
    const auto process = 0;
#else
    const auto process = getpid();
#endif
    logs_ = std::filesystem::temp_directory_path() /
            ("pp-shift-" + std::to_string(options.seed) + "-" + std::to_string(process));
    std::filesystem::remove_all(logs_);
    ownLogs_ = true;
  }
  std::filesystem::create_directories(logs_);
  os::OverrideExecutablePath((logs_ / "pp-host").string());
  tRandom arrivals(StreamSeed(options.seed, kArrivalStream, 0));
  std::int64_t at = 0;
  for (std::int32_t i = 0; i < options.orders; ++i) {
    auto customer = std::make_unique<tCustomer>();
    customer->index = i + 1;
    customer->random = tRandom(StreamSeed(options.seed, kCustomerStream, static_cast<std::uint64_t>(i)));
    customer->plan = DrawPlan(customer->random, std::max(options.accounts, 1));
    customer->closing = customer->plan.closing;
    at += arrivals.Between(5, 90);
    customer->arrival = at;
    customers_.push_back(std::move(customer));
  }
  booths_.assign(static_cast<std::size_t>(std::max(options.booths, 1)), nullptr);
  crashCountdown_ = crashRandom_.Between(1, kCrashEvery);
}

tShift::~tShift() {
  if (started_) StopHost();
  model_.reset();
  library_.reset();
  data_.reset();
  store_.reset();
  os::UseRealClock();
  if (ownLogs_) {
    std::error_code ignored;
    std::filesystem::remove_all(logs_, ignored);
  }
  gShift = nullptr;
}

std::int32_t PT_STDCALL tShift::Traced(pt_handle handle, std::uint32_t code, void *block, std::int32_t *status) {
  auto &shift = *gShift;
  ++shift.depth_;
  const auto answer = shift.process_(handle, code, block, status);
  --shift.depth_;
  // Once the host has crashed, the shift stops at the first place where its own code, not the
  // plug-in's, has the call.
  if (shift.crashed_ && shift.depth_ == 0 && os::ActiveModalWindow() == 0) throw tCrash{};
  return answer;
}

void tShift::OpenStore() {
  if (options_.store.empty()) {
    if (!store_) {
      auto memory = std::make_unique<tMemoryStore>();
      SeedCallOffice(*memory);
      memory_ = memory.get();
      store_ = std::move(memory);
    }
  } else {
    store_ = tSqliteStore::Open(options_.store, SeedCallOffice, tSqliteStore::tIfMissing::Create);
  }
  data_ = std::make_unique<tWatchedStore>(*store_);
}

void tShift::NewBook() {
  // The book reads the store as it stands: what changed before is in it already.
  book_ = std::make_unique<tLedgerBook>(*data_);
  data_->TakeChanges();
}

void tShift::StartHost() {
  model_ = std::make_unique<tHostModel>(*data_);
  model_->Activate();
  model_->SetPlugIn(&Traced);
  model_->SetRecording(false);
  model_->SetObserver([this](const tRequest &request) { Observe(request); });
  if (options_.prepare) options_.prepare(*model_);
  data_->PutSession(tSession{kSession, 0, 0, 0});
  data_->SetCurrentSession(kSession);
  std::int32_t type = 0;
  const char *name = nullptr;
  std::int32_t status = 0;
  if (!library_->Initialize(&tHostModel::Callback, &type, &name, &status))
    throw tPlugInError("the plug-in refused to start (status " + std::to_string(status) + ")");
  started_ = true;
}

void tShift::StopHost() {
  os::ClearInput();
  while (os::DispatchNextMessage()) {
  }
  os::SetFocus(0);
  library_->Finalize();
  started_ = false;
}

void tShift::Observe(const tRequest &request) {
  if (!request.answer || crashed_) return;
  if (request.code == PTH_SEND_REQUEST) {
    const auto record = request.SentRecord();
    const std::int32_t kind =
        record.size() >= PT_REQ_KIND + 4 ? static_cast<std::int32_t>(rtl::LoadLE32(record.data() + PT_REQ_KIND)) : 0;
    if (kind == PT_TAR_TRANSFER)
      CrashPoint("transfer");
    else if (kind == PT_TAR_SIDE_CLOSE)
      CrashPoint("side close");
  } else if (request.code == PTH_PRINT_TEMPLATE || request.code == PTH_PRINT_DEFAULT) {
    CrashPoint("print");
  } else if (request.code == PTH_BLANK_SAVE) {
    CrashPoint("save");
  }
}

void tShift::CrashPoint(const char *event) {
  if ((options_.faults & kFaultCrash) == 0 || crashed_) return;
  ++crashPoints_;
  if (--crashCountdown_ > 0) return;
  // The host is gone from here on: nothing more reaches its store.
  crashed_ = true;
  tHostModel::Deactivate();
  crashNote_ = std::string("the host crashed at a ") + event + " (crash point " + std::to_string(crashPoints_) +
               "): what it had not kept in its store is gone";
}

void tShift::Restart() {
  ++result_.crashes;
  // Everything but the store is gone: the plug-in's blanks and windows, the host's calls and
  // records. The plug-in stops with no host to answer it, as it would never have been asked.
  StopHost();
  model_.reset();
  data_.reset();
  if (memory_ != nullptr)
    memory_->ForgetLiveObjects();
  else
    store_.reset();
  AdvanceTo(Now() + 60);
  Begin(nullptr, "The host starts again from its store, mends what the crash left and reopens the orders under way.");
  OpenStore();
  const int mended = Reconcile(*data_);
  NewBook();
  crashed_ = false;
  crashCountdown_ = crashRandom_.Between(1, kCrashEvery);
  StartHost();
  if (mended > 0) Note("mended after the crash", {{"sides and orders", std::to_string(mended)}});
  std::fill(booths_.begin(), booths_.end(), nullptr);
  for (auto &owned : customers_) {
    auto &c = *owned;
    if (c.phase == tPhase::Coming || c.phase == tPhase::Queued || c.phase == tPhase::Done) continue;
    c.booth = -1;
    c.calls.reset();
    c.blank = 0;
    c.booth_call = c.called_call = c.connection = 0;
    const auto order = c.number >= 0 ? data_->Order(c.number) : std::nullopt;
    if (!order) {
      Note("customer " + std::to_string(c.index) + " leaves: the host had not kept the order");
      c.phase = tPhase::Done;
      continue;
    }
    if (IsClosed(order->state)) {
      c.phase = tPhase::Done;
      continue;
    }
    if (c.phase == tPhase::Away) continue;
    Reopen(c, "reopened after the crash");
    if (c.blank == 0) {
      c.phase = tPhase::Away;
      c.stays = true;
      continue;
    }
    c.phase = tPhase::Closing;
    Later(c, 30, 600);
  }
  Verify(nullptr);
}

// --- Steps

void tShift::Begin(const tCustomer *c, const std::string &words) {
  ++result_.steps;
  std::string who;
  if (c != nullptr) {
    who = "customer " + std::to_string(c->index);
    if (c->number >= 0) who += ", order " + std::to_string(c->number);
    if (c->booth >= 0) who += ", booth " + std::to_string(c->booth + 1);
    who += ": ";
  }
  transcript_.Step(result_.steps, Clock(os::Now()) + " " + who + words);
  if (!crashNote_.empty()) transcript_.Note(std::exchange(crashNote_, {}), {});
  // The fault planned for the step is told under its heading.
  if (faultNote_) {
    transcript_.Note(faultNote_->first, faultNote_->second);
    faultNote_.reset();
  }
}

void tShift::Seat() {
  while (!queue_.empty()) {
    const auto free = std::find(booths_.begin(), booths_.end(), nullptr);
    if (free == booths_.end()) return;
    auto &c = *queue_.front();
    queue_.pop_front();
    *free = &c;
    c.booth = static_cast<std::int32_t>(free - booths_.begin());
    c.phase = tPhase::AtBooth;
    c.due = Now();
  }
}

tCustomer *tShift::NextDue() {
  tCustomer *next = nullptr;
  for (auto &owned : customers_) {
    auto &c = *owned;
    const bool waits = c.phase == tPhase::Coming || c.phase == tPhase::Queued || c.phase == tPhase::Done ||
                       (c.phase == tPhase::Talking && !c.topUp) || (c.phase == tPhase::Away && c.stays);
    if (waits || c.due > Now()) continue;
    if (next == nullptr || c.due < next->due) next = &c;
  }
  return next;
}

void tShift::RunStep(tCustomer &c) {
  try {
    PlanFault();
    Act(c);
    ClearFault();
    Guard();
    // The host keeps the blank's stored text after each step, as a workstation does.
    if (c.blank != 0 && c.hostBlank != 0) TakeStoredText(*model_, c.hostBlank);
    Guard();
    Verify(&c);
  } catch (const tCrash &) {
    ClearFault();
    Restart();
  }
  Seat();
}

void tShift::Tick(tCustomer &c) {
  try {
    const bool goesOn = c.calls->Tick();
    // Talk seconds outnumber every other moment: one in ten is a moment to crash at.
    if (++talkSeconds_ % 10 == 0) CrashPoint("talk");
    Guard();
    const std::int32_t second = c.calls->TalkDuration();
    if (!goesOn || (c.plan.hangAt > 0 && second >= c.plan.hangAt)) {
      c.phase = tPhase::TalkOver;
      c.due = Now();
    } else if (c.plan.topUpAt > 0 && second == c.plan.topUpAt) {
      c.topUp = true;
      c.due = Now();
    }
  } catch (const tCrash &) {
    Begin(&c, "the talk's second " + std::to_string(c.calls != nullptr ? c.calls->TalkDuration() : 0) +
                  " was the host's last.");
    Restart();
    Seat();
  }
}

tShiftResult tShift::Run() {
  library_ = std::make_unique<tPlugInLibrary>(options_.plugin);
  process_ = library_->ProcessMessage();
  OpenStore();
  if (!data_->Orders().empty() || !data_->Journal().empty())
    throw tStoreError("a shift starts on a store of its own: " + options_.store.string() + " holds orders already");
  SetUpCallOffice(*data_, static_cast<std::int32_t>(booths_.size()), options_.accounts);
  NewBook();
  StartHost();
  try {
    for (;;) {
      while (nextArrival_ < customers_.size() && customers_[nextArrival_]->arrival <= Now()) {
        auto &c = *customers_[nextArrival_++];
        c.phase = tPhase::Queued;
        queue_.push_back(&c);
      }
      Seat();
      while (tCustomer *c = NextDue()) RunStep(*c);
      bool talking = false;
      std::optional<std::int64_t> next;
      for (const auto &c : customers_) {
        talking = talking || (c->phase == tPhase::Talking && !c->topUp);
        const bool waits = c->phase == tPhase::Coming || c->phase == tPhase::Queued || c->phase == tPhase::Done ||
                           c->phase == tPhase::Talking || (c->phase == tPhase::Away && c->stays);
        if (!waits) next = std::min(next.value_or(c->due), c->due);
      }
      if (nextArrival_ < customers_.size())
        next = std::min(next.value_or(customers_[nextArrival_]->arrival), customers_[nextArrival_]->arrival);
      if (talking) {
        // One second for every talk at once.
        AdvanceTo(Now() + 1);
        for (auto &c : customers_)
          if (c->phase == tPhase::Talking && !c->topUp) Tick(*c);
        continue;
      }
      if (!next) break;
      AdvanceTo(*next);
    }
    Finish(result_);
  } catch (const tViolation &violation) {
    result_.ok = false;
    result_.failure = violation.text;
    const std::string where = "seed " + std::to_string(options_.seed) + ", step " + std::to_string(result_.failedStep) +
                              (result_.failedOrder > 0 ? ", order " + std::to_string(result_.failedOrder) : "");
    transcript_.Finished(false, where + ": " + violation.text);
  }
  return result_;
}

void tShift::Act(tCustomer &c) {
  switch (c.phase) {
    case tPhase::AtBooth:
      return TakeOrder(c);
    case tPhase::Ordered:
      if (c.plan.depositPercent > 0) Deposit(c, c.plan.depositPercent);
      c.phase = tPhase::Paid;
      return Later(c, 3, 30);
    case tPhase::Paid:
      if (!c.plan.execute) {
        Begin(&c, "the customer changes their mind before the order goes out.");
        c.phase = tPhase::Closing;
        FreeBooth(c);
        return Later(c, 5, 60);
      }
      return Execute(c);
    case tPhase::Executed:
      return Attach(c);
    case tPhase::Attached:
      return Dial(c);
    case tPhase::Dialled:
      return Connect(c);
    case tPhase::Connected:
      return Answer(c);
    case tPhase::Talking:
      c.topUp = false;
      Deposit(c, c.plan.topUpPercent);
      return;
    case tPhase::TalkOver:
      return EndTalk(c);
    case tPhase::AfterTalk:
      if (c.plan.depositAfterTalk) Deposit(c, 30);
      c.phase = tPhase::Closing;
      return Later(c, 5, 120);
    case tPhase::Closing:
      return Close(c);
    case tPhase::Away:
      Reopen(c, "the operator takes the order left open from the store");
      if (c.blank != 0) {
        c.phase = tPhase::Closing;
        c.due = Now();
      } else {
        c.stays = true;
      }
      return;
    default:
      return;
  }
}

pt_handle tShift::ShowWindow(const tCustomer &c) {
  const pt_handle window = ShowBlankWindow(&Traced, c.blank);
  os::SetFocus(window);
  return window;
}

Currency tShift::Estimate(const tCustomer &c) {
  Currency cost;
  const std::int32_t seconds = (c.plan.minutes > 0 ? c.plan.minutes : 3) * 60;
  const auto status =
      model_->Tariffs().TalkCost(kNoTarContext, "8" + c.plan.code + c.plan.phone, {}, os::Now(), seconds, cost);
  // A code no tariff knows: what a customer would hand over for a few minutes.
  if (!status.Ok() || cost <= Currency()) return Currency::FromUnits(300);
  return cost;
}

void tShift::TakeOrder(tCustomer &c) {
  const auto &plan = c.plan;
  const auto account = data_->Account(plan.account);
  const std::string accountName = account ? account->name : Cp("ЦЕНТР");
  c.number = data_->NextOrderNumber();
  Begin(&c, "orders a call to (" + plan.code + ") " + plan.phone +
                (plan.minutes > 0 ? ", " + std::to_string(plan.minutes) + " min" : ", no time ordered") +
                ", on account " + Utf8(accountName) + ".");
  c.hostBlank = nextHostBlank_++;
  data_->PutBlank(NewOrderRecord(c.hostBlank, c.number, BoothPhone(c.booth)));
  c.blank = OpenBlank(*model_, c.hostBlank, kSession,
                      NewOrderText(*data_, accountName, plan.code, plan.phone, BoothPhone(c.booth), plan.minutes * 60));
  Guard();
  if (c.blank == 0) {
    Note("the plug-in did not take the order");
    FreeBooth(c);
    c.phase = tPhase::Done;
    return;
  }
  c.calls = std::make_unique<tCallDriver>(*model_, c.hostBlank, c.blank);
  c.phase = tPhase::Ordered;
  ++result_.orders;
  Later(c, 5, 40);
}

bool tShift::Deposit(tCustomer &c, std::int32_t percent) {
  const Currency estimate = Estimate(c);
  // Whole roubles, at least one.
  const std::int64_t units = std::max<std::int64_t>(1, estimate.Raw() * percent / 100 / 10000);
  const std::string amount = MoneyText(Currency::FromUnits(units));
  Begin(&c, "the customer pays " + amount + " (\"Доплатить\" in the blank's window).");
  if (ShowWindow(c) == 0) {
    Guard();
    Note("the blank's window could not be shown");
    return false;
  }
  const int dialogs = DepositThroughWindow(amount);
  Guard();
  Note(dialogs == 1 ? "add-cash dialog answered" : "\"Доплатить\" was not available",
       {{"deposited so far", Macro(c, "PP_AVANCE")}});
  return dialogs == 1;
}

void tShift::Execute(tCustomer &c) {
  Begin(&c, "the operator executes the order (PgUp).");
  if (ShowWindow(c) == 0) {
    Guard();
    Note("the blank's window could not be shown");
  } else {
    const auto before = data_->Blank(c.hostBlank)->events.size();
    os::DeliverInput(os::Key(os::kVkPrior));
    os::ProcessMessages();
    Guard();
    const auto events = data_->Blank(c.hostBlank)->events;
    if (std::find(events.begin() + static_cast<std::ptrdiff_t>(before), events.end(), PTH_BLANK_EXECUTE) !=
        events.end()) {
      c.phase = tPhase::Executed;
      return Later(c, 1, 10);
    }
  }
  const auto messages = data_->Blank(c.hostBlank)->messages;
  Note("the order did not go out", messages.empty() ? tFields{} : tFields{{"the plug-in said", Utf8(messages.back())}});
  c.phase = tPhase::Closing;
  FreeBooth(c);
  Later(c, 5, 60);
}

void tShift::Attach(tCustomer &c) {
  Begin(&c, "the booth line (A) and the line to the called party (B) are attached.");
  auto &calls = *c.calls;
  c.booth_call = nextCall_++;
  c.called_call = nextCall_++;
  tCall booth;
  booth.handle = c.booth_call;
  booth.number = BoothPhone(c.booth);
  booth.callerNumber = booth.number;
  calls.Arrive(booth);
  calls.Attach('A', c.booth_call);
  tCall called;
  called.handle = c.called_call;
  calls.Arrive(called);
  calls.Attach('B', c.called_call);
  const bool addressed = calls.TakeDialAddress('B', 0) && calls.TakeDialAddress('A', 0);
  Guard();
  if (!addressed) {
    Note("no dial address");
    return LinesDown(c, 'A', kCallHungUp);
  }
  c.phase = tPhase::Attached;
  Later(c, 1, 5);
}

void tShift::Dial(tCustomer &c) {
  Begin(&c, "both lines are dialled.");
  auto &calls = *c.calls;
  for (const char side : {'B', 'A'}) {
    const bool dialled = calls.Dial(side, (side == 'B' ? kFirstTrunkChannel : kFirstBoothChannel) + c.booth);
    Guard();
    if (!dialled) {
      Note(std::string("the blank did not let side ") + side + " be dialled");
      return LinesDown(c, 'A', kCallHungUp);
    }
  }
  if (c.plan.line == tLine::Busy) {
    Note("the called line is busy");
    return LinesDown(c, 'B', kCallBusy);
  }
  c.phase = tPhase::Dialled;
  Later(c, 2, 10);
}

void tShift::Connect(tCustomer &c) {
  Begin(&c, "the lines are connected.");
  c.connection = nextConnection_++;
  const bool connected = c.calls->Connect(c.connection);
  Guard();
  if (!connected) {
    Note("the blank did not let the lines be connected");
    return LinesDown(c, 'A', kCallHungUp);
  }
  c.phase = tPhase::Connected;
  if (c.plan.line == tLine::NoAnswer) return Later(c, c.plan.ringSeconds, c.plan.ringSeconds);
  Later(c, 3, 20);
}

void tShift::Answer(tCustomer &c) {
  if (c.plan.line == tLine::NoAnswer) {
    Begin(&c, "nobody answers after " + std::to_string(c.plan.ringSeconds) + " s; the operator clears the lines.");
    return LinesDown(c, 'B', kCallHungUp);
  }
  Begin(&c, "the called party answers: the talk begins.");
  const bool talks = c.calls->Answer();
  Guard();
  if (!talks) {
    Note("the blank did not let the talk begin");
    return LinesDown(c, 'A', kCallHungUp);
  }
  c.phase = tPhase::Talking;
}

void tShift::EndTalk(tCustomer &c) {
  auto &calls = *c.calls;
  const bool cut = c.plan.hangAt == 0 || calls.TalkDuration() < c.plan.hangAt;
  Begin(&c,
        cut ? "the blank ends the talk at " + std::to_string(calls.TalkDuration()) + " s (" +
                  (calls.MoneyEndsTheTalk() ? "the money ran out" : "the ordered time ran out") + ")."
            : std::string("side ") + c.plan.hangSide + " hangs up at " + std::to_string(calls.TalkDuration()) + " s.");
  Guard();
  calls.EndTalk(1, 0);
  Guard();
  LinesDown(c, cut ? 'A' : c.plan.hangSide, kCallHungUp);
}

void tShift::LinesDown(tCustomer &c, char first, std::int32_t state) {
  auto &calls = *c.calls;
  calls.HangUp(first, state);
  Guard();
  calls.HangUp(first == 'A' ? 'B' : 'A', kCallHungUp);
  Guard();
  calls.TalkStopped();
  Guard();
  if (c.plan.detach) DetachLines(c);
  FreeBooth(c);
  c.phase = c.phase == tPhase::TalkOver ? tPhase::AfterTalk : tPhase::Closing;
  Later(c, 3, 60);
}

void tShift::Close(tCustomer &c) {
  bool done = false;
  switch (c.closing) {
    case tClosing::Archive:
      done = Closing(c, PTM_BLANK_ARCHIVE);
      break;
    case tClosing::Annul:
      done = Closing(c, PTM_BLANK_ANNUL);
      break;
    case tClosing::Postpone: {
      Begin(&c, "the operator postpones the order.");
      const auto answer = BlankOperation(&Traced, c.blank, PTM_BLANK_POSTPONE);
      Guard();
      Note(answer.value_or(false) ? "order postponed" : "the order was not postponed");
      if (answer.value_or(false)) {
        // A postponed order is finished later: archived or annulled as it stands then.
        c.closing = c.random.Chance(50) ? tClosing::Archive : tClosing::Annul;
        return LeaveOpen(c);
      }
      break;
    }
    case tClosing::LeaveOpen:
      Begin(&c, "the operator leaves the order open and lets its blank go.");
      c.closing = c.random.Chance(70) ? tClosing::Archive : tClosing::Annul;
      return LeaveOpen(c);
  }
  if (done) return Leave(c);
  // Not closed: tried again later, the other way after a while, and at last left open.
  ++c.attempts;
  if (c.attempts == 3) c.closing = c.closing == tClosing::Archive ? tClosing::Annul : tClosing::Archive;
  if (c.attempts >= 6) {
    Note("the operator gives up on closing it: the order stays open");
    c.plan.finishLater = false;
    return LeaveOpen(c);
  }
  Later(c, 20, 300);
}

bool tShift::Closing(tCustomer &c, std::uint32_t code) {
  const bool archive = code == PTM_BLANK_ARCHIVE;
  Begin(&c, archive ? "the operator archives the order." : "the operator annuls the order.");
  if (ShowWindow(c) == 0) {
    Guard();
    Note("the blank's window could not be shown");
    return false;
  }
  if (!archive && Macro(c, "SERVNOTES").empty()) MarkFirstNoteThroughWindow();
  Guard();
  bool repeated = false;
  receipt_.reset();
  receiptConfirmed_ = false;
  const bool pays = c.plan.payRest;
  const int responder = os::AddModalResponder("", [&](std::uint32_t window) {
    const std::string kind = os::GetWindowClassName(window);
    if (kind == "TfrmAddCash") {
      Note(pays ? "the customer pays the rest the archive asks for" : "the customer will not pay the rest");
      os::QueueInput(os::Key(pays ? os::kVkReturn : os::kVkEscape));
      return;
    }
    if (kind != "TMessageForm") {
      Note("a dialog the operator closes", {{"window", kind}});
      os::QueueInput(os::Key(os::kVkEscape));
      return;
    }
    const std::string shown = os::PrintWindowSvg(window);
    tFigures figures{MoneyAfter(shown, "Внесено:"), MoneyAfter(shown, "К оплате:"), MoneyAfter(shown, "Возврат:")};
    const bool isReceipt = figures.deposit.has_value();
    if (isReceipt) {
      receipt_ = figures;
      CrashPoint("receipt");
      Note("receipt shown", {{"deposit", figures.deposit ? MoneyText(*figures.deposit) : "?"},
                             {"due", figures.due ? MoneyText(*figures.due) : "?"},
                             {"change", figures.change ? MoneyText(*figures.change) : "?"}});
      if (c.plan.repeat == tRepeat::WhileDialog && !repeated && !crashed_) {
        // The host sends the closing again while the receipt waits for the customer.
        repeated = true;
        const auto again = BlankOperation(&Traced, c.blank, code);
        Note("the host sends the closing again while the receipt waits",
             {{"answer", again ? (*again ? "done" : "not done") : "failed"}});
      }
    }
    const bool confirm = !isReceipt || c.plan.confirmReceipt || c.attempts > 0;
    if (isReceipt) receiptConfirmed_ = confirm;
    if (!confirm) Note("the customer disputes the receipt");
    os::QueueInput(os::Key(confirm ? os::kVkReturn : os::kVkEscape));
  });
  std::optional<bool> answer;
  try {
    answer = BlankOperation(&Traced, c.blank, code);
  } catch (...) {
    os::RemoveModalResponder(responder);
    throw;
  }
  os::RemoveModalResponder(responder);
  Guard();
  const bool closed = answer.value_or(false);
  Note(closed ? (archive ? "order archived" : "order annulled")
              : (archive ? "the order was not archived" : "the order was not annulled"),
       {{"status", Macro(c, "STATUS")}});
  if (closed && c.plan.repeat == tRepeat::Twice) {
    const auto again = BlankOperation(&Traced, c.blank, code);
    Guard();
    Note("the host sends the closing a second time", {{"answer", again ? (*again ? "done" : "not done") : "failed"}});
  }
  return closed;
}

void tShift::DetachLines(tCustomer &c) {
  // The blank closes the sides of its detached calls and keeps what they cost.
  for (const char side : {'A', 'B'}) {
    c.calls->Detach(side);
    Guard();
  }
}

void tShift::LeaveOpen(tCustomer &c) {
  // A host lets go of an order's blank only with its lines detached, so no side of its talk is left
  // running without a blank to close it.
  if (c.calls) DetachLines(c);
  if (c.blank != 0) TakeStoredText(*model_, c.hostBlank);
  Guard();
  FreeObjects(c);
  FreeBooth(c);
  c.phase = tPhase::Away;
  c.stays = !c.plan.finishLater;
  Later(c, 60, 1800);
}

void tShift::Reopen(tCustomer &c, const char *why) {
  const auto order = data_->Order(c.number);
  Begin(&c, std::string(why) + ".");
  if (!order || IsClosed(order->state)) {
    c.phase = tPhase::Done;
    return;
  }
  c.hostBlank = nextHostBlank_++;
  data_->PutBlank(ReopenedOrderRecord(c.hostBlank, *order));
  c.blank = OpenBlank(*model_, c.hostBlank, kSession, order->storedText);
  Guard();
  if (c.blank == 0) {
    Note("the plug-in could not open the order from its stored text");
    return;
  }
  c.calls = std::make_unique<tCallDriver>(*model_, c.hostBlank, c.blank);
  Note("order reopened", {{"deposit", Macro(c, "PP_AVANCE")}, {"due so far", Macro(c, "ALLSUMM")}});
}

void tShift::Leave(tCustomer &c) {
  TakeStoredText(*model_, c.hostBlank);
  Guard();
  FreeObjects(c);
  FreeBooth(c);
  c.phase = tPhase::Done;
}

void tShift::FreeBooth(tCustomer &c) {
  if (c.booth >= 0) booths_[static_cast<std::size_t>(c.booth)] = nullptr;
  c.booth = -1;
}

void tShift::FreeObjects(tCustomer &c) {
  // The host is done with the blank and its lines: the plug-in lets go of them.
  if (c.calls) c.calls->Release();
  if (c.blank != 0) FreeObject(&Traced, c.blank);
  c.blank = 0;
  c.booth_call = c.called_call = c.connection = 0;
  c.calls.reset();
}

// --- The host's faults

void tShift::PlanFault() {
  const unsigned faults = options_.faults & (kFaultDecline | kFaultStatus | kFaultText | kFaultPrint);
  if (faults == 0 || !faultRandom_.Chance(kFaultPercent)) return;
  std::vector<unsigned> kinds;
  for (const unsigned kind : {kFaultDecline, kFaultStatus, kFaultText, kFaultPrint})
    if ((faults & kind) != 0) kinds.push_back(kind);
  const unsigned kind = kinds[static_cast<std::size_t>(faultRandom_.Below(static_cast<std::int32_t>(kinds.size())))];
  ++result_.faults;
  switch (kind) {
    case kFaultDecline: {
      static constexpr std::array kCodes{
          PTH_SEND_REQUEST,  PTH_GET_CURRENT_SESSION, PTH_CALL_STATE,    PTH_CALL_CHANNEL,    PTH_CONN_STATE,
          PTH_BLANK_ARCHIVE, PTH_BLANK_ANNUL,         PTH_BLANK_EXECUTE, PTH_BLANK_SIDE_CALL, PTH_BLANK_CONNECTION};
      faultCode_ = kCodes[static_cast<std::size_t>(faultRandom_.Below(kCodes.size()))];
      const bool inside = faultRandom_.Chance(25);
      model_->SetFault(*faultCode_, inside ? tFault::FailInside : tFault::AnswerFalse);
      transcript_.Note(
          inside ? "fault: the host fails inside its answers this step" : "fault: the host declines this step",
          {{"request", RequestName(*faultCode_)}});
      return;
    }
    case kFaultStatus: {
      static constexpr std::array kKinds{PT_TAR_ACCOUNT_OPEN, PT_TAR_ACCOUNT,     PT_TAR_TRANSFER,
                                         PT_TAR_COST,         PT_TAR_DURATION,    PT_TAR_SIDE_OPEN,
                                         PT_TAR_SIDE_START,   PT_TAR_SIDE_UPDATE, PT_TAR_SIDE_CLOSE};
      static constexpr std::array kCodes{kTarNotEnoughMoney, kTarAccountBlocked, kTarNoTariff, kTarBadValue};
      faultKind_ = kKinds[static_cast<std::size_t>(faultRandom_.Below(kKinds.size()))];
      const auto refusal = TarRefusal(kCodes[static_cast<std::size_t>(faultRandom_.Below(kCodes.size()))]);
      model_->FailRequest(*faultKind_, refusal.status, refusal.result);
      faultNote_ = {
          "fault: the tarification refuses this step",
          {{"record", TarRecordName(*faultKind_)}, {"status", Utf8(TarStatusText(refusal.status).value_or(""))}}};
      return;
    }
    case kFaultText:
      faultCode_ = PTH_BLANK_SAVE;
      model_->SetFault(*faultCode_, tFault::AnswerFalse);
      faultNote_ = {"fault: the host refuses to keep the blank's stored text this step", {}};
      return;
    default:
      faultCode_ = PTH_PRINT_TEMPLATE;
      model_->SetFault(*faultCode_, tFault::AnswerFalse);
      faultNote_ = {"fault: the printer refuses this step", {}};
      return;
  }
}

void tShift::ClearFault() {
  faultNote_.reset();
  if (faultCode_ && model_) model_->ClearFault(*faultCode_);
  if (faultKind_ && model_) model_->ClearFailure(*faultKind_);
  faultCode_.reset();
  faultKind_.reset();
}

// --- Checks

void tShift::Verify(const tCustomer *c) {
  result_.failedStep = result_.steps;
  result_.failedOrder = c != nullptr ? c->number : 0;
  book_->Apply(*data_, data_->TakeChanges());
  const tLedger ledger = book_->Ledger();
  const auto found = Check(ledger);
  if (!found.empty()) {
    std::string text = found.front();
    for (std::size_t i = 1; i < found.size(); ++i) text += "; " + found[i];
    Fail("the money does not hold: " + Utf8(text));
  }
  if (c == nullptr || c->number < 0) return;
  VerifyClosing(*c, ledger);
  VerifyStoredText(*c);
}

void tShift::VerifyClosing(const tCustomer &c, const tLedger &ledger) {
  const auto order = data_->Order(c.number);
  if (!order || !IsClosed(order->state)) return;
  const auto line = std::ranges::find(ledger.orders, c.number, &tOrderLedger::number);
  if (line == ledger.orders.end()) return;
  const auto compare = [&](const char *what, const tFigures &figures) {
    const auto differs = [](const std::optional<Currency> &shown, Currency kept) { return shown && *shown != kept; };
    if (differs(figures.deposit, line->deposits) || differs(figures.due, line->amountDue) ||
        differs(figures.change, line->change))
      Fail(std::string(what) + " shows deposit " + (figures.deposit ? MoneyText(*figures.deposit) : "-") + ", due " +
           (figures.due ? MoneyText(*figures.due) : "-") + ", change " +
           (figures.change ? MoneyText(*figures.change) : "-") + " but the store has deposits " +
           MoneyText(line->deposits) + ", due " + MoneyText(line->amountDue) + ", change " + MoneyText(line->change));
  };
  // The closing document as the store keeps it.
  for (const auto &document : data_->Printed(c.number)) {
    if (document.templateId != kPaidDocument && document.templateId != kAnnulledDocument) continue;
    const std::string text = Utf8(document.text);
    compare(document.templateId == kPaidDocument ? "the paid document" : "the annulment's document",
            {MoneyAfter(text, "Внесено:"), MoneyAfter(text, "Стоимость:"), MoneyAfter(text, "Возврат:")});
  }
  // The receipt the customer saw on the screen, when this step closed the order with it.
  if (receipt_ && receiptConfirmed_) compare("the receipt", *receipt_);
  receipt_.reset();
}

std::optional<std::string> tShift::LoadAndWrite(const std::string &text) {
  // A blank of no host blank, under a tarification context no order has, so nothing it does reaches
  // an order: it loads the text and writes it back.
  auto block = NewBlock(static_cast<std::uint32_t>(PTM_CREATE_BLOCK_SIZE + text.size()));
  tWire b(block.data(), block.size());
  b.SetInt32(PTM_CREATE_IDENTITY_LOW, kProbeContext);
  b.SetInt32(PTM_CREATE_IDENTITY_HIGH, kProbeContext);
  b.SetInt32(PTM_CREATE_TEXT_LENGTH, static_cast<std::int32_t>(text.size()));
  b.SetInt32(PTM_CREATE_TEXT_OFFSET, PTM_CREATE_BLOCK_SIZE);
  std::copy(text.begin(), text.end(), block.begin() + PTM_CREATE_BLOCK_SIZE);
  std::int32_t status = 0;
  if (Traced(0, PTM_CREATE_BLANK, block.data(), &status) == 0) return std::nullopt;
  const auto probe = static_cast<pt_handle>(b.GetInt32(PTM_CREATE_ANSWER));
  if (probe == 0) return std::nullopt;
  auto written = AskStoredText(&Traced, probe);
  FreeObject(&Traced, probe);
  return written;
}

void tShift::VerifyStoredText(const tCustomer &c) {
  const auto order = data_->Order(c.number);
  if (!order) return;
  auto &verified = verifiedTexts_[c.number];
  if (verified == order->storedText) return;
  const std::string name = "order " + std::to_string(c.number) + "'s stored text";
  const auto written = LoadAndWrite(order->storedText);
  if (!written) Fail("the plug-in cannot load " + name + " or write it back");
  // Taking a blank adds to its history, takes an order under way into service and reads its account
  // afresh (the caller phones and the currency it gives); every other line, the money among them,
  // comes back as it was.
  const bool underWay = !IsClosed(order->state);
  const auto lines = [&](const std::string &text) {
    std::vector<std::string> kept;
    rtl::tStringList list;
    list.SetText(text);
    for (std::size_t i = 0; i < list.Count(); ++i) {
      const std::string &line = list[i];
      const auto key = std::string_view(line).substr(0, line.find('='));
      if (key.starts_with("H.") || std::ranges::find(kTakingKeys, key) != kTakingKeys.end() ||
          (underWay && key == kStatusKey))
        continue;
      kept.push_back(line);
    }
    return kept;
  };
  const auto before = lines(order->storedText);
  const auto after = lines(*written);
  if (before != after) {
    std::string difference;
    for (const auto &line : before)
      if (std::find(after.begin(), after.end(), line) == after.end()) difference += " -" + Utf8(line);
    for (const auto &line : after)
      if (std::find(before.begin(), before.end(), line) == before.end()) difference += " +" + Utf8(line);
    Fail(name + " is not written back the same:" + difference);
  }
  verified = order->storedText;
}

std::uintmax_t tShift::LogSize() const {
  std::uintmax_t size = 0;
  std::error_code error;
  for (auto file = std::filesystem::recursive_directory_iterator(logs_ / "Logs", error);
       !error && file != std::filesystem::recursive_directory_iterator(); file.increment(error))
    if (file->is_regular_file()) size += file->file_size();
  return size;
}

std::string tShift::LogSince(std::uintmax_t size) const {
  // The log only grows: what is beyond the size it had, in the files in their order.
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (auto file = std::filesystem::recursive_directory_iterator(logs_ / "Logs", error);
       !error && file != std::filesystem::recursive_directory_iterator(); file.increment(error))
    if (file->is_regular_file()) files.push_back(file->path());
  std::sort(files.begin(), files.end());
  std::string all;
  for (const auto &file : files) {
    std::ifstream in(file, std::ios::binary);
    all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return size < all.size() ? all.substr(static_cast<std::size_t>(size)) : std::string();
}

void tShift::VerifyRegistry(const std::string &log) {
  const std::string leftOver = Cp("Зависших объектов: ");
  const auto at = log.find(leftOver);
  if (at == std::string::npos) return;
  const auto end = log.find_first_of("\r\n", at);
  Fail("when the plug-in stopped its registry still held objects the host had let go (its log: \"" +
       Utf8(log.substr(at, end - at)) + "\")");
}

void tShift::Finish(tShiftResult &result) {
  // The shift is over: the host lets go of every blank and line it still holds and of its session,
  // and stops the plug-in.
  Begin(nullptr, "The shift ends: the host lets go of what it holds and stops the plug-in.");
  for (auto &c : customers_) FreeObjects(*c);
  FreeObject(&Traced, kSession);
  const auto size = LogSize();
  StopHost();
  result.failedStep = result.steps;
  result.failedOrder = 0;
  VerifyRegistry(LogSince(size));
  const auto found = Check(*data_);
  if (!found.empty()) Fail("the money does not hold at the end: " + Utf8(found.front()));
  for (const auto &order : data_->Orders()) {
    if (order.state == tOrderState::Archived)
      ++result.archived;
    else if (order.state == tOrderState::Annulled)
      ++result.annulled;
    else
      ++result.open;
  }
  result.failedStep = 0;
  transcript_.Finished(true, "seed " + std::to_string(options_.seed) + ": " + std::to_string(result.orders) +
                                 " orders in " + std::to_string(result.steps) + " steps (" +
                                 std::to_string(result.archived) + " archived, " + std::to_string(result.annulled) +
                                 " annulled, " + std::to_string(result.open) + " left open), " +
                                 std::to_string(result.faults) + " faults, " + std::to_string(result.crashes) +
                                 " crashes; the money held after every step");
}

}  // namespace

std::optional<unsigned> ParseShiftFaults(std::string_view list) {
  static const std::map<std::string, unsigned, std::less<>> kNames = {
      {"decline", kFaultDecline}, {"status", kFaultStatus}, {"text", kFaultText}, {"print", kFaultPrint},
      {"crash", kFaultCrash},     {"all", kAllShiftFaults}, {"none", 0}};
  unsigned faults = 0;
  for (const auto &word : rtl::SplitCommaText(std::string(list))) {
    const auto found = kNames.find(word);
    if (found == kNames.end()) return std::nullopt;
    faults |= found->second;
  }
  return faults;
}

double ShiftStart() {
  double moment = 0;
  rtl::TryEncodeDateTime(2024, 1, 15, 9, 0, 0, 0, moment);
  return moment;
}

tShiftResult RunShift(const tShiftOptions &options, tTranscript &transcript) {
  tShiftResult result;
  {
    tShift shift(options, transcript);
    result = shift.Run();
  }
  // The log folder's making and removal leave their codes behind; what the caller reports of its
  // own output must not read them.
  errno = 0;
  return result;
}

}  // namespace pp::host
