// What a form class makes known to its description: the fields that the objects of the same
// names fill, and the handlers that events are bound to by name.
#pragma once

#include "vcl/Events.h"
#include "vcl/FormDescription.h"

#include <functional>
#include <vector>

class TComponent;

// A field of a form class that the description fills with the object of the same name.
struct TPublishedField {
    String Name;
    std::string_view ClassName;
    // Stores the component in the field; false when it is of another class.
    std::function<bool(TComponent*)> Assign;
};

// A handler of a form class that the description binds to an event by name.
struct TPublishedHandler {
    String Name;
    TAnyEvent Handler;
};

struct TPublishedMembers {
    std::vector<TPublishedField> Fields;
    std::vector<TPublishedHandler> Handlers;
};

template <class T>
TPublishedField PublishedField(String name, T*& field)
{
    return {std::move(name), T::Class.Name(), [&field](TComponent* component) {
                field = dynamic_cast<T*>(component);
                return field != nullptr;
            }};
}

template <class F, class... Args>
TPublishedHandler PublishedHandler(String name, F* form, void (F::*method)(Args...))
{
    return {std::move(name),
            std::function<void(Args...)>([form, method](Args... args) { (form->*method)(args...); })};
}

// The form's handlers by name, as a description refers to them.
class THandlerLookup {
public:
    explicit THandlerLookup(const std::vector<TPublishedHandler>& handlers) : handlers_(handlers) {}

    // Throws EPropertyError when the form has no such handler or it has another signature.
    template <class Event>
    Event Find(const TDfmProperty& property) const
    {
        const TAnyEvent& handler = FindByName(property);
        if (const Event* event = std::get_if<Event>(&handler))
            return *event;
        throw EPropertyError("handler '" + AsIdentifier(property) + "' does not fit " + property.Name
                             + ", which takes " + String(TEventParameters<Event>::Text));
    }

private:
    const TAnyEvent& FindByName(const TDfmProperty& property) const;
    const std::vector<TPublishedHandler>& handlers_;
};
