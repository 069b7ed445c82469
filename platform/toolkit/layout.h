// Layout descriptions: forms written as data, in the notation of the form designer, and applied to
// a form object when it is created.
//
//   object fmQueryDuplicateAction: TfmQueryDuplicateAction
//     ClientWidth = 393
//     Caption = 'Дублирование'
//     Font.Style = [fsBold]
//     object MainPanel: TPanel
//       BevelInner = bvLowered
//       object lbDuplicateAction: TListBox
//         Items = ('Отложить', 'Архивировать', 'Аннулировать')
//       end
//     end
//   end
//
// The first block names the form itself. "object" creates a component of a registered class,
// owned by the form and placed in the enclosing control; "inherited" changes a component that
// already exists, so a derived form's description lists only what it adds or changes and is
// applied after its base's. Values are numbers, identifiers (True, clWhite, bvLowered, the name of
// another component), 'texts' ('' for an apostrophe, + joins texts), [sets] and (lists of texts).
// Descriptions are UTF-8 text; texts become code page 1251 when applied. A property naming a
// component may name one described further down. UI thread only.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/toolkit/form.h"

namespace pp::toolkit {

class tLayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Makes a component of one class: owned by `owner`, placed in `parent` when it is a control.
using tComponentFactory = std::function<tComponent &(tForm &owner, tControl *parent, std::string name)>;

// Registers a class for "object" blocks; the toolkit's own classes are registered already.
void RegisterComponentClass(std::string className, tComponentFactory factory);

// Applies a description to the form. Throws tLayoutError, naming the line, for a syntax error,
// an unknown class, an "inherited" component that does not exist, or a property a component
// refuses; what was applied before the error stays applied. A description is parsed the first time
// it is applied and kept by its text (the first few dozen texts), so each window made from it later
// only creates and sets its components.
void ApplyLayout(tForm &form, std::string_view description);

// The component `name` of a form made from a layout, as the class its code needs; throws
// tLayoutError when the layout lacks it or made it of another class.
template <class T>
T &LayoutComponent(tForm &form, std::string_view name) {
  auto *component = dynamic_cast<T *>(form.FindComponent(name));
  if (component == nullptr)
    throw tLayoutError(std::string(form.ClassName()) + ": no " + std::string(name) + " of the expected class");
  return *component;
}

}  // namespace pp::toolkit
