// tRMTBlank: the base of every order blank the plug-in keeps for the host. One object stands for each
// blank the host has opened (module message 2 creates it, module message 1 frees it). It holds what
// every payment type needs: the order number and times, the status, the operators, the ordered talk
// duration, the history, the information text, the last refusal, the link to the blank window and to
// the host objects the blank belongs to.
//
// Everything goes through the virtual operations below, in the slot order of the blank's operation
// table; derived blanks redefine them. The dispatchers of the host link and the windows use a blank
// only through these operations. Every request to the host falls back to the value named at the
// operation and never raises. Class-level operations live on the class object (tRMTBlankClass).
// Used on the host's thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "blank/blank_class.h"
#include "blank/blank_history.h"
#include "hostlink/dial_address.h"
#include "hostlink/internal_class.h"
#include "hostlink/number_lookup.h"
#include "hostlink/param_block.h"
#include "hostlink/tar_context.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"

namespace pp::hostlink {
class tRMTCall;
class tRMTConn;
class tRMTSession;
}  // namespace pp::hostlink

namespace pp::blank {

class tBlankWindowLink;
class tMacroValue;

using hostlink::tRMTCall;
using hostlink::tRMTConn;
using hostlink::tRMTSession;
using tDateTime = rtl::tDateTime;

// Blank status codes.
inline constexpr std::int32_t stNotActivated = -1;
inline constexpr std::int32_t stPostponed = 1;
inline constexpr std::int32_t stInService = 2;
inline constexpr std::int32_t stArchived = 5;
inline constexpr std::int32_t stAnnulled = 6;

class tRMTBlank : public hostlink::tInternalClass {
 public:
  // Create: the host handle names the blank in its requests to the host; the session handle names the
  // host session it belongs to; identity low and high are the halves of the tarification context as
  // far as known (both -1: unknown). Asks the host for the current operator.
  tRMTBlank(pt_handle hostHandle, pt_handle session, std::int32_t identityHigh, std::int32_t identityLow);
  // Unbinds the window, then frees the dial address lists and the history.
  ~tRMTBlank() override;

  // The class object of this blank's class: payment type, short name and the other class-level facts.
  virtual const blank::tBlankClass &BlankClass() const = 0;

  // --- Storage, window link and information text
  // The stored text: the base keys and the history.
  virtual void SaveToText(std::string &text);
  // Reads the base keys and the history; throws tHistoryError for an impossible history header.
  virtual void LoadFromText(std::string_view text);
  // Stores the window that shows this blank; given none while the blank is shown, hides the window.
  virtual void SetWindow(tBlankWindowLink *window);
  virtual bool IsWindowUpdating();
  virtual void GetInfoText(std::string &text);
  virtual void SetInfoText(std::string_view text);

  // --- Values asked from the host
  // The kind in the tarification context (-1 when the context has none).
  virtual std::int32_t GetTarKind();
  virtual std::int32_t GetTarErrorCode();
  virtual std::int32_t GetDefaultZone();
  virtual void GetOwnNumber(std::string &text);
  virtual tRMTSession *GetSession();
  virtual std::int32_t GetOrderNumber();
  virtual tDateTime GetOrderTime();

  // --- Fields and derived values
  virtual tDateTime GetProcTime();
  virtual void SetProcTime(tDateTime value);
  virtual tDateTime GetExecTime();
  virtual void SetExecTime(tDateTime value);
  virtual std::int32_t GetPriority();
  virtual void SetPriority(std::int32_t value);
  virtual std::int32_t GetZakDur();
  virtual void SetZakDur(std::int32_t value);
  virtual std::int32_t GetStatus();
  virtual void SetStatus(std::int32_t value);
  virtual std::int32_t GetFirstOperator();
  virtual std::int32_t GetLastOperator();
  virtual tDateTime GetCloseTime();
  virtual tDateTime GetHostTime();
  virtual std::int32_t GetCurrentOperator();
  virtual std::int32_t GetHostSetting3();
  virtual tRMTCall *GetSessionCall();
  virtual tRMTCall *GetSideCall(char side);
  virtual tRMTConn *GetConnection();
  virtual bool IsShown();
  virtual void GetSides(std::string &text);
  virtual std::int32_t GetTalkDuration();
  virtual void SetTalkDuration(std::int32_t value);
  virtual std::int32_t GetSideValue(char side);
  virtual void SetSideValue(char side, std::int32_t value);
  virtual std::int32_t GetMaxTalkDuration();
  virtual std::int32_t GetSideValue2(char side);
  virtual std::int32_t GetHostTagA();
  virtual void SetHostTagA(std::int32_t value);
  virtual std::int32_t GetHostTagB();
  virtual void SetHostTagB(std::int32_t value);
  virtual void GetDestNumber(std::string &text);
  virtual void GetCallerNumber(std::string &text);
  virtual rtl::Currency GetCurrentCost();

