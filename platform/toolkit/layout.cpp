/*
 * Turns the text of a form description into components in two passes. The parser reads one token
 * ahead and writes a flat list of steps; the applier walks that list with a stack of open blocks,
 * creating components through a table of factories and setting their properties by name. Steps
 * hold no pointer into a form, so one parsed list serves many forms and is kept under its text.
 * The factory table and the kept steps are static maps used without locking. A class outside the
 * built-in table must be registered before a description that names it is applied.
 */
#include "platform/toolkit/layout.h"

#include <map>
#include <vector>

#include "platform/rtl/cp1251.h"
#include "platform/rtl/format.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/image.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/list_box.h"
#include "platform/toolkit/mask_edit.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/panel.h"
#include "platform/toolkit/tabs.h"
#include "platform/toolkit/timer.h"

namespace pp::toolkit {
namespace {

// Wraps the creation of one control class as a factory; a null parent places the control directly
// on the form.
template <class T>
tComponentFactory ControlFactory() {
  return [](tForm &owner, tControl *parent, std::string name) -> tComponent & {
    T &control = Make<T>(owner, std::move(name));
    control.SetParent(parent != nullptr ? parent : &owner);
    return control;
  };
}

// For classes that are not placed in a control: the parent argument is ignored.
template <class T>
tComponentFactory ComponentFactory() {
  return [](tForm &owner, tControl *, std::string name) -> tComponent & { return Make<T>(owner, std::move(name)); };
}

// A function-local static is built on first use, so a registration made during static
// initialization still finds the table ready. Class names are looked up by exact spelling.
std::map<std::string, tComponentFactory> &Factories() {
  static std::map<std::string, tComponentFactory> factories = {
      {"TPanel", ControlFactory<tPanel>()},
      {"TGroupBox", ControlFactory<tGroupBox>()},
      {"TShape", ControlFactory<tShape>()},
      {"TLabel", ControlFactory<tLabel>()},
      {"TEdit", ControlFactory<tEdit>()},
      {"TMaskEdit", ControlFactory<tMaskEdit>()},
      {"TMemo", ControlFactory<tMemo>()},
      {"TRichEdit", ControlFactory<tRichEdit>()},
      {"TListBox", ControlFactory<tListBox>()},
      {"TCheckListBox", ControlFactory<tCheckListBox>()},
      {"TTabSet", ControlFactory<tTabSet>()},
      {"TPageControl", ControlFactory<tPageControl>()},
      {"TTabSheet", ControlFactory<tTabSheet>()},
      {"TImage", ControlFactory<tImage>()},
      {"TButton", ControlFactory<tButton>()},
      {"TTimer", ComponentFactory<tTimer>()},
      {"TPopupMenu", ComponentFactory<tPopupMenu>()},
  };
  return factories;
}

// The line is the one the token starts on, which is what error messages quote.
struct tToken {
  enum class tKind { kWord, kNumber, kText, kSymbol, kEnd };
  tKind kind = tKind::kEnd;
  std::string text;
  int line = 0;
};

// A description parsed once: the steps of applying it, in the order of the text. A syntax error ends
// the steps with a failure at the point where it stood, so that what came before it is still applied.
struct tStep {
  enum class tKind { kBegin, kProperty, kEnd, kFail };
  tStep(tKind k, int at) : kind(k), line(at) {}
  tKind kind;
  int line;
  bool inherited = false;    // kBegin: an "inherited" block
  bool isReference = false;  // kProperty: the value is a word and may name a component
  std::string name;          // the component or property; kFail: the message
  std::string value;         // kBegin: the class; kProperty: the value
};
using tSteps = std::vector<tStep>;

class tParser {
 public:
  // The first token is read here, so every parsing method may rely on token_ being the next unread
  // one. This read can already throw, for example on an unclosed quote.
  tParser(std::string_view text, tSteps &steps) : text_(text), steps_(steps) { Next(); }

  void Run() {
    Block();
    if (token_.kind != tToken::tKind::kEnd) Fail("text after the form's last end");
  }

