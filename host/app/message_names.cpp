/*
 * Looks a numeric code up in a fixed table and gives back its readable name, or a prefix and the
 * code in hexadecimal when the table has no entry for it. MessageName, RequestName and
 * TarRecordName differ in their table and prefix but share Find, which falls back on Hex and so on
 * CodeHex. The tables are function-local statics, built at the first call and then only read, so
 * the functions may be called in any order. A new code needs one line in the table of its own
 * direction; until then it still prints, as its number.
 */
#include "host/app/message_names.h"

#include <map>

#include "pt_pp/plugin_api.h"
#include "pt_pp/tar_records.h"

namespace pp::host {
namespace {

// CodeHex is defined further down, outside the unnamed namespace; its declaration in the header is
// what lets this line call it. The prefix keeps unknown codes of different kinds apart: 0x99 reads
// "message 0x99" or "request 0x99", depending on who asked.
std::string Hex(std::string_view prefix, std::uint32_t code) { return std::string(prefix) + " " + CodeHex(code); }

// Uses find and not operator[], which would insert an empty entry for an unknown code and does not
// compile on a const map. The table holds bare pointers; they stay valid because they point at
// string literals, and the caller gets a string of its own.
std::string Find(const std::map<std::uint32_t, const char *> &names, std::uint32_t code, std::string_view prefix) {
  const auto found = names.find(code);
  return found != names.end() ? std::string(found->second) : Hex(prefix, code);
}

}  // namespace

// Writes the digits from the top four bits down, without leading zeros and without padding to a
// fixed width, so the length of the text varies with the code.
std::string CodeHex(std::uint32_t code) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text = "0x";
  // The test looks at everything left of the code at and above this digit, not at the digit alone,
  // so zeros inside the number stay. For 0x30016, shifts 28 to 20 leave 0 and print nothing, shift
  // 16 prints 3, shift 12 leaves 0x30 and prints its low digit 0, and the rest follow as 0, 1, 6.
  // The shift == 0 case makes a code of zero come out as "0x0" and not as a bare "0x".
  for (int shift = 28; shift >= 0; shift -= 4)
    if ((code >> shift) != 0 || shift == 0) text += kDigits[(code >> shift) & 0xF];
  return text;
}

// Some names, such as "blank.archive" and "blank.annul", stand in the request table too, so a name
// alone does not tell which side spoke. Whoever prints it has to keep the direction beside it.
std::string MessageName(std::uint32_t code) {
  // If a code were listed twice, std::map would keep the first entry and drop the second without a
  // sign.
  static const std::map<std::uint32_t, const char *> kNames = {
      {PTM_FREE_OBJECT, "free_object"},
      {PTM_CREATE_BLANK, "create_blank"},
      {PTM_EXPAND_MACRO, "expand_macro"},
      {PTM_GET_TEMPLATE_IDS, "get_template_ids"},
      {PTM_GET_MACRO_HELP, "get_macro_help"},
      {PTM_GET_TYPE_VALUE, "get_type_value"},
      {PTM_BLANK_GET_STORED_TEXT, "blank.get_stored_text"},
      {PTM_BLANK_GET_PROPERTY, "blank.get_property"},
      {PTM_BLANK_SET_PROPERTY, "blank.set_property"},
      {PTM_BLANK_CAN_CONNECT, "blank.can_connect"},
      {PTM_BLANK_CAN_DIAL_SIDE, "blank.can_dial_side"},
      {PTM_BLANK_HAS_SIDE_CALL, "blank.has_side_call"},
      {PTM_BLANK_RESOLVE_NUMBER, "blank.resolve_number"},
      {PTM_BLANK_REFRESH_WINDOW, "blank.refresh_window"},
      {PTM_BLANK_UPDATE_WINDOW, "blank.update_window"},
      {PTM_BLANK_TICK, "blank.tick"},
      {PTM_BLANK_HOST_NOTIFY, "blank.host_notify"},
      {PTM_BLANK_ATTACH_CALL, "blank.attach_call"},
      {PTM_BLANK_DETACH_CALL, "blank.detach_call"},
      {PTM_BLANK_CALL_CHANGED, "blank.call_changed"},
      {PTM_BLANK_CALL_TARIFF_DATA, "blank.call_tariff_data"},
      {PTM_BLANK_CALL_STATE_CHANGED, "blank.call_state_changed"},
      {PTM_BLANK_CALL_CHECK, "blank.call_check"},
      {PTM_BLANK_CALL_QUERY, "blank.call_query"},
      {PTM_BLANK_GET_DIAL_ADDRESS_LIST, "blank.get_dial_address_list"},
      {PTM_BLANK_CONNECTION_QUERY, "blank.connection_query"},
      {PTM_BLANK_CONNECTION_EVENT, "blank.connection_event"},
      {PTM_BLANK_CHECK_TALK_TIME_LEFT, "blank.check_talk_time_left"},
      {PTM_BLANK_TALK_STARTED, "blank.talk_started"},
      {PTM_BLANK_TALK_QUERY, "blank.talk_query"},
      {PTM_BLANK_TALK_FINISHED, "blank.talk_finished"},
      {PTM_BLANK_TALK_EVENT, "blank.talk_event"},
      {PTM_BLANK_TALK_TIMES, "blank.talk_times"},
      {PTM_BLANK_SHOW_WINDOW, "blank.show_window"},
      {PTM_BLANK_HIDE_WINDOW, "blank.hide_window"},
      {PTM_BLANK_GET_DESCRIPTION_TEXT, "blank.get_description_text"},
      {PTM_BLANK_GET_SIDE_TEXT, "blank.get_side_text"},
      {PTM_BLANK_TALK_STOPPED, "blank.talk_stopped"},
      {PTM_BLANK_CALL_INFO_CHANGED, "blank.call_info_changed"},
      {PTM_BLANK_GET_BLANK_FLAGS, "blank.get_blank_flags"},
      {PTM_BLANK_CAN_ARCHIVE, "blank.can_archive"},
      {PTM_BLANK_CAN_ANNUL, "blank.can_annul"},
      {PTM_BLANK_CAN_POSTPONE, "blank.can_postpone"},
      {PTM_BLANK_ARCHIVE, "blank.archive"},
      {PTM_BLANK_ANNUL, "blank.annul"},
      {PTM_BLANK_POSTPONE, "blank.postpone"},
      {PTM_BLANK_SET_VALUE_ARRAY, "blank.set_value_array"},
      {PTM_BLANK_GET_HOST_VALUE, "blank.get_host_value"},
      {PTM_BLANK_CALL_ACCEPTABLE, "blank.call_acceptable"},
      {PTM_WINDOW_SHOW_STORED, "window.show_stored"},
      {PTM_WINDOW_HIDE, "window.hide"},
      {PTM_WINDOW_GET_POSITION, "window.get_position"},
      {PTM_WINDOW_GET_SUMMARY, "window.get_summary"},
  };
  return Find(kNames, code, "message");
}

