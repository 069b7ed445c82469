// The root of every toolkit object: a name, an owner that frees it, the components it owns, and a
// table of properties settable by name as text (the interface translation and the layout
// descriptions set them).
//
// An owner frees the components it owns in the reverse order of their creation. Names are
// compared without regard to ASCII letter case, as the form designer does. UI thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pp::toolkit {

class tComponent {
 public:
  explicit tComponent(tComponent *owner, std::string name = {});
  virtual ~tComponent();
  tComponent(const tComponent &) = delete;
  tComponent &operator=(const tComponent &) = delete;

  // The class name the form designer would show, such as "TEdit".
  virtual std::string_view ClassName() const = 0;

  const std::string &Name() const { return name_; }
  void SetName(std::string name);
  tComponent *Owner() const { return owner_; }
  const std::vector<std::unique_ptr<tComponent>> &Components() const { return components_; }
  // An owned component by name, or nullptr.
  tComponent *FindComponent(std::string_view name) const;

  // Sets a property from its text form; false for an unknown property or a value it cannot take.
  virtual bool SetProperty(std::string_view name, std::string_view value);
  // The text form of a property, or nothing for an unknown one.
  virtual std::optional<std::string> GetProperty(std::string_view name) const;
  // True for a property whose value is a text (Name, Caption, Text, EditMask), not a number, flag,
  // set, list or reference to another component.
  virtual bool IsTextProperty(std::string_view name) const;
  // The lines of a list-of-texts property (Items, Lines, Tabs; Columns for the captions of a list
  // view's columns, Panels for the texts of a status bar's panels), or nullptr when the component has
  // no such property. A caller may change the lines in place and must then call ListPropertyChanged.
  virtual std::vector<std::string> *ListProperty(std::string_view name);
  virtual void ListPropertyChanged(std::string_view name);

 protected:
  // Frees the owned components now (newest first); derived destructors call it while they still
  // exist, so owned controls can leave their parents.
  void DestroyComponents();

 private:
  template <class T, class... A>
  friend T &Make(tComponent &owner, A &&...args);
  tComponent *Adopt(std::unique_ptr<tComponent> component);
  // Keeps the owner's index of names when this component's name changes.
  void Rename(std::string name);
  void IndexFirstNamed(std::string_view name, std::size_t from);

  tComponent *owner_;
  std::string name_;
  std::vector<std::unique_ptr<tComponent>> components_;
  // The position of the first owned component of each name, by its name in capitals: a window's
  // description looks up every component it adds, and a window has well over a hundred.
  std::unordered_map<std::string, std::size_t> firstNamed_;
};

// Creates a component owned by `owner`; the constructor of T takes the owner first.
template <class T, class... A>
T &Make(tComponent &owner, A &&...args) {
  auto component = std::make_unique<T>(&owner, std::forward<A>(args)...);
  T &result = *component;
  owner.Adopt(std::move(component));
  return result;
}

}  // namespace pp::toolkit
