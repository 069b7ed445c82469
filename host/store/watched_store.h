// tWatchedStore: another store, as it is, that notes what changes in its money: the orders written,
// the journal's new events, the documents printed, the running sides and the accounts. A host that
// proves its money after every step reads only what changed (ledger.h, tLedgerBook) instead of the
// whole store each time. Everything is passed on to the store underneath, which keeps it; the notes
// are only of what went through this one.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "host/store/host_store.h"

namespace pp::host {

// What changed in a store's money since the changes were last taken.
struct tStoreChanges {
  // A set, so an order written twice and printed once between two takes is listed once. It is read
  // out by ascending number, which says nothing about the order of the writes.
  std::set<std::int32_t> orders;    // written (PutOrder) or printed for (AddPrinted)
  // Filled by PutOrder, PostMoney and EndRunningSide. Equal events are all kept, unlike repeated
  // order numbers: PutOrder for order 7 with two events, then AddPrinted for order 7, leaves
  // orders {7} and two events.
  std::vector<tMoneyEvent> events;  // journalled, in order
  // Raised when a side is put or ended. It does not say which side, so a reader has to ask
  // RunningSides() again.
  bool runningSides = false;
  // Raised by PutAccount, and by PostMoney and EndRunningSide when they are given an account.
  // PutOrder takes no account and leaves the flag as it was.
  bool accounts = false;
};

// The overrides with a body here are plain forwards; those only declared here forward and also
// note the change. A new override that writes orders, events, running sides or accounts belongs to
// the second group, or TakeChanges() would miss it.
class tWatchedStore final : public tHostStore {
 public:
  // Keeps a reference and no copy, so the inner store must outlive this object. The notes start
  // empty: what the inner store already holds is not reported, and a reader needs one full read
  // before it can rely on the changes alone.
  explicit tWatchedStore(tHostStore &inner) : inner_(inner) {}

  // The changes since the last call; the notes start again empty.
  tStoreChanges TakeChanges();