// The names mostly follow the constants, but PTH_CALL_REQUEST_1E prints as "call.finish" and
// PTH_CALL_REQUEST_1F as "call.release", so a search of the output for 1E or 1F does not find
// them.
std::string RequestName(std::uint32_t code) {
  static const std::map<std::uint32_t, const char *> kNames = {
      {PTH_KEY_PRESS, "key_press"},
      {PTH_CAN_ACTIVATE, "can_activate"},
      {PTH_GET_CURRENT_SESSION, "get_current_session"},
      {PTH_GET_CHANNEL_TEXT, "get_channel_text"},
      {PTH_GET_SETTING, "get_setting"},
      {PTH_WINDOW_SHOWN, "window_shown"},
      {PTH_WINDOW_HIDDEN, "window_hidden"},
      {PTH_PRINT_DEFAULT, "print_default"},
      {PTH_PRINT_TEMPLATE, "print_template"},
      {PTH_QUERY_NUMBER, "query_number"},
      {PTH_SESSION_FREED, "session.freed"},
      {PTH_SESSION_GET_CALL, "session.get_call"},
      {PTH_SESSION_SET_CALL, "session.set_call"},
      {PTH_SESSION_BEGIN_BRACKET, "session.begin_bracket"},
      {PTH_SESSION_END_BRACKET, "session.end_bracket"},
      {PTH_SESSION_REQUEUE_BLANK, "session.requeue_blank"},
      {PTH_SESSION_ATTACH_CALL, "session.attach_call"},
      {PTH_SESSION_DUPLICATE, "session.duplicate"},
      {PTH_SESSION_CURRENT_CALL, "session.current_call"},
      {PTH_CALL_STATE, "call.state"},
      {PTH_CALL_SIDE, "call.side"},
      {PTH_CALL_TIME, "call.time"},
      {PTH_CALL_CHANNEL, "call.channel"},
      {PTH_CALL_NUMBER, "call.number"},
      {PTH_CALL_GET_DIAL_ADDRESS, "call.get_dial_address"},
      {PTH_CALL_SET_DIAL_ADDRESS, "call.set_dial_address"},
      {PTH_CALL_CALLER_NUMBER, "call.caller_number"},
      {PTH_CALL_TIMING, "call.timing"},
      {PTH_CALL_INFO_TEXT, "call.info_text"},
      {PTH_CALL_QUERY_04, "call.query_04"},
      {PTH_CALL_QUERY_05, "call.query_05"},
      {PTH_CALL_VALUE_0B, "call.value_0B"},
      {PTH_CALL_VALUE_0F, "call.value_0F"},
      {PTH_CALL_VALUE_10, "call.value_10"},
      {PTH_CALL_VALUE_13, "call.value_13"},
      {PTH_CALL_SET_VALUE_14, "call.set_value_14"},
      {PTH_CALL_SET_VALUE_18, "call.set_value_18"},
      {PTH_CALL_FLAG_19, "call.flag_19"},
      {PTH_CALL_REQUEST_1C, "call.request_1C"},
      {PTH_CALL_SET_VALUE_1D, "call.set_value_1D"},
      {PTH_CALL_REQUEST_1E, "call.finish"},
      {PTH_CALL_REQUEST_1F, "call.release"},
      {PTH_CALL_NUMBER_22, "call.number_22"},
      {PTH_CALL_VALUE_23, "call.value_23"},
      {PTH_BLANK_ORDER_NUMBER, "blank.order_number"},
      {PTH_BLANK_ORDER_TIME, "blank.order_time"},
      {PTH_BLANK_SAVE, "blank.save"},
      {PTH_BLANK_RELOAD, "blank.reload"},
      {PTH_BLANK_SHOW_MESSAGE, "blank.show_message"},
      {PTH_BLANK_SIDE_CALL, "blank.side_call"},
      {PTH_BLANK_CONNECTION, "blank.connection"},
      {PTH_BLANK_ARCHIVE, "blank.archive"},
      {PTH_BLANK_ANNUL, "blank.annul"},
      {PTH_BLANK_POSTPONE, "blank.postpone"},
      {PTH_BLANK_DUPLICATE, "blank.duplicate"},
      {PTH_BLANK_EXECUTE, "blank.execute"},
      {PTH_BLANK_TAR_ERROR_CODE, "blank.tar_error_code"},
      {PTH_BLANK_DEFAULT_ZONE, "blank.default_zone"},
      {PTH_BLANK_OWN_NUMBER, "blank.own_number"},
      {PTH_BLANK_HOST_TIME, "blank.host_time"},
      {PTH_BLANK_TAR_CONTEXT, "blank.tar_context"},
      {PTH_CONN_STATE, "connection.state"},
      {PTH_CONN_TALK_WARNING, "connection.talk_warning"},
      {PTH_CONN_REQUEST_0E, "connection.request_0E"},
      {PTH_SEND_REQUEST, "send_request"},
      {PTH_ERROR_TEXT, "error_text"},
  };
  return Find(kNames, code, "request");
}