  // --- Texts and data for host messages, storage in buffers, properties, templates
  // The list of a side, created empty on first use; owned by the blank.
  virtual hostlink::tRMTDialAddressList *GetDialAddressList(char side);
  virtual void GetDescriptionText(std::int32_t kind, std::string &text);
  virtual std::int32_t GetBlankFlags();
  virtual std::int32_t GetHostValue();
  virtual void GetSideText(char side, std::int32_t kind, std::string &text);
  virtual void ReloadFromHost();
  virtual void SaveToHost();
  // Copies the stored text into `buffer` (at least `capacity` bytes, or null) when it fits; sets the
  // capacity to the text's length. The base has no text of its own: length 0, true.
  virtual bool GetStoredText(std::uint8_t *buffer, std::int32_t &capacity, std::int32_t *status);
  // Loads a stored text of `length` bytes (null: nothing to load). The base loads nothing.
  virtual bool SetStoredText(const char *buffer, std::int32_t length, std::int32_t *status);
  // Property read and write (blank messages 0x30002 and 0x30003) on the message's block.
  // A null block answers status 2; a value area outside the block raises tBlockOutOfRange.
  virtual bool GetProperty(hostlink::tBlock *block, std::int32_t *status);
  virtual bool SetProperty(hostlink::tBlock *block, std::int32_t *status);
  virtual void GetDefaultTemplate(std::string &text);
  // Expands one template macro into `text` and, when given, the typed value record.
  virtual void ExpandMacro(std::int32_t number, std::string_view name, std::string &text, tMacroValue *record,
                           std::string_view format);

  // --- Window, timer and call events
  virtual void UpdateWindow();
  virtual void AfterCreate(bool loaded);
  virtual void Tick();
  virtual void RefreshWindow();
  virtual void CallAttached(tRMTCall *call);
  virtual void CallDetached(tRMTCall *call);
  virtual void CallChanged(tRMTCall *call, std::int32_t value);
  virtual void CallTariffData(tRMTCall *call);
  virtual void CallStateChanged(tRMTCall *call);
  virtual std::int32_t CallCheck(tRMTCall *call);
  virtual bool CallQuery(tRMTCall *call);
  virtual bool ConnectionQuery();
  virtual void ConnectionEvent();
  virtual bool CheckTalkTimeLeft();
  virtual void TalkStarted();
  virtual void TalkStopped();
  virtual bool TalkQuery();
  virtual void TalkFinished();
  virtual void TalkEvent(std::uint8_t value);
  virtual void TalkTimes(std::int32_t value, std::uint8_t flag);
  virtual void HostNotify(std::int32_t value);
  virtual void CallInfoChanged(tRMTCall *call);
  virtual void SetValueArray(std::int32_t value, std::span<const std::int32_t> values, std::uint8_t flag);
  virtual bool CallAcceptable(tRMTCall *call);

  // --- Display, window binding and printing
  // The host shows the text (at most 256 characters); an empty text sends nothing.
  virtual void ShowHostMessage(std::string_view text);
  // Binds the plug-in's window to this blank and focuses the field of `kind`.
  virtual void ShowWindow(std::int32_t kind);
  virtual void HideWindow();
  virtual void CommitWindowEdits();
  virtual void PrintBlank();
  // Prints the document through the host; whether the host printed it.
  virtual bool PrintDocument(std::int32_t templateId);

  // --- Operations and their checks
  virtual bool CanAttachSide(char side);
  virtual bool CanArchive();
  virtual bool CanAnnul();
  virtual bool CanPostpone();
  virtual bool CanExecute();
  virtual bool CanDuplicate();
  virtual bool Archive(std::int32_t flags);
  virtual bool Annul(std::int32_t flags);
  virtual bool Postpone();
  virtual bool Execute();
  virtual tRMTBlank *Duplicate(std::int32_t flags);
  virtual bool CanDialSide(char side);
  virtual bool HasSideCall(char side);
  virtual bool CanConnect();
  // The three forms of a number for dialling and tarification (blank message 0x30012). The base answers
  // the number as given in all three.
  virtual hostlink::tNumberFormsResult ResolveNumber(std::string_view number);
  // The host's number information of a number; none when the blank cannot tell. The base answers 0.
  virtual std::optional<std::int32_t> GetNumberInfo(std::string_view number);
  virtual void ShowLastError();

