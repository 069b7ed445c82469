/*
 * Drives a loaded plug-in through the life of telephone orders and writes what happened to a
 * transcript. Run hands scenario steps to Perform, which lets Step act on the current blank, then
 * keeps the blank's stored text, refreshes the window and reports. Messages to the plug-in pass
 * through Traced, which logs them in sent_; the model collects the plug-in's requests, and Report
 * drains both logs into counted lines. Order or Take must come first, because they set blank_ and
 * calls_, on which the other verbs depend. TalkSecond, KeepCurrent and ReleaseCurrent let a caller
 * go the same road piece by piece.
 */
#include "host/app/order_road.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "host/store/call_office_seed.h"
#include "host/app/crash_seam.h"
#include "host/store/ledger.h"
#include "host/app/message_names.h"
#include "host/model/operator_input.h"
#include "host/model/orders.h"
#include "host/model/plugin_messages.h"
#include "host/model/print_template.h"
#include "host/store/stored_keys.h"
#include "host/model/wire.h"
#include "platform/os/clock.h"
#include "platform/os/focus.h"
#include "platform/os/input.h"
#include "platform/os/messages.h"
#include "platform/os/modal_loop.h"
#include "platform/os/window_handles.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/little_endian.h"
#include "platform/rtl/string_list.h"
#include "pt_pp/tar_records.h"