 private:
  [[noreturn]] void Fail(const std::string &what) const { FailAt(token_.line, what); }
  [[noreturn]] static void FailAt(int line, const std::string &what) {
    throw tLayoutError("line " + std::to_string(line) + ": " + what);
  }

  // The cast to unsigned matters: where char is signed, the bytes of Cyrillic UTF-8 letters are
  // negative and would otherwise be skipped as blanks.
  void Next() {
    while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) <= ' ') {
      if (text_[pos_] == '\n') ++line_;
      ++pos_;
    }
    token_ = {};
    // Set before the token is read, because a Fail inside this method reports token_.line.
    token_.line = line_;
    if (pos_ >= text_.size()) return;
    const char ch = text_[pos_];
    // The dot belongs to words, so Font.Style arrives as one property name. Numbers use the same
    // set after their first character, which keeps a hexadecimal value such as $00FF whole;
    // whether it is a valid number is left to the property that receives it.
    auto isWordChar = [](char c) {
      return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
    };
    if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '_') {
      token_.kind = tToken::tKind::kWord;
      while (pos_ < text_.size() && isWordChar(text_[pos_])) token_.text += text_[pos_++];
    } else if ((ch >= '0' && ch <= '9') || ch == '-' || ch == '$' || ch == '#') {
      token_.kind = tToken::tKind::kNumber;
      token_.text += text_[pos_++];
      while (pos_ < text_.size() && isWordChar(text_[pos_])) token_.text += text_[pos_++];
    } else if (ch == '\'') {
      token_.kind = tToken::tKind::kText;
      ++pos_;
      for (;;) {
        // A text can't run over a line end; longer ones are split and joined with +.
        if (pos_ >= text_.size() || text_[pos_] == '\n') Fail("a text without its closing quote");
        if (text_[pos_] == '\'') {
          // Two quotes in a row stand for one: 'a''b' yields a'b, and the text goes on after the
          // pair.
          if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
            token_.text += '\'';
            pos_ += 2;
            continue;
          }
          ++pos_;
          break;
        }
        token_.text += text_[pos_++];
      }
    } else {
      token_.kind = tToken::tKind::kSymbol;
      // Whatever fits no other kind becomes a one-character symbol, so a stray character is
      // reported by the method that expected something else.
      token_.text = std::string(1, ch);
      ++pos_;
    }
  }

  bool IsWord(std::string_view word) const {
    return token_.kind == tToken::tKind::kWord && rtl::SameText(token_.text, word);
  }
  void Expect(std::string_view symbol) {
    if (token_.kind != tToken::tKind::kSymbol || token_.text != symbol) Fail(rtl::Format("'%s' expected", {symbol}));
    Next();
  }
  std::string Word() {
    if (token_.kind != tToken::tKind::kWord) Fail("a name expected");
    std::string word = token_.text;
    Next();
    return word;
  }

  // object|inherited Name: Class ... end
  void Block() {
    // The step is made before the header is read, to hold the line the block starts on, but stored
    // only once the header is complete. A broken header therefore creates no component.
    tStep begin(tStep::tKind::kBegin, token_.line);
    begin.inherited = IsWord("inherited");
    if (!begin.inherited && !IsWord("object")) Fail("object or inherited expected");
    Next();
    begin.name = Word();
    Expect(":");
    begin.value = Word();
    steps_.push_back(std::move(begin));
    // The words end, object and inherited are taken as block syntax here, so they can't serve as
    // property names.
    while (!IsWord("end")) {
      if (token_.kind == tToken::tKind::kEnd) Fail("end expected");
      if (IsWord("object") || IsWord("inherited")) {
        // Nested blocks put their steps between the begin and end of this one, and the applier's
        // stack relies on that nesting.
        Block();
        continue;
      }
      Property();
    }
    Next();
    steps_.emplace_back(tStep::tKind::kEnd, token_.line);
  }

  void Property() {
    tStep property(tStep::tKind::kProperty, token_.line);
    property.name = Word();
    Expect("=");
    property.value = Value(property.isReference);
    // Stored only after the value has been read in full, so a syntax error in the value leaves the
    // property untouched.
    steps_.push_back(std::move(property));
  }

  std::string Value(bool &isReference) {
    switch (token_.kind) {
      case tToken::tKind::kNumber:
      case tToken::tKind::kWord: {
        // Words such as True are flagged as well. That does no harm, since the flag counts only
        // when the component refuses the value at first.
        isReference = token_.kind == tToken::tKind::kWord;
        std::string value = token_.text;
        Next();
        return value;
      }
      case tToken::tKind::kText:
        return Texts();
      case tToken::tKind::kSymbol:
        if (token_.text == "[") return Set();
        if (token_.text == "(") return List();
        [[fallthrough]];
      default:
        Fail("a value expected");
    }
  }

  std::string Texts() {
    std::string value;
    for (;;) {
      if (token_.kind != tToken::tKind::kText) Fail("a text expected");
      // Converted here, so the kept steps already hold code page 1251 and applying them again
      // needs no conversion.
      value += rtl::Utf8ToCp1251(token_.text);
      Next();
      if (token_.kind != tToken::tKind::kSymbol || token_.text != "+") return value;
      Next();
    }
  }

  // Rebuilds the set without blanks: [fsBold, fsItalic] becomes "[fsBold,fsItalic]" and an empty
  // set stays "[]". A length above 1 means an element has been added, so a comma must come next.
  std::string Set() {
    Expect("[");
    std::string value = "[";
    while (!(token_.kind == tToken::tKind::kSymbol && token_.text == "]")) {
      if (value.size() > 1) {
        Expect(",");
        value += ',';
      }
      value += Word();
    }
    Next();
    return value + "]";
  }

  // Packs the list into one comma text, because a step carries a single string; a list property
  // splits it again. Each item may itself be joined, so ('a' + 'b', 'c') holds two items, ab and
  // c.
  std::string List() {
    Expect("(");
    std::vector<std::string> items;
    while (!(token_.kind == tToken::tKind::kSymbol && token_.text == ")")) {
      if (!items.empty()) Expect(",");
      items.push_back(Texts());
    }
    Next();
    return rtl::JoinCommaText(items);
  }

  std::string_view text_;
  tSteps &steps_;
  std::size_t pos_ = 0;
  int line_ = 1;
  tToken token_;
};

