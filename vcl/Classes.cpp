#include "vcl/Classes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

// Built on first use, so that classes defined in any unit can register during static
// initialisation.
std::map<std::string_view, const TComponentClass*>& ClassRegistry()
{
    static std::map<std::string_view, const TComponentClass*> registry;
    return registry;
}

void ReportOnStderr(const std::exception& exception)
{
    std::fprintf(stderr, "%s\n", exception.what());
}

} // namespace

void (*ApplicationHandleException)(const std::exception& exception) = &ReportOnStderr;

void RunHandler(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& exception) {
        ApplicationHandleException(exception);
    }
}

const TAnyEvent& THandlerLookup::FindByName(const TDfmProperty& property) const
{
    const String& name = AsIdentifier(property);
    const auto found = std::find_if(handlers_.begin(), handlers_.end(),
                                    [&name](const TPublishedHandler& handler) { return handler.Name == name; });
    if (found == handlers_.end())
        throw EPropertyError("the form has no handler '" + name + "' for " + property.Name);
    return found->Handler;
}

TComponentClass::TComponentClass(std::string_view name, const TComponentClass* base, TCreate create,
                                 std::vector<TPropertyInfo> properties)
    : name_(name), base_(base), create_(create), properties_(std::move(properties))
{
    // Two classes of one name would make a description mean either.
    if (create_ && !ClassRegistry().emplace(name_, this).second) {
        std::fprintf(stderr, "two component classes are named %.*s\n", static_cast<int>(name_.size()), name_.data());
        std::abort();
    }
}

bool TComponentClass::InheritsFrom(const TComponentClass& other) const
{
    for (const TComponentClass* type = this; type; type = type->base_)
        if (type == &other)
            return true;
    return false;
}

const TPropertyInfo* TComponentClass::FindProperty(std::string_view name) const
{
    for (const TComponentClass* type = this; type; type = type->base_) {
        for (const TPropertyInfo& property : type->properties_)
            if (property.Name == name)
                return property.Set ? &property : nullptr;
    }
    return nullptr;
}

const TComponentClass* TComponentClass::Find(std::string_view name)
{
    const auto found = ClassRegistry().find(name);
    return found == ClassRegistry().end() ? nullptr : found->second;
}

std::vector<const TComponentClass*> TComponentClass::Creatable()
{
    std::vector<const TComponentClass*> classes;
    for (const auto& [name, type] : ClassRegistry())
        classes.push_back(type);
    return classes;
}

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
    const auto found = std::find_if(components_.begin(), components_.end(),
                                    [name](const TComponent* component) { return component->Name == name; });
    return found != components_.end() ? *found : nullptr;
}

void TComponent::DestroyComponents()
{
    while (!components_.empty())
        components_.back()->Free(); // its destructor removes it from the list
}
