// The basic types every unit of the program uses: text, rectangles, the root object,
// exceptions.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// Text is UTF-8 throughout.
using String = std::string;

String IntToStr(int Value);

// A rectangle in pixels, right and bottom exclusive.
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TRect&) const = default;
};

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
