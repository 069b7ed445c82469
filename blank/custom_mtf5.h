// tCustomMTF5: the order blank of a long-distance call. It adds to tRMTBlank the data the operator
// fills in and the tarification and call handling use: the called side (place, code, phones, name,
// address), the calling side (phones, name), the category, the chosen services and service notes, a
// free message, the talk data, the money of the order, the account currency and input zone, the prior
// service, and the links to the tarification session and to the directories the blank keeps.
//
// The setters normalise comma lists and run their side effects (pending redial numbers, reopening the
// tarification session, the money checks of the service lists); reading a stored text sets the fields
// directly and runs none of them. The blank drives its order's tarification: the session on the
// caller's number, the account session, the two sides' tarifications and the cost and duration
// questions with their per-blank cache (tariff_operations.cpp, service_lists.cpp, side_numbers.cpp).
// It answers the host's reports about the calls of the order, the connection and the talk, and gives
// the host the numbers to dial (call_attachment.cpp, call_tarification.cpp, talk_events.cpp,
// dial_addresses.cpp).
//
// tCustomMTF5Class is the class object of order blanks: it adds the macro help of the order blank and
// the one-line summary of a stored text. Used on the host's thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "blank/rmt_blank.h"
#include "hostlink/directory.h"
#include "platform/rtl/key_list.h"
#include "platform/rtl/string_list.h"

namespace pp::blank {

class tBlankTarSession;
class tBlankTarService;

// The money of the order and of a side as the order blank keeps it.
using rtl::Currency;

class tCustomMTF5 : public tRMTBlank {
 public:
  // See Create in the class description: the fields start empty, the directories and the tariff
  // lists exist only when the identity is known (not both -1), the session comes from
  // CreateTarSession.
  tCustomMTF5(pt_handle hostHandle, pt_handle session, std::int32_t identityHigh, std::int32_t identityLow);
  ~tCustomMTF5() override;

  // --- Storage (stored_text.cpp)
  void SaveToText(std::string &text) override;
  void LoadFromText(std::string_view text) override;
  bool GetStoredText(std::uint8_t *buffer, std::int32_t &capacity, std::int32_t *status) override;
  bool SetStoredText(const char *buffer, std::int32_t length, std::int32_t *status) override;

  // --- Macros (macros.cpp)
  void ExpandMacro(std::int32_t number, std::string_view name, std::string &text, tMacroValue *record,
                   std::string_view format) override;

  // --- Redefined base operations
  void GetInfoText(std::string &text) override;
  void SetInfoText(std::string_view text) override;
  // The window redraws the information panel and the payment display only, when shown: a talk's
  // tick must not refill the fields the operator is typing in.
  void WindowTariffChanged();
  // (category type x 65536 when above 0) + PriorServValue; also stored as the priority field.
  std::int32_t GetPriority() override;
  std::int32_t GetMaxTalkDuration() override;
  std::int32_t GetTalkDuration() override;
  void SetTalkDuration(std::int32_t value) override;
  void GetDestNumber(std::string &text) override;
  void GetCallerNumber(std::string &text) override;
  Currency GetCurrentCost() override;
  void GetDescriptionText(std::int32_t kind, std::string &text) override;
  std::int32_t GetBlankFlags() override;
  void GetSideText(char side, std::int32_t kind, std::string &text) override;
  // --- The sides' tarifications on the host's reports about their calls (call_tarification.cpp)
  // The side's service keeps the call's timing report.
  void CallTariffData(tRMTCall *call) override;
  // The side's tarification closes; side A is priced from the first caller phone again.
  void CallDetached(tRMTCall *call) override;
  void CallChanged(tRMTCall *call, std::int32_t value) override;
  // The side's tarification starts again for the call; true when the money allows a talk.
  bool CallQuery(tRMTCall *call) override;
  // An ended call stops or closes the running tarifications, may archive the blank, and releases
  // calls the host no longer needs.
  void CallStateChanged(tRMTCall *call) override;
  // Dials a side whose call was given a new dial address, and updates a running side with a long
  // tariff step as each step begins.
  void Tick() override;