// Does not let a tLayoutError out: the error becomes the last step and is thrown when the steps
// are applied. A faulty description that is kept thus fails the same way each time.
tSteps Parse(std::string_view text) {
  tSteps steps;
  try {
    tParser(text, steps).Run();
  } catch (const tLayoutError &error) {
    // The message already begins with its line, so the step's own line stays 0.
    steps.emplace_back(tStep::tKind::kFail, 0).name = error.what();
  }
  return steps;
}

// Applies parsed steps to one form.
class tApplier {
 public:
  explicit tApplier(tForm &form) : form_(form) {}

  void Run(const tSteps &steps) {
    for (const tStep &step : steps) {
      switch (step.kind) {
        case tStep::tKind::kBegin:
          Begin(step);
          break;
        case tStep::tKind::kProperty:
          Property(step);
          break;
        case tStep::tKind::kEnd:
          // Back to the enclosing block, which receives the properties that follow.
          open_.pop_back();
          break;
        case tStep::tKind::kFail:
          throw tLayoutError(step.name);
      }
    }
    // References to components described further down are set once everything exists.
    for (const auto &pending : pending_) {
      // This is the second and last try. A failure step or an error in an earlier step leaves the
      // method before this loop, and the references still waiting are then not set.
      if (!pending.target->SetProperty(pending.name, pending.value))
        throw tLayoutError("line " + std::to_string(pending.line) + ": " + pending.name + " = " + pending.value +
                           " is refused");
    }
  }

 private:
  // A block being applied: its component and the control its own blocks are placed in.
  struct tOpen {
    tComponent *target;
    tControl *parent;
  };
  struct tPending {
    tComponent *target;
    std::string name;
    std::string value;
    int line;
  };

