// The tarification records carried by 0x50001: each handler reads its record's fields, asks the
// tariff engine and writes the answered fields back. A record shorter than its kind's layout, or an
// entry offset or count that points outside it, is refused by the wire before anything is written.
#include <algorithm>
#include <array>
#include <vector>

#include "host/model/requests.h"
#include "platform/rtl/errors.h"
#include "pt_pp/tar_records.h"

namespace pp::host {
namespace {

using tHandler = tTarStatus (*)(tTariffEngine &, tTarContext, tWire &);

// Money crosses the wire as its raw 64-bit count of ten-thousandths, so 125.50 travels as 1255000.
// Neither direction rounds or passes through floating point.
rtl::Currency GetMoney(const tWire &record, std::size_t offset) {
  return rtl::Currency::FromRaw(record.GetInt64(offset));
}
void SetMoney(tWire &record, std::size_t offset, rtl::Currency value) { record.SetInt64(offset, value.Raw()); }

// The whole field of maximum length plus a zero byte must lie inside the record, even when the
// text in it is short; otherwise the read throws.
std::string GetNumber(const tWire &record, std::size_t offset) { return record.GetZText(offset, PT_TAR_NUMBER_MAX); }
std::string GetCodes(const tWire &record, std::size_t offset) { return record.GetZText(offset, PT_TAR_CODES_MAX); }

// The entries a record offers room for, never more than `limit`: the count at `capacityAt`, the
// entries from the offset at `firstAt` on, all of which must lie inside the record.
tWire EntryArea(const tWire &record, std::size_t capacityAt, std::size_t firstAt, std::size_t entrySize,
                std::size_t limit, std::size_t &room) {
  // The sender's count is not taken as it stands: with a limit of 10, a count of -3 gives 0 and 25
  // gives 10. This also keeps the product below small and, in Duration, the index inside the fixed
  // array.
  room = static_cast<std::size_t>(std::clamp<std::int64_t>(record.GetInt32(capacityAt), 0, limit));
  // Read as unsigned, a negative offset turns into a huge one (-1 becomes 4294967295), which Sub
  // refuses instead of stepping back before the record.
  const auto first = static_cast<std::uint32_t>(record.GetInt32(firstAt));
  // The offset is checked even when the room is 0, so a record that offers no entries still needs
  // an offset no greater than its size.
  return record.Sub(first, room * entrySize);
}

// The pattern most handlers follow: the engine fills a local answer, and the record is touched
// only when the status is Ok. After a refusal the answer fields still hold what the plug-in sent.
tTarStatus Session(tTariffEngine &engine, tTarContext context, tWire &record) {
  tSessionAnswer answer;
  const tTarStatus status =
      engine.OpenSession(context, record.GetZText(PT_TAR_SESSION_NUMBER, PT_TAR_CALLING_NUMBER_MAX), answer);
  if (!status.Ok()) return status;
  record.SetInt32(PT_TAR_SESSION_ZONE, answer.zone);
  record.SetZText(PT_TAR_SESSION_ANSWER_NUMBER, PT_TAR_NUMBER_MAX, answer.number);
  return status;
}

tTarStatus Account(tTariffEngine &engine, tTarContext context, tWire &record) {
  tAccount account;
  const tTarStatus status = engine.ReadAccount(context, account);
  if (!status.Ok()) return status;
  SetMoney(record, PT_TAR_ACCOUNT_BALANCE, account.balance);
  record.SetInt32(PT_TAR_ACCOUNT_CURRENCY, account.currency);
  record.SetInt32(PT_TAR_ACCOUNT_TYPE, account.type);
  return status;
}

// The account's texts go into a block nested in the record, whose offset and size the record
// states. The block is located before the engine is asked, so a misplaced one is refused before
// any account is opened.
tTarStatus AccountOpen(tTariffEngine &engine, tTarContext context, tWire &record) {
  const auto blockSize = static_cast<std::uint32_t>(record.GetInt32(PT_TAR_ACCOUNT_OPEN_BLOCK_SIZE_AT));
  // The stated size can enlarge the checked area but not shrink it below the layout: a block
  // stating 0 must still have room for every field, and one stating more must fit in the record as
  // a whole.
  tWire block = record.Sub(static_cast<std::uint32_t>(record.GetInt32(PT_TAR_ACCOUNT_OPEN_BLOCK_AT)),
                           std::max<std::size_t>(blockSize, PT_TAR_ACCOUNT_BLOCK_SIZE));
  tAccount account;
  // Just this one bit of the mode is looked at; other bits have no effect here.
  const bool viewOnly = (record.GetInt32(PT_TAR_ACCOUNT_OPEN_MODE) & PT_TAR_ACCOUNT_VIEW_ONLY) != 0;
  const tTarStatus status = engine.OpenAccount(context, block.GetInt32(PT_TAR_ACCOUNT_BLOCK_ID), viewOnly,
                                               record.GetInt32(PT_TAR_ACCOUNT_OPEN_PAYMENT_TYPE), account);
  if (!status.Ok()) return status;
  // The block is a view of the record's own bytes, so these writes land in the record and nothing
  // has to be copied back.
  block.SetZText(PT_TAR_ACCOUNT_BLOCK_TEXT1, PT_TAR_ACCOUNT_TEXT_MAX, account.texts[0]);
  block.SetZText(PT_TAR_ACCOUNT_BLOCK_TEXT2, PT_TAR_ACCOUNT_TEXT_MAX, account.texts[1]);
  block.SetZText(PT_TAR_ACCOUNT_BLOCK_PHONES, PT_TAR_ACCOUNT_PHONES_MAX, account.phones);
  return status;
}

// Copies as much of the engine's list as fits. With room for 5, a list of 2 gives 2 entries, and a
// list of 8 gives the first 5 with no sign that more exist.
tTarStatus Accounts(tTariffEngine &engine, tTarContext, tWire &record) {
  std::size_t room = 0;
  tWire area = EntryArea(record, PT_TAR_ACCOUNTS_CAPACITY, PT_TAR_ACCOUNTS_FIRST, PT_TAR_ACCOUNTS_ENTRY_SIZE,
                         PT_TAR_ACCOUNTS_MAX, room);
  const auto accounts = engine.AccountList();
  const std::size_t count = std::min(room, accounts.size());
  for (std::size_t k = 0; k < count; ++k) {
    // Entry offsets count from the start of the area, not of the record, so they are used with
    // `area` alone.
    const std::size_t entry = k * PT_TAR_ACCOUNTS_ENTRY_SIZE;
    area.SetInt32(entry + PT_TAR_ACCOUNTS_ENTRY_ID, accounts[k].id);
    area.SetZText(entry + PT_TAR_ACCOUNTS_ENTRY_NAME, PT_TAR_ACCOUNT_NAME_MAX, accounts[k].name);
  }
  // The field that brought the capacity takes back the number of entries written. A sender that
  // reuses the record has to put its capacity in again.
  record.SetInt32(PT_TAR_ACCOUNTS_CAPACITY, static_cast<std::int32_t>(count));
  return {};
}

// The answer is the status alone; no field of the record is written here.
tTarStatus Transfer(tTariffEngine &engine, tTarContext context, tWire &record) {
  return engine.Transfer(context, GetMoney(record, PT_TAR_TRANSFER_AMOUNT), record.GetInt32(PT_TAR_TRANSFER_CURRENCY));
}

// The name as the offered list carries it: "!" and the priority in front when there is one, else
// "@", "^" and "~" for the flags; a name cannot carry both.
std::string ListedName(const tTarService &service) {
  // A priority of 3 turns "Fast" into "!3 Fast", and the flags are then left out. Without a
  // priority, the first and last flags together give "@~Fast"; the marks keep this fixed order.
  if (service.priority > 0) return "!" + std::to_string(service.priority) + " " + service.name;
  std::string marks;
  if ((service.flags & PT_TAR_FLAG_AT) != 0) marks += '@';
  if ((service.flags & PT_TAR_FLAG_CARET) != 0) marks += '^';
  if ((service.flags & PT_TAR_FLAG_TILDE) != 0) marks += '~';
  return marks + service.name;
}

// Works as Accounts does, with the list chosen by the record's payment type, which is read after
// the entry area has been checked.
tTarStatus Services(tTariffEngine &engine, tTarContext, tWire &record) {
  std::size_t room = 0;
  tWire area = EntryArea(record, PT_TAR_SERVICES_CAPACITY, PT_TAR_SERVICES_FIRST, PT_TAR_SERVICE_ENTRY_SIZE,
                         PT_TAR_SERVICES_MAX, room);
  const auto services = engine.ServiceList(record.GetInt32(PT_TAR_SERVICES_PAYMENT_TYPE));
  const std::size_t count = std::min(room, services.size());
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t entry = k * PT_TAR_SERVICE_ENTRY_SIZE;
    // The wire holds the group in 16 bits, so a group has to stay within -32768 to 32767 to arrive
    // unchanged.
    area.SetInt16(entry + PT_TAR_SERVICE_ENTRY_GROUP, static_cast<std::int16_t>(services[k].group));
    area.SetChars(entry + PT_TAR_SERVICE_ENTRY_CODE, PT_TAR_SERVICE_ENTRY_CODE_LENGTH, services[k].code);
    // The marks share the field with the name, so they can push the tail of a long name out. A
    // name that fills the field has no zero after it, and a reader must go by the field's length.
    area.SetChars(entry + PT_TAR_SERVICE_ENTRY_NAME, PT_TAR_SERVICE_ENTRY_NAME_LENGTH, ListedName(services[k]));
  }
  record.SetInt32(PT_TAR_SERVICES_CAPACITY, static_cast<std::int32_t>(count));
  return {};
}

tTarStatus ServiceCost(tTariffEngine &engine, tTarContext context, tWire &record) {
  rtl::Currency cost;
  const tTarStatus status = engine.ServiceCost(context, GetCodes(record, PT_TAR_SERVICE_COST_CODES), cost);
  if (status.Ok()) SetMoney(record, PT_TAR_SERVICE_COST_COST, cost);
  return status;
}

// The record names where its moment, duration and result lie.
tTarStatus Cost(tTariffEngine &engine, tTarContext context, tWire &record) {
  // Reads a field that holds an offset, not a value. Unsigned for the same reason as in EntryArea:
  // a negative offset ends up outside the record and is refused.
  const auto at = [&](std::size_t field) { return static_cast<std::uint32_t>(record.GetInt32(field)); };
  const std::size_t resultAt = at(PT_TAR_COST_RESULT_AT);
  record.GetInt64(resultAt);  // an answer that has no room is refused before the question is asked
  rtl::Currency cost;
  // Moment and duration are fetched through their offsets, while number and codes sit at fixed
  // places in the layout.
  const tTarStatus status =
      engine.TalkCost(context, GetNumber(record, PT_TAR_COST_NUMBER), GetCodes(record, PT_TAR_COST_CODES),
                      record.GetDouble(at(PT_TAR_COST_MOMENT_AT)), record.GetInt32(at(PT_TAR_COST_DURATION_AT)), cost);
  if (status.Ok()) SetMoney(record, resultAt, cost);
  return status;
}

// The entries are input here: they are copied into local items, and the single answer goes into
// the record itself. An empty list is passed on to the engine as an empty span.
tTarStatus Duration(tTariffEngine &engine, tTarContext context, tWire &record) {
  std::size_t count = 0;
  const tWire area = EntryArea(record, PT_TAR_DURATION_COUNT, PT_TAR_DURATION_FIRST, PT_TAR_DURATION_ITEM_SIZE,
                               PT_TAR_DURATION_MAX_ITEMS, count);
  // Sized by the same constant that EntryArea gets as its limit, so k cannot run past the end.
  // Change the two together.
  std::array<tDurationItem, PT_TAR_DURATION_MAX_ITEMS> items;
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t item = k * PT_TAR_DURATION_ITEM_SIZE;
    items[k].number = GetNumber(area, item + PT_TAR_DURATION_ITEM_NUMBER);
    items[k].codes = GetCodes(area, item + PT_TAR_DURATION_ITEM_CODES);
  }
  std::int32_t seconds = 0;
  const tTarStatus status =
      engine.MaxDuration(context, std::span(items.data(), count), record.GetDouble(PT_TAR_DURATION_MOMENT), seconds);
  if (status.Ok()) record.SetInt32(PT_TAR_DURATION_ANSWER, seconds);
  return status;
}

