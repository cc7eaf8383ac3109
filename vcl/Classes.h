// Components: their ownership, their classes and properties as a description names them, the
// events that handlers are bound to, and the members a form class makes known.
#pragma once

#include "vcl/FormDescription.h"
#include "vcl/Sets.h"
#include "vcl/System.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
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

// The properties that class C adds to those of its base.
template <class C>
struct TPropertiesOf : std::vector<TPropertyInfo> {
    using std::vector<TPropertyInfo>::vector;
};

// A class name as a template argument: TComponentClassOf<TButton, TWinControl, "TButton">.
template <std::size_t N>
struct TClassName {
    constexpr TClassName(const char (&text)[N]) { std::copy_n(text, N, Text); }
    constexpr std::string_view View() const { return {Text, N - 1}; }
    char Text[N];
};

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
    // Null for the root class.
    const TComponentClass* Base() const { return base_; }
    bool InheritsFrom(const TComponentClass& other) const;
    // Null for an abstract class.
    TCreate Creator() const { return create_; }
    // The property of this name, its own or inherited; null when there is none.
    const TPropertyInfo* FindProperty(std::string_view name) const;

    // The properties this class adds to its base's.
    const std::vector<TPropertyInfo>& OwnProperties() const { return properties_; }

    // The creatable class of this name, or null.
    static const TComponentClass* Find(std::string_view name);
    // Every creatable class, by name.
    static std::vector<const TComponentClass*> Creatable();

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

// Whether a component still lives: asked after code, such as an event handler, that may have
// destroyed it.
class TComponentLife {
public:
    explicit TComponentLife(std::weak_ptr<const bool> token) : token_(std::move(token)) {}
    bool Alive() const { return !token_.expired(); }

private:
    std::weak_ptr<const bool> token_;
};

// A component has one owner, which destroys it. Destroyed before its owner goes, by Free(), it
// leaves the owner. A component with an owner is never deleted by anyone else: that is a
// second owner, and the layer stops the program at once, saying so.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    static const TComponentClass Class;
    virtual const TComponentClass& ClassType() const { return Class; }
    std::string_view ClassName() const { return ClassType().Name(); }
    // Components that a description can create; a form is created by the application.
    static constexpr bool CreatedByDescription = true;

    String Name;
    TComponent* Owner() const { return owner_; }
    const std::vector<TComponent*>& Components() const { return components_; }
    // The owned component of this name, or null.
    TComponent* FindComponent(std::string_view name) const;
    TComponentLife Life() const { return TComponentLife(life_); }

    // Destroys the component now, as its owner would.
    void Free();

    // Called once every property from the description is set; throws EPropertyError when the
    // settings together cannot be honoured.
    virtual void Loaded() {}

protected:
    // Destroys the owned components now, newest first.
    void DestroyComponents();

private:
    TComponent* owner_;
    std::vector<TComponent*> components_;
    std::shared_ptr<const bool> life_ = std::make_shared<const bool>(true);
    bool freed_ = false; // destroyed by its owner, its parent or Free()
};

// Defines component class Self on Base, named Name: its Class, registered as it is defined,
// and its ClassType(). Self adds its properties in
//     static TPropertiesOf<Self> DescribedProperties();
// which it must declare, also when it adds none: a class that does not, or that gives its
// base's, does not compile. A class with a public constructor from its owner is created by
// name; one without is abstract.
template <class Self, class Base, TClassName Name>
class TComponentClassOf : public Base {
public:
    using TClassSelf = Self;
    static const TComponentClass Class;
    const TComponentClass& ClassType() const override { return Class; }

protected:
    using Base::Base;

private:
    static std::vector<TPropertyInfo> SelfProperties()
    {
        static_assert(std::is_same_v<decltype(Self::DescribedProperties()), TPropertiesOf<Self>>,
                      "a component class declares static TPropertiesOf<Self> DescribedProperties()");
        return Self::DescribedProperties();
    }
    static constexpr TComponentClass::TCreate Creator()
    {
        if constexpr (std::is_constructible_v<Self, TComponent*> && Self::CreatedByDescription)
            return &NewComponent<Self>;
        else
            return nullptr;
    }
};

template <class Self, class Base, TClassName Name>
const TComponentClass TComponentClassOf<Self, Base, Name>::Class{Name.View(), &Base::Class, Creator(),
                                                                 SelfProperties()};

// Reports an exception that an event handler let out; the application sets it, and until
// then it goes to stderr.
extern void (*ApplicationHandleException)(const std::exception& exception);

// Runs an event handler for the platform's event loop: an exception must not unwind through
// the platform, so it ends here and goes to ApplicationHandleException.
void RunHandler(const std::function<void()>& handler);
