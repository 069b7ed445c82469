// What the host model knows, behind one interface: the station's settings, channel texts, number
// checks and error texts, the directories (places, subscribers, currencies, input zones, number forms,
// number information), the tarification's data (tariffs, zones, services and notes, call-office
// accounts) and the live objects (sessions, calls, connections). The model answers the
// plug-in from a tHostStore; tests fill one. tMemoryStore keeps everything in memory; a store on a
// database implements the same interface. Records are passed by value, so a store may keep them in any
// form; the model writes back what a request changes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/currency.h"
#include "pt_pp/plugin_api.h"

namespace pp::host {

// The plug-in's message entry (PT_ProcessMessage), which the host calls to fill print templates.
using tProcessMessage = std::int32_t(PT_STDCALL *)(pt_handle handle, std::uint32_t code, void *block,
                                                   std::int32_t *status);

struct tPlace {
  std::string code;   // as the host keeps it, with the long-distance prefix
  std::string names;  // the names joined by commas
  std::array<std::string, 4> details;
  std::int32_t value498 = 0;
  std::int32_t value502 = 0;
};

struct tSubscriber {
  std::string name;
  std::string phone;
  std::string street;
  std::string house;
  std::string flat;
};

// A currency (code and name) or an input zone (id and name).
struct tCodedName {
  std::int32_t code = 0;
  std::string name;
};

// A rule of the number-forms directory: numbers of `zone` (-1: any zone) that begin with `prefix`.
struct tNumberForm {
  std::int32_t zone = -1;
  std::string prefix;
  std::array<std::string, 3> replacements;
};

struct tNumberInfo {
  std::int32_t value = 0;
  std::string text;
};

// A price per minute in force from a second of the day on, until the next band of its tariff begins;
// before the first band of a day the last one still holds (night bands wrap over midnight).
struct tPriceBand {
  std::int32_t from = 0;  // second of the day, 0 to 86399
  rtl::Currency perMinute;
};

// The tariff of the numbers that begin with `prefix` (the longest prefix of a number wins). A talk is
// billed in whole steps; each step is priced by the band in force when it begins.
struct tTariff {
  std::string prefix;
  std::int32_t step = 60;    // billing increment in seconds
  rtl::Currency connection;  // charged once for a talk that lasts
  std::vector<tPriceBand> bands;
};

// The zone of the calling numbers that begin with `prefix` (the longest wins; an empty prefix takes
// every number). The tarification knows a calling number as `knownPrefix` followed by the rest of the
// number after `prefix`.
struct tZone {
  std::string prefix;
  std::int32_t code = 0;
  std::string knownPrefix;
};

// A service (group 16 to 999) or a service note (group 1000 to 1999) offered for a payment type, with
// its one-off price. A priority above 0 or flags (1 "@", 2 "^", 4 "~") travel in front of the name.
struct tTarService {
  std::int32_t paymentType = 4;
  std::int32_t group = 0;
  std::string code;  // compared with letter case ignored
  std::string name;
  std::int32_t priority = 0;
  std::int32_t flags = 0;
  rtl::Currency price;
};

// A call-office account. `type`: 0 debit (spends down to 0), 1 credit (down to minus the credit
// limit), 2 unlimited. A blocked account refuses to be opened.
struct tAccount {
  std::int32_t id = 0;
  std::string name;
  std::int32_t type = 0;
  std::int32_t currency = 0;
  rtl::Currency balance;
  rtl::Currency creditLimit;
  std::string phones;  // comma list
  std::array<std::string, 2> texts;
  bool blocked = false;
};

// The lowest balance an account's kind allows: 0 for a debit account, minus the credit limit for a
// credit account; none for an unlimited account.
std::optional<rtl::Currency> LowestBalance(const tAccount &account);
// What an account lets its holder take out: what its balance is above the lowest its kind allows
// (never below 0); none for an unlimited account.
std::optional<rtl::Currency> Spendable(const tAccount &account);

struct tSession {
  pt_handle handle = 0;
  pt_handle call = 0;         // the session's call (0x10005), set by 0x10006
  pt_handle currentCall = 0;  // the call the operator has selected (0x1001F)
  std::int32_t bracketDepth = 0;
};

struct tCallTimes {
  std::int32_t value1 = 0;
  std::int32_t value2 = 0;
  double start = 0;
  double end = 0;
};

struct tCall {
  pt_handle handle = 0;
  std::int32_t channel = -1;
  std::int32_t state = 0;  // the state word
  char side = ' ';         // the side letter it is attached as
  std::uint8_t flag04 = 0;
  std::uint8_t flag05 = 0;
  std::int32_t flag19 = 0;
  std::int32_t value0B = -1;
  std::int32_t value0F = -1;
  std::int32_t value10 = -1;
  std::int32_t value13 = -1;
  std::int32_t value23 = -1;
  double time = 0;  // date-time
  std::string number;
  std::string callText;
  std::string callerNumber;
  std::string infoText;
  tCallTimes times;
  std::optional<std::array<std::uint8_t, PT_DIAL_ENTRY_SIZE>> dialAddress;
  // What the plug-in last told the call (0x20014, 0x20018, 0x2001C, 0x2001D), -1 before.
  std::int32_t value14 = -1;
  std::int32_t value18 = -1;
  std::int32_t value1C = -1;
  std::int32_t value1D = -1;
  bool finished = false;  // 0x2001E
  bool released = false;  // 0x2001F
};

struct tConnection {
  pt_handle handle = 0;
  std::int32_t state = 0;
  std::int32_t talkWarning = -1;  // the last warning sent, -1 before
  bool broken = false;
};

// A blank as the host keeps it: the answers to the blank's requests and what the blank told the host.
struct tHostBlank {
  pt_handle handle = 0;  // the host's handle of the blank, given with module message 2
  std::int32_t orderNumber = -1;
  double orderTime = 0;  // date-time
  double hostTime = 0;   // date-time
  pt_handle sideA = 0;   // calls attached as side A and B (0x3000E)
  pt_handle sideB = 0;
  pt_handle connection = 0;
  std::int32_t tarLow = -1;  // the tarification context (0x3001E)
  std::int32_t tarHigh = -1;
  std::int32_t tarErrorCode = 0;
  std::int32_t defaultZone = -1;
  std::string ownNumber;
  std::string storedText;             // answered to 0x30004
  pt_handle plugInBlank = 0;          // the plug-in's handle of the blank (module message 2 answers it)
  pt_handle session = 0;              // the session the blank was opened in
  pt_handle duplicate = 0;            // plug-in handle answered to 0x30018; 0 declines
  bool closeAnswer = true;            // the answer to archive, annul, postpone and execute
  std::vector<std::string> messages;  // texts shown for the blank (0x3000A)
  std::vector<std::uint32_t> events;  // 0x30003, 0x30015 to 0x30017 and 0x30019 in the order received
  std::vector<std::pair<std::uint32_t, std::int32_t>> prints;  // plug-in handle and template id (8, 11)
  std::vector<std::string> printed;  // the text of each print, its template filled; empty without a template
};

// An order as the host keeps it between runs: the blank's stored text as the host last took it (code
// page 1251) and what the closing documents told about its money.
enum class tOrderState : std::int32_t { Open = 0, Archived = 1, Annulled = 2, Postponed = 3, Executed = 4 };

struct tStoredOrder {
  std::int32_t number = -1;
  pt_handle hostBlank = 0;
  pt_handle session = 0;
  std::string storedText;
  tOrderState state = tOrderState::Open;
  double opened = 0;  // date-time of the first take
  double saved = 0;   // date-time of the last take
  std::optional<rtl::Currency> amountDue;  // known once a closing document is printed
  std::optional<rtl::Currency> change;
};

// The closing documents of a call-office order: paid (1403) or annulled with its money back (1404).
inline constexpr std::int32_t kPaidDocument = 1403;
inline constexpr std::int32_t kAnnulledDocument = 1404;

struct tPrintedDocument {
  std::int64_t id = 0;  // given by the store
  std::int32_t orderNumber = -1;
  std::int32_t templateId = 0;
  std::string text;
  double time = 0;
};

struct tOperatorSession {
  std::int64_t id = 0;  // given by the store
  std::int32_t operatorNumber = 0;
  double opened = 0;
  double closed = 0;  // 0 while open
};

// The money journal. Amounts are positive in the direction the kind names, except a deposit, which is
// the change of what the customer has handed over and so may be negative when a blank hands money back.
enum class tMoneyKind : std::int32_t {
  Deposit = 1,      // cash the customer handed over for the order; no account
  ToAccount = 2,    // moved into the call-office account
  FromAccount = 3,  // moved out of the account
  SideCharge = 4,   // a talk's or service's final cost, debited from the account
  Refund = 5,       // change handed back to the customer in cash; no account
};

struct tMoneyEvent {
  std::int64_t id = 0;  // given by the store
  std::int32_t orderNumber = -1;
  tMoneyKind kind = tMoneyKind::Deposit;
  std::int32_t account = 0;  // 0 when none
  rtl::Currency amount;
  double time = 0;
};

// What an event does to its account's balance.
rtl::Currency AccountEffect(const tMoneyEvent &event);

// A side of a talk the tarification is charging, as its last start or update priced it. The account
// is debited only when the side closes; a host killed before that finds the side here when it starts
// again, and closes and charges it there (ledger.h, Reconcile).
struct tRunningSide {
  std::int32_t serviceId = 0;  // the tarification's id of the side
  std::int32_t orderNumber = -1;
  char side = 'B';
  std::int32_t account = 0;  // the account the side is charged to; 0 without one
  std::int32_t duration = 0;
  rtl::Currency cost;
  double moment = 0;  // date-time of the last update
};

class tHostStore {
 public:
  virtual ~tHostStore() = default;

