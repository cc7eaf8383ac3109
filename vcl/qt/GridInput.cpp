/*
 * Translates Qt's mouse and key events into the grid's own terms, and pointer positions into whole
 * logical pixels. The functions keep no state and depend only on their arguments. Buttons and keys
 * without a counterpart give none, which leaves the caller to decide what happens to the event.
 */
#include "vcl/qt/GridInput.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>
#include <utility>

std::optional<TMouseButton> ToMouseButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return mbLeft;
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    default:
        return std::nullopt;
    }
}

TShiftState ToShiftState(const QMouseEvent& event, bool isDouble)
{
    static constexpr std::pair<Qt::KeyboardModifier, TShiftStateItem> Modifiers[] = {
        {Qt::ShiftModifier, ssShift}, {Qt::AltModifier, ssAlt}, {Qt::ControlModifier, ssCtrl}};
    static constexpr std::pair<Qt::MouseButton, TShiftStateItem> Buttons[] = {
        {Qt::LeftButton, ssLeft}, {Qt::RightButton, ssRight}, {Qt::MiddleButton, ssMiddle}};
    TShiftState shift;
    for (const auto& [modifier, item] : Modifiers)
        if (event.modifiers() & modifier)
            shift << item;
    // This reads the buttons held down during the event, not the one that caused it: a release no
    // longer includes the released button.
    for (const auto& [button, item] : Buttons)
        if (event.buttons() & button)
            shift << item;
    if (isDouble)
        shift << ssDouble;
    return shift;
}

bool IsModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Mode_switch:
        return true;
    default:
        return false;
    }
}

std::optional<TGridMove> ToGridMove(const QKeyEvent& event)
{
    // Page Up and Page Down move by the rows that show, and every row shows.
    static constexpr std::pair<Qt::Key, TGridMove> Moves[] = {
        {Qt::Key_PageUp, TGridMove::ColumnTop}, {Qt::Key_PageDown, TGridMove::ColumnBottom},
        {Qt::Key_Left, TGridMove::Left},        {Qt::Key_Right, TGridMove::Right},
        {Qt::Key_Up, TGridMove::Up},            {Qt::Key_Down, TGridMove::Down}};
    // The keypad flag is masked out, so Ctrl+Home works from the keypad too. Control must be the
    // only other modifier: Ctrl+Shift+Home goes to the row's start. The moves in the table ignore
    // modifiers.
    const bool control = (event.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    if (event.key() == Qt::Key_Home)
        return control ? TGridMove::GridStart : TGridMove::RowStart;
    if (event.key() == Qt::Key_End)
        return control ? TGridMove::GridEnd : TGridMove::RowEnd;
    for (const auto& [key, move] : Moves)
        if (event.key() == key)
            return move;
    return std::nullopt;
}

int PointerPixel(qreal logical, qreal ratio)
{
    // Qt fills a device pixel that a logical edge halves as part of the pixel before the edge.
    // The tolerance absorbs the rounding of a position that Qt divided by the ratio.
    const qreal device = std::floor(logical * ratio + 1e-6);
    // At a ratio of 1.5, logical 1.3333 lies in device pixel 2, whose centre is 2.5 / 1.5 = 1.67,
    // so the result is 1. Device pixel 1 has its centre exactly on the edge at 1; ceil less one
    // gives 0, the pixel before it, where floor would give 1.
    return static_cast<int>(std::ceil((device + 0.5) / ratio)) - 1;
}