  // Blank messages 0x30018 and 0x30019: a history line, then CallAttached or CallDetached.
  void AttachCall(tRMTCall *call);
  void DetachCall(tRMTCall *call);

  // Plain state the window and the dispatcher use.
  pt_handle SessionHandle() const { return session_; }
  void SetSessionHandle(pt_handle session) { session_ = session; }
  bool ReadOnlyView() const { return readOnlyView_; }
  void SetReadOnlyView(bool value) { readOnlyView_ = value; }
  tBlankWindowLink *Window() const { return window_; }
  // Puts another window link in place without hiding or binding anything and answers the old one:
  // an operation that must not touch the window while it runs takes the link away and gives it back.
  tBlankWindowLink *ExchangeWindow(tBlankWindowLink *window) { return std::exchange(window_, window); }
  std::int32_t ShowCount() const { return showCount_; }
  void MarkShown() { ++showCount_; }
  std::pair<std::int32_t, std::int32_t> Identity() const { return {identityLow_, identityHigh_}; }
  void SetIdentity(std::int32_t low, std::int32_t high) {
    identityLow_ = low;
    identityHigh_ = high;
  }
  // The tarification context: the identity when known, else the host's answer (request 0x3001E), else
  // none.
  hostlink::tTarContext GetTarContext();
  const std::string &LastError() const { return lastError_; }
  // Copied into the kept text, whose memory is reused.
  void SetLastError(std::string_view text) { lastError_.assign(text); }
  tBlankHistory &History() { return history_; }
  const tBlankHistory &History() const { return history_; }

 protected:
  // Sets the close time and the last operator, then tells the host `code`; the host's answer.
  bool Close(std::uint32_t code);
  // Session request around printing: the bracket opens, the host prints, the bracket closes. Whether
  // the host printed.
  bool Print(std::uint32_t code, std::int32_t templateId);

 private:
  pt_handle session_;
  bool readOnlyView_ = false;
  tBlankWindowLink *window_ = nullptr;
  std::int32_t showCount_ = 0;
  std::string infoText_;
  // One list per side letter, in the order they were first asked for.
  std::vector<std::pair<char, std::unique_ptr<hostlink::tRMTDialAddressList>>> dialLists_;
  std::int32_t identityLow_;
  std::int32_t identityHigh_;
  std::int32_t hostTagA_ = 0;
  std::int32_t hostTagB_ = 0;
  std::string lastError_;
  tDateTime procTime_ = 0;
  tDateTime execTime_ = 0;
  std::int32_t priority_ = 0;
  std::int32_t status_ = stNotActivated;
  std::int32_t orderNumber_ = -1;
  tDateTime orderTime_ = 0;
  tBlankHistory history_;
  std::int32_t firstOperator_ = -1;
  std::int32_t lastOperator_ = -1;
  tDateTime closeTime_ = 0;
  tDateTime hostTime_ = 0;
  std::int32_t zakDur_ = -1;
  std::int32_t hostValue_ = -2;
};

// The class object of tRMTBlank: the base answers of the class-level operations. A payment type's
// class object derives from it and gives at least the payment type, the short name and Create.
class tRMTBlankClass : public blank::tBlankClass {
 public:
  // One id: payment type x 100 + 1000.
  bool GetTemplateIds(std::span<std::int32_t> ids, std::int32_t &count) const override;
  // The help lines of the base macros.
  void GetMacroHelp(std::int32_t templateId, std::string &text) const override;
  // The base has no summary of its own: raises tAbstractError.
  void GetStoredTextSummary(std::string_view storedText, std::string &text) const override;
  std::int32_t GetTypeValue() const override { return -1; }

 protected:
  // Writes `count` ids from `first` on; the rule every class follows.
  static bool WriteTemplateIds(std::span<std::int32_t> ids, std::int32_t &count, std::int32_t first,
                               std::int32_t total);
};

// An operation a class leaves to its descendants was called.
class tAbstractError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

}  // namespace pp::blank
