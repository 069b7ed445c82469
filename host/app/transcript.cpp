/*
 * Writes a call-office order's progress to a stream in two forms that share the tTranscript
 * interface. The text writer holds messages and field-less requests in two lists, and its other
 * events, apart from requests with fields, flush those lists first, so they appear above the next
 * heading, note or document. A request with fields is printed at once and so comes out above what
 * is still held. The JSON writer holds nothing and turns each call into one line.
 */
#include "host/app/transcript.h"

#include <nlohmann/json.hpp>

#include "host/app/message_names.h"

namespace pp::host {
namespace {

// The first pair is preceded by a space and later ones by a comma, giving " a=1, b=2"; no fields
// give an empty text, so callers append the result straight after a name.
std::string Joined(const tFields &fields) {
  std::string text;
  for (const auto &[name, value] : fields) {
    text += text.empty() ? " " : ", ";
    text += name + "=" + value;
  }
  return text;
}

// Messages and the routine look-ups (requests without key fields) of a step are gathered and
// written as one wrapped line each, so the requests that carry the step (tarification, printing,
// messages to the operator) stand out.
class tTextTranscript final : public tTranscript {
 public:
  explicit tTextTranscript(std::ostream &out) : out_(out) {}
  // Writes what was gathered after the last flush, so the stream must still exist when the
  // transcript is destroyed.
  ~tTextTranscript() override { Flush(); }
  void Step(int number, const std::string &words) override {
    Flush();
    out_ << "\n" << number << ". " << words << "\n";
  }
  void Sent(const std::string &name, std::uint32_t code, const tFields &fields, int count) override {
    sent_.push_back(Item(name, code, fields, count));
  }
  void Request(const std::string &name, std::uint32_t code, const tFields &fields, int count) override {
    if (fields.empty()) {
      lookups_.push_back(Item(name, code, fields, count));
      return;
    }
    out_ << "   plug-in -> host  " << Item(name, code, fields, count) << "\n";
  }
  void Note(const std::string &words, const tFields &fields) override {
    Flush();
    out_ << "   " << words << Joined(fields) << "\n";
  }
  void Document(std::int32_t templateId, const std::string &text) override {
    Flush();
    out_ << "   printed document " << templateId << ":\n";
    Boxed(text);
  }
  void Receipt(const tReceipt &r) override {
    Flush();
    out_ << "   receipt shown to the customer:\n";
    // The labels are padded to the same width so the three amounts start in one column.
    Boxed("Внесено:  " + r.deposit + " " + r.currency + "\nК оплате: " + r.due + " " + r.currency +
          "\nВозврат:  " + r.change + " " + r.currency);
  }
  // The two texts are file names, not image data; an empty svg stands for a hidden window.
  void Picture(int, const std::string &svg, const std::string &png) override {
    Flush();
    if (svg.empty())
      out_ << "   window hidden: no picture\n";
    else
      out_ << "   window picture: " << svg << (png.empty() ? "" : ", " + png) << "\n";
  }
  void Finished(bool ok, const std::string &words) override {
    Flush();
    out_ << "\n" << (ok ? "Done: " : "Failed: ") << words << "\n";
  }

 private:
  static std::string Item(const std::string &name, std::uint32_t code, const tFields &fields, int count) {
    return name + " (" + CodeHex(code) + ")" + (count > 1 ? " x" + std::to_string(count) : "") + Joined(fields);
  }
  // Messages come out before look-ups whatever order they arrived in; an empty list prints
  // nothing.
  void Flush() {
    Wrapped("   host -> plug-in: ", sent_);
    Wrapped("   plug-in -> host, look-ups: ", lookups_);
  }
  // Breaks before an item that would take the line past 110 bytes, counting one for a space: at
  // 100 bytes an item of 9 still fits and one of 10 wraps. A line holding no item yet takes one of
  // any length, so an overlong item is never split. Continuation lines are indented by the head's
  // length.
  void Wrapped(const std::string &head, std::vector<std::string> &items) {
    if (items.empty()) return;
    constexpr std::size_t kWidth = 110;
    std::string line = head;
    for (std::size_t i = 0; i < items.size(); ++i) {
      const std::string item = items[i] + (i + 1 < items.size() ? "," : "");
      if (line.size() + item.size() + 1 > kWidth && line.size() > head.size()) {
        out_ << line << "\n";
        line = std::string(head.size(), ' ');
      }
      line += (line.size() > head.size() && line.back() != ' ' ? " " : "") + item;
    }
    out_ << line << "\n";
    items.clear();
  }
  // Splits at line feeds and drops a carriage return before trailing spaces, as the spaces stand
  // in front of it. A final line feed adds no empty row, and empty text prints nothing.
  void Boxed(const std::string &text) {
    std::size_t start = 0;
    while (start < text.size()) {
      auto end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out_ << "   | " << line << "\n";
      start = end + 1;
    }
  }

