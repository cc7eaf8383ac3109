// What Qt's mouse and keys mean to the grid: the layer's buttons and shift state, the model's
// moves, and the pixel under the pointer.
#pragma once

#include "vcl/Events.h"
#include "vcl/GridModel.h"

#include <Qt>
#include <QtGlobal>

#include <optional>

class QKeyEvent;
class QMouseEvent;

// None for a button the layer does not name.
std::optional<TMouseButton> ToMouseButton(Qt::MouseButton button);
TShiftState ToShiftState(const QMouseEvent& event, bool isDouble);
// Whether a key only changes what the next key means (Shift, Control, AltGr, Caps Lock, …).
bool IsModifierKey(int key);
// The move that a key asks of the grid; none for a key that moves nothing.
std::optional<TGridMove> ToGridMove(const QKeyEvent& event);
// The logical pixel that holds the centre of the device pixel under the pointer: on a
// fractional scale a logical pixel boundary can fall inside a device pixel, and the grid is
// drawn by device pixel centres.
int PointerPixel(qreal logical, qreal ratio);