// Hands out the service id, the value that the start, update and close records each carry in a
// field of their own. No handler remembers anything between records: context and service id arrive
// anew each time.
tTarStatus SideOpen(tTariffEngine &engine, tTarContext context, tWire &record) {
  tSideAnswer answer;
  const tTarStatus status =
      engine.OpenSide(context, record.GetInt32(PT_TAR_SIDE_OPEN_SIDE_KIND), GetNumber(record, PT_TAR_SIDE_OPEN_NUMBER),
                      GetCodes(record, PT_TAR_SIDE_OPEN_CODES), record.GetDouble(PT_TAR_SIDE_OPEN_MOMENT), answer);
  if (!status.Ok()) return status;
  record.SetInt32(PT_TAR_SIDE_OPEN_SERVICE_ID, answer.serviceId);
  record.SetInt32(PT_TAR_SIDE_OPEN_STEP, answer.step);
  record.SetInt32(PT_TAR_SIDE_OPEN_KEPT1, answer.kept1);
  record.SetInt32(PT_TAR_SIDE_OPEN_KEPT2, answer.kept2);
  record.SetInt32(PT_TAR_SIDE_OPEN_ALLOWED, answer.allowed);
  return status;
}

// Takes the service id and a tariff moment, and returns a subset of what SideOpen does: the step
// and the service id are not written again.
tTarStatus SideStart(tTariffEngine &engine, tTarContext context, tWire &record) {
  tSideAnswer answer;
  const tTarStatus status = engine.StartSide(
      context, record.GetInt32(PT_TAR_SIDE_START_SERVICE_ID), GetNumber(record, PT_TAR_SIDE_START_NUMBER),
      GetCodes(record, PT_TAR_SIDE_START_CODES), record.GetDouble(PT_TAR_SIDE_START_TARIFF_MOMENT), answer);
  if (!status.Ok()) return status;
  record.SetInt32(PT_TAR_SIDE_START_KEPT1, answer.kept1);
  record.SetInt32(PT_TAR_SIDE_START_KEPT2, answer.kept2);
  record.SetInt32(PT_TAR_SIDE_START_ALLOWED, answer.allowed);
  return status;
}

