#pragma once
// The sort-state words of the result lists and the Opened list: bit 0x1
// ascending, one bit naming the column (the list's column bits), other bits
// kept as they are.

constexpr int SortAscending = 0x1;

// The state after a click on the column: on the column the state names, the
// ascending bit flips; on another column the state becomes the column's
// first-click value (plus the bits outside the column bits and 0x1 that the
// state held, for messages the "sort chosen" bit comes with the first click).
constexpr int clickedSortState(int state, int columnBit, int firstClick)
{
    if (state & columnBit) return state ^ SortAscending;
    return firstClick;
}
