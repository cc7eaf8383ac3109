// A field that reads and writes through its owner's getter and setter, so that
// `Label2->Caption = "2"` updates what the label shows.
#pragma once

namespace vcl_detail {
template <typename>
struct GetterTraits;
template <typename Owner, typename Value>
struct GetterTraits<Value (Owner::*)() const> {
    using OwnerType = Owner;
    using ValueType = Value;
};
} // namespace vcl_detail

template <auto Getter, auto Setter>
class TProperty {
    using Owner = typename vcl_detail::GetterTraits<decltype(Getter)>::OwnerType;
    using Value = typename vcl_detail::GetterTraits<decltype(Getter)>::ValueType;

public:
    explicit TProperty(Owner* owner) : owner_(owner) {}
    TProperty(const TProperty&) = delete;
    TProperty& operator=(const TProperty&) = delete;
    ~TProperty() = default;

    operator Value() const { return (owner_->*Getter)(); }
    Value operator()() const { return (owner_->*Getter)(); }
    TProperty& operator=(const Value& value)
    {
        (owner_->*Setter)(value);
        return *this;
    }

private:
    Owner* owner_;
};