// Reports the duration of a talk and brings back its cost along with the kept values and the
// allowance.
tTarStatus SideUpdate(tTariffEngine &engine, tTarContext context, tWire &record) {
  tSideAnswer answer;
  const tTarStatus status = engine.UpdateSide(
      context, record.GetInt32(PT_TAR_SIDE_UPDATE_SERVICE_ID), record.GetInt32(PT_TAR_SIDE_UPDATE_DURATION),
      record.GetByte(PT_TAR_SIDE_UPDATE_FINAL) != 0, GetCodes(record, PT_TAR_SIDE_UPDATE_CODES), answer);
  if (!status.Ok()) return status;
  record.SetInt32(PT_TAR_SIDE_UPDATE_KEPT1, answer.kept1);
  record.SetInt32(PT_TAR_SIDE_UPDATE_KEPT2, answer.kept2);
  record.SetInt32(PT_TAR_SIDE_UPDATE_ALLOWED, answer.allowed);
  SetMoney(record, PT_TAR_SIDE_UPDATE_COST, answer.cost);
  record.SetInt32(PT_TAR_SIDE_UPDATE_KEPT3, answer.kept3);
  return status;
}

// Writes back less than SideUpdate: the cost and one kept value, with no allowance.
tTarStatus SideClose(tTariffEngine &engine, tTarContext context, tWire &record) {
  tSideAnswer answer;
  const tTarStatus status =
      engine.CloseSide(context, record.GetInt32(PT_TAR_SIDE_CLOSE_SERVICE_ID),
                       record.GetInt32(PT_TAR_SIDE_CLOSE_DURATION), GetCodes(record, PT_TAR_SIDE_CLOSE_CODES), answer);
  if (!status.Ok()) return status;
  SetMoney(record, PT_TAR_SIDE_CLOSE_COST, answer.cost);
  // The record has a single kept field, and it takes kept3 of the answer, not kept1.
  record.SetInt32(PT_TAR_SIDE_CLOSE_KEPT, answer.kept3);
  return status;
}

