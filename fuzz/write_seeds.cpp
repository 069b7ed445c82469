// Writes the seed corpus of the fuzz harnesses into fuzz/corpus/<harness>/ (the folder given as the one
// argument): stored texts as the plug-in itself writes them, for a blank in each status and with every
// key in use; message programs (message_program.h) that walk the flows the tests walk; and host
// configuration files. Run it again when the plug-in's stored text or the program language changes:
//   build-fuzz/fuzz_write_seeds fuzz/corpus
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "fuzz/checked_send.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/message_program.h"
#include "fuzz/plugin_session.h"
#include "platform/rtl/cp1251.h"

namespace pp::fuzz {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path &path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) Fail("cannot write a seed", 0, 0);
}

// Lines written in UTF-8, each ended by CR LF, in code page 1251.
std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (const auto line : lines) {
    text += line;
    text += "\r\n";
  }
  return rtl::Utf8ToCp1251(text);
}

// --- Stored texts

// Every key in use, as the tests' full text has them.
std::string FullText(std::string_view status) {
  return Lines({"0=131075",
                "1=345",
                "2=20240115090000",
                "3=20240115103700",
                "50=20240115110000",
                std::string("99.-1=").append(status),
                "99.-10=12",
                "99.-11=14",
                "99.-12=20240115111500",
                "14=600",
                "H.Count=3",
                "H.0=H2024011510",
                "H.1=I3742Создан оператором 12",
                "H.2=I5905Взят оператором 14",
                "4=2",
                "5=ТВЕРЬ",
                "6=812",
                "7=5551,5552",
                "8=ИВАНОВ",
                "9=УЛ. ЛЕНИНА 1",
                "12=4951234567",
                "13=ПЕТРОВ",
                "15=N1",
                "16=S1,\"S 2\"",
                "17.Count=3",
                "17.0=первая",
                "17.2=третья",
                "18=84951234567",
                "19=88125551",
                "20=20240115104000",
                "21=20240115104305",
                "22=185",
                "23=125.50000",
                "24=10.25000",
                "25=115.25000",
                "26=3",
                "27=ЦЕНТР",
                "30=77",
                "99.0=1",
                "99.-5=643",
                "99.-6=RUB",
                "F.Count=1",
                "F.0=NAME=value",
                "61=S2",
                "62=3",
                "63=5",
                "99.1=ПП ЦЕНТРАЛЬНЫЙ",
                "99.2=OP7",
                "99.3=A-15",
                "99.4=130.00000",
                "PP.UserAvance=200.00000"});
}

pt_handle Create(std::string_view text) {
  const pt_handle handle = CreateBlank(kHostBlank, kSession, text);
  if (handle == 0) Fail("a seed text was refused", PTM_CREATE_BLANK, 0);
  return handle;
}

void Answer(pt_handle handle, std::uint32_t code) {
  auto block = NewBlock(PTM_VALUE_BLOCK_SIZE);
  Send(handle, code, &block);
}

