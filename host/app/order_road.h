// A workstation host that takes one call-office order along its road through the real plug-in: it
// loads pt_PP as a host does, initialises it with the host model as its host, opens a session and
// takes the order (module message 2 with the order's key lines as its stored text: the one message
// that creates a blank with its data, as a host reopening an order from its store does), takes the
// deposit through the blank's window ("Доплатить" chosen from its menu and the add-cash dialog
// answered by input queued in the shared window system), executes it the same way, moves the calls
// with tCallDriver (arrival, attachment, dialling, connection, answer, the talk second by second, its
// end, the hang-ups) and archives it with the receipt answered. The order's number comes from the
// store, and the order is taken in an operator session the store keeps. After each step the host
// takes the blank's stored text (host/orders.h) and tells the transcript what was sent, asked,
// printed and shown. The data lives in whichever tHostStore the workstation is given.
//
// The workstation also opens stored orders again: an order a stopped host left open, from its stored
// text (module message 2), and any stored order to read its summary (window message 0x50004) and its
// macros (module messages 4, 5 and 3). Along the road it passes the crash points of crash_seam.h:
// "transfer", "save" and "print" once the store has kept them, "talk" each second, "receipt" when the
// archive's receipt is on the screen.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/model/call_driver.h"
#include "host/model/host_model.h"
#include "host/app/plugin_library.h"
#include "host/app/scenario.h"
#include "host/app/transcript.h"
#include "host/app/window_pictures.h"

namespace pp::host {

// Why a workstation cannot start: the plug-in cannot be loaded, lacks an export or refuses to start.
using tRoadError = tPlugInError;

// The stored text a new order's blank is opened with (module message 2): its key lines for the
// account, the called code and phone, the caller's phone, the destination place the directory gives
// for the code, and the ordered duration in seconds when above 0. Code page 1251.
std::string NewOrderText(const tHostStore &store, std::string_view account, std::string_view code,
                         std::string_view phone, std::string_view caller, std::int32_t seconds);
// The host's record of a new order's blank, taken now at the booth of `caller`, with the order's own
// tarification context.
tHostBlank NewOrderRecord(pt_handle handle, std::int32_t orderNumber, std::string caller);
// The host's record of a stored order's blank opened again: its number, time, booth and context.
tHostBlank ReopenedOrderRecord(pt_handle handle, const tStoredOrder &order);

class tWorkstation {
 public:
  // Loads the plug-in at `pluginPath` (tRoadError when it cannot be loaded or lacks an export) and
  // initialises it with the model over `store` as its host.
  tWorkstation(const std::string &pluginPath, std::unique_ptr<tHostStore> store, tTranscript &transcript);
  ~tWorkstation();
  tWorkstation(const tWorkstation &) = delete;
  tWorkstation &operator=(const tWorkstation &) = delete;

  // Runs the steps in order; false (with the reason in the transcript) when a step did not go as the
  // scenario said.
  bool Run(const std::vector<tScenarioStep> &steps);
  // One step as Run takes it (the host then takes the order's stored text, redraws the window from
  // the blank and reports), without ending the road: a workstation a person drives takes its steps
  // one at a time. False when it did not go through, with the reason in Failure().
  bool Perform(const tScenarioStep &step);
  // One second of the current order's talk, as the talk step passes them, with its report every ten
  // seconds of the talk; false when the talk may not go on (the money or the ordered time ran out),
  // which is said in the transcript.
  bool TalkSecond();
  // Whether the current order's talk runs.
  bool Talking() const { return calls_ && calls_->Talking(); }
  std::int32_t TalkDuration() const { return calls_ ? calls_->TalkDuration() : 0; }
  // The current order's number, 0 without one.
  std::int32_t CurrentOrder() const;
  // Shows the current order's blank in the window again (the operator closed it with Esc); false
  // without an order or when the plug-in does not show it.
  bool ShowCurrent();
  // The operator worked in the window: the host takes the order's stored text, as after every step,
  // and tells the transcript what crossed. The window is not redrawn from the blank, so an edit the
  // operator is typing stays as it is.
  void KeepCurrent();
  // The host is done with the current order for now: its stored text taken, its blank freed (module
  // message 1), so another order can be taken or opened. Its calls must be over.
  void ReleaseCurrent();
  // Tells the transcript what crossed since the last report, summarised, and the new documents.
  void Report();