  // --- Calls attached, the connection and the talk (call_attachment.cpp, talk_events.cpp)
  // A side A call tells the session, prices the order from its own number and puts that number in
  // front of the caller phones.
  void CallAttached(tRMTCall *call) override;
  // A side A call with a new number prices the order from it.
  void CallInfoChanged(tRMTCall *call) override;
  // The talk-time warning; then a side whose pending number the dial address list offers gets its
  // call released and given that number, to be dialled at the next tick.
  bool CheckTalkTimeLeft() override;
  // The connection is set up: the sides' tarifications open where missing, the connect moment is now
  // and the calls that wait for it are dialled.
  void ConnectionEvent() override;
  void TalkStarted() override;
  // Whether the talk may go on: both sides' tarifications exist and the money allows the talk so far.
  bool TalkQuery() override;
  // The talk's timing begins: both sides start their timed tarification from the answer moment and
  // the numbers used are recorded; a side that cannot start breaks the connection.
  void TalkFinished() override;
  // Byte 1: a forced update of both sides; side B failing breaks the connection.
  void TalkEvent(std::uint8_t value) override;
  // The talk has ended: its end time, the running sides updated and marked for closing, then the
  // calls told (ControlCalls) with kind 3 when the money was used up.
  void TalkTimes(std::int32_t kind, std::uint8_t value) override;
  // A blank still in service without a cost goes back to viewing its account.
  void TalkStopped() override;
  // Both calls present and their tarifications fit together.
  bool CanConnect() override;
  // What the calls are told at the end of a talk of `kind`; the order blank tells them nothing (0).
  virtual std::int32_t ControlCalls(std::int32_t kind, std::int32_t value);
  // The side's dial address list, rebuilt on every request: the caller phones (side A), or the
  // destination phones and the destination's special numbers (side B); at most 10 entries.
  hostlink::tRMTDialAddressList *GetDialAddressList(char side) override;
  // The moment the connection was set up (0 outside the span from the connection to the talk), the
  // moment of the talk's beginning, and whether a side must be dialled at the next tick.
  tDateTime ConnectMoment() const { return connectMoment_; }
  tDateTime AnswerMoment() const { return answerMoment_; }
  bool ForcedDial(char side) const { return side == 'A' ? forcedDialA_ : side == 'B' && forcedDialB_; }

  // --- Opening, checks and operations (blank_operations.cpp)
  // History line "Создан оператором"/"Взят оператором" with the operator, status 2, the account opened
  // for viewing when none is open, the directories refreshed.
  void AfterCreate(bool loaded) override;
  bool CanAttachSide(char side) override;
  bool CanDialSide(char side) override;
  bool CanPostpone() override;
  // The completeness test: account, destination, both numbers, tariffs, sides attached or diallable.
  bool CanExecute() override;
  bool Archive(std::int32_t flags) override;
  bool Annul(std::int32_t flags) override;
  bool Postpone() override;
  bool Execute() override;
  // Whether the blank may be annulled; `message` gets the refusal or the last error text.
  virtual bool CheckAnnul(std::string &message);
  // The closing steps: execution time, status 5 or 6, the history line, then the base step (last
  // operator, close time, host notification 0x30015 or 0x30016); the host's answer.
  virtual bool DoArchive(std::int32_t flags);
  virtual bool DoAnnul(std::int32_t flags);
  // Finishes a call whose channel is live and that the host still holds (0x20004 not 0), stamping the
  // end of the side's tarification when `side` names one; the host's answer to the last request.
  virtual bool ReleaseSideCall(tRMTCall *call, char side);
  // Form 1, 2 and 3 of the trimmed number from the host's number-forms directory, each number asked
  // once per blank (the number cache); the trimmed number itself when the directory has no match.
  hostlink::tNumberFormsResult ResolveNumber(std::string_view number) override;
  // The host's number information, asked once per number (the number information cache); -1 when
  // the host has none, none for an empty number.
  std::optional<std::int32_t> GetNumberInfo(std::string_view number) override;

