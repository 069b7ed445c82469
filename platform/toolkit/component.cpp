/*
 * Keeps the ownership tree and an index from upper-cased name to the position of the first owned
 * component of that name. Adopt appends, DestroyComponents removes from the end and nothing
 * reorders the list, so stored positions stay valid. Renaming a component repairs its owner's
 * index, which FindComponent relies on entirely.
 */
#include "platform/toolkit/component.h"

#include "platform/rtl/text.h"

namespace pp::toolkit {

tComponent::tComponent(tComponent *owner, std::string name) : owner_(owner), name_(std::move(name)) {}

tComponent::~tComponent() { DestroyComponents(); }

void tComponent::DestroyComponents() {
  while (!components_.empty()) {
    auto last = std::move(components_.back());
    // The component leaves the list and the index before its destructor runs, so a lookup made
    // during destruction cannot return it.
    components_.pop_back();
    // The index names the first of equal names, so the last component is indexed only when alone.
    if (const auto found = firstNamed_.find(rtl::UpperCase(last->Name()));
        found != firstNamed_.end() && found->second == components_.size())
      firstNamed_.erase(found);
    last.reset();
  }
}

tComponent *tComponent::Adopt(std::unique_ptr<tComponent> component) {
  components_.push_back(std::move(component));
  // emplace leaves an existing entry alone, so the earlier component keeps a shared name.
  if (const std::string &name = components_.back()->Name(); !name.empty())
    firstNamed_.emplace(rtl::UpperCase(name), components_.size() - 1);
  return components_.back().get();
}

tComponent *tComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  const auto found = firstNamed_.find(rtl::UpperCase(name));
  return found == firstNamed_.end() ? nullptr : components_[found->second].get();
}

void tComponent::SetName(std::string name) { Rename(std::move(name)); }

void tComponent::Rename(std::string name) {
  if (owner_ == nullptr) {
    name_ = std::move(name);
    return;
  }
  const auto &siblings = owner_->components_;
  std::size_t at = 0;
  while (at < siblings.size() && siblings[at].get() != this) ++at;
  std::string before = std::move(name_);
  name_ = std::move(name);
  // Not yet adopted: the owner indexes the name when it takes the component.
  if (at == siblings.size()) return;
  auto &index = owner_->firstNamed_;
  if (!before.empty()) {
    const auto found = index.find(rtl::UpperCase(before));
    // Only the indexed holder of the old name hands it on: with A, B, a in the list, renaming the
    // first to C moves the entry for A from position 0 to 2.
    if (found != index.end() && found->second == at) {
      index.erase(found);
      owner_->IndexFirstNamed(before, at + 1);
    }
  }
  if (name_.empty()) return;
  const auto [entry, added] = index.emplace(rtl::UpperCase(name_), at);
  // An earlier sibling takes the name over from a later one. This also restores the entry when
  // only the letter case changes and a later namesake was just indexed.
  if (!added && at < entry->second) entry->second = at;
}

// Indexes the first owned component from position `from` on that has the name, if any.
void tComponent::IndexFirstNamed(std::string_view name, std::size_t from) {
  for (std::size_t i = from; i < components_.size(); ++i)
    if (rtl::SameText(components_[i]->Name(), name)) {
      firstNamed_.emplace(rtl::UpperCase(name), i);
      return;
    }
}

bool tComponent::SetProperty(std::string_view name, std::string_view value) {
  if (rtl::SameText(name, "Name")) {
    Rename(std::string(value));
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
