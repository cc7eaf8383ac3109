/*
 * Keeps one map from class name to component class, filled by the constructors of creatable
 * classes and read by Find and Creatable. A class without a creator stays out of the map but still
 * serves as a link in the base chain that InheritsFrom and FindProperty climb. The map holds bare
 * pointers and string views, so a registered class and the characters of its name must outlive
 * every lookup.
 */
#include "vcl/ComponentClass.h"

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

} // namespace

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
    // The walk starts at this class itself, so a class counts as inheriting from itself.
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
