/*
 * Links components into ownership trees and takes them apart again. The constructor enters a
 * component in its owner's list; Free marks it before deletion, so that the destructor accepts it,
 * destroys what it owns and leaves that list. RunHandler reads the csLoading flag that
 * TLoadingPhase sets and clears, which keeps handlers silent between Add and End.
 */
#include "vcl/Classes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

void ReportOnStderr(const std::exception& exception)
{
    std::fprintf(stderr, "%s\n", exception.what());
}

} // namespace

void (*ApplicationHandleException)(const std::exception& exception) = &ReportOnStderr;

const TComponentClass TComponent::Class{"TComponent", nullptr, nullptr, {}};

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner)
{
    if (owner_)
        owner_->components_.push_back(this);
}

TComponent::~TComponent()
{
    if (owner_ && !freed_) {
        // Whoever deleted it holds it as a second owner; the owner would delete it again.
        std::fprintf(stderr, "the component '%s', owned by %.*s '%s', was deleted by another owner; free it with Free()\n",
                     Name.c_str(), static_cast<int>(owner_->ClassName().size()), owner_->ClassName().data(),
                     owner_->Name.c_str());
        std::abort();
    }
    DestroyComponents();
    if (owner_)
        std::erase(owner_->components_, this);
}

void TComponent::Free()
{
    freed_ = true;
    delete this;
}

TComponent* TComponent::FindComponent(std::string_view name) const
{
    // The match is exact, and among equal names the component created first wins.
    const auto found = std::find_if(components_.begin(), components_.end(),
                                    [name](const TComponent* component) { return component->Name == name; });
    return found != components_.end() ? *found : nullptr;
}

void TComponent::DestroyComponents()
{
    // Components created as A, B, C go as C, B, A. The list is read afresh each round, since a
    // destructor may change it.
    while (!components_.empty())
        components_.back()->Free(); // its destructor removes it from the list
}

void TComponent::RunHandler(const std::function<void()>& handler) const
{
    if (state_.Contains(csLoading))
        return;
    try {
        handler();
    } catch (const std::exception& exception) {
        ApplicationHandleException(exception);
    }
}

void TLoadingPhase::Add(TComponent& component)
{
    component.state_.Include(csLoading);
    loading_.emplace_back(&component, component.Life());
}

void TLoadingPhase::End()
{
    // An expired life means the pointer dangles, so it must be tested before the component is
    // touched.
    for (auto& [component, life] : loading_)
        if (life.Alive())
            component->state_.Exclude(csLoading);
    // The phase's destructor calls End again, which then finds nothing to do.
    loading_.clear();
}
