// tMemoryStore: the host model's data kept in memory, for tests; tSqliteStore keeps it in a database.
#pragma once

#include <map>
#include <utility>

#include "host/store/host_store.h"

namespace pp::host {

// Answers the same calls by the same rules as tSqliteStore: the first added wins among equal
// prefixes, directories and accounts are listed in the order added, orders by number. A change to
// one of these rules belongs in both stores, or a test run on this one no longer tells how the
// database behaves.
class tMemoryStore final : public tHostStore {
 public:
  // Forgets the live objects (the current session, sessions, calls, connections and the host's
  // records of its blanks), as a host that stops loses them, and keeps the rest.
  void ForgetLiveObjects();

  std::optional<std::int32_t> Setting(std::int32_t number) const override;
  void SetSetting(std::int32_t number, std::int32_t value) override;
  std::optional<std::string> SettingText(std::int32_t number) const override;
  void SetSettingText(std::int32_t number, std::string text) override;
  std::optional<std::string> ChannelText(std::int32_t channel, std::int32_t attribute) const override;
  void SetChannelText(std::int32_t channel, std::int32_t attribute, std::string text) override;
  std::optional<std::int32_t> NumberCheck(std::string_view number) const override;
  void SetNumberCheck(std::string number, std::int32_t value) override;
  std::optional<std::string> ErrorText(std::int32_t tarKind, std::int32_t code) const override;
  void SetErrorText(std::int32_t tarKind, std::int32_t code, std::string text) override;
  std::optional<std::string> PrintTemplate(std::int32_t id) const override;
  void SetPrintTemplate(std::int32_t id, std::string text) override;

  void AddPlace(tPlace place) override;
  std::optional<tPlace> FindPlaceByCode(std::string_view code) const override;
  std::vector<tPlace> FindPlacesByName(std::string_view text, std::size_t limit) const override;
  void AddSubscriber(tSubscriber subscriber) override;
  std::vector<tSubscriber> FindSubscribers(std::string_view name, std::size_t limit) const override;
  void AddCurrency(tCodedName currency) override;
  std::vector<tCodedName> Currencies() const override;
  void AddInputZone(tCodedName zone) override;
  std::vector<tCodedName> InputZones() const override;
  void AddNumberForm(tNumberForm form) override;
  std::optional<tNumberForm> FindNumberForm(std::int32_t zone, std::string_view number) const override;
  void SetNumberInfo(std::string number, tNumberInfo info) override;
  std::optional<tNumberInfo> NumberInfo(std::string_view number) const override;

  void AddTariff(tTariff tariff) override;
  std::optional<tTariff> FindTariff(std::string_view number) const override;
  void AddZone(tZone zone) override;
  std::optional<tZone> FindZone(std::string_view number) const override;
  void AddTarService(tTarService service) override;
  std::vector<tTarService> TarServices(std::int32_t paymentType) const override;
  std::optional<tTarService> FindTarService(std::int32_t paymentType, std::string_view code) const override;
  void PutAccount(const tAccount &account) override;
  std::optional<rtl::Currency> OpeningBalance(std::int32_t id) const override;
  std::optional<tAccount> Account(std::int32_t id) const override;
  std::vector<tAccount> Accounts() const override;

  pt_handle CurrentSession() const override { return currentSession_; }
  void SetCurrentSession(pt_handle session) override { currentSession_ = session; }
  std::optional<tSession> Session(pt_handle handle) const override;
  void PutSession(const tSession &session) override;
  std::optional<tCall> Call(pt_handle handle) const override;
  void PutCall(const tCall &call) override;
  std::optional<tConnection> Connection(pt_handle handle) const override;
  void PutConnection(const tConnection &connection) override;
  std::optional<tHostBlank> Blank(pt_handle handle) const override;
  std::optional<tHostBlank> BlankWithTarContext(std::int32_t low, std::int32_t high) const override;
  void PutBlank(const tHostBlank &blank) override;

