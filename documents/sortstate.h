#pragma once
// The sort-state words of the result lists and the Opened list: bit 0x1
// ascending and one bit naming the column (the list's column bits).

constexpr int SortAscending = 0x1;

// The state after a click on the column: on the column the state names, the
// ascending bit flips (other bits stay); on another column the state becomes
// the column's first-click value.
constexpr int clickedSortState(int state, int columnBit, int firstClick)
{
    if (state & columnBit) return state ^ SortAscending;
    return firstClick;
}