void WriteStoredTexts(const fs::path &folder) {
  tPluginSession session(&host::tHostModel::Callback, &CancelDialog);
  WriteFile(folder / "fresh", ReadStoredText(Create({})));
  // A blank in each status: not yet activated, postponed, in service, archived, annulled.
  for (const auto [name, status] :
       {std::pair{"not_activated", "-1"}, std::pair{"postponed", "1"}, std::pair{"in_service", "2"},
        std::pair{"archived", "5"}, std::pair{"annulled", "6"}})
    WriteFile(folder / name, ReadStoredText(Create(FullText(status))));
  // Through the operations themselves.
  for (const auto [name, code] :
       {std::pair{"archived_by_message", PTM_BLANK_ARCHIVE}, std::pair{"annulled_by_message", PTM_BLANK_ANNUL},
        std::pair{"postponed_by_message", PTM_BLANK_POSTPONE}}) {
    const pt_handle blank = Create(FullText("2"));
    Answer(blank, code);
    WriteFile(folder / name, ReadStoredText(blank));
  }
  // Texts as older programs and other hosts write them: the old key names, keys in any case and order,
  // kept information lines, a history over two days, values with blanks and an unknown key.
  WriteFile(folder / "old_keys",
            Lines({"ExecTime=20240115120000", "PriorService=S2", "PriorServValue=3", "ServFlagsValue=5", "99.-1=2"}));
  WriteFile(folder / "any_case_and_order",
            Lines({"pp.useravance=12,5", "99.4=1e3", "h.count=2", "h.1=I0101вторая", "h.0=H2023123123", "Z=1"}));
  WriteFile(folder / "kept_info", Lines({"99.-7.Count=2", "99.-7.0=ПРОСМОТР", "99.-7.1=x", "F.Count=2", "F.1=A=B"}));
  WriteFile(folder / "history_two_days",
            ReadStoredText(Create(Lines(
                {"H.Count=4", "H.0=H2024011523", "H.1=I5959поздно", "H.2=H2024011600", "H.3=I0000рано", "99.-1=2"}))));
  WriteFile(folder / "blanks_and_unknown", Lines({" 5 = ТВЕРЬ ", "5=  ", "6=812 ", "X1=7", "=", "17.Count=2"}));
}

// --- Message programs

// Builds a program of message_program.h, step by step; the host's part stays empty (the model answers)
// unless one is added.
class tProgram {
 public:
  tProgram &Step(tStep step) { return Byte(static_cast<std::uint8_t>(step)); }
  tProgram &Byte(std::uint8_t value) {
    program_.Byte(value);
    return *this;
  }
  tProgram &U16(std::uint16_t value) {
    program_.U16(value);
    return *this;
  }
  tProgram &U32(std::uint32_t value) {
    program_.U32(value);
    return *this;
  }
  tProgram &Text(std::string_view text) {
    program_.U16(static_cast<std::uint16_t>(text.size())).Bytes(text);
    return *this;
  }

  // A message with the usual block of its code (kCodes[index]) and `payload` from offset 9.
  // sizePick 4 keeps the usual size; 0xFF takes `rawSize` instead.
  tProgram &Message(std::uint8_t handlePick, std::uint32_t code, std::string_view payload = {}, std::uint8_t flags = 0,
                    std::uint8_t sizePick = 4, std::uint16_t rawSize = 0) {
    Step(tStep::Message).Byte(handlePick).Byte(CodeIndex(code)).Byte(flags).Byte(sizePick);
    if (sizePick == 0xFF) U16(rawSize);
    return Text(payload);
  }
  tProgram &CreateBlank(std::string_view text = {}) {
    return Step(tStep::CreateBlank).Byte(0).Byte(0).Byte(0).Text(text);
  }
  tProgram &StoredText(std::uint8_t handlePick = 0) { return Step(tStep::StoredText).Byte(handlePick).Byte(0); }
  tProgram &Property(bool write, std::uint8_t id, std::string_view value = {}) {
    Step(tStep::Property).Byte(0).Byte(write ? 1 : 0).Byte(id).Byte(16).Byte(0);
    std::string area(value.substr(0, 16));
    area.resize(16, '\0');
    program_.Bytes(area);
    return *this;
  }
  tProgram &Window(std::uint8_t which, std::string_view text = {}) {
    Step(tStep::Window).Byte(which);
    if (which == 0 || which == 3) Text(text);
    return *this;
  }
  tProgram &Macro(std::string_view name) {
    std::uint8_t pick = 0;
    while (pick < kMacroNames.size() && kMacroNames[pick] != name) ++pick;
    return Step(tStep::Macro).Byte(0).Byte(pick).Byte(64).U16(61).U32(1400);
  }
  tProgram &Advance(std::uint16_t steps) { return Step(tStep::AdvanceClock).U16(steps); }
  tProgram &Free() { return Step(tStep::FreeObject).Byte(0); }
  // Operator input at the plug-in's window: `events` already written as tDialogEvent reads them.
  tProgram &Operator(std::uint8_t count, std::string_view events) {
    Step(tStep::Operator).Byte(static_cast<std::uint8_t>(count - 1));
    program_.Bytes(events);
    return *this;
  }

