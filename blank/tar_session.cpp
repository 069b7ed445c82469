/*
 * Asks the host the money questions of one blank and turns the answers into plain values. Each
 * request takes the context from the blank, fills a record, goes through SendTarRequest and is
 * read back from that same record; without a context nothing is sent. Open keeps the zone and
 * calling number that the getters prefer over the blank's own values. ReadAccount keeps the
 * account record between calls, and QueryCost keeps its last good answer, which Open discards.
 */
#include "blank/tar_session.h"

#include <algorithm>
#include <cstring>

#include "blank/custom_mtf5.h"
#include "blank/service_priority.h"
#include "blank/tar_moments.h"
#include "hostlink/host_services.h"
#include "hostlink/host_transport.h"
#include "platform/os/clock.h"

namespace pp::blank {

using hostlink::tBlock;
using hostlink::tHostRecord;
using rtl::Currency;

// The host answers inside `record`, so callers go on using the view they took before sending.
// Fields read after a false result are not an answer, and callers must check the result first.
bool SendTarRequest(std::int32_t kind, tHostRecord &record, hostlink::tTarContext context, std::int32_t *status) {
  return hostlink::SendHostRequest(kind, &record, hostlink::kNoRequestLimit, status, context) == 0;
}

tBlankTarSession::tBlankTarSession(tCustomMTF5 &blank) : blank_(blank) { ResetAccountRecord(); }

// Only the size field is written; the other bytes of the account record stay as they are.
void tBlankTarSession::ResetAccountRecord() {
  // The record states its own size, as every record the host fills.
  tBlock::OfRecord(account_).SetUInt32(PT_REQ_SIZE, PT_TAR_ACCOUNT_SIZE);
}

hostlink::tTarContext tBlankTarSession::Context() { return blank_.GetTarContext(); }

bool tBlankTarSession::Open(std::int32_t channel, std::string_view callingNumber, std::int32_t value178,
                            std::int32_t callValue0B, std::int32_t setting4, std::int32_t callValue23,
                            std::string_view callText, rtl::tDateTime moment) {
  // A service type of -1 marks the memory as empty. It is set before the context check, so even an
  // opening that sends nothing makes the next cost question go to the host.
  memory_.serviceType = -1;
  const auto context = Context();
  if (context.IsNone()) return false;
  auto record = hostlink::InitRecord(PT_TAR_SESSION_SIZE);
  auto r = record.View();
  // The moment goes out as given, with its seconds and milliseconds, not moved to the query moment
  // as in the cost questions.
  r.SetDouble(PT_TAR_SESSION_MOMENT, moment > 0 ? moment : os::Now());
  r.SetInt32(PT_TAR_SESSION_CALL_VALUE_23, callValue23);
  r.SetInt32(PT_TAR_SESSION_CHANNEL, channel);
  r.SetZText(PT_TAR_SESSION_NUMBER, PT_TAR_CALLING_NUMBER_MAX, callingNumber);
  r.SetInt32(PT_TAR_SESSION_SETTING_4, setting4);
  r.SetInt32(PT_TAR_SESSION_CALL_VALUE_0B, callValue0B);
  r.SetZText(PT_TAR_SESSION_CALL_TEXT, PT_TAR_NUMBER_MAX, callText);
  r.SetInt32(PT_TAR_SESSION_VALUE_178, value178);
  // Returning here keeps the zone, the number and open_ from an earlier opening that succeeded.
  if (!SendTarRequest(PT_TAR_SESSION, record, context, nullptr)) return false;
  zone_ = r.GetInt32(PT_TAR_SESSION_ZONE);
  callingNumber_ = r.GetZText(PT_TAR_SESSION_ANSWER_NUMBER, PT_TAR_NUMBER_MAX);
  open_ = true;
  return true;
}

bool tBlankTarSession::ReadAccount(tAccountRecord *copy) {
  const auto context = Context();
  if (context.IsNone()) return false;
  // The account record itself travels as the request: what the host writes into it stays there.
  tHostRecord record(PT_TAR_ACCOUNT_SIZE);
  auto r = record.View();
  std::memcpy(r.Bytes(0, PT_TAR_ACCOUNT_SIZE).data(), account_.data(), account_.size());
  // The bytes just copied hold the size field as the last answer left it, so it is stated afresh
  // before sending.
  r.SetUInt32(PT_REQ_SIZE, PT_TAR_ACCOUNT_SIZE);
  const bool ok = SendTarRequest(PT_TAR_ACCOUNT, record, context, nullptr);
  // Copied back before `ok` is looked at, so whatever the host wrote is kept even when the request
  // fails; only the caller's copy depends on success.
  std::memcpy(account_.data(), r.Bytes(0, PT_TAR_ACCOUNT_SIZE).data(), account_.size());
  if (ok && copy != nullptr) {
    // The caller must set the size field of `copy` beforehand: it limits the bytes written, so a
    // copy stating 16 receives at most 16 and one stating 0 receives nothing.
    const std::size_t stated = tBlock::OfRecord(*copy).GetUInt32(PT_REQ_SIZE);
    std::memcpy(copy->data(), account_.data(), std::min(stated, account_.size()));
  }
  return ok;
}

bool tBlankTarSession::ReadServiceList(std::int32_t paymentType, rtl::tStringList &offered) {
  const auto context = Context();
  if (context.IsNone()) return false;
  auto record = hostlink::InitRecord(PT_TAR_SERVICES_SIZE);
  auto r = record.View();
  r.SetInt32(PT_TAR_SERVICES_PAYMENT_TYPE, paymentType);
  // This field works both ways: it tells the host how many entries fit, and after the answer it is
  // read as the number filled in.
  r.SetInt32(PT_TAR_SERVICES_CAPACITY, PT_TAR_SERVICES_MAX);
  r.SetInt32(PT_TAR_SERVICES_FIRST, PT_TAR_SERVICES_ENTRIES);
  hostlink::InitEntries(r, PT_TAR_SERVICES_ENTRIES, PT_TAR_SERVICES_MAX, PT_TAR_SERVICE_ENTRY_SIZE);
  if (!SendTarRequest(PT_TAR_SERVICES, record, context, nullptr)) return false;
  // Never more entries than the record offered, whatever count the host wrote.
  const auto filled =
      static_cast<std::size_t>(std::clamp(r.GetInt32(PT_TAR_SERVICES_CAPACITY), 0, PT_TAR_SERVICES_MAX));
  for (std::size_t k = 0; k < filled; ++k) {
    const std::size_t entry = PT_TAR_SERVICES_ENTRIES + k * PT_TAR_SERVICE_ENTRY_SIZE;
    // Only the low 16 bits of the field are the group: 0x00020005 gives group 5.
    const auto group = static_cast<std::int32_t>(r.GetUInt32(entry + PT_TAR_SERVICE_ENTRY_GROUP) & 0xFFFF);
    const auto name = r.GetFixedChars(entry + PT_TAR_SERVICE_ENTRY_NAME, PT_TAR_SERVICE_ENTRY_NAME_LENGTH);
    // The priority and flags are not fields of the entry; they are derived from marks in the
    // service's name.
    const auto marks = ServiceNameMarks(name);
    AddOfferedCode(offered, r.GetFixedChars(entry + PT_TAR_SERVICE_ENTRY_CODE, PT_TAR_SERVICE_ENTRY_CODE_LENGTH),
                   ServiceAttributes(group, marks.priority, marks.flags));
  }
  return true;
}

namespace {

// Writes one item of request 80 at `offset`.
void WriteDurationItem(tBlock &r, std::size_t offset, const tDurationSide &side) {
  r.SetUInt32(offset, PT_TAR_DURATION_ITEM_SIZE);
  r.SetZText(offset + PT_TAR_DURATION_ITEM_NUMBER, PT_TAR_NUMBER_MAX, side.number);
  r.SetZText(offset + PT_TAR_DURATION_ITEM_CODES, PT_TAR_CODES_MAX, side.codes);
  r.SetInt32(offset + PT_TAR_DURATION_ITEM_SIDE_KIND, side.sideKind);
  r.SetInt32(offset + PT_TAR_DURATION_ITEM_CHANNEL, side.channel);
}

// The channel and side kind alone ask nothing, so a default tDurationSide is the way to leave a
// side out.
bool HasQuestion(const tDurationSide &side) { return !side.number.empty() || !side.codes.empty(); }

}  // namespace

std::int32_t tBlankTarSession::QueryMaxDuration(std::int32_t serviceType, const tDurationSide &sideB,
                                                const tDurationSide &sideA, rtl::tDateTime moment,
                                                std::int32_t *status) {
  // The early answers of 0 leave `status` untouched, so a caller that reads it must set it
  // beforehand.
  if (!HasQuestion(sideB) && !HasQuestion(sideA)) return 0;
  const auto context = Context();
  if (context.IsNone()) return 0;
  auto record = hostlink::InitRecord(PT_TAR_DURATION_SIZE);
  auto r = record.View();
  r.SetInt32(PT_TAR_DURATION_CONTEXT_LOW, context.low);
  r.SetInt32(PT_TAR_DURATION_SERVICE_TYPE, serviceType);
  r.SetDouble(PT_TAR_DURATION_MOMENT, QueryMoment(moment));
  r.SetInt32(PT_TAR_DURATION_FIRST, PT_TAR_DURATION_ITEMS);
  std::int32_t items = 0;
  for (const auto *side : {&sideB, &sideA}) {
    if (!HasQuestion(*side)) continue;
    // Items are packed without gaps, side B first. With both sides, A takes the second place; when
    // B asks nothing, A takes the first and the count is 1.
    WriteDurationItem(r, PT_TAR_DURATION_ITEMS + static_cast<std::size_t>(items) * PT_TAR_DURATION_ITEM_SIZE, *side);
    ++items;
  }
  r.SetInt32(PT_TAR_DURATION_COUNT, items);
  const bool ok = SendTarRequest(PT_TAR_DURATION, record, context, status);
  // A 0 can also be the host's own answer; the status word is what a caller has to tell it from a
  // failed request.
  return ok ? r.GetInt32(PT_TAR_DURATION_ANSWER) : 0;
}

Currency tBlankTarSession::QueryCost(std::int32_t serviceType, std::int32_t sideKind, std::string_view number,
                                     std::string_view codes, std::int32_t channel, std::int32_t duration,
                                     rtl::tDateTime moment, std::int32_t *status) {
  const Currency unknown = Currency::FromRaw(PT_TAR_UNKNOWN_COST);
  const auto context = Context();
  if (context.IsNone()) return unknown;
  // A number with duration 0 is no talk and costs 0 if there are no codes; with codes the question
  // is still sent, for the services alone.
  const bool talk = (!number.empty() || serviceType == PT_TAR_SERVICE_UNNUMBERED) && duration > 0;
  if (!talk && codes.empty()) return Currency();

  const rtl::tDateTime queryMoment = QueryMoment(moment);
  auto &m = memory_;
  // Moments can be compared exactly because QueryMoment gives one value per minute: 10:15:05 and
  // 10:15:58 both become 10:15:30 and match, while 10:16:01 asks again. All the other arguments
  // must match too.
  if (m.serviceType == serviceType && m.moment == queryMoment && m.codes == codes && m.number == number &&
      m.channel == channel && m.duration == duration && m.sideKind == sideKind) {
    hostlink::StoreStatus(status, m.status);
    return m.cost;
  }

  auto record = hostlink::InitRecord(PT_TAR_COST_SIZE);
  auto r = record.View();
  r.SetInt32(PT_TAR_COST_SERVICE_TYPE, serviceType);
  r.SetInt32(PT_TAR_COST_SIDE_KIND, sideKind);
  r.SetZText(PT_TAR_COST_NUMBER, PT_TAR_NUMBER_MAX, number);
  r.SetZText(PT_TAR_COST_CODES, PT_TAR_CODES_MAX, codes);
  r.SetInt32(PT_TAR_COST_VALUE_1162, 1);
  r.SetInt32(PT_TAR_COST_VALUE_1166, 1);
  r.SetInt32(PT_TAR_COST_CHANNEL, channel);
  // The record states where its moment, duration and result lie; these offsets must agree with the
  // places written just below.
  r.SetInt32(PT_TAR_COST_MOMENT_AT, PT_TAR_COST_MOMENT);
  r.SetInt32(PT_TAR_COST_DURATION_AT, PT_TAR_COST_DURATION);
  r.SetInt32(PT_TAR_COST_RESULT_AT, PT_TAR_COST_RESULT);
  r.SetDouble(PT_TAR_COST_MOMENT, queryMoment);
  // The memory keeps the duration as asked, so -5 and 0 send the same record but count as
  // different questions.
  r.SetInt32(PT_TAR_COST_DURATION, std::max(duration, 0));
  // Preset to the unknown cost, so that a successful request whose result was left unwritten does
  // not read as a price of 0.
  r.SetInt64(PT_TAR_COST_RESULT, PT_TAR_UNKNOWN_COST);
  std::int32_t sent = 0;
  const bool ok = SendTarRequest(PT_TAR_COST, record, context, &sent);
  m.status = sent;
  hostlink::StoreStatus(status, sent);
  if (!ok) {
    // The status was already stored in the memory, so the entry is emptied here; otherwise the
    // older cost could be answered with this request's status.
    m.serviceType = -1;
    return unknown;
  }
  const Currency cost = Currency::FromRaw(r.GetInt64(PT_TAR_COST_RESULT));
  if (cost < Currency()) {
    // "No tariff" is answered but not remembered: the next question asks again.
    m.serviceType = -1;
    return cost;
  }
  m.serviceType = serviceType;
  m.moment = queryMoment;
  m.codes = codes;
  m.number = number;
  m.channel = channel;
  m.duration = duration;
  m.sideKind = sideKind;
  m.cost = cost;
  return cost;
}

// Nothing is remembered here, so each question that has a context and something to ask goes to the
// host. The two numbered values come from the caller, while QueryCost sends 1 for both.
Currency tBlankTarSession::QueryServiceCost(std::int32_t serviceType, std::string_view number, std::string_view codes,
                                            rtl::tDateTime moment, std::int32_t value1162, std::int32_t value1166) {
  if (number.empty() && codes.empty()) return Currency();
  const auto context = Context();
  if (context.IsNone()) return Currency();
  auto record = hostlink::InitRecord(PT_TAR_SERVICE_COST_SIZE);
  auto r = record.View();
  r.SetInt32(PT_TAR_SERVICE_COST_CONTEXT_LOW, context.low);
  r.SetInt32(PT_TAR_SERVICE_COST_SERVICE_TYPE, serviceType);
  r.SetDouble(PT_TAR_SERVICE_COST_MOMENT, QueryMoment(moment));
  r.SetZText(PT_TAR_SERVICE_COST_NUMBER, PT_TAR_NUMBER_MAX, number);
  r.SetZText(PT_TAR_SERVICE_COST_CODES, PT_TAR_CODES_MAX, codes);
  r.SetInt32(PT_TAR_SERVICE_COST_VALUE_1162, value1162);
  r.SetInt32(PT_TAR_SERVICE_COST_VALUE_1166, value1166);
  if (!SendTarRequest(PT_TAR_SERVICE_COST, record, context, nullptr)) return Currency::FromRaw(PT_TAR_UNKNOWN_COST);
  return Currency::FromRaw(r.GetInt64(PT_TAR_SERVICE_COST_COST));
}

std::int32_t tBlankTarSession::GetKind() { return blank_.GetTarKind(); }

// A zone of 0 counts as answered; only -1 falls back to the blank's default.
std::int32_t tBlankTarSession::GetZone() { return zone_ != -1 ? zone_ : blank_.GetDefaultZone(); }

std::string tBlankTarSession::GetCallingNumber() {
  if (!callingNumber_.empty()) return callingNumber_;
  std::string own;
  blank_.GetOwnNumber(own);
  return own;
}

std::string tBlankTarSession::GetLastErrorText() {
  // The session stores no error itself: kind and code are read from the blank at the time of the
  // call.
  return hostlink::GetHostErrorText(GetKind(), blank_.GetTarErrorCode());
}

}  // namespace pp::blank
