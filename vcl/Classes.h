// Components: their ownership, their classes and properties as a description names them, the
// events that handlers are bound to, and the members a form class makes known.
#pragma once

#include "vcl/FormDescription.h"
#include "vcl/Sets.h"
#include "vcl/System.h"

#include <functional>
#include <variant>
#include <vector>

class TComponent;

enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;

// The events a handler can be bound to. A new signature is its type, its parameters as errors
// name them, and its place in TAnyEvent.
using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

template <class Event>
struct TEventParameters;
template <>
struct TEventParameters<TNotifyEvent> {
    static constexpr std::string_view Text = "(Sender)";
};
template <>
struct TEventParameters<TMouseEvent> {
    static constexpr std::string_view Text = "(Sender, Button, Shift, X, Y)";
};

using TAnyEvent = std::variant<TNotifyEvent, TMouseEvent>;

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
    String DescriptionResource; // the name of the description compiled into the program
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

// A component class: its name, its base, its properties, and how a description creates it.
// Each class defines its own where it is defined; creatable ones are found by name.
class TComponentClass {
public:
    using TCreate = TComponent* (*)(TComponent* AOwner);

    TComponentClass(std::string_view name, const TComponentClass* base, TCreate create,
                    std::vector<TPropertyInfo> properties);
    TComponentClass(const TComponentClass&) = delete;
    TComponentClass& operator=(const TComponentClass&) = delete;
    ~TComponentClass() = default;

    std::string_view Name() const { return name_; }
    bool InheritsFrom(const TComponentClass& other) const;
    // Null for an abstract class.
    TCreate Creator() const { return create_; }
    // The property of this name, its own or inherited; null when there is none.
    const TPropertyInfo* FindProperty(std::string_view name) const;

    // The creatable class of this name, or null.
    static const TComponentClass* Find(std::string_view name);

private:
    std::string_view name_;
    const TComponentClass* base_;
    TCreate create_;
    std::vector<TPropertyInfo> properties_;
};

template <class T>
TComponent* NewComponent(TComponent* AOwner)
{
    return new T(AOwner);
}

// A component belongs to its owner, which destroys it; destroyed first, it leaves the owner.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    static const TComponentClass Class;
    virtual const TComponentClass& ClassType() const { return Class; }
    virtual std::string_view ClassName() const { return ClassType().Name(); }

    String Name;
    TComponent* Owner() const { return owner_; }
    const std::vector<TComponent*>& Components() const { return components_; }
    // The owned component of this name, or null.
    TComponent* FindComponent(std::string_view name) const;

    // Called once every property from the description is set; throws EPropertyError when the
    // settings together cannot be honoured.
    virtual void Loaded() {}

protected:
    // Destroys the owned components now, newest first.
    void DestroyComponents();

private:
    TComponent* owner_;
    std::vector<TComponent*> components_;
};

// Reports an exception that an event handler let out; the application sets it, and until
// then it goes to stderr.
extern void (*ApplicationHandleException)(const std::exception& exception);

// Runs an event handler for the platform's event loop: an exception must not unwind through
// the platform, so it ends here and goes to ApplicationHandleException.
void RunHandler(const std::function<void()>& handler);