  // The host's answers, read in the order the plug-in asks.
  tFuzzWriter &Host() { return host_; }

  std::string Input() const {
    tFuzzWriter input;
    input.U16(static_cast<std::uint16_t>(program_.Data().size())).Bytes(program_.Data()).Bytes(host_.Data());
    return input.Data();
  }

 private:
  static std::uint8_t CodeIndex(std::uint32_t code) {
    for (std::size_t i = 0; i < kCodes.size(); ++i)
      if (kCodes[i].code == code) return static_cast<std::uint8_t>(i);
    Fail("a seed names a code the program does not know", code, 0);
  }

  tFuzzWriter program_;
  tFuzzWriter host_;
};

std::string Dword(std::uint32_t value) { return tFuzzWriter().U32(value).Data(); }

void WritePrograms(const fs::path &folder) {
  constexpr std::uint8_t kLive = 0;  // the first live blank
  const std::string callA = Dword(kCallA);

  tProgram walk;
  walk.CreateBlank()
      .Message(kLive, PTM_BLANK_SHOW_WINDOW, Dword(1))
      .Property(false, PTP_STATUS)
      .Property(false, PTP_SIDES)
      .Property(false, PTP_PROC_TIME)
      .Property(true, PTP_HOST_TAG_A, Dword(77))
      .Property(true, PTP_SIDE_VALUE, Dword(5) + "A")
      .Message(kLive, PTM_BLANK_GET_DESCRIPTION_TEXT, Dword(0))
      .Message(kLive, PTM_BLANK_GET_SIDE_TEXT, Dword(1) + "A")
      .Message(kLive, PTM_BLANK_ATTACH_CALL, callA)
      .Message(kLive, PTM_BLANK_CALL_STATE_CHANGED, callA)
      .Message(kLive, PTM_BLANK_TALK_STARTED)
      .Advance(1200)
      .Message(kLive, PTM_BLANK_TICK)
      .Message(kLive, PTM_BLANK_TALK_FINISHED)
      .Message(kLive, PTM_BLANK_DETACH_CALL, callA)
      .Message(kLive, PTM_BLANK_CAN_ARCHIVE)
      .Message(kLive, PTM_BLANK_ARCHIVE)
      .StoredText()
      .Macro("NORDER")
      .Macro("HISTORY")
      .Macro("PP_AVANCE")
      .Message(kLive, PTM_BLANK_HIDE_WINDOW)
      .Free();
  WriteFile(folder / "walk_one_order", walk.Input());

  tProgram stored;
  stored.CreateBlank(FullText("2"))
      .StoredText()
      .Window(3, FullText("5"))
      .Window(0, FullText("2"))
      .Window(2)
      .Window(1)
      .Message(kLive, PTM_BLANK_RESOLVE_NUMBER,
               "\x0a"
               "4951234567")
      .Message(kLive, PTM_BLANK_GET_DIAL_ADDRESS_LIST, "A")
      .Message(kLive, PTM_BLANK_SET_VALUE_ARRAY, Dword(3) + "\x01" + Dword(2) + Dword(10) + Dword(20))
      .Message(kLive, PTM_BLANK_CALL_CHANGED, callA + Dword(4))
      .Message(kLive, PTM_BLANK_TALK_TIMES, Dword(60) + "\x01")
      .Message(kLive, PTM_BLANK_GET_HOST_VALUE)
      .Message(kLive, PTM_BLANK_GET_BLANK_FLAGS)
      .Message(kLive, PTM_BLANK_ANNUL)
      .Message(kLive, PTM_BLANK_POSTPONE);
  WriteFile(folder / "stored_text_and_windows", stored.Input());

  tProgram module;
  module.Message(0xF0, PTM_GET_TEMPLATE_IDS, Dword(8))
      .Message(0xF0, PTM_GET_TEMPLATE_IDS, Dword(40), 0, 8)
      .Message(0xF0, PTM_GET_MACRO_HELP, Dword(1400) + Dword(200) + Dword(21), 0, 0xFF, 21 + 201)
      .Message(0xF0, PTM_GET_TYPE_VALUE)
      .Message(0xF0, PTM_FREE_OBJECT, {}, 1)
      .Message(0xF0, PTM_BLANK_HOST_NOTIFY, {}, 1)
      .Message(0xF0, PTM_BLANK_HIDE_WINDOW, {}, 1)
      .Message(0xF0, PTM_BLANK_REFRESH_WINDOW, {}, 0, 0)
      .Message(0xF0, 0x40001u)
      .Message(0xF0, PTM_WINDOW_GET_SUMMARY, {}, 0, 3)
      .Message(0xF0, PTM_CREATE_BLANK, Dword(kHostBlank) + Dword(kSession) + Dword(0xFFFFFFFF) + Dword(0xFFFFFFFF))
      .CreateBlank()
      .Message(kLive, PTM_BLANK_GET_STORED_TEXT, Dword(0xFFFFFFFF))
      .Message(kLive, PTM_BLANK_GET_PROPERTY, Dword(PTP_SIDES) + Dword(2) + Dword(0x7FFFFFF0));
  WriteFile(folder / "module_messages_and_bad_blocks", module.Input());

  // The same walk with the host answering from the input: declined, raw bytes, and the model's answer
  // patched (a stored text read asks the order number and time; the show asks settings).
  tProgram answers;
  answers.CreateBlank().StoredText().Message(kLive, PTM_BLANK_SHOW_WINDOW, Dword(1)).StoredText();
  answers.Host().Byte(static_cast<std::uint8_t>(tAnswer::Decline));
  answers.Host()
      .Byte(static_cast<std::uint8_t>(tAnswer::Bytes))
      .U32(1)
      .U32(0)
      .Byte(1)
      .Byte(0)
      .U16(9)
      .U16(4)
      .U32(0xFFFFFFFF);
  answers.Host().Byte(static_cast<std::uint8_t>(tAnswer::ModelThenPatches)).Byte(1).Byte(1).U16(9).U16(8).Byte(0xFF);
  WriteFile(folder / "host_answers_from_input", answers.Input());

  // The operator in the window of a shown order: through the fields with Tab, typing, the menu key and
  // its first items, clicks over the window, F-keys; the dialogs these open take their answers (and
  // the operator's keys in them) from the host's part.
  auto key = [](std::uint8_t index, std::uint8_t shift = 0) {
    return std::string{static_cast<char>(tDialogEvent::Key), static_cast<char>(index), static_cast<char>(shift)};
  };
  auto typed = [](char c) { return std::string{static_cast<char>(tDialogEvent::Character), c}; };
  auto click = [](std::uint8_t x, std::uint8_t y, std::uint8_t button = 0) {
    return std::string{static_cast<char>(tDialogEvent::Click), static_cast<char>(x), static_cast<char>(y),
                       static_cast<char>(button)};
  };
  auto index = [](std::uint16_t vk) {
    std::uint8_t i = 0;
    while (i < kOperatorKeys.size() && kOperatorKeys[i] != vk) ++i;
    return i;
  };
  tProgram operatorInput;
  operatorInput.CreateBlank(FullText("2"))
      .Message(kLive, PTM_BLANK_SHOW_WINDOW, Dword(1))
      .Operator(12, key(index(0x09)) + typed('8') + typed('1') + key(index(0x09)) + typed('5') + key(index(0x0D)) +
                        key(index(0x5D)) + key(index(0x28)) + key(index(0x0D)) + click(40, 60) + click(200, 200, 2) +
                        key(index(0x1B)))
      .Operator(6, key(index(0x70)) + key(index(0x71)) + key(index(0x72)) + key(index(0x73), 2) + key(index(0x74)) +
                       key(index(0x41), 2))
      .Operator(8, click(30, 30) + click(90, 90) + click(150, 150) + click(210, 210) + click(250, 120, 1) +
                       click(120, 250, 1) + typed('\xC0') + key(index(0x0D)));
  // A dialog worked by keys: Tab, typing a sum, Enter; the next one waits out its countdown.
  operatorInput.Host()
      .Byte(0xFF)
      .Byte(5)
      .Bytes(key(index(0x09)) + typed('1') + typed('0') + typed('0') + key(index(0x0D)) + key(index(0x0D)))
      .Byte(1)
      .Byte(0xFF)
      .Byte(0)
      .Byte(static_cast<std::uint8_t>(tDialogEvent::Wait))
      .Byte(200)
      .Byte(0);
  WriteFile(folder / "operator_at_the_window", operatorInput.Input());

  // Each menu shortcut of the order window on an order in service, and the menu itself: the
  // confirmations and lists they open are worked by the answers after them.
  tProgram shortcuts;
  shortcuts.CreateBlank(FullText("2")).Message(kLive, PTM_BLANK_SHOW_WINDOW, Dword(1));
  for (const std::uint16_t vk : {0x23, 0x2E, 0x24, 0x2D, 0x21, 0x1B}) shortcuts.Operator(1, key(index(vk)));
  shortcuts.Operator(2, key(index(0x21), 2) + key(index(0x22), 2));
  shortcuts.Operator(3, key(index(0x5D)) + key(index(0x28)) + key(index(0x0D)));
  shortcuts.Host()
      .Byte(0xFF)
      .Byte(1)
      .Bytes(key(index(0x0D)) + key(index(0x1B)))
      .Byte(0)
      .Byte(0xFF)
      .Byte(1)
      .Bytes(key(index(0x09)) + key(index(0x20)))
      .Byte(1);
  WriteFile(folder / "operator_shortcuts", shortcuts.Input());

  tProgram restart;
  restart.CreateBlank()
      .CreateBlank(FullText("1"))
      .Step(tStep::Restart)
      .Byte(kRestartMark)
      .Byte(1)  // on a screen of 120 dpi
      .StoredText()
      .CreateBlank()
      .Free()
      .Free();
  WriteFile(folder / "restart_with_blanks", restart.Input());

  // A call-office order talked through: both sides attached and dialled (each opens its side's
  // tarification), connected, answered, timed for 75 s, ended and hung up; the sides are started,
  // updated and closed as the talk goes.
  const std::string callB = Dword(kCallB);
  const std::string order =
      Lines({"99.1=ЦЕНТР", "6=812", "7=5551", "14=600", "PP.UserAvance=300.00000", "99.4=300.00000"});
  tProgram talk;
  talk.CreateBlank(order)
      .Message(kLive, PTM_BLANK_ATTACH_CALL, callA)
      .Message(kLive, PTM_BLANK_ATTACH_CALL, callB)
      .Message(kLive, PTM_BLANK_CALL_QUERY, callB)
      .Message(kLive, PTM_BLANK_CALL_STATE_CHANGED, callB)
      .Message(kLive, PTM_BLANK_CALL_QUERY, callA)
      .Message(kLive, PTM_BLANK_CALL_STATE_CHANGED, callA)
      .Message(kLive, PTM_BLANK_CONNECTION_QUERY)
      .Message(kLive, PTM_BLANK_CAN_CONNECT)
      .Message(kLive, PTM_BLANK_CONNECTION_EVENT)
      .Message(kLive, PTM_BLANK_CALL_STATE_CHANGED, callA)
      .Message(kLive, PTM_BLANK_CALL_STATE_CHANGED, callB)
      .Message(kLive, PTM_BLANK_TALK_STARTED)
      .Message(kLive, PTM_BLANK_TALK_QUERY)
      .Message(kLive, PTM_BLANK_TALK_FINISHED);
  for (const std::uint32_t second : {1u, 30u, 61u, 75u}) {
    talk.Advance(second == 1 ? 20 : 300)
        .Property(true, PTP_TALK_DURATION, Dword(second))
        .Message(kLive, PTM_BLANK_TICK)
        .Message(kLive, PTM_BLANK_CHECK_TALK_TIME_LEFT)
        .Message(kLive, PTM_BLANK_TALK_QUERY);
  }
  talk.Message(kLive, PTM_BLANK_TALK_TIMES, Dword(1) + std::string(1, '\0'))
      .Message(kLive, PTM_BLANK_CALL_STATE_CHANGED, callA)
      .Message(kLive, PTM_BLANK_CALL_STATE_CHANGED, callB)
      .Message(kLive, PTM_BLANK_TALK_STOPPED)
      .Message(kLive, PTM_BLANK_DETACH_CALL, callB)
      .Message(kLive, PTM_BLANK_DETACH_CALL, callA);
  WriteFile(folder / "talk_charged_by_sides", talk.Input());

  // "Доплатить" from the window's menu on an order whose call office's account is open, and in the
  // add-cash dialog an entry that is no amount, which leaving the field repairs. The menu opens after
  // the 248 requests of the creation and the showing, which the model answers, and the dialog after
  // 13 more; each dialog's answer stands where the plug-in reads it.
  tProgram addCash;
  addCash.CreateBlank(order).Message(kLive, PTM_BLANK_SHOW_WINDOW, Dword(1)).Operator(1, key(index(0x5D)));
  const std::string menuAnswer = key(index(0x26)) + key(index(0x0D));  // Up wraps to the last item
  const std::string cashAnswer = key(index(0x08)) + key(index(0x08)) + typed('7') + typed('.') + typed('5') +
                                 typed('x') + key(index(0x09)) + key(index(0x09)) + typed('a') + key(index(0x09)) +
                                 typed('-') + key(index(0x0D)) + key(index(0x08));
  addCash.Host()
      .Bytes(std::string(248, '\0'))
      .Byte(0xFF)
      .Byte(1)
      .Bytes(menuAnswer)
      .Byte(0)
      .Bytes(std::string(13, '\0'))
      .Byte(0xFF)
      .Byte(12)
      .Bytes(cashAnswer)
      .Byte(1);
  WriteFile(folder / "add_cash_repaired", addCash.Input());

  // The operator types into the order's fields: a surname the directory knows, whose phone and address
  // fill the called side, then a place looked up by its name as the field is left. The clicks find the
  // fields at (124, 72) and (124, 50) of the window's 256 by 256 grid.
  auto typedInto = [&](std::uint8_t x, std::uint8_t y, std::string_view utf8) {
    std::string events = click(x, y);
    for (const char c : rtl::Utf8ToCp1251(utf8)) events += typed(c);
    return events + key(index(0x0D));
  };
  tProgram fields;
  fields.CreateBlank(Lines({"99.1=ЦЕНТР"})).Message(kLive, PTM_BLANK_SHOW_WINDOW, Dword(1));
  for (const auto &[x, y, text] : {std::tuple{124, 72, "ИВАНОВ"}, std::tuple{124, 50, "ТВЕРЬ"}}) {
    const std::string events = typedInto(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), text);
    fields.Operator(static_cast<std::uint8_t>(rtl::Utf8ToCp1251(text).size() + 2), events);
  }
  WriteFile(folder / "operator_types_surname_and_place", fields.Input());
}