  // --- Order blank operations, in slot order
  // The tarification session of the blank's class; FreeTarSession frees it when present.
  virtual void CreateTarSession();
  virtual void FreeTarSession();
  virtual std::int32_t GetCategType();
  virtual void SetCategType(std::int32_t value);
  virtual void GetDestPlace(std::string &text);
  virtual void GetDestCode(std::string &text);
  virtual void GetDestPhones(std::string &text);
  virtual void GetDestName(std::string &text);
  virtual void GetDestAddress(std::string &text);
  virtual void GetCnctToPhones(std::string &text);
  virtual void GetCnctToName(std::string &text);
  virtual void GetServNotes(std::string &text);
  virtual void GetServices(std::string &text);
  virtual void GetMessage(std::string &text);
  virtual void SetDestPlace(std::string_view text);
  virtual void SetDestCode(std::string_view text);
  // Normalises the comma list; the phones not in the old list become the pending side B number.
  virtual void SetDestPhones(std::string_view text);
  virtual void SetDestName(std::string_view text);
  virtual void SetDestAddress(std::string_view text);
  // Normalises; the phones not in the old list become the pending side A number; when side A has no
  // call and the first phone changed, the tarification session is reopened on the new first phone.
  virtual void SetCnctToPhones(std::string_view text);
  virtual void SetCnctToName(std::string_view text);
  virtual void SetMessage(std::string_view text);
  // Replaced only when the codes differ as a multiset; the tarification may refuse; the prior service
  // values are recomputed.
  virtual void SetServNotes(std::string_view text);
  virtual void SetServices(std::string_view text);
  virtual void GetCallerExtra(std::string &text);
  virtual void SetCallerExtra(std::string_view text);
  virtual void GetDestExtra(std::string &text);
  virtual void SetDestExtra(std::string_view text);
  virtual tDateTime GetTalkTime();
  virtual void SetTalkTime(tDateTime value);
  virtual tDateTime GetTalkEndTime();
  virtual void SetTalkEndTime(tDateTime value);
  virtual Currency GetOrderCost();
  virtual void SetOrderCost(Currency value);
  virtual Currency GetSideACost();
  virtual void SetSideACost(Currency value);
  virtual Currency GetSideBCost();
  virtual void SetSideBCost(Currency value);
  virtual bool GetMarkFlag();
  virtual void SetMarkFlag(bool value);
  // True: callers reload the service lists.
  virtual bool IsTariffChanged();

  // --- The order window's fields, stored as the window commits them (window_fields.cpp)
  struct tWindowFields {
    std::optional<std::int32_t> categType;  // none: kept
    std::string destPlace, destCode, destPhones, destName, destAddress;
    std::string cnctToPhones, cnctToName;
    std::optional<std::int32_t> zakDur;  // none: kept
    tDateTime procTime = 0;
    std::string infoText;
    std::string servNotes, services, message;
  };
  // Stores the values as they are, without the setters: no normalising, lookups, tarification checks,
  // history lines or redial numbers. The information text is the one a blank without a host handle
  // shows.
  void StoreWindowFields(const tWindowFields &fields);

