#include "platform/toolkit/component.h"

#include "platform/rtl/text.h"

namespace pp::toolkit {

tComponent::tComponent(tComponent *owner, std::string name) : owner_(owner), name_(std::move(name)) {}

tComponent::~tComponent() { DestroyComponents(); }

void tComponent::DestroyComponents() {
  while (!components_.empty()) {
    auto last = std::move(components_.back());
    components_.pop_back();
    last.reset();
  }
}

tComponent *tComponent::Adopt(std::unique_ptr<tComponent> component) {
  components_.push_back(std::move(component));
  return components_.back().get();
}

tComponent *tComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (const auto &component : components_)
    if (rtl::SameText(component->Name(), name)) return component.get();
  return nullptr;
}

bool tComponent::SetProperty(std::string_view name, std::string_view value) {
  if (rtl::SameText(name, "Name")) {
    name_ = std::string(value);
    return true;
  }
  return false;
}

std::optional<std::string> tComponent::GetProperty(std::string_view name) const {
  if (rtl::SameText(name, "Name")) return name_;
  return std::nullopt;
}

bool tComponent::IsTextProperty(std::string_view name) const { return rtl::SameText(name, "Name"); }

std::vector<std::string> *tComponent::ListProperty(std::string_view) { return nullptr; }

void tComponent::ListPropertyChanged(std::string_view) {}

}  // namespace pp::toolkit
