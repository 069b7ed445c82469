// tCallDriver: the host's side of the calls of one blank, moved a step at a time by a test (or a host
// program) on the virtual clock. A call arrives on a channel and is attached to the blank as side A
// (the customer's line at the call office) or side B (the called party); it takes an entry of the
// blank's dial address list and is dialled, the blank being asked whether it may go on; the two calls
// are connected; the called party answers and the talk runs second by second (the blank is told the
// talk's duration, ticks, checks the talk time left and is asked whether the talk may go on); the talk
// ends, the calls hang up and the talk is over. Each step sends the blank messages a workstation host
// sends, through the plug-in's message entry, and keeps the store's calls, connection and blank
// record in step, so the plug-in's own requests in between are answered from the same state.
//
// The driver holds the model, which must outlive it; it does not own the blank. Single-threaded.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/model/host_model.h"

namespace pp::host {

// One entry of a blank's dial address list as the host reads it.
struct tDialAddress {
  std::int32_t channel = -1;
  std::int32_t value1 = -2;
  std::int32_t value2 = -2;
  std::string number;
  bool special = false;
  std::string display;
  std::string place;
  std::string shortText;
  std::string name;
  std::array<std::uint8_t, PT_DIAL_ENTRY_SIZE> bytes{};
};

// Call state words the driver gives: a call being dialled, a call whose party answered, a call that
// hung up (11, also a called party that never answered and was given up), a called line found busy
// (12), and the idle word (0) of a call without a channel.
inline constexpr std::int32_t kCallIdle = 0;
inline constexpr std::int32_t kCallDialling = 3;
inline constexpr std::int32_t kCallAnswered = 5;
inline constexpr std::int32_t kCallHungUp = 11;
inline constexpr std::int32_t kCallBusy = 12;
// The state of a connection that joins the two calls.
inline constexpr std::int32_t kConnectionJoined = 1;

class tCallDriver {
 public:
  // Drives the blank the plug-in names `blank`, known to the host as `hostBlank`, through the model's
  // plug-in entry (tHostModel::SetPlugIn).
  tCallDriver(tHostModel &model, pt_handle hostBlank, pt_handle blank);

  // A call arrives (or is placed) on the host: the store keeps it as given.
  void Arrive(const tCall &call);
  // Attaches the call as side 'A' or 'B' (blank message 0x30018); the blank's record names it.
  void Attach(char side, pt_handle call);
  // Detaches the side's call (0x30019); the blank's record forgets it.
  void Detach(char side);
  // The blank's dial address list of a side (0x3001F); empty when the blank does not answer.
  std::vector<tDialAddress> DialAddresses(char side);
  // The side's call takes entry `index` of the blank's list as its dial address; false without one.
  bool TakeDialAddress(char side, std::int32_t index);
  // Whether the blank lets the side be dialled (0x30010): not once its talk has taken place or while
  // the side holds a cost.
  bool CanDial(char side);
  // The side's call is dialled on its dial address from `channel`: it takes the entry's number, the
  // channel and the dialling state, and the blank is asked whether it may go on (0x3001E). A call the
  // blank refuses is released again (no channel). Answers the blank's answer.
  bool Dial(char side, std::int32_t channel);
  // The calls are joined: the blank is asked (0x30020, 0x3000F); when both allow, a connection in
  // state 1 joins them and the blank hears of it (0x30021). Answers whether they were joined.
  bool Connect(pt_handle connection);
  // The called party answers: the calls' state is answered, the blank hears the talk began (0x30023),
  // is asked whether it may go on (0x30024) and, when it may, the talk's timing begins (0x30025).
  // False when the blank does not let the talk go on or then breaks the connection.
  bool Answer();
  // One second passes on the clock. During a talk the blank is told the new duration (property 4); it
  // ticks (0x30016) and checks the talk time left (0x30022); during a talk the host then asks whether
  // the talk may go on: not beyond the longest talk the blank allows (property 5), only while
  // TalkQuery (0x30024) agrees and while the blank has not broken the connection. Answers whether the
  // talk may go on (true outside a talk).
  bool Second();
  // The same for a second the clock has passed already: the host moves the clock once for all the
  // talks it runs at the same time.
  bool Tick();
  // Seconds until the talk may not go on or `limit` seconds have passed; the seconds that passed.
  std::int32_t TalkUntilStopped(std::int32_t limit);
  // The talk ends: the blank hears its times (0x30027 with kind and value) and the connection goes
  // to state 0.
  void EndTalk(std::int32_t kind, std::uint8_t value);
  // The side's call hangs up with a state word: the host no longer holds it (0x20004 answers 0) and
  // the blank hears of it (0x3001C).
  void HangUp(char side, std::int32_t state);
  // The talk is over for the blank (0x3002C).
  void TalkStopped();

  // The host is done with the calls and connections it gave the blank: no session names them as its
  // call any more, and the plug-in lets go of its proxies for them (module message 1 on each handle).
  void Release();

  // A blank message with a 13-byte block and the call (or 0) at offset 9; the masked answer, or none
  // when the message failed.
  std::optional<std::int32_t> Send(std::uint32_t code, pt_handle call = 0);

  bool Talking() const { return talking_; }
  std::int32_t TalkDuration() const { return talkDuration_; }
  // The talk second at which the blank first turned the talk-time warning on; -1 before.
  std::int32_t WarnedAt() const { return warnedAt_; }
  // The handle of the side's call (0 without one).
  pt_handle SideCall(char side) const;
  // Whether the blank's longest talk ends before the ordered duration does: the money sets the
  // end of the talk, not the order (properties 5 and 15).
  bool MoneyEndsTheTalk();

 private:
  bool Process(std::uint32_t code, std::vector<std::uint8_t> &block);
  tCall Call(char side) const;
  void Put(const tCall &call) { model_.Data().PutCall(call); }
  tHostBlank Record() const { return *model_.Data().Blank(hostBlank_); }
  std::int32_t GetIntProperty(std::int32_t id);
  void SetIntProperty(std::int32_t id, std::int32_t value);

  tHostModel &model_;
  pt_handle hostBlank_;
  pt_handle blank_;
  std::vector<pt_handle> calls_;  // every call attached and connection made through the driver
  std::vector<pt_handle> connections_;
  bool talking_ = false;
  std::int32_t talkDuration_ = 0;
  std::int32_t warnedAt_ = -1;
};

}  // namespace pp::host
