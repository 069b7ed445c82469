// The console's HTTP server on 127.0.0.1, driven by a plain HTTP client: what it refuses (no token, a
// wrong one, another Host, another Origin, a cross-site fetch, a body too large, a second browser's
// input) and what it hands the plug-in's thread: the browser's input as commands in the hub's queue,
// in order; and the event stream carrying what that thread publishes.
#include "host/console/console_server.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <set>
#include <string>

#include "host/console/console_hub.h"

namespace pp::host::console {
namespace {

using namespace std::chrono_literals;

// Whether a socket can be bound to ::1 at all: a machine without IPv6 skips the IPv6 case.
bool HasIpv6Loopback() {
  // Asking for the socket alone would not be enough: a system can know the address family and
  // still have no loopback address set up, which shows only when bind fails. The early return has
  // no descriptor to close; past it, the one close serves both outcomes.
  const int fd = socket(AF_INET6, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in6 address{};
  address.sin6_family = AF_INET6;
  address.sin6_addr = in6addr_loopback;
  // The braces left sin6_port at zero, so the system picks a free port and the bind cannot fail
  // because some other program holds one.
  const bool bound = bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
  close(fd);
  return bound;
}

// 64 hexadecimal digits, the form RandomToken gives. It is fixed so that the tests can build right
// and nearly right addresses from it.
constexpr const char *kToken = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// Each test gets its own hub and its own running server, so sessions and queued commands never
// carry over. The tests play both sides: HTTP requests go in through Client or PostStatus, and
// hub_ is read or fed directly in the place of the plug-in's thread.
class ConsoleServer : public ::testing::Test {
 protected:
  // Port 0 lets the system choose a free port, so that test runs side by side do not collide.
  // Addresses, Host and Origin values therefore have to be built from server_.Port().
  ConsoleServer() : server_(hub_, "127.0.0.1", 0, kToken) {}
  // The server is stopped while both members still exist, before the hub it was given goes away.
  ~ConsoleServer() override { server_.Stop(); }

  // The client keeps no cookies and follows no redirect by default, so every request carries just
  // the headers its test gives it. Without a Host among them it sends the address and port it
  // connects to. The five-second limits turn a server that does not answer into a failure instead
  // of a hang.
  httplib::Client Client() const {
    httplib::Client client("127.0.0.1", server_.Port());
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(5, 0);
    return client;
  }
  // Scheme, host and port without a closing slash, which is how a browser writes an Origin header.
  std::string Own() const { return "http://127.0.0.1:" + std::to_string(server_.Port()); }
  // A browser's session cookie, as the address with the token gives it.
  std::string Session() {
    // Each call opens a new session. The first one in a test becomes the operator and a later one
    // only watches, so the order of calls matters. With no response at all the result is an empty
    // string, and the test goes on with a failure noted.
    auto client = Client();
    const auto res = client.Get(std::string("/?token=") + kToken);
    EXPECT_TRUE(res);
    if (!res) return {};
    EXPECT_EQ(res->status, 303);
    const auto cookie = res->get_header_value("Set-Cookie");
    EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
    EXPECT_NE(cookie.find("SameSite=Strict"), std::string::npos);
    // Only the name=value part before the first semicolon goes back in a Cookie header; the
    // attributes after it are for the browser.
    return cookie.substr(0, cookie.find(';'));
  }
  httplib::Headers Input(const std::string &cookie) const { return {{"Cookie", cookie}, {"Origin", Own()}}; }
  // Gives -1 when no response came, which no expected status equals, so a broken connection shows
  // up as a mismatch. Each call uses a fresh connection.
  int PostStatus(const std::string &path, const httplib::Headers &headers, const std::string &body,
                 const char *type = "application/json") {
    auto client = Client();
    const auto res = client.Post(path.c_str(), headers, body, type);
    return res ? res->status : -1;
  }

  tConsoleHub hub_;
  tConsoleServer server_;
};

TEST_F(ConsoleServer, EveryRequestNeedsTheTokenOnceAndThenItsCookie) {
  auto client = Client();
  struct tCase {
    const char *what;
    std::string path;
    httplib::Headers headers;
    int status;
  };
  // The refusals are near misses: the token of zeros has the right length, the short one is the
  // last 63 digits of the right one, and the made-up cookie holds the token itself, which opens a
  // session through the address but does not stand in for a session's cookie.
  const tCase cases[] = {
      {"no token", "/", {}, 403},
      {"a wrong token", "/?token=" + std::string(64, '0'), {}, 403},
      {"a token one digit short", std::string("/?token=") + std::string(kToken).substr(1), {}, 403},
      {"the script without a cookie", "/console.js", {}, 403},
      {"a made-up cookie", "/", {{"Cookie", "pp_console_" + std::to_string(server_.Port()) + "=" + kToken}}, 403},
  };
  for (const auto &c : cases) {
    const auto res = client.Get(c.path.c_str(), c.headers);
    ASSERT_TRUE(res) << c.what;
    EXPECT_EQ(res->status, c.status) << c.what;
  }
  const std::string cookie = Session();
  for (const char *path : {"/", "/console.js", "/console.css"}) {
    const auto res = client.Get(path, {{"Cookie", cookie}});
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 200) << path;
    EXPECT_FALSE(res->body.empty()) << path;
    // The policy may go on after this directive, hence the search for a part. With 'none' as the
    // default, a page may load only what another directive names.
    EXPECT_NE(res->get_header_value("Content-Security-Policy").find("default-src 'none'"), std::string::npos);
  }
}

TEST_F(ConsoleServer, AnotherHostAnotherOriginOrAnotherSiteIsRefused) {
  const std::string cookie = Session();
  const std::string port = std::to_string(server_.Port());
  struct tCase {
    const char *what;
    httplib::Headers headers;
    int status;
  };
  // A valid command, the same in every case, so that the headers alone decide between 202 and 403.
  const std::string body = R"({"action":"pause"})";
  // A case that names no Host goes out with the client's own, which is right. The three Origin
  // refusals thus differ from the first, accepted case in their Origin only.
  const tCase cases[] = {
      {"the console's own page", {{"Cookie", cookie}, {"Origin", Own()}}, 202},
      {"localhost is the loopback's name",
       {{"Cookie", cookie}, {"Host", "localhost:" + port}, {"Origin", "http://localhost:" + port}},
       202},
      {"another name for this machine (DNS rebinding)", {{"Cookie", cookie}, {"Host", "pp.example:" + port}}, 403},
      {"another port", {{"Cookie", cookie}, {"Host", "127.0.0.1:1"}}, 403},
      {"no port", {{"Cookie", cookie}, {"Host", "127.0.0.1"}}, 403},
      {"a foreign origin", {{"Cookie", cookie}, {"Origin", "http://evil.example"}}, 403},
      {"the console's address on another port", {{"Cookie", cookie}, {"Origin", "http://127.0.0.1:1"}}, 403},
      {"an opaque origin", {{"Cookie", cookie}, {"Origin", "null"}}, 403},
      {"a cross-site fetch", {{"Cookie", cookie}, {"Sec-Fetch-Site", "cross-site"}}, 403},
  };
  for (const auto &c : cases) EXPECT_EQ(PostStatus("/clock", c.headers, body), c.status) << c.what;
  // Only the two requests that passed reached the station.
  EXPECT_TRUE(hub_.Take(0ms));
  EXPECT_TRUE(hub_.Take(0ms));
  // Nine requests went out and seven were refused. An empty queue after two takes shows that a
  // refused request leaves no command behind.
  EXPECT_FALSE(hub_.Take(0ms));
}

TEST_F(ConsoleServer, InputIsJsonOfBoundedSizeFromTheOperatorOnly) {
  // This session has to be opened before the viewer's: the first one gets the operator's role.
  const std::string operatorCookie = Session();
  const std::string viewerCookie = Session();  // a second browser with the token
  const std::string key = R"({"key":13,"shift":0,"char":""})";
  EXPECT_EQ(PostStatus("/key", Input(viewerCookie), key), 403) << "a second browser only watches";
  EXPECT_EQ(PostStatus("/key", Input(operatorCookie), key, "text/plain"), 415);
  // One byte over the limit. Spaces are not JSON either, so 413 instead of 400 also shows that the
  // size is judged before the content.
  EXPECT_EQ(PostStatus("/key", Input(operatorCookie), std::string(tConsoleServer::kMaxBody + 1, ' ')), 413);
  for (const char *bad : {"not json", R"({"key":0,"shift":0})", R"({"key":13,"shift":8})", R"({"key":"13","shift":0})",
                          R"({"key":13,"shift":0,"char":"toolong"})"})
    EXPECT_EQ(PostStatus("/key", Input(operatorCookie), bad), 400) << bad;
  // Valid JSON is not enough: an action the booth does not know and an order with unusable values
  // get 400 as well, not a 202 followed by a failure later on.
  EXPECT_EQ(PostStatus("/booth", Input(operatorCookie), R"({"action":"explode"})"), 400);
  EXPECT_EQ(PostStatus("/order", Input(operatorCookie), R"({"caller":"21x","code":"812","phone":"1","account":"A"})"),
            400);
  EXPECT_FALSE(hub_.Take(0ms)) << "nothing refused reaches the station";
  // The very body the viewer was refused for now passes, so the earlier 403 came from the sender,
  // and the refusals in between did not shut the operator out.
  EXPECT_EQ(PostStatus("/key", Input(operatorCookie), key), 202);
  EXPECT_TRUE(hub_.Take(0ms));
}

TEST_F(ConsoleServer, TheBrowsersInputReachesThePlugInsThreadInOrder) {
  const auto headers = Input(Session());
  // Each post waits for its 202 before the next is sent, which fixes the order the queue must
  // show. The letter here is Cyrillic, two bytes in UTF-8, and must count as one character.
  ASSERT_EQ(PostStatus("/key", headers, R"({"key":74,"shift":2,"char":"о"})"), 202);
  ASSERT_EQ(PostStatus("/click", headers, R"({"x":300,"y":-4,"right":true})"), 202);
  ASSERT_EQ(PostStatus("/booth", headers, R"({"action":"hangupB"})"), 202);
  ASSERT_EQ(PostStatus("/order", headers,
                       R"({"caller":"2123456","code":"812","phone":"5551234","minutes":"2","account":"ЦЕНТР"})"),
            202);
  ASSERT_EQ(PostStatus("/open", headers, R"({"order":7})"), 202);
  ASSERT_EQ(PostStatus("/view", headers, R"({"order":3})"), 202);
  using enum tConsoleCommand::tKind;
  const auto key = hub_.Take(1s);
  // ASSERT, not EXPECT: the lines below read through the optional, and a missing command would set
  // every later check against the wrong one.
  ASSERT_TRUE(key);
  EXPECT_EQ(key->kind, kKey);
  EXPECT_EQ(key->key, 74);
  EXPECT_EQ(key->shift, 2u);
  EXPECT_EQ(key->character, "о");
  const auto click = hub_.Take(1s);
  ASSERT_TRUE(click);
  EXPECT_EQ(click->kind, kClick);
  EXPECT_EQ(click->x, 300);
  EXPECT_EQ(click->y, -4);
  EXPECT_TRUE(click->right);
  // Only growth is required, so numbers may be skipped.
  EXPECT_GT(click->sequence, key->sequence);
  const auto booth = hub_.Take(1s);
  ASSERT_TRUE(booth);
  EXPECT_EQ(booth->kind, kBooth);
  EXPECT_EQ(booth->action, "hangupB");
  const auto order = hub_.Take(1s);
  ASSERT_TRUE(order);
  EXPECT_EQ(order->kind, kNewOrder);
  // An order's fields stay text, the minutes included, and the account comes through in UTF-8 as
  // the browser sent it.
  EXPECT_EQ(order->fields.at("account"), "ЦЕНТР");
  EXPECT_EQ(order->fields.at("minutes"), "2");
  const auto open = hub_.Take(1s);
  ASSERT_TRUE(open);
  EXPECT_EQ(open->kind, kOpenOrder);
  EXPECT_EQ(open->order, 7);
  const auto view = hub_.Take(1s);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->kind, kViewOrder);
  EXPECT_EQ(view->order, 3);
  EXPECT_FALSE(hub_.Take(0ms));
}

TEST_F(ConsoleServer, TheStreamCarriesWhatThePlugInsThreadPublishes) {
  const std::string cookie = Session();
  // All three are published before any browser listens, so the stream has to begin with what is
  // already there and not only with later news.
  hub_.PublishScreen(R"({"windows":"first"})");
  hub_.AddLines({"1. A customer orders a call"});
  hub_.PublishDocuments(R"({"1":[{"template":1401}]})");
  std::string received;
  // Get blocks this thread until the reading stops, so the later news needs a thread of its own.
  // The pause gives the stream time to open, for the two screens to arrive as separate events.
  std::thread later([this] {
    std::this_thread::sleep_for(100ms);
    hub_.PublishScreen(R"({"windows":"second"})");
  });
  auto client = Client();
  // An event may arrive in pieces, so the search runs over all the text received so far. Returning
  // false makes Get give up the request; its result is an error by design and is not looked at.
  client.Get("/events", {{"Cookie", cookie}}, [&](const char *data, std::size_t length) {
    received.append(data, length);
    return received.find("second") == std::string::npos;  // stop reading once the news came
  });
  // A thread destroyed without a join ends the program, so no ASSERT may stand between its start
  // and this line.
  later.join();
  // An event ends with an empty line, so the two line breaks show that it came whole. The role is
  // the operator's because this is the test's first session.
  EXPECT_NE(received.find("event: role\ndata: \"operator\"\n\n"), std::string::npos) << received;
  EXPECT_NE(received.find("event: screen\ndata: {\"windows\":\"first\"}\n\n"), std::string::npos) << received;
  // Lines are handed over as plain text and become a JSON array in the stream, while the screen
  // and the documents are passed on as the JSON they already are.
  EXPECT_NE(received.find("event: lines\ndata: [\"1. A customer orders a call\"]\n\n"), std::string::npos) << received;
  EXPECT_NE(received.find("event: documents\ndata: {\"1\":[{\"template\":1401}]}\n\n"), std::string::npos) << received;
  EXPECT_NE(received.find("event: screen\ndata: {\"windows\":\"second\"}\n\n"), std::string::npos) << received;
}

// On the IPv6 loopback the address a person opens and the Host a browser sends bracket the
// address; the same refusals hold.
TEST(ConsoleServerIpv6, TheLoopbackIsServedUnderItsBracketedAddress) {
  if (!HasIpv6Loopback()) GTEST_SKIP() << "this machine has no IPv6 loopback";
  tConsoleHub hub;
  std::optional<tConsoleServer> server;
  // A longer spelling of the loopback, in brackets: the server has to shorten it, since the
  // address expected below and the Host it accepts use the short form.
  server.emplace(hub, "[0:0::1]", 0, kToken);
  const std::string authority = "[::1]:" + std::to_string(server->Port());
  EXPECT_EQ(server->Access().Url(), "http://" + authority + "/?token=" + kToken);
  httplib::Client client("::1", server->Port());
  client.set_connection_timeout(5, 0);
  client.set_read_timeout(5, 0);
  // The client connects to the bare address, so the bracketed Host is given by hand, as a browser
  // would send it.
  const auto given = client.Get(std::string("/?token=") + kToken, {{"Host", authority}});
  ASSERT_TRUE(given);
  ASSERT_EQ(given->status, 303);
  const auto cookieHeader = given->get_header_value("Set-Cookie");
  const std::string cookie = cookieHeader.substr(0, cookieHeader.find(';'));
  const std::string port = std::to_string(server->Port());
  struct tCase {
    const char *what;
    httplib::Headers headers;
    int status;
  };
  // Without brackets the port cannot be told from the last group of the address. The IPv4 loopback
  // is refused although it means the same machine, because this server does not listen there.
  const tCase cases[] = {
      {"the console's own page", {{"Cookie", cookie}, {"Host", authority}, {"Origin", "http://" + authority}}, 202},
      {"localhost is the loopback's name",
       {{"Cookie", cookie}, {"Host", "localhost:" + port}, {"Origin", "http://localhost:" + port}},
       202},
      {"the address unbracketed", {{"Cookie", cookie}, {"Host", "::1:" + port}}, 403},
      {"another address", {{"Cookie", cookie}, {"Host", "[::2]:" + port}}, 403},
      {"the IPv4 loopback", {{"Cookie", cookie}, {"Host", "127.0.0.1:" + port}}, 403},
  };
  for (const auto &c : cases) {
    const auto res = client.Post("/clock", c.headers, R"({"action":"pause"})", "application/json");
    EXPECT_EQ(res ? res->status : -1, c.status) << c.what;
  }
  server->Stop();
}

TEST(ConsoleAccess, ListenAddressesAreWrittenAsBrowsersWriteThem) {
  struct tCase {
    std::string_view given, listen;
  };
  // Brackets come off even when no address is inside. A real IPv6 address is also put in lower
  // case, loses leading zeros (0A becomes a) and has its zero groups drawn into the double colon;
  // a name stays as it is.
  for (const auto &c : {tCase{"127.0.0.1", "127.0.0.1"}, tCase{"::1", "::1"}, tCase{"[::1]", "::1"},
                        tCase{"0:0:0:0:0:0:0:1", "::1"}, tCase{"[FE80:0::0A]", "fe80::a"},
                        tCase{"localhost", "localhost"}, tCase{"[not-an-address]", "not-an-address"}})
    EXPECT_EQ(ListenAddress(c.given), c.listen) << c.given;
}

TEST(ConsoleAccess, TokensComeFromTheRandomSourceAndSecretsCompareWhole) {
  std::set<std::string> tokens;
  for (int i = 0; i < 8; ++i) {
    const auto token = RandomToken();
    EXPECT_EQ(token.size(), 64u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
    tokens.insert(token);
  }
  // The set drops duplicates, so a size of eight means no token came twice. With 64 hexadecimal
  // digits, 256 bits, a chance repeat is out of the question.
  EXPECT_EQ(tokens.size(), 8u);
  struct tCase {
    std::string_view a, b;
    bool same;
  };
  // The pairs differ in the last character, in the length and in the first character. Two empty
  // strings count as the same. Only the answers are checked, not the time a comparison takes.
  for (const auto &c : {tCase{"abc", "abc", true}, tCase{"abc", "abd", false}, tCase{"abc", "ab", false},
                        tCase{"", "", true}, tCase{"xbc", "abc", false}})
    EXPECT_EQ(SameSecret(c.a, c.b), c.same) << c.a << " " << c.b;
}

}  // namespace
}  // namespace pp::host::console