namespace pp::host {
namespace {

// These handles are fixed, so there is one session, shared by new and reopened blanks, and one set
// of booth, called and connection handles, reused from order to order. Host blanks differ:
// reopened ones take their handles from nextHostBlank_.
constexpr pt_handle kSession = 0x1001;
constexpr pt_handle kBooth = 0x2001;   // side A: the customer's line at the booth
constexpr pt_handle kCalled = 0x2002;  // side B: the called party
constexpr pt_handle kConnection = 0x4001;
// The long-distance prefix the directory's place codes begin with.
constexpr std::string_view kTrunkPrefix = "8";

// Traced is handed out as a plain function pointer and has no object of its own, so it finds the
// workstation here. That allows one live workstation at a time: a second one would take over the
// first one's messages.
tWorkstation *gActive = nullptr;

std::string Utf8(std::string_view cp) { return rtl::Cp1251ToUtf8(cp); }


// The amount is packed into its eight little-endian bytes because PrintTypedValue takes a value in
// its stored form. Going through that printer gives amounts in the transcript and the amount typed
// in the add-cash dialog the same format.
std::string Money(std::int64_t raw) {
  std::string bytes(8, '\0');
  rtl::StoreLE64(reinterpret_cast<std::uint8_t *>(bytes.data()), static_cast<std::uint64_t>(raw));
  return PrintTypedValue(3, bytes, {});
}

// A field that does not lie wholly inside the block reads as 0, so short or empty blocks need no
// check by the caller. With 4 bytes, offset 0 is read and offset 1 gives 0, because 1 + 4 is past
// the end.
std::int32_t I32(const std::vector<std::uint8_t> &bytes, std::size_t at) {
  return at + 4 <= bytes.size() ? static_cast<std::int32_t>(rtl::LoadLE32(bytes.data() + at)) : 0;
}
std::int64_t I64(const std::vector<std::uint8_t> &bytes, std::size_t at) {
  return at + 8 <= bytes.size() ? static_cast<std::int64_t>(rtl::LoadLE64(bytes.data() + at)) : 0;
}

// The name and key fields of a tarification record: what a person at the call office follows.
// `sides`: the side letter of each tarification service id, learnt from the side openings.
std::pair<std::string, tFields> DecodeRecord(const tRequest &request, std::map<std::int32_t, char> &sides) {
  // The fields come from two blocks: what the plug-in sent (durations, side kinds, amounts) and
  // what the host answered (service ids, costs, balances). The answer still carries the transport
  // header, which is cut off below so that the record offsets fit both.
  const auto sent = request.SentRecord();
  std::vector<std::uint8_t> answered;
  if (request.answered.size() > PTH_TRANSPORT_RECORD_OFFSET)
    answered.assign(request.answered.begin() + PTH_TRANSPORT_RECORD_OFFSET, request.answered.end());
  const std::int32_t kind = I32(sent, PT_REQ_KIND);
  // Later records name a side by the service id alone, so the letter has to be looked up. An id no
  // accepted opening has taught gives "?" instead of a guess.
  const auto side = [&](std::size_t at) {
    const auto found = sides.find(I32(sent, at));
    return found != sides.end() ? std::string(1, found->second) : "?";
  };
  tFields fields;
  switch (kind) {
    case PT_TAR_SIDE_OPEN: {
      const char letter = I32(sent, PT_TAR_SIDE_OPEN_SIDE_KIND) == PT_TAR_SIDE_A ? 'A' : 'B';
      // The id is known once the host has answered, and a refused opening has none to learn. If
      // side A's opening is answered with id 7, sides[7] becomes 'A' and a later update for id 7
      // prints side A. Requests must therefore be decoded in the order they were made.
      if (request.answer) sides[I32(answered, PT_TAR_SIDE_OPEN_SERVICE_ID)] = letter;
      fields = {{"side", std::string(1, letter)}};
      break;
    }
    case PT_TAR_SIDE_START:
      fields = {{"side", side(PT_TAR_SIDE_START_SERVICE_ID)}};
      break;
    case PT_TAR_SIDE_UPDATE:
      fields = {{"side", side(PT_TAR_SIDE_UPDATE_SERVICE_ID)},
                {"duration", std::to_string(I32(sent, PT_TAR_SIDE_UPDATE_DURATION)) + " s"},
                {"cost", Money(I64(answered, PT_TAR_SIDE_UPDATE_COST))}};
      break;
    case PT_TAR_SIDE_CLOSE:
      fields = {{"side", side(PT_TAR_SIDE_CLOSE_SERVICE_ID)},
                {"duration", std::to_string(I32(sent, PT_TAR_SIDE_CLOSE_DURATION)) + " s"},
                {"cost", Money(I64(answered, PT_TAR_SIDE_CLOSE_COST))}};
      break;
    // A cost query carries the side kind itself, so it does not need the learnt ids and works
    // before any side is opened.
    case PT_TAR_COST:
      fields = {{"side", I32(sent, PT_TAR_COST_SIDE_KIND) == PT_TAR_SIDE_A ? "A" : "B"},
                {"duration", std::to_string(I32(sent, PT_TAR_COST_DURATION)) + " s"},
                {"cost", Money(I64(answered, PT_TAR_COST_RESULT))}};
      break;
    case PT_TAR_TRANSFER:
      fields = {{"amount", Money(I64(sent, PT_TAR_TRANSFER_AMOUNT))}};
      break;
    case PT_TAR_ACCOUNT_OPEN:
      fields = {{"mode", (I32(sent, PT_TAR_ACCOUNT_OPEN_MODE) & PT_TAR_ACCOUNT_VIEW_ONLY) != 0 ? "view" : "active"}};
      break;
    case PT_TAR_ACCOUNT:
      fields = {{"balance", Money(I64(answered, PT_TAR_ACCOUNT_BALANCE))}};
      break;
    default:
      break;
  }
  // Cost and balance fields of a refused record may read as zero, because there may be no answer
  // to read; this mark tells such a zero from a real one.
  if (!request.answer) fields.emplace_back("answer", "refused");
  return {TarRecordName(kind), fields};
}

// A transport request is named after the record inside it. One too short to hold a record falls
// through and keeps its plain name, "send_request".
std::pair<std::string, tFields> DecodeRequest(const tRequest &request, std::map<std::int32_t, char> &sides) {
  if (request.code == PTH_SEND_REQUEST && request.sent.size() > PTH_TRANSPORT_RECORD_OFFSET)
    return DecodeRecord(request, sides);
  // What the blank tells the host it did to the order.
  static const std::map<std::uint32_t, const char *> kEvents = {
      {PTH_BLANK_SAVE, "saved"},         {PTH_BLANK_EXECUTE, "executed"}, {PTH_BLANK_ARCHIVE, "archived"},
      {PTH_BLANK_ANNUL, "annulled"},     {PTH_BLANK_POSTPONE, "postponed"}};
  tFields fields;
  if (const auto event = kEvents.find(request.code); event != kEvents.end())
    fields.emplace_back("order", event->second);
  if (request.code == PTH_PRINT_TEMPLATE)
    fields.emplace_back("template", std::to_string(I32(request.sent, PTH_PRINT_TEMPLATE_OFFSET)));
  // The strict size test keeps the iterator below inside the block and leaves at least one byte of
  // text. The text is then cut at its first zero, if it has one, before it is converted, so
  // padding after it does not reach the transcript.
  if (request.code == PTH_BLANK_SHOW_MESSAGE && request.sent.size() > PTH_BLANK_MESSAGE_TEXT_OFFSET) {
    std::string text(request.sent.begin() + PTH_BLANK_MESSAGE_TEXT_OFFSET, request.sent.end());
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    fields.emplace_back("text", Utf8(text));
  } else if (request.code == PTH_CONN_TALK_WARNING && I32(request.sent, PTH_VALUE_OFFSET) != 0) {
    // The warning on is news; the warning off, sent every second of an ordinary talk, is routine.
    fields.emplace_back("warning", "on");
  }
  return {RequestName(request.code), fields};
}

// Counts of equal lines in the order they first came.
struct tSummary {
  struct tLine {
    std::string name;
    std::uint32_t code;
    tFields fields;
    int count;
  };
  std::vector<tLine> lines;
  // The code alone would not tell lines apart, since transport records share one code and differ
  // by name and fields. Two equal ticks become one line with count 2, while updates for 5 s and 6
  // s differ in their duration and stay two lines. The scan is linear, which suits the few
  // different lines between two reports.
  void Add(std::string name, std::uint32_t code, tFields fields) {
    for (auto &line : lines)
      if (line.code == code && line.name == name && line.fields == fields) {
        ++line.count;
        return;
      }
    lines.push_back({std::move(name), code, std::move(fields), 1});
  }
};

}  // namespace

std::string NewOrderText(const tHostStore &store, std::string_view account, std::string_view code,
                         std::string_view phone, std::string_view caller, std::int32_t seconds) {
  // The order's key lines: the operator on duty who wrote it down (99.-10), the account (99.1), the
  // called code (6) and phone (7), the caller's phone (12) and the ordered duration in seconds (14).
  std::string keys = "99.-10=" + std::to_string(kSeedOperator) + "\r\n99.1=" + std::string(account) + "\r\n6=" +
                     std::string(code) + "\r\n7=" + std::string(phone) + "\r\n12=" + std::string(caller) + "\r\n";
  // The destination place (5), as the operator would have picked it from the directory by its code:
  // the order lists show it with the called phone.
  if (const auto place = store.FindPlaceByCode(std::string(kTrunkPrefix) + std::string(code));
      place && !place->names.empty())
    keys += "5=" + rtl::SplitCommaText(place->names).front() + "\r\n";
  // Without an ordered duration the key is left out altogether, not written as 0. An order of
  // three minutes gets "14=180".
  if (seconds > 0) keys += "14=" + std::to_string(seconds) + "\r\n";
  return keys;
}

// Fills a record without storing it; the caller hands it to PutBlank before the plug-in's blank is
// created.
tHostBlank NewOrderRecord(pt_handle handle, std::int32_t orderNumber, std::string caller) {
  tHostBlank record;
  record.handle = handle;
  record.orderNumber = orderNumber;
  record.orderTime = os::Now();
  record.ownNumber = std::move(caller);
  // Each order has a tarification context of its own: the tarification keeps its account and sides
  // under it, and journals its money with the order.
  record.tarLow = orderNumber;
  record.tarHigh = 0;
  return record;
}

// Starts from NewOrderRecord so that the tarification context again comes from the order number: a
// reopened order meets the account and sides it had before the stop. A stored text without caller
// phones gives an empty own number.
tHostBlank ReopenedOrderRecord(pt_handle handle, const tStoredOrder &order) {
  // The booth's number is the first of the caller's phones.
  const auto phones = rtl::SplitCommaText(StoredValue(order.storedText, kCallerPhonesKey));
  tHostBlank record = NewOrderRecord(handle, order.number, phones.empty() ? std::string() : phones.front());
  // NewOrderRecord has just stamped the current time; the order keeps the time it was opened at.
  record.orderTime = order.opened;
  return record;
}

tWorkstation::tWorkstation(const std::string &pluginPath, std::unique_ptr<tHostStore> store, tTranscript &transcript)
    : library_(pluginPath), model_(std::move(store)), transcript_(transcript) {
  process_ = library_.ProcessMessage();
  model_.Activate();
  model_.SetPlugIn(&Traced);
  // The moments a test may stop the host at, as a kill -9 would, once the store has kept them.
  model_.SetObserver([](const tRequest &request) {
    // A refused request is not a moment to stop at, so the crash points below are reached after
    // accepted requests alone.
    if (!request.answer) return;
    if (request.code == PTH_SEND_REQUEST && I32(request.SentRecord(), PT_REQ_KIND) == PT_TAR_TRANSFER)
      CrashPoint("transfer");
    else if (request.code == PTH_PRINT_TEMPLATE || request.code == PTH_PRINT_DEFAULT)
      CrashPoint("print");
    else if (request.code == PTH_BLANK_SAVE)
      CrashPoint("save");
  });
  // Must come before Initialize: Traced answers 0 while gActive is null, so a message the model
  // sends during the plug-in's start would be lost.
  gActive = this;
  std::int32_t status = 0;
  const char *shortName = nullptr;
  if (!library_.Initialize(&tHostModel::Callback, &paymentType_, &shortName, &status))
    throw tRoadError("the plug-in refused to start (status " + std::to_string(status) + ")");
  initialized_ = true;
  if (shortName != nullptr) shortName_ = shortName;
}

// The order matters here: calls first, then blanks, then the session they belong to, then the
// plug-in itself. Traced is still needed for the freeing, so gActive is cleared last.
tWorkstation::~tWorkstation() {
  // The host is done with its calls, connection and session: the plug-in lets go of the proxies it
  // keeps for them, so none is left over when it stops.
  if (calls_) calls_->Release();
  calls_.reset();
  // The observer goes before the blanks are freed, so that a request made during the teardown does
  // not reach a crash point.
  model_.SetObserver({});
  CloseOperatorSession();
  // The current blank joins the reopened ones so that one loop frees them all. It is not in the
  // list already, because Take removes it there when it makes it current.
  if (blank_ != 0) reopened_.push_back(blank_);
  for (const auto blank : reopened_) FreeObject(&Traced, blank);
  FreeObject(&Traced, kSession);
  // Input still queued is dropped first, then the window messages left over are delivered while
  // the plug-in can still handle them, that is, before Finalize.
  os::ClearInput();
  while (os::DispatchNextMessage()) {
  }
  os::SetFocus(0);
  if (initialized_) library_.Finalize();
  gActive = nullptr;
}

// The message is logged after the plug-in returns, because its answer is part of the entry. A
// message sent from within another one is therefore logged before the outer one.
std::int32_t PT_STDCALL tWorkstation::Traced(pt_handle handle, std::uint32_t code, void *block, std::int32_t *status) {
  if (gActive == nullptr) return 0;
  const auto answer = gActive->process_(handle, code, block, status);
  gActive->sent_.push_back({code, answer != 0});
  return answer;
}

// The plug-in writes its answer into the same block, so callers read the result from the buffer
// they passed. An empty vector is sent as a null block, for messages without data. The status is
// dropped; callers judge by the answer.
bool tWorkstation::Send(pt_handle handle, std::uint32_t code, std::vector<std::uint8_t> &block) {
  std::int32_t status = 0;
  return Traced(handle, code, block.empty() ? nullptr : block.data(), &status) != 0;
}

// A zero handle stands for the current blank. ReopenOpenOrders passes a handle, since the blanks
// it opens are not made current.
std::string tWorkstation::MacroText(const std::string &name, pt_handle blank) {
  return Utf8(host::MacroText(&Traced, blank != 0 ? blank : blank_, name));
}

// Writes the messages sent, then the requests received, then new documents, and empties both logs,
// so the next report starts afresh. The two streams are written one after the other, so the
// transcript does not show how they interleaved. Refused messages carry a field of their own and
// are counted apart from answered ones.
void tWorkstation::Report() {
  tSummary sent;
  for (const auto &message : sent_)
    sent.Add(MessageName(message.code), message.code, message.answer ? tFields{} : tFields{{"answer", "false"}});
  for (const auto &line : sent.lines) transcript_.Sent(line.name, line.code, line.fields, line.count);
  sent_.clear();
  tSummary asked;
  for (const auto &request : model_.Requests()) {
    // Decoding also fills sides_, which outlives the report: a side opened in one step is still
    // known by its letter in the updates of a later one.
    auto [name, fields] = DecodeRequest(request, sides_);
    asked.Add(std::move(name), request.code, std::move(fields));
  }
  for (const auto &line : asked.lines) transcript_.Request(line.name, line.code, line.fields, line.count);
  model_.ClearRequests();
  if (const auto record = model_.Data().Blank(hostBlank_)) {
    // documentsReported_ counts the documents already written, so with 1 reported and 3 printed
    // the second and third are added. prints and printed run in parallel; at() throws if prints is
    // the shorter one.
    for (; documentsReported_ < record->printed.size(); ++documentsReported_)
      transcript_.Document(record->prints.at(documentsReported_).second, Utf8(record->printed[documentsReported_]));
  }
}

// Stops at the first step that fails, since later steps build on it. The operator's session is
// closed on both ways out.
bool tWorkstation::Run(const std::vector<tScenarioStep> &steps) {
  for (const auto &step : steps) {
    if (!Perform(step)) {
      transcript_.Finished(false, failure_);
      CloseOperatorSession();
      return false;
    }
  }
  CloseOperatorSession();
  transcript_.Finished(true, "the order went its road; the host keeps its stored text");
  return true;
}

bool tWorkstation::Perform(const tScenarioStep &step) {
  refusal_.clear();
  // The count before the step tells new messages from old ones. With 2 before and 3 after, the
  // last one becomes part of the refusal; with 2 and 2 the step brought no words of the plug-in,
  // and refusal_ stays as Step left it.
  const std::size_t shown = MessagesShown().size();
  if (!Step(step)) {
    // A refused step may still have moved money (an annulment refused over a talk first charges the
    // talk to the account): what the blank holds now is kept, as after any other step.
    if (blank_ != 0) TakeStoredText(model_, hostBlank_);
    // The plug-in's own words for the refusal: the last message it showed the operator in the step.
    if (const auto messages = MessagesShown(); messages.size() > shown)
      refusal_ += (refusal_.empty() ? "" : ": ") + std::string("the plug-in said \"") + Utf8(messages.back()) + "\"";
    Report();
    Picture();
    failure_ = "step " + std::to_string(stepNumber_) +
               (step.line > 0 ? " (line " + std::to_string(step.line) + ", " + step.verb + ")" : " (" + step.verb + ")") +
               " did not go through" + (refusal_.empty() ? "" : ": " + refusal_);
    return false;
  }
  if (blank_ != 0 && !TakeStoredText(model_, hostBlank_)) {
    // An order the host cannot keep is not done: its road stops here.
    failure_ = "step " + std::to_string(stepNumber_) + " (" + step.verb +
               "): the host could not take the order's stored text (blank message 0x30001 answered false)";
    Report();
    return false;
  }
  // The refresh comes before the report so that its message is counted with this step, and before
  // the picture so that the picture shows the blank as the step left it.
  RefreshWindow();
  Report();
  Picture();
  return true;
}

// 0 means that there is no current order; Step relies on this when it looks the order up.
std::int32_t tWorkstation::CurrentOrder() const {
  if (blank_ == 0) return 0;
  const auto record = model_.Data().Blank(hostBlank_);
  return record ? record->orderNumber : 0;
}

bool tWorkstation::ShowCurrent() { return blank_ != 0 && ShowWindow() != 0; }

void tWorkstation::KeepCurrent() {
  if (blank_ != 0) TakeStoredText(model_, hostBlank_);
  Report();
}

// The stored text is taken before the blank is freed, because afterwards there is no blank to ask
// for it. The side letters go too: the service ids belong to this order's sides.
void tWorkstation::ReleaseCurrent() {
  if (blank_ == 0) return;
  TakeStoredText(model_, hostBlank_);
  calls_.reset();
  std::vector<std::uint8_t> none;
  Send(blank_, PTM_FREE_OBJECT, none);
  blank_ = 0;
  documentsReported_ = 0;
  sides_.clear();
  Report();
}

// The handle is zeroed after closing, so a second call does nothing. Both Run and the destructor
// call this, and the session is closed once.
void tWorkstation::CloseOperatorSession() {
  if (operatorSession_ == 0) return;
  model_.Data().CloseOperatorSession(operatorSession_, os::Now());
  operatorSession_ = 0;
}

// The session kSession must be in the model before this call; Order and Reopen put it there first.
pt_handle tWorkstation::CreateBlank(pt_handle hostBlank, const std::string &text) {
  return OpenBlank(model_, hostBlank, kSession, text);
}

// Session and host record go into the model before the blank is created, so they are there for
// whatever the plug-in asks while it opens the text. A blank that opens is added to reopened_ for
// the destructor to free; on failure the result is 0 and nothing is added, but the host handle is
// used up.
pt_handle tWorkstation::Reopen(const tStoredOrder &order) {
  model_.Data().PutSession(tSession{kSession, 0, 0, 0});
  model_.Data().SetCurrentSession(kSession);
  const tHostBlank record = ReopenedOrderRecord(nextHostBlank_++, order);
  model_.Data().PutBlank(record);
  const pt_handle blank = CreateBlank(record.handle, order.storedText);
  if (blank != 0) reopened_.push_back(blank);
  return blank;
}

// The heading is written before the checks, so that a refusal's note stands under its own step. An
// order already archived or annulled is turned away before the plug-in hears of it.
bool tWorkstation::Take(const tScenarioStep &step) {
  const std::int32_t number = step.order;
  const auto order = model_.Data().Order(number);
  transcript_.Step(stepNumber_, "The operator takes order " + std::to_string(number) +
                                    ", left under way, from the store and opens its blank.");
  if (!order) return Refused("the store holds no order " + std::to_string(number));
  if (order->state == tOrderState::Archived || order->state == tOrderState::Annulled)
    return Refused("order " + std::to_string(number) + " is " + StateName(order->state) + " already");
  if (operatorSession_ == 0) operatorSession_ = model_.Data().OpenOperatorSession(kSeedOperator, os::Now());
  const pt_handle blank = Reopen(*order);
  if (blank == 0) return Refused("the plug-in could not open order " + std::to_string(number) + " from its stored text");
  // The reopened blank becomes the current one: the workstation frees it with the others.
  reopened_.pop_back();
  blank_ = blank;
  // The host record made by Reopen is a new one, so its printed documents are counted from the
  // start.
  documentsReported_ = 0;
  // Reopen used nextHostBlank_ and then raised it, so the handle it gave is one less: if it used
  // 5, the counter now stands at 6.
  hostBlank_ = nextHostBlank_ - 1;
  calls_ = std::make_unique<tCallDriver>(model_, hostBlank_, blank_);
  talkCut_ = false;
  const std::string credit = MoneyText(StoredMoney(order->storedText, kAccountCreditKey));
  transcript_.Note("order taken", {{"order", std::to_string(number)},
                                   {"status", MacroText("STATUS")},
                                   {"deposit", MacroText("PP_AVANCE")},
                                   {"account credit", credit},
                                   {"due so far", MacroText("ALLSUMM")}});
  return true;
}

// Gives an ending for the dial refusal, which is why the text starts with a colon, or nothing
// where money is not the cause or the price cannot be told. It prices 60 seconds at the current
// time to B's first dial address and compares that with the credit in the order's stored text. If
// a minute costs 12, a credit of 10 gives the text and a credit of 12 gives none.
std::string tWorkstation::MinuteUnpaid() {
  // What one minute to the number side B dials costs, against what the order holds on the account.
  const auto addresses = calls_->DialAddresses('B');
  const auto record = model_.Data().Blank(hostBlank_);
  if (addresses.empty() || !record) return {};
  rtl::Currency minute;
  const auto context = MakeTarContext(record->tarLow, record->tarHigh);
  if (!model_.Tariffs().TalkCost(context, addresses.front().number, {}, os::Now(), 60, minute).Ok() ||
      minute < rtl::Currency())
    return {};
  const auto order = model_.Data().Order(record->orderNumber);
  // An order the store does not hold counts as having no credit.
  const rtl::Currency credit = order ? StoredMoney(order->storedText, kAccountCreditKey) : rtl::Currency();
  if (credit >= minute) return {};
  return ": not enough money for one minute to " + addresses.front().number + ", which costs " + MoneyText(minute) +
         ", with " + MoneyText(credit) + " on the account for the order";
}

std::vector<std::string> tWorkstation::MessagesShown() const {
  const auto record = model_.Data().Blank(hostBlank_);
  return record ? record->messages : std::vector<std::string>{};
}

// Returns false in every case, so a step can end with "return Refused(...)" or "call() ||
// Refused(...)". The reason is kept for Perform, which puts it into the failure text.
bool tWorkstation::Refused(const std::string &reason) {
  refusal_ = reason;
  transcript_.Note(reason, {});
  return false;
}

void tWorkstation::ReopenOpenOrders() {
  // What the plug-in asked while it started belongs to this heading, not to the first order's step.
  transcript_.Step(0, "The workstation starts pt_PP.so for its shift and reopens the orders a stopped run left "
                      "under way.");
  // Finished orders are passed over, and one that cannot be reopened is noted without stopping the
  // others. The reopened blanks stay open beside the current one; none of them becomes current
  // here.
  for (const auto &order : model_.Data().Orders()) {
    if (order.state == tOrderState::Archived || order.state == tOrderState::Annulled) continue;
    const auto number = std::to_string(order.number);
    const pt_handle blank = Reopen(order);
    if (blank == 0) {
      transcript_.Note("order " + number + " could not be reopened", {{"order", number}});
      continue;
    }
    const std::string deposit = MacroText("PP_AVANCE", blank);
    const std::string credit = MoneyText(StoredMoney(order.storedText, kAccountCreditKey));
    transcript_.Note("order reopened", {{"order", number}, {"deposit", deposit}, {"account credit", credit}});
  }
  Report();
  Picture();
}

// Without a picture maker nothing is written. The lack of PNG is looked at once, on the first
// call. With no window showing, an empty entry still goes in, so the step is seen to have no
// picture.
void tWorkstation::Picture() {
  if (pictures_ == nullptr) return;
  if (!pngTold_ && !pictures_->MakesPng()) transcript_.Note("pictures as SVG only: rsvg-convert is not on the PATH", {});
  pngTold_ = true;
  if (window_ == 0 || !os::IsWindowShowing(window_)) {
    transcript_.Picture(stepNumber_, {}, {});
    return;
  }
  const auto picture = pictures_->Take(stepNumber_, window_);
  if (!picture.svg.empty()) transcript_.Picture(stepNumber_, picture.svg, picture.png);
  if (!picture.problem.empty()) transcript_.Note("window picture: " + picture.problem, {});
}

// The block is a fixed part followed by the text, with the text's length and offset in the fixed
// part. The message goes to handle 0 because it works on a stored text and needs no open blank. A
// refused message gives an empty summary.
std::string tWorkstation::Summary(const std::string &storedText) {
  auto block = NewBlock(static_cast<std::uint32_t>(PTM_SUMMARY_BLOCK_SIZE + storedText.size()));
  tWire b(block.data(), block.size());
  b.SetInt32(PTM_SUMMARY_TEXT_LENGTH, static_cast<std::int32_t>(storedText.size()));
  b.SetInt32(PTM_SUMMARY_TEXT_OFFSET, PTM_SUMMARY_BLOCK_SIZE);
  std::copy(storedText.begin(), storedText.end(), block.begin() + PTM_SUMMARY_BLOCK_SIZE);
  if (!Send(0, PTM_WINDOW_GET_SUMMARY, block)) return {};
  return Utf8(b.GetZText(PTM_SUMMARY, PTM_SUMMARY_MAX));
}

// The block has room for one byte more than the length field says: a text of 10 bytes gets length
// 10 and 11 bytes after the fixed part. Success takes both an accepted message and a window handle
// other than zero.
bool tWorkstation::ShowStored(const std::string &storedText) {
  // The text ends with a zero inside the block.
  auto block = NewBlock(static_cast<std::uint32_t>(PTM_SHOW_STORED_BLOCK_SIZE + storedText.size() + 1));
  tWire b(block.data(), block.size());
  b.SetInt32(PTM_SHOW_STORED_TEXT_LENGTH, static_cast<std::int32_t>(storedText.size()));
  b.SetInt32(PTM_SHOW_STORED_TEXT_OFFSET, PTM_SHOW_STORED_BLOCK_SIZE);
  std::copy(storedText.begin(), storedText.end(), block.begin() + PTM_SHOW_STORED_BLOCK_SIZE);
  return Send(0, PTM_WINDOW_SHOW_STORED, block) && b.GetInt32(PTM_SHOW_STORED_WINDOW) != 0;
}

// Works in two passes: it gathers the names from the help texts of the templates, then asks for
// the value of each name on the given blank. If the template ids are refused, the list is empty.
std::vector<std::pair<std::string, std::string>> tWorkstation::Macros(pt_handle blank) {
  constexpr std::int32_t kIdRoom = 64 * 4;
  auto ids = NewBlock(PTM_TEMPLATE_IDS + kIdRoom);
  tWire idWire(ids.data(), ids.size());
  idWire.SetInt32(PTM_TEMPLATE_IDS_CAPACITY, kIdRoom);
  std::vector<std::string> names;
  if (Send(0, PTM_GET_TEMPLATE_IDS, ids)) {
    // The capacity field goes out as the room offered and comes back as the bytes used. The answer
    // is held to the room before dividing: 12 gives 3 ids, and 300 would be cut to 256 and give
    // 64, so the loop does not read past the block.
    const auto count = std::min(idWire.GetInt32(PTM_TEMPLATE_IDS_CAPACITY), kIdRoom) / 4;
    for (std::int32_t i = 0; i < count; ++i) {
      constexpr std::int32_t kHelpRoom = 16384;
      auto help = NewBlock(PTM_HELP_BLOCK_SIZE + kHelpRoom + 1);
      tWire h(help.data(), help.size());
      h.SetInt32(PTM_HELP_TEMPLATE, idWire.GetInt32(PTM_TEMPLATE_IDS + static_cast<std::size_t>(i) * 4));
      h.SetInt32(PTM_HELP_CAPACITY, kHelpRoom);
      h.SetInt32(PTM_HELP_OFFSET, PTM_HELP_BLOCK_SIZE);
      if (!Send(0, PTM_GET_MACRO_HELP, help)) continue;
      // One line per macro: "%NAME  what it is".
      std::istringstream lines(h.GetZText(PTM_HELP_BLOCK_SIZE, kHelpRoom));
      for (std::string line; std::getline(lines, line);) {
        if (line.size() < 2 || line[0] != '%') continue;
        // The search starts behind the percent sign. For "%NAME  text" the blank is found at 5, so
        // 4 characters are taken. A line without a blank gives a huge length, which substr cuts at
        // the end of the line.
        const auto name = line.substr(1, line.find_first_of(" \t\r", 1) - 1);
        // Several templates may describe the same macro; it is kept once, at the place where it
        // first came.
        if (std::ranges::find(names, name) == names.end()) names.push_back(name);
      }
    }
  }
  std::vector<std::pair<std::string, std::string>> macros;
  for (const auto &name : names) macros.emplace_back(name, MacroText(name, blank));
  return macros;
}

// Acts on one step and returns false if it did not go through. The step number rises first, so
// refused and unknown verbs have their number as well.
bool tWorkstation::Step(const tScenarioStep &step) {
  ++stepNumber_;
  const auto &v = step.verb;
  if (v == "order") return Order(step);
  if (v == "take") return Take(step);
  // The verbs below work on the current blank. Order and Take set calls_ together with blank_, so
  // past this test calls_ can be used without a check of its own.
  if (blank_ == 0) return false;
  // A closed order's road is over: its money is settled and handed back, and a call answered after
  // it would talk on money the order no longer has. Time may still pass.
  if (const auto order = model_.Data().Order(CurrentOrder()); order && IsClosed(order->state) && v != "wait")
    return Refused("order " + std::to_string(order->number) + " is " + StateName(order->state) +
                   " already: nothing more is done to it");
  if (v == "deposit") return Deposit(step);
  if (v == "execute") return Execute();
  if (v == "talk") return Talk(step.seconds);
  if (v == "archive") return Close(PTM_BLANK_ARCHIVE);
  if (v == "annul") return Close(PTM_BLANK_ANNUL);
  if (v == "wait") {
    transcript_.Step(stepNumber_, std::to_string(step.seconds) + " seconds pass at the call office.");
    // The cast comes before the multiplication, so a long wait in milliseconds does not overflow
    // 32 bits.
    os::AdvanceClock(static_cast<std::int64_t>(step.seconds) * 1000);
    return true;
  }
  auto &calls = *calls_;
  if (v == "arrive") {
    transcript_.Step(stepNumber_, "The customer comes to the booth: the booth line (A) arrives at the host and is the "
                                  "operator's current call.");
    calls.Arrive(BoothCall());
    if (auto session = model_.Data().Session(kSession)) {
      session->currentCall = kBooth;
      model_.Data().PutSession(*session);
    }
    return true;
  }
  if (v == "attach") {
    transcript_.Step(stepNumber_, "The customer's booth line (A) and the line to the called party (B) are attached "
                                  "to the order, each taking its dial address from the blank.");
    // The booth line is brought in here too, so the step does not depend on an "arrive" before it.
    calls.Arrive(BoothCall());
    calls.Attach('A', kBooth);
    tCall called;
    called.handle = kCalled;
    calls.Arrive(called);
    calls.Attach('B', kCalled);
    const auto addresses = calls.DialAddresses('B');
    if (!addresses.empty()) transcript_.Note("side B will dial", {{"number", addresses.front().number}});
    // Side B takes its address first; if that fails, side A is not asked.
    return calls.TakeDialAddress('B', 0) && calls.TakeDialAddress('A', 0);
  }
  if (v == "dial") {
    transcript_.Step(stepNumber_, "Both lines are dialled (B over the long-distance trunk, A at the booth); the "
                                  "blank is asked whether each may go on.");
    // The blank's own check first, as the operator's window asks it: a side that has talked would
    // start its tarification again over the talk already charged, and charge it twice.
    for (const char side : {'B', 'A'})
      if (!calls.CanDial(side))
        return Refused(std::string("the blank does not let side ") + side +
                       " be dialled again (0x30010 answered no): it has talked or holds a cost");
    // The blank's word on each side; when it says no without showing why, the host says what it asked.
    for (const char side : {'B', 'A'})
      if (!calls.Dial(side, side == 'B' ? kSeedTrunkChannel : kSeedBoothChannel))
        return Refused(std::string("the blank did not let side ") + side + " be dialled (0x3001E answered no)" +
                       MinuteUnpaid());
    // Both sides passed the check before the first was dialled, so a side that has already talked
    // stops the step with neither line dialled. A refusal in the second loop can come after B is
    // dialled.
    return true;
  }
  if (v == "connect") {
    transcript_.Step(stepNumber_, "The two lines are connected; the blank agrees and hears of the connection.");
    return calls.Connect(kConnection) || Refused("the blank did not let the lines be connected");
  }
  if (v == "answer") {
    transcript_.Step(stepNumber_, "The called party answers: the talk begins and its timing starts.");
    // The exchange hears an answer only on lines it has put through: dialled and connected.
    const auto record = model_.Data().Blank(hostBlank_);
    const auto connection = record && record->connection != 0 ? model_.Data().Connection(record->connection)
                                                               : std::nullopt;
    // Having a connection is not enough: it must be joined and not broken, or a talk would start
    // on lines that no longer hold together.
    if (!connection || connection->state != kConnectionJoined || connection->broken)
      return Refused("the lines are not connected: there is no call for the called party to answer");
    // A new answer opens a new talk, so a cut of the previous one no longer blocks Talk and
    // TalkSecond.
    talkCut_ = false;
    return calls.Answer() || Refused("the blank did not let the talk begin (0x30024 answered no)");
  }
  if (v == "end") {
    transcript_.Step(stepNumber_, "The talk ends; the blank hears its times.");
    calls.EndTalk(1, 0);
    return true;
  }
  if (v == "busy") {
    transcript_.Step(stepNumber_, "The called line is busy: side B's call ends before it is answered.");
    calls.HangUp('B', kCallBusy);
    return true;
  }
  if (v == "noanswer") {
    transcript_.Step(stepNumber_, "The called party does not answer: side B's call is given up.");
    calls.HangUp('B', kCallHungUp);
    return true;
  }
  if (v == "hangup") {
    transcript_.Step(stepNumber_, std::string("Side ") + step.side + " hangs up.");
    calls.HangUp(step.side, kCallHungUp);
    return true;
  }
  if (v == "stopped") {
    transcript_.Step(stepNumber_, "The talk is over for the blank.");
    calls.TalkStopped();
    return true;
  }
  // An unknown verb ends here without a reason set, so the failure text names just the step and
  // the verb.
  return false;
}

// The order's own number serves as both the line's number and the caller's. The record is used
// without a check, so hostBlank_ must name a blank the model holds.
tCall tWorkstation::BoothCall() {
  tCall booth;
  booth.handle = kBooth;
  booth.number = model_.Data().Blank(hostBlank_)->ownNumber;
  booth.callerNumber = booth.number;
  return booth;
}

// The fields caller, code and phone are required: at() throws if one is missing. The account may
// be left out and then takes the default. The heading rounds the duration down to whole minutes,
// so 90 s reads "1 min", while the order text keeps the 90.
bool tWorkstation::Order(const tScenarioStep &step) {
  const auto &f = step.named;
  const std::string account = f.contains("account") ? f.at("account") : std::string(kDefaultAccount);
  transcript_.Step(stepNumber_, "A customer orders a call at the booth: caller " + f.at("caller") + ", to (" +
                                    f.at("code") + ") " + f.at("phone") +
                                    (step.seconds > 0 ? ", " + std::to_string(step.seconds / 60) + " min" : "") +
                                    ", account " + account + ".");
  model_.Data().PutSession(tSession{kSession, 0, 0, 0});
  model_.Data().SetCurrentSession(kSession);
  // The operator's session is opened with the first order made or taken and kept for those that
  // follow, until CloseOperatorSession.
  if (operatorSession_ == 0) operatorSession_ = model_.Data().OpenOperatorSession(kSeedOperator, os::Now());
  const std::int32_t orderNumber = model_.Data().NextOrderNumber();
  model_.Data().PutBlank(NewOrderRecord(hostBlank_, orderNumber, f.at("caller")));
  blank_ = CreateBlank(hostBlank_, NewOrderText(model_.Data(), rtl::Utf8ToCp1251(account), f.at("code"), f.at("phone"),
                                                f.at("caller"), step.seconds));
  // blank_ is 0 here, so Perform does not try to take a stored text from a blank that was not
  // made.
  if (blank_ == 0) return false;
  calls_ = std::make_unique<tCallDriver>(model_, hostBlank_, blank_);
  talkCut_ = false;
  transcript_.Note("order taken", {{"order", std::to_string(orderNumber)},
                                   {"status", MacroText("STATUS")},
                                   {"account", MacroText("PP_NAME")}});
  return true;
}

void tWorkstation::RefreshWindow() {
  // The plug-in redraws its window when the blank changes through the window; what the host did to the
  // blank (its calls, archiving it) shows only once the host asks.
  if (blank_ == 0 || window_ == 0 || !os::IsWindowShowing(window_)) return;
  std::vector<std::uint8_t> none;
  Send(blank_, PTM_BLANK_UPDATE_WINDOW, none);
}

// window_ keeps the last window that was really shown, so a failed call does not lose it. The
// focus is set because keys, such as the one Execute sends, are delivered without naming a window.
pt_handle tWorkstation::ShowWindow() {
  const pt_handle window = ShowBlankWindow(&Traced, blank_);
  if (window != 0) window_ = window;
  os::SetFocus(window);
  return window;
}

bool tWorkstation::Deposit(const tScenarioStep &step) {
  const std::string amount = Money(step.amount);
  transcript_.Step(stepNumber_, "The customer pays " + amount + " in advance: the operator opens the blank's "
                                "window, chooses \"Доплатить\" in its menu and types the amount in the "
                                "add-cash dialog.");
  if (ShowWindow() == 0) return false;
  // The step counts as done if exactly one add-cash dialog was answered; the note is written in
  // either case and says which it was.
  const int dialogs = DepositThroughWindow(amount);
  transcript_.Note(dialogs == 1 ? "add-cash dialog answered" : "\"Доплатить\" was not available: no add-cash dialog came up",
                   {{"typed", amount}, {"deposited so far", MacroText("PP_AVANCE")},
                    {"last payment", MacroText("PP_LASTPAY")}});
  return dialogs == 1;
}

bool tWorkstation::Execute() {
  transcript_.Step(stepNumber_, "The operator executes the order (PgUp in the blank's window): it goes out to "
                                "be dialled.");
  if (ShowWindow() == 0) return false;
  // The events of the order add up over its life, so only those added by this key press may count.
  // With 3 events before, the search starts at index 3, and an earlier execution is not taken for
  // this one.
  const auto before = model_.Data().Blank(hostBlank_)->events.size();
  os::DeliverInput(os::Key(os::kVkPrior));
  os::ProcessMessages();
  const auto events = model_.Data().Blank(hostBlank_)->events;
  for (auto i = before; i < events.size(); ++i)
    if (events[i] == PTH_BLANK_EXECUTE) return true;
  return false;
}

namespace {
// Talk notes its state at every tenth second and at its end: a talk of 25 s is reported at 10, 20
// and 25.
constexpr std::int32_t kReportTalkEvery = 10;
}  // namespace

// WarnedAt is below zero until the warning comes on, so comparing it before and after the second
// notes the warning once, in the second it appears. The argument is used for that note alone; the
// call driver keeps its own time. The result says whether the talk may go on.
bool tWorkstation::OneTalkSecond(std::int32_t second) {
  auto &calls = *calls_;
  const auto warnedBefore = calls.WarnedAt();
  const bool goesOn = calls.Second();
  CrashPoint("talk");
  if (warnedBefore < 0 && calls.WarnedAt() >= 0)
    transcript_.Note(std::string("the talk-time warning is on: ") +
                         (calls.MoneyEndsTheTalk() ? "the money is running out" : "the ordered time is running out"),
                     {{"second", std::to_string(second)}});
  return goesOn;
}

// Being cut off is a proper end of a talk and not a failed step, so the result is true then as
// well. Asking for more after the cut is refused.
bool tWorkstation::Talk(std::int32_t seconds) {
  transcript_.Step(stepNumber_, "The talk runs for up to " + std::to_string(seconds) +
                                    " s, second by second (tick, talk-time check, may the talk go on).");
  // The blank said the talk may not go on: another second would be one its money does not pay.
  if (talkCut_) return Refused("the talk was cut off already: it does not go on");
  std::int32_t passed = 0;
  bool goesOn = true;
  while (passed < seconds && goesOn) {
    goesOn = OneTalkSecond(++passed);
    if (passed % kReportTalkEvery == 0 || !goesOn || passed == seconds) ReportTalk();
  }
  if (!goesOn) TellTalkCut();
  return true;
}

// The single-second form of Talk, for a caller that keeps the pace itself. It writes no step
// heading, and it returns false both when there is no talk to run and when this second ended it.
bool tWorkstation::TalkSecond() {
  if (!Talking() || talkCut_) return false;
  const bool goesOn = OneTalkSecond(calls_->TalkDuration() + 1);
  if (calls_->TalkDuration() % kReportTalkEvery == 0 || !goesOn) ReportTalk();
  if (!goesOn) TellTalkCut();
  return goesOn;
}

void tWorkstation::ReportTalk() {
  transcript_.Note("talk", {{"duration", std::to_string(calls_->TalkDuration()) + " s"}});
  Report();
}

// Sets talkCut_, which stops further seconds until the next answer clears it.
void tWorkstation::TellTalkCut() {
  talkCut_ = true;
  transcript_.Note(std::string("the talk was cut off: ") +
                       (calls_->MoneyEndsTheTalk() ? "the money ran out" : "the ordered time ran out"),
                   {{"duration", std::to_string(calls_->TalkDuration()) + " s"}});
}

// Closes the order by archiving or annulling; any code other than PTM_BLANK_ARCHIVE is handled as
// an annulment. The plug-in opens its dialogs while the message is still being handled, so the
// answers to them have to be arranged before it is sent.
bool tWorkstation::Close(std::uint32_t code) {
  const bool archive = code == PTM_BLANK_ARCHIVE;
  // The operator closes the order in its window, and an annulment wants the order marked: with no
  // mark yet, the first the call office offers is ticked.
  if (ShowWindow() == 0) return Refused("the blank's window could not be shown");
  if (!archive && MacroText("SERVNOTES").empty()) MarkFirstNoteThroughWindow();
  transcript_.Step(stepNumber_, archive ? "The operator archives the order: the receipt is shown and confirmed, the "
                                          "change goes back to the customer and the closing document is printed."
                                        : "The operator annuls the order: the receipt is shown and confirmed, the "
                                          "money goes back to the customer and the closing document is printed.");
  int receipts = 0;
  // Runs for the dialogs that come up during Send and queues the key that answers each. It holds a
  // reference to the local receipts, so it must be removed before this function returns.
  const int responder = os::AddModalResponder("", [&](std::uint32_t window) {
    const std::string kind = os::GetWindowClassName(window);
    if (kind == "TfrmAddCash") {
      // The talk cost more than the customer paid: the closing asks for the rest, and the customer
      // pays the sum it suggests.
      transcript_.Note("the customer pays the rest the closing asks for", {});
      os::QueueInput(os::Key(os::kVkReturn));
      return;
    }
    if (kind != "TMessageForm") {
      transcript_.Note("a dialog the operator closes", {{"window", kind}});
      os::QueueInput(os::Key(os::kVkEscape));
      return;
    }
    // The receipt is counted before the crash point and confirmed after it, so a stop here leaves
    // the receipt shown but not yet accepted.
    ++receipts;
    CrashPoint("receipt");
    os::QueueInput(os::Key(os::kVkReturn));
  });
  const std::size_t messagesBefore = MessagesShown().size();
  auto block = NewBlock(PTM_VALUE_BLOCK_SIZE);
  const bool answered = Send(blank_, code, block);
  os::RemoveModalResponder(responder);
  // Two things must hold: the message was accepted, and the byte it wrote back is not zero. An
  // accepted message with a zero byte means that the blank stayed open.
  const bool closed = answered && tWire(block.data(), block.size()).GetByte(PTM_VALUE_OFFSET) != 0;
  if (receipts > 0)
    transcript_.Receipt({MacroText("PP_AVANCE"), MacroText("ALLSUMM"), MacroText("PP_PAYDIFF"), MacroText("ACCOUNTCURR")});
  const std::string done = archive ? "order archived" : "order annulled";
  transcript_.Note(closed ? done : std::string("the order was not ") + (archive ? "archived" : "annulled"),
                   {{"status", MacroText("STATUS")}, {"receipts shown", std::to_string(receipts)}});
  // If the plug-in showed a message during the closing, refusal_ is left empty and Perform fills
  // in that message.
  if (!closed) {
    // Where the plug-in said why, its own words are the reason.
    if (MessagesShown().size() == messagesBefore)
      refusal_ = "the blank kept the order open (" + MessageName(code) + " " + CodeHex(code) + " answered no)";
    return false;
  }
  // Filed, the order leaves the operator's session, and its window shows it closed.
  SetBlankProperty(&Traced, blank_, PTP_SESSION, 0);
  return true;
}

}  // namespace pp::host
