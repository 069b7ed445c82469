// What a host program tells a person about a call-office order as it goes: the steps in words, the
// messages the host sent to the plug-in and the requests the plug-in made of the host, each by name
// with its key fields, the dialogs answered, the documents printed and the receipt. Two writers: text
// for a terminal (UTF-8) and JSON lines (one object per event, stable field names). All texts given
// to a transcript are UTF-8 already.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace pp::host {

using tFields = std::vector<std::pair<std::string, std::string>>;

// The receipt of a closed order: money as text with two decimals.
struct tReceipt {
  std::string deposit;
  std::string due;
  std::string change;
  std::string currency;
};

class tTranscript {
 public:
  virtual ~tTranscript() = default;
  // A step of the road, in words; `number` counts from 1.
  virtual void Step(int number, const std::string &words) = 0;
  // A message the host sent (`count` of them when repeated) and what the plug-in answered.
  virtual void Sent(const std::string &name, std::uint32_t code, const tFields &fields, int count) = 0;
  // A request the plug-in made (`count` of them when repeated).
  virtual void Request(const std::string &name, std::uint32_t code, const tFields &fields, int count) = 0;
  // What a step found out, in words, with its figures.
  virtual void Note(const std::string &words, const tFields &fields) = 0;
  virtual void Document(std::int32_t templateId, const std::string &text) = 0;
  virtual void Receipt(const tReceipt &receipt) = 0;
  // The picture of the plug-in's window at the end of step `number`: its files (`png` empty when
  // none was made), or both empty when the window was hidden.
  virtual void Picture(int number, const std::string &svg, const std::string &png) = 0;
  // The end of the road: whether it went as the scenario said.
  virtual void Finished(bool ok, const std::string &words) = 0;
};

std::unique_ptr<tTranscript> TextTranscript(std::ostream &out);
std::unique_ptr<tTranscript> JsonTranscript(std::ostream &out);

}  // namespace pp::host