  std::vector<std::string> FindDamage() const override { return inner_.FindDamage(); }
  std::optional<std::int32_t> Setting(std::int32_t number) const override { return inner_.Setting(number); }
  // Settings, texts and directory entries have no field in tStoreChanges, so writing them leaves
  // the next TakeChanges() result as it was.
  void SetSetting(std::int32_t number, std::int32_t value) override { inner_.SetSetting(number, value); }
  std::optional<std::string> SettingText(std::int32_t number) const override { return inner_.SettingText(number); }
  void SetSettingText(std::int32_t number, std::string text) override {
    // The text arrives by value and is moved on, so this layer costs a move and no second copy.
    // The other by-value arguments below are handled the same way.
    inner_.SetSettingText(number, std::move(text));
  }
  std::optional<std::string> ChannelText(std::int32_t channel, std::int32_t attribute) const override {
    return inner_.ChannelText(channel, attribute);
  }
  void SetChannelText(std::int32_t channel, std::int32_t attribute, std::string text) override {
    inner_.SetChannelText(channel, attribute, std::move(text));
  }
  std::optional<std::int32_t> NumberCheck(std::string_view number) const override { return inner_.NumberCheck(number); }
  void SetNumberCheck(std::string number, std::int32_t value) override {
    inner_.SetNumberCheck(std::move(number), value);
  }
  std::optional<std::string> ErrorText(std::int32_t tarKind, std::int32_t code) const override {
    return inner_.ErrorText(tarKind, code);
  }
  void SetErrorText(std::int32_t tarKind, std::int32_t code, std::string text) override {
    inner_.SetErrorText(tarKind, code, std::move(text));
  }
  std::optional<std::string> PrintTemplate(std::int32_t id) const override { return inner_.PrintTemplate(id); }
  void SetPrintTemplate(std::int32_t id, std::string text) override { inner_.SetPrintTemplate(id, std::move(text)); }
  void AddPlace(tPlace place) override { inner_.AddPlace(std::move(place)); }
  std::optional<tPlace> FindPlaceByCode(std::string_view code) const override { return inner_.FindPlaceByCode(code); }
  std::vector<tPlace> FindPlacesByName(std::string_view text, std::size_t limit) const override {
    return inner_.FindPlacesByName(text, limit);
  }
  void AddSubscriber(tSubscriber subscriber) override { inner_.AddSubscriber(std::move(subscriber)); }
  std::vector<tSubscriber> FindSubscribers(std::string_view name, std::size_t limit) const override {
    return inner_.FindSubscribers(name, limit);
  }
  void AddCurrency(tCodedName currency) override { inner_.AddCurrency(std::move(currency)); }
  std::vector<tCodedName> Currencies() const override { return inner_.Currencies(); }
  void AddInputZone(tCodedName zone) override { inner_.AddInputZone(std::move(zone)); }
  std::vector<tCodedName> InputZones() const override { return inner_.InputZones(); }
  void AddNumberForm(tNumberForm form) override { inner_.AddNumberForm(std::move(form)); }
  std::optional<tNumberForm> FindNumberForm(std::int32_t zone, std::string_view number) const override {
    return inner_.FindNumberForm(zone, number);
  }
  void SetNumberInfo(std::string number, tNumberInfo info) override {
    inner_.SetNumberInfo(std::move(number), std::move(info));
  }
  std::optional<tNumberInfo> NumberInfo(std::string_view number) const override { return inner_.NumberInfo(number); }
  void AddTariff(tTariff tariff) override { inner_.AddTariff(std::move(tariff)); }
  std::optional<tTariff> FindTariff(std::string_view number) const override { return inner_.FindTariff(number); }
  void AddZone(tZone zone) override { inner_.AddZone(std::move(zone)); }
  std::optional<tZone> FindZone(std::string_view number) const override { return inner_.FindZone(number); }
  void AddTarService(tTarService service) override { inner_.AddTarService(std::move(service)); }
  std::vector<tTarService> TarServices(std::int32_t paymentType) const override {
    return inner_.TarServices(paymentType);
  }
  std::optional<tTarService> FindTarService(std::int32_t paymentType, std::string_view code) const override {
    return inner_.FindTarService(paymentType, code);
  }
  void PutAccount(const tAccount &account) override;
  std::optional<rtl::Currency> OpeningBalance(std::int32_t id) const override { return inner_.OpeningBalance(id); }
  // Reads are answered by the inner store and never from the notes, so taking the changes, or
  // leaving them untaken, does not alter what a reader gets.
  std::optional<tAccount> Account(std::int32_t id) const override { return inner_.Account(id); }
  std::vector<tAccount> Accounts() const override { return inner_.Accounts(); }
  pt_handle CurrentSession() const override { return inner_.CurrentSession(); }
  void SetCurrentSession(pt_handle session) override { inner_.SetCurrentSession(session); }
  std::optional<tSession> Session(pt_handle handle) const override { return inner_.Session(handle); }
  void PutSession(const tSession &session) override { inner_.PutSession(session); }
  std::optional<tCall> Call(pt_handle handle) const override { return inner_.Call(handle); }
  void PutCall(const tCall &call) override { inner_.PutCall(call); }
  std::optional<tConnection> Connection(pt_handle handle) const override { return inner_.Connection(handle); }
  void PutConnection(const tConnection &connection) override { inner_.PutConnection(connection); }
  std::optional<tHostBlank> Blank(pt_handle handle) const override { return inner_.Blank(handle); }
  std::optional<tHostBlank> BlankWithTarContext(std::int32_t low, std::int32_t high) const override {
    return inner_.BlankWithTarContext(low, high);
  }
  // Putting a blank is not noted, even when its text holds money; an order enters the notes
  // through PutOrder or AddPrinted.
  void PutBlank(const tHostBlank &blank) override { inner_.PutBlank(blank); }
  std::optional<tStoredOrder> Order(std::int32_t number) const override { return inner_.Order(number); }
  std::vector<tStoredOrder> Orders() const override { return inner_.Orders(); }
  // Default arguments follow the static type: this one serves calls made on a tWatchedStore, while
  // a call through a tHostStore reference uses what is declared there. Without events only the
  // order's number is noted.
  void PutOrder(const tStoredOrder &order, const std::vector<tMoneyEvent> &events = {}) override;
  // Handing out a number is no noted change; the number appears in the notes once an order or a
  // printed document is stored under it.
  std::int32_t NextOrderNumber() override { return inner_.NextOrderNumber(); }
  // The note holds the document's order number and not the returned id, so a reader finds the
  // document through Printed().
  std::int64_t AddPrinted(tPrintedDocument document) override;
  std::vector<tPrintedDocument> Printed(std::int32_t orderNumber) const override { return inner_.Printed(orderNumber); }
  std::int64_t OpenOperatorSession(std::int32_t operatorNumber, double time) override {
    return inner_.OpenOperatorSession(operatorNumber, time);
  }
  void CloseOperatorSession(std::int64_t id, double time) override { inner_.CloseOperatorSession(id, time); }
  std::vector<tOperatorSession> OperatorSessions() const override { return inner_.OperatorSessions(); }
  // The event is noted whether or not an account comes with it; a null account just leaves the
  // accounts flag alone.
  std::int64_t PostMoney(tMoneyEvent event, const tAccount *account) override;
  std::vector<tMoneyEvent> Journal() const override { return inner_.Journal(); }
  void PutRunningSide(const tRunningSide &side) override;
  std::vector<tRunningSide> RunningSides() const override { return inner_.RunningSides(); }
  // Both pointers may be null, and then only runningSides is raised. A charge is copied into the
  // notes, so the caller's event need not outlive the call.
  void EndRunningSide(std::int32_t serviceId, const tMoneyEvent *charge, const tAccount *account) override;

 private:
  tHostStore &inner_;
  // Grows with every noted write until TakeChanges() empties it. No lock guards it, so writes and
  // TakeChanges() must not run at the same time.
  tStoreChanges changes_;
};

}  // namespace pp::host