  std::ostream &out_;
  std::vector<std::string> sent_;
  std::vector<std::string> lookups_;
};

class tJsonTranscript final : public tTranscript {
 public:
  explicit tJsonTranscript(std::ostream &out) : out_(out) {}
  void Step(int number, const std::string &words) override {
    Write({{"event", "step"}, {"number", number}, {"text", words}});
  }
  void Sent(const std::string &name, std::uint32_t code, const tFields &fields, int count) override {
    Write({{"event", "message"}, {"name", name}, {"code", code}, {"count", count}, {"fields", Object(fields)}});
  }
  void Request(const std::string &name, std::uint32_t code, const tFields &fields, int count) override {
    Write({{"event", "request"}, {"name", name}, {"code", code}, {"count", count}, {"fields", Object(fields)}});
  }
  void Note(const std::string &words, const tFields &fields) override {
    Write({{"event", "note"}, {"text", words}, {"fields", Object(fields)}});
  }
  void Document(std::int32_t templateId, const std::string &text) override {
    Write({{"event", "document"}, {"template", templateId}, {"text", text}});
  }
  void Receipt(const tReceipt &r) override {
    Write({{"event", "receipt"},
           {"deposit", r.deposit},
           {"due", r.due},
           {"change", r.change},
           {"currency", r.currency}});
  }
  void Picture(int number, const std::string &svg, const std::string &png) override {
    // The step's number goes under "step" here, and "hidden" replaces "svg" when there is no
    // picture.
    nlohmann::json event{{"event", "picture"}, {"step", number}};
    if (svg.empty())
      event["hidden"] = true;
    else
      event["svg"] = svg;
    if (!png.empty()) event["png"] = png;
    Write(event);
  }
  void Finished(bool ok, const std::string &words) override {
    Write({{"event", "finished"}, {"ok", ok}, {"text", words}});
  }

 private:
  // Starts from an explicit object so that no fields give {} rather than null. The limit of nine
  // digits keeps std::stoi in range: "0042" becomes 42, while a ten-digit order stays text. A
  // repeated name keeps its last value.
  static nlohmann::json Object(const tFields &fields) {
    auto object = nlohmann::json::object();
    for (const auto &[name, value] : fields) {
      // An order is named by its number in every command's JSON.
      if (name == "order" && !value.empty() && value.find_first_not_of("0123456789") == std::string::npos &&
          value.size() < 10)
        object[name] = std::stoi(value);
      else
        object[name] = value;
    }
    return object;
  }
  void Write(const nlohmann::json &event) {
    // Texts the plug-in gave may not be valid UTF-8 after all; they are replaced, not fatal.
    out_ << event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    // Flushed per event, so a program reading the stream gets each line without waiting for a
    // buffer to fill.
    out_.flush();
  }
  std::ostream &out_;
};

}  // namespace

// Both writers keep a reference to the stream, which the caller must keep alive longer than the
// transcript.
std::unique_ptr<tTranscript> TextTranscript(std::ostream &out) { return std::make_unique<tTextTranscript>(out); }
std::unique_ptr<tTranscript> JsonTranscript(std::ostream &out) { return std::make_unique<tJsonTranscript>(out); }

}  // namespace pp::host