  [[noreturn]] static void FailAt(int line, const std::string &what) {
    throw tLayoutError("line " + std::to_string(line) + ": " + what);
  }

  void Begin(const tStep &step) {
    // An empty stack means the outermost block, which stands for the form itself; its class name
    // is not compared with the form's.
    const bool root = open_.empty();
    tControl *parent = root ? nullptr : open_.back().parent;
    tComponent *enclosing = root ? nullptr : open_.back().target;
    const std::string &name = step.name;
    const std::string &className = step.value;
    tComponent *target = nullptr;
    if (root) {
      // A derived form's description renames the form: an inherited form has its own name.
      target = &form_;
      // An "object" block names only a form that has no name yet, while an "inherited" one
      // replaces the name.
      if (step.inherited || form_.Name().empty()) form_.SetName(name);
    } else if (step.inherited) {
      target = form_.FindComponent(name);
      if (target == nullptr) FailAt(step.line, "inherited " + name + " does not exist");
    } else if (className == "TMenuItem") {
      // Only a block directly inside the pop-up menu's own block passes; the item is made by the
      // menu, not by a factory.
      auto *menu = dynamic_cast<tPopupMenu *>(enclosing);
      if (menu == nullptr) FailAt(step.line, "menu item " + name + " outside a pop-up menu");
      target = &menu->AddItem(name, "");
    } else {
      // Names must be unique within the form, because inherited blocks and LayoutComponent find
      // components by name alone.
      if (form_.FindComponent(name) != nullptr) FailAt(step.line, name + " exists already");
      const auto factory = Factories().find(className);
      if (factory == Factories().end()) FailAt(step.line, "unknown class " + className);
      target = &factory->second(form_, parent, name);
    }
    auto *asControl = dynamic_cast<tControl *>(target);
    // A component that is not a control hands on the parent it was given, so a control described
    // inside a timer's block on a panel lands on the panel.
    open_.push_back({target, asControl != nullptr ? asControl : parent});
  }

  void Property(const tStep &step) {
    tComponent &target = *open_.back().target;
    if (target.SetProperty(step.name, step.value)) return;
    // A refused word may name a component whose block comes later, so it waits until all blocks
    // are applied. A misspelt word takes the same way and is reported only then; a refused number,
    // text, set or list fails at once.
    if (step.isReference) {
      pending_.push_back({&target, step.name, step.value, step.line});
      return;
    }
    throw tLayoutError("line " + std::to_string(step.line) + ": " + step.name + " = " + step.value +
                       " is refused by " + target.Name());
  }

  tForm &form_;
  std::vector<tOpen> open_;
  std::vector<tPending> pending_;
};

// The descriptions parsed so far, by their text. The program's descriptions are a fixed few; a text
// beyond the limit is parsed each time it is applied.
constexpr std::size_t kParsedKept = 64;

// The transparent comparison lets a string_view be looked up without copying the whole description
// into a string.
std::map<std::string, tSteps, std::less<>> &Parsed() {
  static std::map<std::string, tSteps, std::less<>> parsed;
  return parsed;
}

}  // namespace

// A name registered again replaces the earlier factory, the toolkit's own included.
void RegisterComponentClass(std::string className, tComponentFactory factory) {
  Factories()[std::move(className)] = std::move(factory);
}

void ApplyLayout(tForm &form, std::string_view description) {
  auto &parsed = Parsed();
  if (const auto known = parsed.find(description); known != parsed.end()) return tApplier(form).Run(known->second);
  tSteps steps = Parse(description);
  if (parsed.size() >= kParsedKept) return tApplier(form).Run(steps);
  // The steps are stored before they run, so they stay kept even if applying them throws. Map
  // entries do not move when others are added, so the list stays valid if creating a component
  // applies another layout.
  tApplier(form).Run(parsed.emplace(std::string(description), std::move(steps)).first->second);
}

}  // namespace pp::toolkit