// Ties a record kind to its layout size and its handler. A new kind needs a row in the table
// below, or it goes unanswered.
struct tTariffKind {
  std::int32_t kind;
  std::size_t size;  // the record's layout ends here
  tHandler handler;
};

// Rows are found by kind, so their order carries no meaning as long as no kind appears twice; the
// first match would win.
constexpr std::array kTariffKinds{
    tTariffKind{PT_TAR_SESSION, PT_TAR_SESSION_SIZE, Session},
    tTariffKind{PT_TAR_ACCOUNT_OPEN, PT_TAR_ACCOUNT_OPEN_SIZE, AccountOpen},
    tTariffKind{PT_TAR_ACCOUNT, PT_TAR_ACCOUNT_SIZE, Account},
    tTariffKind{PT_TAR_SIDE_OPEN, PT_TAR_SIDE_OPEN_SIZE, SideOpen},
    tTariffKind{PT_TAR_SERVICE_COST, PT_TAR_SERVICE_COST_SIZE, ServiceCost},
    tTariffKind{PT_TAR_SIDE_START, PT_TAR_SIDE_START_SIZE, SideStart},
    tTariffKind{PT_TAR_SIDE_UPDATE, PT_TAR_SIDE_UPDATE_SIZE, SideUpdate},
    tTariffKind{PT_TAR_SIDE_CLOSE, PT_TAR_SIDE_CLOSE_SIZE, SideClose},
    tTariffKind{PT_TAR_SERVICES, PT_TAR_SERVICES_SIZE, Services},
    tTariffKind{PT_TAR_COST, PT_TAR_COST_SIZE, Cost},
    tTariffKind{PT_TAR_TRANSFER, PT_TAR_TRANSFER_SIZE, Transfer},
    tTariffKind{PT_TAR_DURATION, PT_TAR_DURATION_SIZE, Duration},
    tTariffKind{PT_TAR_ACCOUNTS, PT_TAR_ACCOUNTS_SIZE, Accounts},
};

}  // namespace

// Looks up the kind, checks the size, then the context, and only then runs the handler. No value
// means the kind is not a tarification one, which AnswerTransport reports as not answered; a
// refusal is an answer with a status. A tWireError is not caught here and goes on to the caller.
std::optional<tTarStatus> AnswerTariffRequest(tTariffEngine &engine, tWire &record) {
  const auto kind = std::ranges::find(kTariffKinds, record.GetInt32(PT_REQ_KIND), &tTariffKind::kind);
  if (kind == kTariffKinds.end()) return std::nullopt;
  record.Bytes(0, kind->size);  // a record shorter than its layout is refused before anything is read
  const tTarContext context = MakeTarContext(record.GetInt32(PT_REQ_CONTEXT_LOW), record.GetInt32(PT_REQ_CONTEXT_HIGH));
  // Holds for every kind in the table, even Accounts and Services, whose handlers ignore the
  // context.
  if (context == kNoTarContext) return TarRefusal(kTarNoContext);
  try {
    return kind->handler(engine, context, record);
  } catch (const rtl::tConvertError &) {
    // A figure whose price leaves the range of money.
    return TarRefusal(kTarBadValue);
  }
}

}  // namespace pp::host