  // What the store's own check of its files finds damaged, one line each; none when they are whole.
  // A store in memory has no files: none.
  virtual std::vector<std::string> FindDamage() const { return {}; }

  virtual std::optional<std::int32_t> Setting(std::int32_t number) const = 0;
  virtual void SetSetting(std::int32_t number, std::int32_t value) = 0;
  virtual std::optional<std::string> SettingText(std::int32_t number) const = 0;
  virtual void SetSettingText(std::int32_t number, std::string text) = 0;
  virtual std::optional<std::string> ChannelText(std::int32_t channel, std::int32_t attribute) const = 0;
  virtual void SetChannelText(std::int32_t channel, std::int32_t attribute, std::string text) = 0;
  virtual std::optional<std::int32_t> NumberCheck(std::string_view number) const = 0;
  virtual void SetNumberCheck(std::string number, std::int32_t value) = 0;
  virtual std::optional<std::string> ErrorText(std::int32_t tarKind, std::int32_t code) const = 0;
  virtual void SetErrorText(std::int32_t tarKind, std::int32_t code, std::string text) = 0;
  // Print templates by id (1400 to 1404 for the call-office blank); fields as print_template.h reads them.
  virtual std::optional<std::string> PrintTemplate(std::int32_t id) const = 0;
  virtual void SetPrintTemplate(std::int32_t id, std::string text) = 0;