  // --- Account currency and input zone. The names come from the blank's directories when it has
  // them and they know the code, else from the stored fields.
  std::int32_t GetCurrencyCode() const { return currencyCode_; }
  void SetCurrencyCode(std::int32_t code) { currencyCode_ = code; }
  std::string GetCurrencyName() const;
  void SetCurrencyName(std::string_view name) { currencyName_ = name; }
  // The currency name as the blank keeps it (the account line's lower-case name, or as stored).
  const std::string &KeptCurrencyName() const { return currencyName_; }
  std::int32_t GetZoneCode() const { return zoneCode_; }
  void SetZoneCode(std::int32_t code) { zoneCode_ = code; }
  std::string GetZoneName() const;
  void SetZoneName(std::string_view name) { zoneName_ = name; }
  // The directories (none for a blank created without identity); filled when the blank is opened.
  std::vector<hostlink::tCodedName> *CurrencyList() { return currencies_ ? &*currencies_ : nullptr; }
  std::vector<hostlink::tCodedName> *ZoneList() { return zones_ ? &*zones_ : nullptr; }
  // Empties the directories the blank has and loads them from the host; a failed load leaves its
  // directory empty, so the names come from the stored fields.
  void RefreshDirectories();

  // --- Prior service values (derived from the chosen codes and the offered list)
  const std::string &GetPriorService() const { return priorService_; }
  std::int32_t GetPriorServValue() const { return priorServValue_; }
  std::int32_t GetServFlagsValue() const { return servFlagsValue_; }
  // The offered service and note codes with their attribute words; none for a blank created without
  // identity (treated as empty).
  rtl::tStringList *TariffServiceList() { return tariffServices_ ? &*tariffServices_ : nullptr; }
  // The chosen service notes followed by the chosen services, as one comma list (valid until a list
  // changes).
  const std::string &GetServiceCodes();

  // --- Numbers of the two sides (side_numbers.cpp)
  // As dialled: the number of the side's call while the call answers 0 to query 0x20019 and its dial
  // address entry is no special number; else the first caller phone (side A), or the first
  // destination phone after the long-distance prefix and the code; without a phone, once a special
  // number is known, the prefix and the code, or that special number when there is no code (side B).
  virtual std::string GetSideANumber();
  virtual std::string GetSideBNumber();
  // As the tarification is asked about them: form 2 of ResolveNumber (side B with the long-distance
  // prefix and code in front); empty for side A without a number.
  virtual std::string GetSideATariffNumber();
  virtual std::string GetSideBTariffNumber();

  // --- Redial numbers and the destination lookup
  const std::string &PendingSideANumber() const { return pendingA_; }
  const std::string &PendingSideBNumber() const { return pendingB_; }
  void ClearPendingSideANumber() { pendingA_.clear(); }
  void ClearPendingSideBNumber() { pendingB_.clear(); }
  bool SpecialNumbersStale() const { return specialNumbersStale_; }
  void SetSpecialNumbersStale(bool value) { specialNumbersStale_ = value; }
  // The four special number lists of the destination, in the order of their kinds.
  const std::array<std::string, 4> &SpecialNumbers() const { return specialNumbers_; }
  std::int32_t GetDestinationNumber() const { return destinationNumber_; }
  // While the special numbers are stale: clears them and the flag and, with a destination code,
  // looks the place up in the host's directory (long-distance prefix + code). Run by the checks and
  // operations that hand the order over for dialling.
  void LookupDestination();
  // Looks a place code up in the host's directory (long-distance prefix + code) for the window: the
  // place's names are appended to `names` and, when found, the place's special numbers and
  // destination number become the blank's. Answers the lookup's result code (0 when found).
  std::int32_t LookupPlaceCode(std::string_view code, std::vector<std::string> &names);
  void ClearSpecialNumbers();

  // --- Caches of the number lookups (key lists, one line per number)
  rtl::tKeyList &NumberCache() { return numberCache_; }
  rtl::tKeyList &NumberInfoCache() { return numberInfoCache_; }
  // Answers of tariff queries by key; none for a blank created without identity.
  rtl::tKeyList *TariffCache() { return tariffCache_ ? &*tariffCache_ : nullptr; }
  tBlankTarSession *TarSession() { return tarSession_.get(); }
  std::int32_t TariffParameter() const { return tariffParameter_; }

