// The properties of a component class that a description can set, each with how its value is
// read into the component.
#pragma once

#include "vcl/FormDescription.h"
#include "vcl/PublishedMembers.h"

#include <functional>
#include <vector>

class TComponent;

// One property that a description can set: its name and how its value is read.
struct TPropertyInfo {
    String Name;
    // Throws EPropertyError when the value does not fit. Empty: the class hides an inherited
    // property of this name.
    std::function<void(TComponent&, const TDfmProperty&, const THandlerLookup&)> Set;
};

// A property of class C read by read(C&, const TDfmProperty&).
template <class C, class Read>
TPropertyInfo Property(String name, Read read)
{
    return {std::move(name), [read](TComponent& component, const TDfmProperty& property, const THandlerLookup&) {
                read(static_cast<C&>(component), property);
            }};
}

// An event of class C, bound to the form's handler that the value names.
template <class C, class Event>
TPropertyInfo EventProperty(String name, Event C::*field)
{
    return {std::move(name), [field](TComponent& component, const TDfmProperty& property,
                                     const THandlerLookup& handlers) {
                static_cast<C&>(component).*field = handlers.Find<Event>(property);
            }};
}

inline TPropertyInfo HiddenProperty(String name)
{
    return {std::move(name), {}};
}

// The properties that class C adds to those of its base.
template <class C>
struct TPropertiesOf : std::vector<TPropertyInfo> {
    using std::vector<TPropertyInfo>::vector;
};