// --- Host configuration files

void WriteIniFiles(const fs::path &folder) {
  WriteFile(folder / "debug_file",
            "[Debug]\r\n; append every line to a file\r\npt_PP.so=file:/var/log/pp/server.log\r\n");
  WriteFile(folder / "debug_udp", "[Debug]\r\npt_PP.so=udp:127.0.0.1:5140\r\n");
  // The harness's own module name is the entry the log looks for there.
  WriteFile(folder / "debug_harness", "[Options]\nx=1\n[debug]\n  fuzz_ini = udp:127.0.0.1:5140 ; not a comment\n");
  WriteFile(folder / "sections_and_duplicates",
            "before=dropped\n[A]\nk=1\nK=0x1F\n[ B ]\nno equals sign\n=empty key\n[a]\nk=$7FFFFFFF\n[Debug]\n");
  WriteFile(folder / "bom_and_cp1251", rtl::Utf8ToCp1251("\xEF\xBB\xBF[Debug]\r\n[Отладка]\r\nключ=значение\r\n"));
}

// --- Pages of the information panel (fuzz_html_draw): the mode byte, the rectangle, then the page.

std::string Page(std::uint8_t mode, std::int16_t width, std::int16_t height, std::int8_t left, std::int8_t top,
                 std::string_view page) {
  tFuzzWriter w;
  w.Byte(mode).U16(static_cast<std::uint16_t>(width)).U16(static_cast<std::uint16_t>(height));
  w.Byte(static_cast<std::uint8_t>(left)).Byte(static_cast<std::uint8_t>(top)).Bytes(page);
  return w.Data();
}