  // Opens every order the store holds open (not archived or annulled) again from its stored text
  // and names it in the transcript with its deposit and account credit: what a host killed in the
  // middle of an order left. The orders stay in the store, open, for the operator.
  void ReopenOpenOrders();
  // Opens the stored order's blank from its stored text; 0 when the plug-in refuses it.
  pt_handle Reopen(const tStoredOrder &order);
  // The plug-in's summary line of a stored text (UTF-8).
  std::string Summary(const std::string &storedText);
  // Shows a stored text in the plug-in's window for reading only (window message 0x50001): a closed
  // order looked at again. The current order, if any, stays current with its window hidden. False
  // when the plug-in does not show it.
  bool ShowStored(const std::string &storedText);
  // Every macro the plug-in lists for its documents, in its order, each expanded for the blank as
  // the printing sees it (UTF-8).
  std::vector<std::pair<std::string, std::string>> Macros(pt_handle blank);

  // From now on the end of every step takes the picture of the plug-in's window (or tells that it
  // is hidden). `pictures` outlives the workstation.
  void TakePictures(const tWindowPictures &pictures) { pictures_ = &pictures; }

  tHostModel &Model() { return model_; }
  // What the plug-in said it is when it started: its payment type and short name (code page 1251).
  std::int32_t PaymentType() const { return paymentType_; }
  const std::string &ShortName() const { return shortName_; }
  // Why the last Run did not go through: the step, and the reason the plug-in or the host gave.
  const std::string &Failure() const { return failure_; }

 private:
  struct tSentMessage {
    std::uint32_t code;
    bool answer;
  };
  static std::int32_t PT_STDCALL Traced(pt_handle handle, std::uint32_t code, void *block, std::int32_t *status);

  bool Step(const tScenarioStep &step);
  bool Order(const tScenarioStep &step);
  bool Deposit(const tScenarioStep &step);
  bool Execute();
  bool Talk(std::int32_t seconds);
  // Takes the stored order `step.order`, left under way, as the current order (pp-host archive and
  // annul): its blank opened from its stored text in a host blank of its own.
  bool Take(const tScenarioStep &step);
  // Archive (0x3003D) or annul (0x3003E) with the receipt confirmed.
  bool Close(std::uint32_t code);
  // ": not enough money for one minute ..." when one minute to the number side B dials costs more than
  // the order holds on the account; empty otherwise.
  std::string MinuteUnpaid();
  // The texts the plug-in showed for the current order's blank (0x3000A), in order.
  std::vector<std::string> MessagesShown() const;
  // The customer's line at the booth (side A), as it arrives at the host.
  tCall BoothCall();
  // A step that cannot go on: the reason is told and kept for the end of the road.
  bool Refused(const std::string &reason);
  // Sends a message through the traced entry; false when the plug-in answered false.
  bool Send(pt_handle handle, std::uint32_t code, std::vector<std::uint8_t> &block);
  // Shows the blank's window; its handle, which the workstation keeps for the pictures, or 0.
  pt_handle ShowWindow();
  // Asks the plug-in to redraw the blank's window from the blank, while the window shows.
  void RefreshWindow();
  // The step's picture of the window, when pictures are taken.
  void Picture();
  // A typed macro value of a blank (the order's, without one) as the host prints it (module message 3).
  std::string MacroText(const std::string &name, pt_handle blank = 0);
  // Module message 2 for the host's blank `hostBlank` with `text` as its stored text; the plug-in's
  // handle of the blank (kept in the host's record of it), 0 when refused.
  pt_handle CreateBlank(pt_handle hostBlank, const std::string &text);
  void CloseOperatorSession();
  // One second of the talk: the driver's second, its crash point and the warning when it comes on;
  // `second` names it in the warning's note. Answers whether the talk may go on.
  bool OneTalkSecond(std::int32_t second);
  // The talk's duration so far, with what crossed; that the talk was cut off, and why.
  void ReportTalk();
  void TellTalkCut();

  tPlugInLibrary library_;
  tProcessMessage process_ = nullptr;
  tHostModel model_;
  tTranscript &transcript_;
  std::unique_ptr<tCallDriver> calls_;
  pt_handle blank_ = 0;
  pt_handle hostBlank_ = 0x7001;     // the host's handle of the current order's blank
  std::string refusal_;              // why the last step did not go through, when known
  std::string failure_;
  std::vector<pt_handle> reopened_;
  pt_handle nextHostBlank_ = 0x7100;  // the host's handles of reopened blanks
  std::int64_t operatorSession_ = 0;
  bool initialized_ = false;
  std::int32_t paymentType_ = 0;
  std::string shortName_;
  std::vector<tSentMessage> sent_;
  std::size_t documentsReported_ = 0;
  std::map<std::int32_t, char> sides_;  // tarification service id -> side letter
  int stepNumber_ = 0;
  const tWindowPictures *pictures_ = nullptr;
  pt_handle window_ = 0;  // the plug-in's window, as it answered the last showing
  bool pngTold_ = false;
  bool talkCut_ = false;  // the blank stopped the current talk: it goes on no more
};

}  // namespace pp::host
