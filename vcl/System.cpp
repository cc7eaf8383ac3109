/*
 * Turns an int into decimal text, with a minus sign when negative.
 */
#include "vcl/System.h"

String IntToStr(int Value)
{
    return std::to_string(Value);
}