  // Directories. A search text matches a name that begins with it; "%" in it stands for any run of
  // characters and "_" for one; letter case is ignored. At most `limit` results, in the order added.
  virtual void AddPlace(tPlace place) = 0;
  virtual std::optional<tPlace> FindPlaceByCode(std::string_view code) const = 0;
  virtual std::vector<tPlace> FindPlacesByName(std::string_view text, std::size_t limit) const = 0;
  virtual void AddSubscriber(tSubscriber subscriber) = 0;
  virtual std::vector<tSubscriber> FindSubscribers(std::string_view name, std::size_t limit) const = 0;
  virtual void AddCurrency(tCodedName currency) = 0;
  virtual std::vector<tCodedName> Currencies() const = 0;
  virtual void AddInputZone(tCodedName zone) = 0;
  virtual std::vector<tCodedName> InputZones() const = 0;
  virtual void AddNumberForm(tNumberForm form) = 0;
  // The rule with the longest prefix that begins the number, for this zone or any zone.
  virtual std::optional<tNumberForm> FindNumberForm(std::int32_t zone, std::string_view number) const = 0;
  virtual void SetNumberInfo(std::string number, tNumberInfo info) = 0;
  virtual std::optional<tNumberInfo> NumberInfo(std::string_view number) const = 0;