  // --- Tarification of the order blank (tariff_operations.cpp). Prices and durations always come
  // from the tarification; the blank asks, caches the answers per minute in its tariff cache, and
  // combines them. Without a tarification context every question answers "no tariff".
  // The session's account mode: 0 none, 1 view, 2 active.
  std::int32_t GetAccountMode();
  // Opens the account session in active or view mode. On success the account line goes to the
  // information panel (and an active account sets the mark flag); the offered lists are refreshed
  // when the account changed or the session came or went; LastError holds the host's text for the
  // status (empty on status 0). Refreshes the window.
  bool Authorize(bool active);
  // Opens the account the blank's class names, for viewing or for charging; the status word goes to
  // `status` (may be null). The order blank has no account of its own: false with status 0.
  virtual bool OpenAccountSession(bool view, std::int32_t *status);
  // The information line of the account session; the order blank has none (empty).
  virtual std::string BuildAccountInfo();
  // Reopens the tarification session on a calling number (request 5); a new zone empties the number
  // cache and the tariff cache.
  void OpenTarSession(std::string_view number);
  // The moment tariffs are asked for: the talk start, else the connect moment, else the later of the
  // ordered time and now.
  tDateTime GetTariffTime();
  // Cost of a talk of `duration` seconds on side A or B, asked through the tariff cache (key "1_").
  Currency QueryCost(std::int32_t duration, std::string_view tariffNumber, std::int32_t *status, bool sideA,
                     std::string_view codes, tDateTime moment);
  // Longest talk the money allows for the two numbers and the codes, through the cache (key "3_").
  std::int32_t QueryBothMaxDuration(std::string_view sideBNumber, std::int32_t *status, std::string_view sideANumber,
                                    std::string_view codes, tDateTime moment);
  // Longest talk the money allows now (-1: nothing to ask), with the status word of the question.
  std::int32_t GetMaxDuration(std::int32_t *status);
  // Cost of side B with the services and of both sides for a talk of `duration` seconds; -1.0 each
  // when unknown, and always without an account session.
  void EstimateCost(std::int32_t duration, Currency &sideB, Currency &total);
  // What the window shows as the order's cost for a talk of `duration` seconds (never negative).
  Currency EstimateDue(std::int32_t duration);
  // Cost of one minute on side A from the workstation's own number.
  Currency GetSideAMinuteCost();
  // Opens a side's tarification now; none (and LastError set) when the tarification refuses.
  std::unique_ptr<tBlankTarService> CreateTarService(std::string_view callNumber, std::string_view tariffNumber,
                                                     bool sideA, std::int32_t channel, std::string_view codes);
  // Open the side's tarification for its attached call; answer whether the side has a service.
  bool StartSideATar();
  bool StartSideBTar();
  // A running side is told the talk duration with the stop reason kept for its close; an only-opened
  // side is closed at once with duration 0.
  void StopSideATar(std::int32_t reason);
  void StopSideBTar(std::int32_t reason);
  // Closes the side's tarification (a cancellation adds 501 to the reason) and adds its cost to the
  // side's accumulated cost.
  void CloseSideATar(std::int32_t duration, std::string_view codes, bool cancel);
  void CloseSideBTar(std::int32_t duration, std::string_view codes, bool cancel);
  // Forced update of the running sides with the talk duration.
  void UpdateRunningTar();
  // Makes sure the ordered services are being charged on side B and the money covers them.
  bool StartServiceCharge();
  // Charges the ordered services once, when no side B tarification exists: their one-off price joins
  // side B's cost, without a debit from the account. A blank charges them this way only once.
  bool ChargeServicesOnce();
  // What the tarification debited from the account for this order: the closed sides' costs (an
  // unknown cost, negative, is none), less the services charged once, which the account never paid.
  Currency GetAccountCharges() const {
    return std::max(sideACost_, Currency()) + std::max(sideBCost_, Currency()) -
           servicesChargedOnce_.value_or(Currency());
  }
  // Offers the codes to a running side B tarification. Answers false when no side B tarification
  // runs; otherwise `accepted` tells whether the money still covers the talk with them.
  bool UpdateSideBServices(std::string_view codes, bool &accepted);
  // Text of the blank's last tarification error (the host's text for the kind and the error code).
  std::string GetTarErrorText();
  tBlankTarService *SideAService() { return sideA_.service.get(); }
  tBlankTarService *SideBService() { return sideB_.service.get(); }
  std::int32_t CloseReasonA() const { return sideA_.closeReason; }
  std::int32_t CloseReasonB() const { return sideB_.closeReason; }