void WritePages(const fs::path &folder) {
  // The panel's image of 260 x 40 pixels, drawn from (-3, -3) into a bitmap 10 and 15 pixels larger.
  WriteFile(folder / "panel_text", Page(1, 276, 61, -3, -3, Lines({"Баланс", "10.00", "  Тариф: 1.50 / мин  "})));
  WriteFile(folder / "panel_own_page",
            Page(1, 276, 61, -3, -3, "<html><body bgcolor=\"#FFC0C0\"><b>own</b> page</body></html>"));
  WriteFile(folder / "table_in_table",
            Page(0, 400, 200, 10, 10,
                 "<body topmargin=\"3\" leftmargin=\"5\"><table border=\"1\" width=\"90%\"><tr><td colspan=\"2\">"
                 "<table><tr><td>inner</td><td rowspan=\"3\">x</td></tr></table></td></tr>"
                 "<tr><td><font size=\"7\" color=\"red\" face=\"Arial\">big</font></td><td>&nbsp;</td></tr></table>"));
  WriteFile(folder / "lists_and_styles",
            Page(0, 200, 120, 0, 0,
                 "<style>td{width:50px}</style><ul><li>one</li><li>two</li></ul><ol><li>three</li></ol><hr><u>under</u>"
                 "<div style=\"width:500px;float:left;margin:-20px\">wide</div><p align=\"justify\">a b c d e f</p>"));
  WriteFile(folder / "empty_rectangle", Page(0, 0, 40, 5, 5, "<b>nothing</b>"));
  // Tokens: table, row, cell, text, close, close, div, text.
  tFuzzWriter tokens;
  tokens.Byte(2).U16(300).U16(100).Byte(0).Byte(0);
  tokens.Byte(0).Byte(1).Byte(100).Byte(0).Byte(2).Byte(2).Byte(1).Byte(1);
  tokens.Byte(1).Byte(20).Byte(0);
  tokens.Byte(2).Byte(2).Byte(1).Byte(50).Byte(1).Byte(3).Byte(1);
  tokens.Byte(19).Byte(5).Bytes("cell.");
  tokens.Byte(10).Byte(10);
  tokens.Byte(3).Byte(250).Byte(0).Byte(10).Byte(0).Byte(5).Byte(0).Byte(2).Byte(0).Byte(1);
  tokens.Byte(19).Byte(4).Bytes("div.");
  WriteFile(folder / "built_table", tokens.Data());
}

}  // namespace
}  // namespace pp::fuzz

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root = argv[1];
  pp::fuzz::WriteStoredTexts(root / "fuzz_stored_text");
  pp::fuzz::WritePrograms(root / "fuzz_messages");
  pp::fuzz::WriteIniFiles(root / "fuzz_ini");
  pp::fuzz::WritePages(root / "fuzz_html_draw");
  return 0;
}