  // Tarification. Numbers are matched as they are given; the longest prefix that begins the number
  // wins.
  virtual void AddTariff(tTariff tariff) = 0;
  virtual std::optional<tTariff> FindTariff(std::string_view number) const = 0;
  virtual void AddZone(tZone zone) = 0;
  virtual std::optional<tZone> FindZone(std::string_view number) const = 0;
  // Services and notes in the order added.
  virtual void AddTarService(tTarService service) = 0;
  virtual std::vector<tTarService> TarServices(std::int32_t paymentType) const = 0;
  // The service of a payment type with this code, letter case ignored.
  virtual std::optional<tTarService> FindTarService(std::int32_t paymentType, std::string_view code) const = 0;
  // Accounts in the order added; Put adds or replaces by id.
  virtual void PutAccount(const tAccount &account) = 0;
  // The balance the account had when it was first put into the store (as seeded); with the money
  // journal it accounts for the balance. None for an unknown account.
  virtual std::optional<rtl::Currency> OpeningBalance(std::int32_t id) const = 0;
  virtual std::optional<tAccount> Account(std::int32_t id) const = 0;
  virtual std::vector<tAccount> Accounts() const = 0;

  // Live objects; Put adds or replaces by handle.
  virtual pt_handle CurrentSession() const = 0;
  virtual void SetCurrentSession(pt_handle session) = 0;
  virtual std::optional<tSession> Session(pt_handle handle) const = 0;
  virtual void PutSession(const tSession &session) = 0;
  virtual std::optional<tCall> Call(pt_handle handle) const = 0;
  virtual void PutCall(const tCall &call) = 0;
  virtual std::optional<tConnection> Connection(pt_handle handle) const = 0;
  virtual void PutConnection(const tConnection &connection) = 0;
  virtual std::optional<tHostBlank> Blank(pt_handle handle) const = 0;
  // The first blank with this tarification context.
  virtual std::optional<tHostBlank> BlankWithTarContext(std::int32_t low, std::int32_t high) const = 0;
  virtual void PutBlank(const tHostBlank &blank) = 0;

  // Orders, kept by number. PutOrder writes the order and appends `events` (which change no account)
  // as one change: both or neither.
  virtual std::optional<tStoredOrder> Order(std::int32_t number) const = 0;
  virtual std::vector<tStoredOrder> Orders() const = 0;
  virtual void PutOrder(const tStoredOrder &order, const std::vector<tMoneyEvent> &events = {}) = 0;
  // Takes the next order number: one more than the last taken or stored.
  virtual std::int32_t NextOrderNumber() = 0;
  // Printed documents, in the order printed; the id given.
  virtual std::int64_t AddPrinted(tPrintedDocument document) = 0;
  virtual std::vector<tPrintedDocument> Printed(std::int32_t orderNumber) const = 0;
  // Operator sessions; the id given.
  virtual std::int64_t OpenOperatorSession(std::int32_t operatorNumber, double time) = 0;
  virtual void CloseOperatorSession(std::int64_t id, double time) = 0;
  virtual std::vector<tOperatorSession> OperatorSessions() const = 0;
  // Appends the event and, with one, puts the account whose balance it changed, as one change: both
  // or neither. The event's id is answered.
  virtual std::int64_t PostMoney(tMoneyEvent event, const tAccount *account) = 0;
  // The journal in the order posted.
  virtual std::vector<tMoneyEvent> Journal() const = 0;
  // Running sides by service id: Put adds or replaces one.
  virtual void PutRunningSide(const tRunningSide &side) = 0;
  virtual std::vector<tRunningSide> RunningSides() const = 0;
  // The side is over: it is forgotten and, with a charge, the charge journalled and the account it
  // changed put, as one change, so a side is never charged twice nor lost.
  virtual void EndRunningSide(std::int32_t serviceId, const tMoneyEvent *charge, const tAccount *account) = 0;
};

// Whether `text` matches `pattern` as a directory search does ("%" any run, "_" one character), with
// an implied "%" at the end and letter case ignored (code page 1251).
bool MatchesSearch(std::string_view text, std::string_view pattern);

}  // namespace pp::host