  // --- Offered service and note lists (service_lists.cpp)
  // Reads the offered list again (request 70, only with an account session) and drops the chosen codes
  // it no longer offers.
  void RefreshServiceLists();
  // The offered service codes (groups 16 to 999) or note codes (1000 to 1999), in offered order;
  // `target` is cleared first. Answers the count.
  std::int32_t GetAllowedServices(rtl::tStringList &target);
  std::int32_t GetAllowedNotes(rtl::tStringList &target);
  // The state of a side's tarification service (0 none, 1 opened, 2 running, 3 running after a final
  // update), its current cost, and the stamping of the end of its call.
  std::int32_t GetSideTarState(char side);
  Currency GetSideTarCost(char side);
  void StampSideTarEnd(char side);

 protected:
  // The information template of the blank's class (placeholders filled from the information values).
  virtual std::string LoadInfoTemplate();
  // The zone the number-forms directory is asked with: the zone of the tarification session once it
  // is open, else the input zone of the order. The one place that chooses it; asked only when a number
  // is not in the number cache yet.
  virtual std::int32_t GetLookupZone();
  // The class's own session; tCustomMTF5 creates the plain one.
  virtual std::unique_ptr<tBlankTarSession> NewTarSession();
  // The kept information text (the last account line, or as read from a stored text).
  void SetKeptInfoText(std::string_view text) { keptInfoText_ = text; }
  // The new services or notes list after the class's own money check (the call-office blank may
  // keep the old one).
  virtual std::string CheckServiceMoney(const std::string &current, const std::string &proposed, bool notes);
  // Sets the services (notes = false) or the service notes field with the checks of the order blank.
  void ChangeServiceList(std::string_view text, bool notes);
  // Archived or annulled.
  bool IsClosed() { return GetStatus() == stArchived || GetStatus() == stAnnulled; }
  // Whether a mark goes on without the money checks: the tarification cannot price the order at all
  // and it holds no talk, so nothing can run on the mark, and an annulment, which hands such an
  // order's money back, wants one.
  bool MarkNeedsNoMoney(bool notes);
  // Recomputes PriorService, PriorServValue and ServFlagsValue from the chosen codes.
  void RecomputePriority();
  // The field a list setter works on.
  std::string &ServiceListField(bool notes) { return notes ? servNotes_ : services_; }

 private:
  friend class tCustomMTF5Class;

  // One side's tarification: the service while it lives and the reason it will be closed with.
  struct tSideTar {
    std::unique_ptr<tBlankTarService> service;
    std::int32_t closeReason = 0;
  };
  tSideTar &SideTar(bool sideA) { return sideA ? sideA_ : sideB_; }
  void KeepCallTimes(tRMTCall *call);
  void CloseForCall(tRMTCall *call, bool reopenAlways);
  bool ResumeSideDuringTalk(bool sideA, tRMTCall &call);
  void ReleaseEndedSideB(tRMTCall &call, std::int32_t state);
  void EndSideACall(tRMTCall &call, std::int32_t state);
  // Reopens the tarification session with the data a side A call brings itself (request 5).
  void OpenTarSessionForCall(tRMTCall &call);
  // Gives the side's call the entry of its first pending number, when the side may still be dialled
  // and its list offers that number; true when it did.
  bool SwitchToPendingNumber(char side);
  // Starts the timed tarification of a side at `moment`; false when a request fails.
  bool StartTimedSide(bool sideA, tDateTime moment);
  void BreakConnection();
  // The moment text of the cache minute of `moment`.
  const std::string &CacheStamp(tDateTime moment);
  bool StartSideTar(bool sideA);
  void StopSideTar(bool sideA, std::int32_t reason);
  void CloseSideTar(bool sideA, std::int32_t duration, std::string_view codes, bool cancel);
  // The running service of a side, or null.
  tBlankTarService *RunningService(bool sideA);
  void AddSideCost(bool sideA, Currency cost);
  std::int32_t AllowedCodes(rtl::tStringList &target, std::int32_t firstGroup, std::int32_t lastGroup);

