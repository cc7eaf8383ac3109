// The events that a handler is bound to: their signatures, and the buttons and keys a mouse
// event reports.
#pragma once

#include "vcl/Sets.h"
#include "vcl/System.h"

#include <functional>
#include <string_view>
#include <variant>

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