  std::optional<tStoredOrder> Order(std::int32_t number) const override;
  std::vector<tStoredOrder> Orders() const override;
  // The events are optional: a save that moves no money leaves the journal as it was.
  void PutOrder(const tStoredOrder &order, const std::vector<tMoneyEvent> &events = {}) override;
  // Each call uses up a number, whether or not an order is then stored under it.
  std::int32_t NextOrderNumber() override;
  std::int64_t AddPrinted(tPrintedDocument document) override;
  std::vector<tPrintedDocument> Printed(std::int32_t orderNumber) const override;
  std::int64_t OpenOperatorSession(std::int32_t operatorNumber, double time) override;
  void CloseOperatorSession(std::int64_t id, double time) override;
  std::vector<tOperatorSession> OperatorSessions() const override;
  // Takes the account with its balance already changed; the event's amount is not applied to it
  // here.
  std::int64_t PostMoney(tMoneyEvent event, const tAccount *account) override;
  std::vector<tMoneyEvent> Journal() const override;
  void PutRunningSide(const tRunningSide &side) override;
  std::vector<tRunningSide> RunningSides() const override;
  // Both pointers may be null: a side may end without a charge, and a charge may come without an
  // account to store.
  void EndRunningSide(std::int32_t serviceId, const tMoneyEvent *charge, const tAccount *account) override;

 private:
  std::map<std::int32_t, std::int32_t> settings_;
  std::map<std::int32_t, std::string> settingTexts_;
  std::map<std::pair<std::int32_t, std::int32_t>, std::string> channelTexts_;
  // Needs the transparent order: NumberCheck asks with a string_view, which would not compile
  // against a map with the default order. The same holds for numberInfo_.
  std::map<std::string, std::int32_t, std::less<>> numberChecks_;
  std::map<std::pair<std::int32_t, std::int32_t>, std::string> errorTexts_;
  std::map<std::int32_t, std::string> printTemplates_;
  std::vector<tPlace> places_;
  std::vector<tSubscriber> subscribers_;
  std::vector<tCodedName> currencies_;
  std::vector<tCodedName> inputZones_;
  // Searched from front to back, as are the tariffs and zones. The order of adding decides between
  // equal prefixes, so these lists must not be sorted.
  std::vector<tNumberForm> numberForms_;
  std::map<std::string, tNumberInfo, std::less<>> numberInfo_;
  std::vector<tTariff> tariffs_;
  std::vector<tZone> zones_;
  std::vector<tTarService> tarServices_;
  // A vector and not a map by id, so that Accounts lists them in the order first put.
  std::vector<tAccount> accounts_;
  // By account id; an entry is written when the account is first put and is not touched after.
  std::map<std::int32_t, rtl::Currency> openings_;
  // 0 until a session is set, and again after ForgetLiveObjects.
  pt_handle currentSession_ = 0;
  std::map<pt_handle, tSession> sessions_;
  std::map<pt_handle, tCall> calls_;
  std::map<pt_handle, tConnection> connections_;
  // By handle, though BlankWithTarContext looks through them for a pair of values and takes the
  // lowest handle that fits.
  std::map<pt_handle, tHostBlank> blanks_;
  // The map's order is what makes Orders answer by ascending number.
  std::map<std::int32_t, tStoredOrder> orders_;
  // The highest order number stored or handed out so far; it only grows.
  std::int32_t lastOrderNumber_ = 0;
  // Ids are positions plus one, so documents must not be removed; operatorSessions_ is numbered
  // the same way.
  std::vector<tPrintedDocument> printed_;
  std::vector<tOperatorSession> operatorSessions_;
  // Only added to: the next id comes from the size, so removing an event would give an id out
  // twice.
  std::vector<tMoneyEvent> journal_;
  // By service id, so an update replaces the side's earlier record and one entry stands for one
  // side.
  std::map<std::int32_t, tRunningSide> runningSides_;
};

}  // namespace pp::host
