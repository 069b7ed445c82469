/*
 * Carries one side's tarification through its requests: the constructor opens the service, Start
 * begins charging, Update reports progress and Close settles the cost. Each step fills a record,
 * sends it with SendTarRequest and reads the answer back from the same record, touching the answer
 * members only on success. The service id from the opening ties the later requests together. The
 * last update's duration, codes and extra value decide whether the next one is sent, and its
 * moment is passed on as the previous one.
 */
#include "blank/tar_service.h"

#include "blank/custom_mtf5.h"
#include "blank/tar_moments.h"
#include "blank/tar_session.h"
#include "hostlink/host_transport.h"
#include "platform/os/clock.h"
#include "pt_pp/tar_records.h"

namespace pp::blank {

using rtl::Currency;

// A constructor has no answer to give, so the early returns leave state_ at NotOpened, and the
// owner must look at State(). Start and Update then answer false without sending.
tBlankTarService::tBlankTarService(tCustomMTF5 &blank, std::int32_t channel, std::string_view codes,
                                   std::string_view callNumber, std::string_view tariffNumber, rtl::tDateTime moment,
                                   std::int32_t serviceType, std::int32_t sideKind)
    : blank_(blank) {
  const auto context = blank_.GetTarContext();
  if (context.IsNone()) return;
  const rtl::tDateTime opening = WholeSeconds(moment);
  auto record = hostlink::InitRecord(PT_TAR_SIDE_OPEN_SIZE);
  auto r = record.View();
  r.SetInt32(PT_TAR_SIDE_OPEN_SIDE_KIND, sideKind);
  r.SetInt32(PT_TAR_SIDE_OPEN_SERVICE_TYPE, serviceType);
  r.SetDouble(PT_TAR_SIDE_OPEN_MOMENT, opening);
  r.SetZText(PT_TAR_SIDE_OPEN_NUMBER, PT_TAR_NUMBER_MAX, tariffNumber);
  r.SetZText(PT_TAR_SIDE_OPEN_CODES, PT_TAR_CODES_MAX, codes);
  r.SetInt32(PT_TAR_SIDE_OPEN_CHANNEL, channel);
  r.SetZText(PT_TAR_SIDE_OPEN_CALL_NUMBER, PT_TAR_NUMBER_MAX, callNumber);
  if (!SendTarRequest(PT_TAR_SIDE_OPEN, record, context, nullptr)) return;
  serviceId_ = r.GetInt32(PT_TAR_SIDE_OPEN_SERVICE_ID);
  tariffStep_ = r.GetInt32(PT_TAR_SIDE_OPEN_STEP);
  kept1_ = r.GetInt32(PT_TAR_SIDE_OPEN_KEPT1);
  kept2_ = r.GetInt32(PT_TAR_SIDE_OPEN_KEPT2);
  allowed_ = r.GetInt32(PT_TAR_SIDE_OPEN_ALLOWED);
  state_ = Opened;
  // The opening counts as the previous moment of the first update. Opened at 10:00:05.400 and
  // updated at 10:00:35.900, the side sends 10:00:35 as the moment and 10:00:05 as the previous
  // one.
  lastUpdateMoment_ = opening;
  lastSuccess_ = os::Now();
}

// A failed start leaves the state at Opened, so it can be tried again; once running, a second
// start answers false without a request.
bool tBlankTarService::Start(std::int32_t channel, std::int32_t, bool untimed, std::string_view codes,
                             std::string_view tariffNumber, rtl::tDateTime tariffMoment) {
  if (state_ != Opened) return false;
  const auto context = blank_.GetTarContext();
  if (context.IsNone()) return false;
  auto record = hostlink::InitRecord(PT_TAR_SIDE_START_SIZE);
  auto r = record.View();
  r.SetInt32(PT_TAR_SIDE_START_SERVICE_ID, serviceId_);
  r.SetDouble(PT_TAR_SIDE_START_MOMENT, untimed ? PT_TAR_UNTIMED_START : WholeSeconds(os::Now()));
  r.SetInt32(PT_TAR_SIDE_START_CHANNEL, channel);
  r.SetDouble(PT_TAR_SIDE_START_TARIFF_MOMENT, WholeSeconds(tariffMoment));
  r.SetZText(PT_TAR_SIDE_START_NUMBER, PT_TAR_NUMBER_MAX, tariffNumber);
  r.SetZText(PT_TAR_SIDE_START_CODES, PT_TAR_CODES_MAX, codes);
  if (!SendTarRequest(PT_TAR_SIDE_START, record, context, nullptr)) return false;
  state_ = Running;
  kept1_ = r.GetInt32(PT_TAR_SIDE_START_KEPT1);
  kept2_ = r.GetInt32(PT_TAR_SIDE_START_KEPT2);
  allowed_ = r.GetInt32(PT_TAR_SIDE_START_ALLOWED);
  lastSuccess_ = os::Now();
  // Update compares its codes with these. The first update of a duration of 0 or more still goes
  // out with unchanged codes, because lastDuration_ begins at -1.
  lastCodes_ = codes;
  return true;
}

bool tBlankTarService::Update(std::int32_t duration, bool final, bool force, std::int32_t extra,
                              std::string_view codes) {
  if (!IsRunning()) return false;
  const bool changed = duration != lastDuration_ || codes != lastCodes_ || extra != lastExtra_;
  // After an update of 60 seconds, a plain repeat with 60 and the same codes and extra value
  // returns the stored result, which is false if that update failed; 61 is sent. After a final
  // update even an unchanged call is sent.
  if (!force && !final && !lastFinal_ && !changed) return lastUpdateOk_;
  const auto context = blank_.GetTarContext();
  if (context.IsNone()) return false;
  const rtl::tDateTime moment = WholeSeconds(os::Now());
  auto record = hostlink::InitRecord(PT_TAR_SIDE_UPDATE_SIZE);
  auto r = record.View();
  r.SetInt32(PT_TAR_SIDE_UPDATE_SERVICE_ID, serviceId_);
  r.SetInt32(PT_TAR_SIDE_UPDATE_DURATION, duration);
  r.SetDouble(PT_TAR_SIDE_UPDATE_MOMENT, moment);
  r.SetByte(PT_TAR_SIDE_UPDATE_FINAL, final ? 1 : 0);
  r.SetDouble(PT_TAR_SIDE_UPDATE_PREVIOUS, lastUpdateMoment_);
  r.SetZText(PT_TAR_SIDE_UPDATE_CODES, PT_TAR_CODES_MAX, codes);
  r.SetInt32(PT_TAR_SIDE_UPDATE_EXTRA, extra);
  const bool ok = SendTarRequest(PT_TAR_SIDE_UPDATE, record, context, nullptr);
  // What was sent is remembered whatever the answer, so an unchanged retry is not sent again.
  lastDuration_ = duration;
  lastFinal_ = final;
  lastCodes_ = codes;
  lastExtra_ = extra;
  lastUpdateOk_ = ok;
  if (!ok) return false;
  // A successful update that is not final takes the side back from RunningFinal to Running.
  state_ = final ? RunningFinal : Running;
  kept1_ = r.GetInt32(PT_TAR_SIDE_UPDATE_KEPT1);
  kept2_ = r.GetInt32(PT_TAR_SIDE_UPDATE_KEPT2);
  allowed_ = r.GetInt32(PT_TAR_SIDE_UPDATE_ALLOWED);
  currentCost_ = Currency::FromRaw(r.GetInt64(PT_TAR_SIDE_UPDATE_COST));
  kept3_ = r.GetInt32(PT_TAR_SIDE_UPDATE_KEPT3);
  // Moved only on success, so after a failed update the next one still names the last moment the
  // tarification accepted.
  lastUpdateMoment_ = moment;
  lastSuccess_ = os::Now();
  return true;
}

bool tBlankTarService::Close(std::int32_t duration, std::int32_t reason, std::int32_t extra, std::string_view codes) {
  const auto context = blank_.GetTarContext();
  if (context.IsNone()) return false;
  // The clock is read once, so the closing moment and the end of the call are equal when both fall
  // back to now.
  const rtl::tDateTime now = WholeSeconds(os::Now());
  auto record = hostlink::InitRecord(PT_TAR_SIDE_CLOSE_SIZE);
  auto r = record.View();
  r.SetInt32(PT_TAR_SIDE_CLOSE_SERVICE_ID, serviceId_);
  r.SetInt32(PT_TAR_SIDE_CLOSE_DURATION, duration);
  // A close that reports the duration of the last update closes at that update's moment.
  r.SetDouble(PT_TAR_SIDE_CLOSE_MOMENT, duration == lastDuration_ ? lastUpdateMoment_ : now);
  r.SetInt32(PT_TAR_SIDE_CLOSE_REASON, reason);
  r.SetInt32(PT_TAR_SIDE_CLOSE_EXTRA, extra);
  r.SetZText(PT_TAR_SIDE_CLOSE_CODES, PT_TAR_CODES_MAX, codes);
  r.SetDouble(PT_TAR_SIDE_CLOSE_CALL_START, WholeSeconds(callTimes_.start));
  // An end of 0 or less means that none was reported or stamped.
  r.SetDouble(PT_TAR_SIDE_CLOSE_CALL_END, callTimes_.end > 0 ? WholeSeconds(callTimes_.end) : now);
  r.SetInt32(PT_TAR_SIDE_CLOSE_CALL_TIMING, callTimes_.value1);
  if (!SendTarRequest(PT_TAR_SIDE_CLOSE, record, context, nullptr)) return false;
  currentCost_ = Currency::FromRaw(r.GetInt64(PT_TAR_SIDE_CLOSE_COST));
  kept3_ = r.GetInt32(PT_TAR_SIDE_CLOSE_KEPT);
  lastSuccess_ = os::Now();
  lastCodes_ = codes;
  return true;
}

// SetCallTimes replaces the whole timing, so a stamp made before it is lost; stamp the end after
// the last timing report.
void tBlankTarService::StampEnd() { callTimes_.end = os::Now(); }

}  // namespace pp::blank
