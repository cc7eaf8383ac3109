// The window and its board as the window's description lays them out, in logical pixels,
// worked out from the design's numbers: the tests' expectations, C++ and end-to-end, come from
// here, never from the window under test. The end-to-end scripts read the `inline constexpr
// int` lines (tests/e2e/session.sh), so each stays on one line with a plain number.
#pragma once

namespace board {

inline constexpr int WindowWidth = 407; // the window, its frame included
inline constexpr int WindowHeight = 376;

inline constexpr int Cells = 15;      // columns and rows
inline constexpr int CellSize = 17;   // DefaultColWidth and DefaultRowHeight
inline constexpr int LineWidth = 2;   // GridLineWidth: the line after each cell
inline constexpr int Pitch = 19;      // from one cell's left (top) edge to the next one's
inline constexpr int ClientSize = 285; // the grid's client area, 15 pitches wide and high
inline constexpr int Border = 2;      // the sunken border around the client area
inline constexpr int GridLeft = 8;    // the grid's place in the window's client area
inline constexpr int GridTop = 40;
inline constexpr int ClientLeft = GridLeft + Border; // the grid's client area in the window
inline constexpr int ClientTop = GridTop + Border;

// Where cell Index begins along either axis, in the grid's client coordinates.
constexpr int CellStart(int index)
{
    return index * Pitch;
}

// A point well inside cell Index along either axis.
constexpr int CellMiddle(int index)
{
    return CellStart(index) + CellSize / 2;
}

// The column (row) under a client coordinate, or -1: each line belongs to the cell before it.
constexpr int CellAt(int coordinate)
{
    return coordinate >= 0 && coordinate < ClientSize ? coordinate / Pitch : -1;
}

} // namespace board