// The kind is signed in the record, while the table is keyed unsigned like the other two so that
// Find can serve it. PT_TAR_ and PT_DIR_ kinds share this one table, so their values must not
// collide.
std::string TarRecordName(std::int32_t kind) {
  static const std::map<std::uint32_t, const char *> kNames = {
      {PT_TAR_SESSION, "tar.session"},       {PT_TAR_ACCOUNT_OPEN, "tar.account_open"},
      {PT_TAR_ACCOUNT, "tar.account"},       {PT_TAR_SIDE_OPEN, "tar.side_open"},
      {PT_TAR_SERVICE_COST, "tar.service_cost"}, {PT_TAR_SIDE_START, "tar.side_start"},
      {PT_TAR_SIDE_UPDATE, "tar.side_update"}, {PT_TAR_SIDE_CLOSE, "tar.side_close"},
      {PT_TAR_SERVICES, "tar.services"},     {PT_TAR_COST, "tar.cost"},
      {PT_TAR_TRANSFER, "tar.transfer"},     {PT_TAR_DURATION, "tar.max_duration"},
      {PT_TAR_ACCOUNTS, "tar.accounts"},
      {PT_DIR_NUMBER_FORMS, "dir.number_forms"}, {PT_DIR_PLACES, "dir.places"},
      {PT_DIR_CURRENCIES, "dir.currencies"}, {PT_DIR_NUMBER_INFO, "dir.number_info"},
      {PT_DIR_INPUT_ZONES, "dir.input_zones"}, {PT_DIR_SUBSCRIBERS, "dir.subscribers"},
  };
  // The cast keeps the bit pattern, so a negative kind without an entry shows as its two's
  // complement: -1 gives "record 0xFFFFFFFF".
  return Find(kNames, static_cast<std::uint32_t>(kind), "record");
}

}  // namespace pp::host