  std::int32_t categType_ = -1;
  std::string destPlace_;
  std::string destCode_;
  std::string destPhones_;
  std::string destName_;
  std::string destAddress_;
  std::string cnctToPhones_;
  std::string cnctToName_;
  std::string servNotes_;
  std::string services_;
  std::string message_;
  bool markFlag_ = false;
  std::string callerExtra_;
  std::string destExtra_;
  tDateTime talkTime_ = 0;
  tDateTime talkEndTime_ = 0;
  std::int32_t talkDuration_ = 0;
  Currency orderCost_;
  Currency sideACost_;
  Currency sideBCost_;
  std::optional<Currency> servicesChargedOnce_;  // not stored: priced and charged in one closing
  bool forcedDialA_ = false;
  bool forcedDialB_ = false;
  bool specialNumbersStale_ = true;
  std::array<std::string, 4> specialNumbers_;
  std::int32_t destinationNumber_ = 0;
  std::unique_ptr<tBlankTarSession> tarSession_;
  std::optional<rtl::tStringList> tariffServices_;
  rtl::tKeyList numberCache_;
  rtl::tKeyList numberInfoCache_;
  std::optional<rtl::tKeyList> tariffCache_;
  tSideTar sideA_;
  tSideTar sideB_;
  // The key of the last tariff cache question and the moment text of the minute asked about, kept so
  // that asking again needs no new memory.
  std::string cacheKey_;
  tDateTime stampMoment_ = -1;
  std::string stamp_;
  // The joined service codes and the lists they were joined from.
  std::string serviceCodes_;
  std::string codesOfNotes_;
  std::string codesOfServices_;
  tDateTime connectMoment_ = 0;
  std::optional<std::vector<hostlink::tCodedName>> currencies_;
  std::int32_t currencyCode_ = -1;
  std::string currencyName_;
  std::optional<std::vector<hostlink::tCodedName>> zones_;
  std::int32_t zoneCode_ = -1;
  std::string zoneName_;
  std::string pendingB_;
  std::string pendingA_;
  std::string keptInfoText_;
  std::int32_t tariffParameter_ = 12;
  tDateTime answerMoment_ = 0;
  std::string infoTemplate_;
  std::string priorService_;
  std::int32_t priorServValue_ = 0;
  std::int32_t servFlagsValue_ = 0;
  rtl::tStringList infoValues_;
};

// The class object of order blanks: their macro help and the summary line of a stored text. A payment
// type's class object derives from it and gives the payment type, the short name and Create.
class tCustomMTF5Class : public tRMTBlankClass {
 public:
  // The base help, then the order blank's lines.
  void GetMacroHelp(std::int32_t templateId, std::string &text) const override;
  // One line for the host's list of stored orders, built on a temporary blank of the class: calling
  // number, called place and number, the short name and the category or prior service. Empty when
  // anything fails.
  void GetStoredTextSummary(std::string_view storedText, std::string &text) const override;
};

// The first item of a comma list, trimmed; empty for an empty list.
std::string FirstCommaItem(std::string_view list);
// The long-distance prefix put before place codes (host text setting 111, "8" when the host does not
// answer).
std::string LongDistancePrefix();

// Appends `lines` to `text` after a CR LF, or sets them when `text` is empty: how each class adds its
// macro help to its parent's.
void AppendHelpLines(std::string &text, std::string_view lines);

}  // namespace pp::blank
