// Where the HTTP server's threads and the plug-in's thread meet. The plug-in and its window system
// run on one thread only; the server never calls them. It hands what the browser did to the hub as
// commands, which the plug-in's thread takes one at a time, and reads back what that thread last
// published: the screen (the pictures of the showing windows), the state of the station (clock,
// booth, orders, accounts, report), the documents printed for the orders and the transcript, each
// with a version a waiting stream compares against. Thread-safe.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace pp::host::console {

struct tConsoleCommand {
  enum class tKind { kKey, kClick, kBooth, kClock, kNewOrder, kOpenOrder, kViewOrder };
  tKind kind = tKind::kKey;
  std::uint64_t sequence = 0;  // given by the hub, in the order the commands came
  // kKey: the key code, the shift state (Shift 1, Alt 2, Ctrl 4) and the character it makes (UTF-8,
  // empty for none).
  std::uint16_t key = 0;
  std::uint32_t shift = 0;
  std::string character;
  // kClick: a screen point; the right button, or a second click of a double click.
  int x = 0;
  int y = 0;
  bool right = false;
  bool twice = false;
  // kBooth, kClock: what to do ("dial", "pause" ...).
  std::string action;
  // kNewOrder: the order's fields (caller, code, phone, minutes, account); kOpenOrder, kViewOrder:
  // its number.
  std::map<std::string, std::string> fields;
  std::int32_t order = 0;
};

// What a stream has sent so far.
struct tSeen {
  std::uint64_t screen = 0;
  std::uint64_t state = 0;
  std::uint64_t documents = 0;
  std::size_t lines = 0;
};

class tConsoleHub {
 public:
  static constexpr std::size_t kMaxQueued = 256;
  static constexpr std::size_t kMaxLines = 20000;

  // The server's side. Answers the command's sequence number, or 0 when the queue is full or the
  // console is stopping.
  std::uint64_t Push(tConsoleCommand command);

  // The plug-in's side: the oldest command, waiting up to `timeout` for one.
  std::optional<tConsoleCommand> Take(std::chrono::milliseconds timeout);
  // Each publication is kept only when it differs from the last one.
  void PublishScreen(std::string json);
  void PublishState(std::string json);
  void PublishDocuments(std::string json);
  void AddLines(const std::vector<std::string> &lines);

  // The streams' side: waits up to `timeout` for anything newer than `seen`, or the stop; answers
  // whether there is.
  bool WaitNews(const tSeen &seen, std::chrono::milliseconds timeout);
  // What is newer than `seen`, and `seen` moved on past it.
  struct tNews {
    std::optional<std::string> screen;
    std::optional<std::string> state;
    std::optional<std::string> documents;
    std::vector<std::string> lines;
  };
  tNews Since(tSeen &seen);

  void Stop();
  bool Stopping() const;

 private:
  void Publish(std::string &kept, std::uint64_t &version, std::string json);

  mutable std::mutex mutex_;
  std::condition_variable commands_;
  std::condition_variable news_;
  std::deque<tConsoleCommand> queue_;
  std::uint64_t nextSequence_ = 1;
  std::string screen_;
  std::uint64_t screenVersion_ = 0;
  std::string state_;
  std::uint64_t stateVersion_ = 0;
  std::string documents_;
  std::uint64_t documentsVersion_ = 0;
  std::deque<std::string> lines_;
  std::size_t linesDropped_ = 0;  // the oldest lines no longer kept
  bool stopping_ = false;
};

}  // namespace pp::host::console
