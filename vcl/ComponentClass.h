// Component classes: each one's name, base, properties and creator, registered where the class
// is defined, and found by name as a description names it.
#pragma once

#include "vcl/DescribedProperties.h"

#include <algorithm>
#include <string_view>
#include <type_traits>
#include <vector>

class TComponent;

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
