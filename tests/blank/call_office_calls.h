// The calls of a call-office talk as the host model places them: the customer's line at the booth
// (side A, an ordinary line) and the called party reached over a long-distance trunk (side B), and the
// steps that bring them to a talk. Shared by the stories that run through the real pt_PP.so and those
// that run the plug-in in-process.
#pragma once

#include <gtest/gtest.h>

#include "host/model/call_driver.h"
#include "platform/rtl/cp1251.h"

namespace pp::test {

inline constexpr pt_handle kBooth = 0x2001;   // side A: the customer's line at the call office
inline constexpr pt_handle kCalled = 0x2002;  // side B: the called party
inline constexpr pt_handle kConnection = 0x4001;
inline constexpr std::int32_t kBoothChannel = 3;
inline constexpr std::int32_t kTrunkChannel = 21;

// The host's texts of a channel: its kind and its direction.
inline void SetChannel(host::tHostStore &data, std::int32_t channel, std::string_view kind,
                       std::string_view direction) {
  data.SetChannelText(channel, 2, rtl::Utf8ToCp1251(kind));
  data.SetChannelText(channel, 3, rtl::Utf8ToCp1251(direction));
}

// The booth's line and the trunk, and the session the calls belong to.
inline void SetUpCallOffice(host::tHostStore &data, pt_handle session) {
  data.PutSession(host::tSession{session, 0, 0, 0});
  SetChannel(data, kBoothChannel, "СЛ", "исход");
  SetChannel(data, kTrunkChannel, "МГЛ", "исход");
}

inline host::tCall BoothCall() {
  host::tCall call;
  call.handle = kBooth;
  call.number = "2123456";
  call.callerNumber = "2123456";
  return call;
}

inline host::tCall CalledCall() {
  host::tCall call;
  call.handle = kCalled;
  return call;
}

// Both calls arrive and are attached, each given the first entry of its side's dial address list.
inline ::testing::AssertionResult AttachCalls(host::tCallDriver &calls) {
  calls.Arrive(BoothCall());
  calls.Attach('A', kBooth);
  calls.Arrive(CalledCall());
  calls.Attach('B', kCalled);
  if (!calls.TakeDialAddress('B', 0) || !calls.TakeDialAddress('A', 0))
    return ::testing::AssertionFailure() << "no dial address";
  return ::testing::AssertionSuccess();
}

// The attached calls dialled, the called side first.
inline ::testing::AssertionResult DialCalls(host::tCallDriver &calls) {
  if (!calls.Dial('B', kTrunkChannel)) return ::testing::AssertionFailure() << "side B may not be dialled";
  if (!calls.Dial('A', kBoothChannel)) return ::testing::AssertionFailure() << "side A may not be dialled";
  return ::testing::AssertionSuccess();
}

// Both calls attached, dialled, connected and answered.
inline ::testing::AssertionResult BeginTalk(host::tCallDriver &calls) {
  if (auto attached = AttachCalls(calls); !attached) return attached;
  if (auto dialled = DialCalls(calls); !dialled) return dialled;
  if (!calls.Connect(kConnection)) return ::testing::AssertionFailure() << "not connected";
  if (!calls.Answer()) return ::testing::AssertionFailure() << "the talk may not begin";
  return ::testing::AssertionSuccess();
}

}  // namespace pp::test
