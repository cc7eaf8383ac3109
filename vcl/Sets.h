// A set of enumeration values, as the form format writes them: [ssShift, ssDouble].
#pragma once

#include <cstdint>
#include <initializer_list>

template <typename Enum>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<Enum> items)
    {
        for (Enum item : items)
            Include(item);
    }

    constexpr bool Contains(Enum item) const { return (bits_ & Bit(item)) != 0; }
    // Including an item twice changes nothing, and the returned reference lets calls chain.
    constexpr TSet& Include(Enum item)
    {
        bits_ |= Bit(item);
        return *this;
    }
    constexpr TSet& Exclude(Enum item)
    {
        bits_ &= ~Bit(item);
        return *this;
    }
    constexpr TSet& operator<<(Enum item) { return Include(item); }
    constexpr bool operator==(const TSet&) const = default;

private:
    // An enumerator's value is its bit's place: value 3 gives 1 << 3 = 8. Values must lie in 0 to
    // 63, as a longer shift is undefined.
    static constexpr uint64_t Bit(Enum item) { return uint64_t{1} << static_cast<unsigned>(item); }
    uint64_t bits_ = 0;
};
