// tCustomMTF5: the order blank of a long-distance call. It adds to tRMTBlank the data the operator
// fills in and the tarification and call handling use: the called side (place, code, phones, name,
// address), the calling side (phones, name), the category, the chosen services and service notes, a
// free message, the talk data, the money of the order, the account currency and input zone, the prior
// service, and the links to the tarification session and to the directories the blank keeps.
//
// The setters normalise comma lists and run their side effects (pending redial numbers, reopening the
// tarification session, the money checks of the service lists); reading a stored text sets the fields
// directly and runs none of them. The tarification operations the order blank drives (cost and
// duration queries, account session, side services) are declared here under their lasting names; see
// tariff_operations.cpp for what each answers while the blank has no tarification behind it.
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
  // Opening by the host: after the base, the currency and input zone directories are loaded anew.
  void AfterCreate(bool loaded) override;
  // With no destination phone, the destination's special numbers are looked up first: they are what
  // side B is dialled with then.
  bool CanExecute() override;
  // Hands the order to the host for dialling (request 0x30019). Without a connection the special
  // numbers are looked up first and the pending redial numbers dropped: the host dials from the lists.
  bool Execute() override;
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

  // --- Account currency and input zone. The names come from the blank's directories when it has
  // them and they know the code, else from the stored fields.
  std::int32_t GetCurrencyCode() const { return currencyCode_; }
  void SetCurrencyCode(std::int32_t code) { currencyCode_ = code; }
  std::string GetCurrencyName() const;
  void SetCurrencyName(std::string_view name) { currencyName_ = name; }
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
  // The chosen service notes followed by the chosen services, as one comma list.
  std::string GetServiceCodes();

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

  // --- Caches of the number lookups (key lists, one line per number)
  rtl::tKeyList &NumberCache() { return numberCache_; }
  rtl::tKeyList &NumberInfoCache() { return numberInfoCache_; }
  // Answers of tariff queries by key; none for a blank created without identity.
  rtl::tKeyList *TariffCache() { return tariffCache_ ? &*tariffCache_ : nullptr; }
  tBlankTarSession *TarSession() { return tarSession_.get(); }
  std::int32_t TariffParameter() const { return tariffParameter_; }

  // --- Tarification operations of the order blank (tariff_operations.cpp)
  // The session's account mode: 0 none, 1 view, 2 active.
  std::int32_t GetAccountMode();
  // Reopens the tarification session on a calling number.
  void OpenTarSession(std::string_view number);
  // Longest talk the money allows now, with the status word of the question.
  std::int32_t GetMaxDuration(std::int32_t *status);
  // Cost of side B with the services and of both sides for a talk of `duration` seconds; -1.0 each
  // when unknown.
  void EstimateCost(std::int32_t duration, Currency &sideB, Currency &total);
  // Offers the codes to a running side B tarification. Answers false when no side B tarification
  // runs; otherwise `accepted` tells whether the money still covers the talk with them.
  bool UpdateSideBServices(std::string_view codes, bool &accepted);
  // Text of the blank's last tarification error (the host's text for the kind and the error code).
  std::string GetTarErrorText();

 protected:
  // The information template of the blank's class (placeholders filled from the information values).
  virtual std::string LoadInfoTemplate();
  // The zone the number-forms directory is asked with: the input zone of the order. The one place that
  // chooses it; asked only when a number is not in the number cache yet.
  virtual std::int32_t GetLookupZone();
  // The class's own session; tCustomMTF5 creates the plain one.
  virtual std::unique_ptr<tBlankTarSession> NewTarSession();
  // The new services or notes list after the class's own money check (the call-office blank may
  // keep the old one).
  virtual std::string CheckServiceMoney(const std::string &current, const std::string &proposed, bool notes);
  // Sets the services (notes = false) or the service notes field with the checks of the order blank.
  void ChangeServiceList(std::string_view text, bool notes);
  // Recomputes PriorService, PriorServValue and ServFlagsValue from the chosen codes.
  void RecomputePriority();
  // The field a list setter works on.
  std::string &ServiceListField(bool notes) { return notes ? servNotes_ : services_; }

 private:
  friend class tCustomMTF5Class;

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
