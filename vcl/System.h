// The basic types every unit of the program uses: text, the root object, exceptions.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// Text is UTF-8 throughout.
using String = std::string;

String IntToStr(int Value);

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
