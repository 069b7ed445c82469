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

template <class T>
tComponentFactory ControlFactory() {
  return [](tForm &owner, tControl *parent, std::string name) -> tComponent & {
    T &control = Make<T>(owner, std::move(name));
    control.SetParent(parent != nullptr ? parent : &owner);
    return control;
  };
}

template <class T>
tComponentFactory ComponentFactory() {
  return [](tForm &owner, tControl *, std::string name) -> tComponent & { return Make<T>(owner, std::move(name)); };
}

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

struct tToken {
  enum class tKind { kWord, kNumber, kText, kSymbol, kEnd };
  tKind kind = tKind::kEnd;
  std::string text;
  int line = 0;
};

class tParser {
 public:
  tParser(tForm &form, std::string_view text) : form_(form), text_(text) { Next(); }

  void Run() {
    Block(nullptr, nullptr, true);
    if (token_.kind != tToken::tKind::kEnd) Fail("text after the form's last end");
    // References to components described further down are set once everything exists.
    for (const auto &pending : pending_) {
      if (!pending.target->SetProperty(pending.name, pending.value))
        throw tLayoutError("line " + std::to_string(pending.line) + ": " + pending.name + " = " + pending.value +
                           " is refused");
    }
  }

 private:
  struct tPending {
    tComponent *target;
    std::string name;
    std::string value;
    int line;
  };

  [[noreturn]] void Fail(const std::string &what) const { FailAt(token_.line, what); }
  [[noreturn]] static void FailAt(int line, const std::string &what) {
    throw tLayoutError("line " + std::to_string(line) + ": " + what);
  }

  void Next() {
    while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) <= ' ') {
      if (text_[pos_] == '\n') ++line_;
      ++pos_;
    }
    token_ = {};
    token_.line = line_;
    if (pos_ >= text_.size()) return;
    const char ch = text_[pos_];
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
        if (pos_ >= text_.size() || text_[pos_] == '\n') Fail("a text without its closing quote");
        if (text_[pos_] == '\'') {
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
  void Block(tControl *parent, tComponent *enclosing, bool root) {
    const int line = token_.line;
    const bool inherited = IsWord("inherited");
    if (!inherited && !IsWord("object")) Fail("object or inherited expected");
    Next();
    const std::string name = Word();
    Expect(":");
    const std::string className = Word();
    tComponent *target = nullptr;
    if (root) {
      // A derived form's description renames the form: an inherited form has its own name.
      target = &form_;
      if (inherited || form_.Name().empty()) form_.SetName(name);
    } else if (inherited) {
      target = form_.FindComponent(name);
      if (target == nullptr) FailAt(line, "inherited " + name + " does not exist");
    } else if (className == "TMenuItem") {
      auto *menu = dynamic_cast<tPopupMenu *>(enclosing);
      if (menu == nullptr) FailAt(line, "menu item " + name + " outside a pop-up menu");
      target = &menu->AddItem(name, "");
    } else {
      if (form_.FindComponent(name) != nullptr) FailAt(line, name + " exists already");
      const auto factory = Factories().find(className);
      if (factory == Factories().end()) FailAt(line, "unknown class " + className);
      target = &factory->second(form_, parent, name);
    }
    auto *asControl = dynamic_cast<tControl *>(target);
    while (!IsWord("end")) {
      if (token_.kind == tToken::tKind::kEnd) Fail("end expected");
      if (IsWord("object") || IsWord("inherited")) {
        Block(asControl != nullptr ? asControl : parent, target, false);
        continue;
      }
      Property(*target);
    }
    Next();
  }

  void Property(tComponent &target) {
    const int line = token_.line;
    const std::string name = Word();
    Expect("=");
    bool isReference = false;
    const std::string value = Value(isReference);
    if (target.SetProperty(name, value)) return;
    if (isReference) {
      pending_.push_back({&target, name, value, line});
      return;
    }
    throw tLayoutError("line " + std::to_string(line) + ": " + name + " = " + value + " is refused by " +
                       target.Name());
  }

  std::string Value(bool &isReference) {
    switch (token_.kind) {
      case tToken::tKind::kNumber:
      case tToken::tKind::kWord: {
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
      value += rtl::Utf8ToCp1251(token_.text);
      Next();
      if (token_.kind != tToken::tKind::kSymbol || token_.text != "+") return value;
      Next();
    }
  }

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

  tForm &form_;
  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  tToken token_;
  std::vector<tPending> pending_;
};

}  // namespace

void RegisterComponentClass(std::string className, tComponentFactory factory) {
  Factories()[std::move(className)] = std::move(factory);
}

void ApplyLayout(tForm &form, std::string_view description) { tParser(form, description).Run(); }

}  // namespace pp::toolkit
