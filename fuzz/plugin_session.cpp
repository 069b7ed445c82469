#include "fuzz/plugin_session.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "blank/category_list.h"
#include "host/store/call_office_seed.h"
#include "host/store/memory_store.h"
#include "hostlink/host_link.h"
#include "hostlink/object_manager.h"
#include "platform/os/clock.h"
#include "platform/os/input.h"
#include "platform/os/messages.h"
#include "platform/os/modal_loop.h"
#include "platform/os/paths.h"
#include "platform/os/screen.h"
#include "platform/os/timers.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/currency.h"

namespace pp::fuzz {
namespace {

using namespace pp::literals;

// 15 January 2024, 10:37:42, in milliseconds since 30 December 1899.
constexpr std::int64_t kStartMs = 45306LL * 86400000LL + ((10 * 60 + 37) * 60 + 42) * 1000LL;

// The screen every input starts on; a restart may choose another (tPluginSession::Restart).
constexpr int kScreenDpi = 96;

// mkdir under /dev/null fails at once, so the log neither writes nor grows.
constexpr const char *kHostExecutable = "/dev/null/pp-fuzz-host";

// What stays from one input to the next: the plug-in started with this callback, and the answer of
// the input running now, which the one modal responder calls.
struct tStarted {
  tHostCallback callback = nullptr;
  tPluginSession::tModalAnswer modalAnswer;
};

tStarted &Started() {
  static tStarted started;
  return started;
}

void Initialize(tHostCallback callback) {
  std::int32_t type = 0;
  std::int32_t status = -1;
  const char *name = nullptr;
  if (PT_Initialize(1, &type, &name, callback, &status) != 1 || status != PTS_OK || type != 4 || name == nullptr) {
    std::fprintf(stderr, "PT_Initialize failed: status %d\n", status);
    std::abort();
  }
}

// The built-in call office (tariffs, services, accounts, documents, places), and on top of it what
// the harnesses' programs name: settings, channels, an operator session with two calls and a
// connection, and the host's blank.
void FillStation(host::tHostStore &store) {
  host::SeedCallOffice(store);
  store.SetSetting(1, 12);
  store.SetSetting(3, 1);
  store.SetSetting(101, 30);
  store.SetSetting(105, 1);
  store.SetSetting(120, 1);
  store.SetSettingText(111, "8");
  store.SetChannelText(1, 2, std::string("ПА"_cp));
  store.SetChannelText(1, 3, std::string("исход"_cp));
  store.SetChannelText(2, 2, std::string("МГЛ"_cp));
  store.SetNumberCheck("4951234567", 1);
  store.SetErrorText(0, 5, std::string("Нет тарифа"_cp));

  store.AddPlace({"8812", std::string("САНКТ-ПЕТЕРБУРГ,ПЕТЕРБУРГ"_cp), {"A", "B", "C", "D"}, 1, 2});
  store.AddPlace({"84822", std::string("ТВЕРЬ"_cp), {}, 0, 0});
  store.AddSubscriber({std::string("ИВАНОВ"_cp), "5551234", std::string("ЛЕНИНА"_cp), "1", "2"});
  store.AddCurrency({643, "RUB"});
  store.AddInputZone({3, std::string("ЦЕНТР"_cp)});
  store.AddNumberForm({-1, "8", {"8", "+7", "007"}});
  // Tariffs for the numbers as the blank asks for them: the called side in the international form the
  // number forms give, and the calling side's own city, where calls are free.
  store.AddTariff({"+7812", 60, {}, {{0, rtl::Currency::FromRaw(1'255'000)}}});
  store.AddTariff({"495", 60, {}, {{0, rtl::Currency()}}});
  store.SetNumberInfo("4951234567", {7, "INFO"});

  store.SetCurrentSession(kSession);
  host::tSession session;
  session.handle = kSession;
  session.call = kCallA;
  session.currentCall = kCallA;
  store.PutSession(session);
  host::tCall a;
  a.handle = kCallA;
  a.channel = 1;
  a.side = 'A';
  a.number = "4951234567";
  a.callerNumber = "4951112233";
  a.infoText = "INFO";
  store.PutCall(a);
  host::tCall b;
  b.handle = kCallB;
  b.channel = 2;
  b.side = 'B';
  b.number = "88125551234";
  store.PutCall(b);
  host::tConnection connection;
  connection.handle = kConnection;
  store.PutConnection(connection);

  host::tHostBlank blank;
  blank.handle = kHostBlank;
  blank.orderNumber = 345;
  blank.orderTime = 45306.375;
  blank.hostTime = 45306.4;
  blank.sideA = kCallA;
  blank.sideB = kCallB;
  blank.connection = kConnection;
  blank.defaultZone = 3;
  blank.ownNumber = "4950000000";
  // The tarification context the host gives when the blank asks for it (0x3001E) after it has
  // forgotten the one of module message 2: without one, no side of a call is ever charged.
  blank.tarLow = 0;
  blank.tarHigh = 0;
  blank.storedText = "99.-1=2\r\n14=600\r\n";
  store.PutBlank(blank);
}

// The station as every input meets it, built once: filling it took a twentieth of each input's time
// (its texts are converted to code page 1251 as they are stored). Each input gets a copy of its own.
const host::tMemoryStore &Station() {
  static const host::tMemoryStore station = [] {
    host::tMemoryStore store;
    FillStation(store);
    return store;
  }();
  return station;
}

// Whether the input left anything in the window system that only a new start clears.
bool LeftSomethingBehind() {
  return os::PendingMessageCount() != 0 || os::TimerCount() != 0 || os::ActiveModalWindow() != 0 ||
         os::ScreenDpi() != kScreenDpi;
}

}  // namespace

void CancelDialog(std::uint32_t window) { os::EndModal(window, 2); }

tPluginSession::tPluginSession(tHostCallback callback, tModalAnswer answer) {
  auto &started = Started();
  started.modalAnswer = std::move(answer);
  os::UseVirtualClock(kStartMs);
  host_.emplace(std::make_unique<host::tMemoryStore>(Station()));
  // No harness reads the model's record of requests; keeping it would copy every block twice, and the
  // account list alone is half a megabyte.
  host_->SetRecording(false);
  host_->Activate();
  if (started.callback == callback) return;
  if (started.callback == nullptr) {
    os::OverrideExecutablePath(kHostExecutable);
    os::AddModalResponder("", [](std::uint32_t window) { Started().modalAnswer(window); });
  } else {
    PT_Finalize(nullptr);
  }
  started.callback = callback;
  Initialize(callback);
}

tPluginSession::~tPluginSession() {
  auto &started = Started();
  // Dialogs that open while the input's leftovers go are cancelled; operator input the dialogs did not
  // take goes first, so that none of it reaches them.
  started.modalAnswer = &CancelDialog;
  os::ClearInput();
  if (auto *registry = hostlink::ObjectManager()) registry->Clear();
  if (auto &window = hostlink::HostLink().window) window->Hide();
  blank::CreateCategoryList();
  if (LeftSomethingBehind()) {
    PT_Finalize(nullptr);
    os::ResetScreen();
    while (os::DispatchNextMessage()) {
    }
    Initialize(started.callback);
  }
  host_.reset();
}

void tPluginSession::Restart(int dpi) {
  PT_Finalize(nullptr);
  os::SetScreenDpi(dpi);
  Initialize(Started().callback);
}

}  // namespace pp::fuzz
