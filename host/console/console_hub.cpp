/*
 * Passes commands one way and publications the other between threads, all under one mutex. Push
 * queues a command and wakes Take through commands_; the publishing calls and AddLines change what
 * is kept and wake the streams in WaitNews through news_. A stream calls WaitNews and then Since
 * with its own tSeen, so streams read at their own pace without taking news from each other.
 */
#include "host/console/console_hub.h"

#include <algorithm>

namespace pp::host::console {

// Numbers start at 1, which leaves 0 to mean refused; a refused command uses up no number.
std::uint64_t tConsoleHub::Push(tConsoleCommand command) {
  std::uint64_t sequence = 0;
  {
    const std::lock_guard lock(mutex_);
    if (stopping_ || queue_.size() >= kMaxQueued) return 0;
    sequence = nextSequence_++;
    command.sequence = sequence;
    queue_.push_back(std::move(command));
  }
  commands_.notify_one();
  return sequence;
}

std::optional<tConsoleCommand> tConsoleHub::Take(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  commands_.wait_for(lock, timeout, [&] { return !queue_.empty() || stopping_; });
  // After Stop the commands still queued are handed out first; then each call returns at once with
  // none.
  if (queue_.empty()) return std::nullopt;
  auto command = std::move(queue_.front());
  queue_.pop_front();
  return command;
}

void tConsoleHub::PublishScreen(std::string json) { Publish(screen_, screenVersion_, std::move(json)); }

void tConsoleHub::PublishState(std::string json) { Publish(state_, stateVersion_, std::move(json)); }

void tConsoleHub::PublishDocuments(std::string json) { Publish(documents_, documentsVersion_, std::move(json)); }

void tConsoleHub::Publish(std::string &kept, std::uint64_t &version, std::string json) {
  {
    const std::lock_guard lock(mutex_);
    if (json == kept) return;
    kept = std::move(json);
    ++version;
  }
  news_.notify_all();
}

void tConsoleHub::AddLines(const std::vector<std::string> &lines) {
  if (lines.empty()) return;
  {
    const std::lock_guard lock(mutex_);
    for (const auto &line : lines) lines_.push_back(line);
    // The sum linesDropped_ + lines_.size() keeps counting every line ever added: 20000 kept and 5
    // more give 5 dropped and a sum of 20005.
    while (lines_.size() > kMaxLines) {
      lines_.pop_front();
      ++linesDropped_;
    }
  }
  news_.notify_all();
}

bool tConsoleHub::WaitNews(const tSeen &seen, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return news_.wait_for(lock, timeout, [&] {
    return stopping_ || seen.screen != screenVersion_ || seen.state != stateVersion_ ||
           seen.documents != documentsVersion_ ||
           seen.lines != linesDropped_ + lines_.size();
  });
}

tConsoleHub::tNews tConsoleHub::Since(tSeen &seen) {
  const std::lock_guard lock(mutex_);
  tNews news;
  if (seen.screen != screenVersion_) {
    news.screen = screen_;
    seen.screen = screenVersion_;
  }
  if (seen.state != stateVersion_) {
    news.state = state_;
    seen.state = stateVersion_;
  }
  if (seen.documents != documentsVersion_) {
    news.documents = documents_;
    seen.documents = documentsVersion_;
  }
  const std::size_t end = linesDropped_ + lines_.size();
  for (std::size_t at = std::max(seen.lines, linesDropped_); at < end; ++at)
    news.lines.push_back(lines_[at - linesDropped_]);
  seen.lines = end;
  return news;
}

void tConsoleHub::Stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  commands_.notify_all();
  news_.notify_all();
}

bool tConsoleHub::Stopping() const {
  const std::lock_guard lock(mutex_);
  return stopping_;
}

}  // namespace pp::host::console
