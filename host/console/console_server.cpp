/*
 * Serves the console page to browsers and turns their input into hub commands. The constructor
 * binds the port, builds the access checks for the port it got, registers the routes and only then
 * starts the listening thread. Each request goes through the pre-routing handler, which refuses
 * it, opens a session for it or lets it go on to its route. Input routes check the role, parse the
 * body with ReadCommand and push the result; the event route holds a pool thread and loops over
 * WaitNews and Since. Stop must reach the hub before the HTTP server, because open streams wait
 * inside the hub.
 */
#include "host/console/console_server.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string_view>

#include "host/console/console_assets.h"

namespace pp::host::console {
namespace {

using namespace std::chrono_literals;

// The longest a stream stays silent: with no news for this long it sends a comment line instead.
constexpr auto kHeartbeat = 10s;

// What the page may do: its own scripts, styles and pictures, its own connections; nothing inline,
// no frames around it, no forms elsewhere.
constexpr const char *kPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' blob:; connect-src 'self'; "
    "form-action 'none'; frame-ancestors 'none'; base-uri 'none'";

void Refuse(httplib::Response &res, int status, const std::string &why) {
  res.status = status;
  res.set_content(why + "\n", "text/plain; charset=utf-8");
}

// The value of one cookie of a Cookie header.
std::string CookieValue(const std::string &header, const std::string &name) {
  // Walks the pairs between semicolons: for "a=1; b=2" and the name "b", the first pair fails, the
  // second loses its leading space and gives "2". The character after the name must be '=', so a
  // cookie whose name only begins with `name` does not match. Not found and an empty value both
  // answer an empty string.
  std::string_view rest = header;
  while (!rest.empty()) {
    const auto end = rest.find(';');
    auto pair = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
    if (pair.size() > name.size() && pair.starts_with(name) && pair[name.size()] == '=')
      return std::string(pair.substr(name.size() + 1));
  }
  return {};
}

// Empty text fails, so a field that may be left out needs its own test before this one, as the
// minutes have.
bool AllDigits(const std::string &text, std::size_t most) {
  return !text.empty() && text.size() <= most && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// A command from the body of an input request; none when the body is not one.
std::optional<tConsoleCommand> ReadCommand(const std::string &path, const std::string &body) {
  // Parsing with exceptions off gives a discarded value for bad JSON; that is not an object, so
  // the next line refuses it along with arrays and plain values.
  const auto json = nlohmann::json::parse(body, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  // A missing field and one of another type both read as empty text; each path below decides
  // whether empty is allowed.
  const auto text = [&](const char *name) -> std::string {
    const auto found = json.find(name);
    return found != json.end() && found->is_string() ? found->get<std::string>() : std::string();
  };
  // Fractions, numbers written as strings and values outside low to high all answer none, so the
  // narrowing casts below lose nothing.
  const auto number = [&](const char *name, std::int64_t low, std::int64_t high) -> std::optional<std::int64_t> {
    const auto found = json.find(name);
    if (found == json.end() || !found->is_number_integer()) return std::nullopt;
    const auto value = found->get<std::int64_t>();
    return value >= low && value <= high ? std::optional(value) : std::nullopt;
  };
  // Anything but a JSON true counts as false; a missing flag does not refuse the command.
  const auto flag = [&](const char *name) {
    const auto found = json.find(name);
    return found != json.end() && found->is_boolean() && found->get<bool>();
  };
  tConsoleCommand command;
  if (path == "/key") {
    const auto key = number("key", 1, 255);
    const auto shift = number("shift", 0, 7);
    command.character = text("char");
    // Four bytes are the most one UTF-8 character takes. The shift state ends at 7, all three bits
    // set: 1 + 2 + 4.
    if (!key || !shift || command.character.size() > 4) return std::nullopt;
    command.kind = tConsoleCommand::tKind::kKey;
    command.key = static_cast<std::uint16_t>(*key);
    command.shift = static_cast<std::uint32_t>(*shift);
    return command;
  }
  if (path == "/click") {
    const auto x = number("x", -100000, 100000);
    const auto y = number("y", -100000, 100000);
    if (!x || !y) return std::nullopt;
    command.kind = tConsoleCommand::tKind::kClick;
    command.x = static_cast<int>(*x);
    command.y = static_cast<int>(*y);
    command.right = flag("right");
    command.twice = flag("twice");
    return command;
  }
  if (path == "/booth" || path == "/clock") {
    static constexpr std::string_view kBooth[] = {"arrive", "attach",   "dial",    "answer",
                                                  "busy",   "noanswer", "hangupA", "hangupB"};
    static constexpr std::string_view kClock[] = {"run", "pause", "faster", "slower"};
    command.action = text("action");
    const bool booth = path == "/booth";
    const auto known = [&](const auto &list) { return std::ranges::find(list, command.action) != std::end(list); };
    // Each path has its own list, so "pause" sent to /booth is refused. The station can therefore
    // tell the hang-up sides apart by the last letter of the action.
    if (booth ? !known(kBooth) : !known(kClock)) return std::nullopt;
    command.kind = booth ? tConsoleCommand::tKind::kBooth : tConsoleCommand::tKind::kClock;
    return command;
  }
  if (path == "/order") {
    // The limits of a scenario's order: caller and phone at most 15 digits, the code 6.
    command.fields = {{"caller", text("caller")},
                      {"code", text("code")},
                      {"phone", text("phone")},
                      {"minutes", text("minutes")},
                      {"account", text("account")}};
    if (!AllDigits(command.fields["caller"], 15) || !AllDigits(command.fields["code"], 6) ||
        !AllDigits(command.fields["phone"], 15) || command.fields["account"].empty() ||
        command.fields["account"].size() > 64)
      return std::nullopt;
    // Minutes may be left out. Three digits at most keep the later conversion to a number, and to
    // seconds, far from overflow: 999 gives 59940.
    if (!command.fields["minutes"].empty() && !AllDigits(command.fields["minutes"], 3)) return std::nullopt;
    command.kind = tConsoleCommand::tKind::kNewOrder;
    return command;
  }
  if (path == "/open" || path == "/view") {
    // The upper limit lies below the largest 32-bit signed number, 2147483647, so the cast to the
    // order's type holds.
    const auto order = number("order", 1, 2'000'000'000);
    if (!order) return std::nullopt;
    command.kind = path == "/open" ? tConsoleCommand::tKind::kOpenOrder : tConsoleCommand::tKind::kViewOrder;
    command.order = static_cast<std::int32_t>(*order);
    return command;
  }
  return std::nullopt;
}

// The blank line ends the event. `data` must be a single line, since a line break inside it would
// end the data field; compact JSON meets this, as it writes line breaks in strings as \n.
std::string Event(const char *name, const std::string &data) {
  return std::string("event: ") + name + "\ndata: " + data + "\n\n";
}

}  // namespace

tConsoleServer::tConsoleServer(tConsoleHub &hub, const std::string &address, int port, std::string token)
    : hub_(hub), server_(std::make_unique<httplib::Server>()) {
  // Streams hold a thread each while they are open: room for them and for the requests beside.
  server_->new_task_queue = [] { return new httplib::ThreadPool(kMaxStreams + 6); };
  // The library refuses a longer body itself, before a route sees it.
  server_->set_payload_max_length(kMaxBody);
  // A client that stalls while sending or receiving gives its pool thread back after five seconds.
  server_->set_read_timeout(5, 0);
  server_->set_write_timeout(5, 0);
  server_->set_keep_alive_timeout(5);
  server_->set_tcp_nodelay(true);
  const std::string listen = ListenAddress(address);
  if (port == 0) {
    port_ = server_->bind_to_any_port(listen);
  } else {
    port_ = server_->bind_to_port(listen, port) ? port : -1;
  }
  // A failed bind leaves -1 here. The listening thread does not exist yet, so throwing leaves
  // nothing to join.
  if (port_ <= 0) throw tConsoleError("cannot listen on " + address + ", port " + std::to_string(port));
  // Made after the bind, because with port 0 the real port is known only now and the access checks
  // need it.
  access_ = std::make_unique<tConsoleAccess>(std::move(token), listen, port_);
  // The routes must be in place before the thread below starts to serve.
  Route();
  thread_ = std::thread([this] { server_->listen_after_bind(); });
}

tConsoleServer::~tConsoleServer() { Stop(); }

void tConsoleServer::Stop() {
  // Wakes the streams waiting in WaitNews, so they send their last event and end; otherwise the
  // join below could wait out a heartbeat for them.
  hub_.Stop();
  // A second call, such as the destructor's after an explicit Stop, ends here.
  if (!thread_.joinable()) return;
  server_->stop();
  thread_.join();
}

void tConsoleServer::Route() {
  server_->set_default_headers({{"Cache-Control", "no-store"},
                                {"X-Content-Type-Options", "nosniff"},
                                {"Referrer-Policy", "no-referrer"},
                                {"X-Frame-Options", "DENY"},
                                {"Content-Security-Policy", kPolicy}});
  server_->set_pre_routing_handler([this](const httplib::Request &req, httplib::Response &res) {
    using enum httplib::Server::HandlerResponse;
    // The request's line and each header are bounded by the library; their number is bounded here.
    if (req.headers.size() > kMaxHeaders) {
      Refuse(res, 431, "too many header fields");
      return Handled;
    }
    // Another name for this machine is another site (DNS rebinding): only the console's own is served.
    if (!access_->HostAllowed(req.get_header_value("Host"))) {
      Refuse(res, 403, "this console answers to its own address only");
      return Handled;
    }
    // A request without an Origin goes on, since browsers leave it out of ordinary page loads; one
    // that is present must match.
    if (req.has_header("Origin") && !access_->OriginAllowed(req.get_header_value("Origin"))) {
      Refuse(res, 403, "requests from other sites are refused");
      return Handled;
    }
    if (req.get_header_value("Sec-Fetch-Site") == "cross-site") {
      Refuse(res, 403, "requests from other sites are refused");
      return Handled;
    }
    const std::string cookie = CookieValue(req.get_header_value("Cookie"), access_->CookieName());
    // A known session goes on to its route whatever its role, so a viewer gets the page and the
    // events; the input routes ask for the operator themselves.
    if (!cookie.empty() && access_->RoleOf(cookie) != tRole::kNone) return Unhandled;
    // The address with its token opens a session; the page is then loaded again without it, so the
    // token stays out of the history and the page's address.
    if (req.method == "GET" && req.path == "/" && access_->TokenMatches(req.get_param_value("token"))) {
      const std::string session = access_->OpenSession();
      // An empty session means no place was left for another browser.
      if (session.empty()) {
        Refuse(res, 503, "too many browsers hold this console");
        return Handled;
      }
      // HttpOnly keeps the cookie from the page's scripts, and SameSite=Strict keeps the browser
      // from sending it with requests that other sites start.
      res.set_header("Set-Cookie", access_->CookieName() + "=" + session + "; Path=/; HttpOnly; SameSite=Strict");
      // 303 makes the browser fetch "/" with GET; that request carries the new cookie and passes
      // the session test above.
      res.set_redirect("/", 303);
      return Handled;
    }
    Refuse(res, 403, "open the console with the address pp-host console printed, token included");
    return Handled;
  });

  const auto asset = [](const char *stem, const char *type) {
    return [stem, type](const httplib::Request &, httplib::Response &res) {
      const auto text = FindAsset(stem);
      res.set_content(text.data(), text.size(), type);
    };
  };
  server_->Get("/", asset("index", "text/html; charset=utf-8"));
  server_->Get("/console.js", asset("console", "text/javascript; charset=utf-8"));
  server_->Get("/console.css", asset("style", "text/css; charset=utf-8"));

  server_->Get("/events", [this](const httplib::Request &req, httplib::Response &res) {
    const std::string session = CookieValue(req.get_header_value("Cookie"), access_->CookieName());
    // fetch_add answers the count before this stream: the sixth gets 5 and stays, the seventh gets
    // 6, takes its own count back and is refused. Adding first and testing after keeps two
    // simultaneous requests from both taking the last place.
    if (streams_.fetch_add(1) >= kMaxStreams) {
      streams_.fetch_sub(1);
      Refuse(res, 503, "too many pages are watching this console");
      return;
    }
    // From here on the count and the opened stream are given back by the release callback at the
    // end of this route, once the response is over.
    access_->StreamOpened(session);
    // Read once for the whole stream: it only tells the page what to show, and the input routes
    // look the role up again for each request.
    const bool operating = access_->RoleOf(session) == tRole::kOperator;
    // The provider below is called again and again for one response, so its progress lives in
    // shared objects. A new stream starts at zero and so first gets all that is kept, the
    // transcript included.
    auto seen = std::make_shared<tSeen>();
    auto greeted = std::make_shared<bool>(false);
    res.set_chunked_content_provider(
        "text/event-stream",
        [this, seen, greeted, operating](std::size_t, httplib::DataSink &sink) {
          std::string out;
          if (!*greeted) {
            *greeted = true;
            out += Event("role", operating ? "\"operator\"" : "\"viewer\"");
          }
          if (hub_.WaitNews(*seen, kHeartbeat)) {
            auto news = hub_.Since(*seen);
            if (news.screen) out += Event("screen", *news.screen);
            if (news.state) out += Event("state", *news.state);
            if (news.documents) out += Event("documents", *news.documents);
            if (!news.lines.empty()) out += Event("lines", nlohmann::json(news.lines).dump());
          } else {
            // A line that begins with a colon is a comment to the browser's event reader, so the
            // page sees no event; sending it also brings out a connection that has gone.
            out += ": still here\n\n";
          }
          // Tested after the news is gathered, so the last publications go out ahead of the
          // closing event.
          if (hub_.Stopping()) {
            out += Event("closed", "\"the console has stopped\"");
            sink.write(out.data(), out.size());
            sink.done();
            return true;
          }
          // Answering false ends the stream and leads to the release callback.
          if (!sink.is_writable()) return false;
          return sink.write(out.data(), out.size());
        },
        [this, session](bool) {
          access_->StreamClosed(session);
          streams_.fetch_sub(1);
        });
  });

  for (const char *path : {"/key", "/click", "/booth", "/clock", "/order", "/open", "/view"}) {
    server_->Post(path, [this](const httplib::Request &req, httplib::Response &res) {
      const std::string session = CookieValue(req.get_header_value("Cookie"), access_->CookieName());
      if (access_->RoleOf(session) != tRole::kOperator) {
        Refuse(res, 403, "read-only: another browser is the operator of this console");
        return;
      }
      // A form of another site cannot send JSON without asking first, which the Origin check ends.
      if (req.get_header_value("Content-Type").rfind("application/json", 0) != 0) {
        Refuse(res, 415, "input comes as application/json");
        return;
      }
      auto command = ReadCommand(req.path, req.body);
      if (!command) {
        Refuse(res, 400, "not an input this console takes");
        return;
      }
      const auto sequence = hub_.Push(std::move(*command));
      if (sequence == 0) {
        Refuse(res, 503, "the station is busy or stopping; try again");
        return;
      }
      // 202, because the command is only queued. For a key or a click the page can find this
      // number again as "input" in a later screen event.
      res.status = 202;
      res.set_content(nlohmann::json{{"sequence", sequence}}.dump(), "application/json");
    });
  }
}

}  // namespace pp::host::console
