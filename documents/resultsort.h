#pragma once
// The orders of the result lists. Each list has a sort-state word per
// document (fileinfoclass::linksSortState, messageSortState,
// tagCountSortState): bit 0x1 ascending and one column bit; for messages bit
// 0x4 means an order was chosen (without it the list keeps the engine's
// order). The comparators answer negative when a goes first.

#include "documents/resultlistview.h"

#include <QString>

namespace LinksSort {
constexpr int Order = 0x2;
constexpr int Type = 0x4;
constexpr int Link = 0x8;
constexpr int AbsoluteUrl = 0x10;
constexpr int Status = 0x20;
constexpr int Comment = 0x40;
constexpr int Bytes = 0x80;
constexpr int ContentType = 0x100;
constexpr int Initial = Status | 0x1;
} // namespace LinksSort

namespace LinksColumn {
constexpr int Order = 0;
constexpr int Link = 1;
constexpr int AbsoluteUrl = 2;
constexpr int Status = 3;
constexpr int Type = 4;
constexpr int Bytes = 5;
constexpr int ContentType = 6;
constexpr int Comment = 7;
} // namespace LinksColumn

namespace MessagesSort {
constexpr int Type = 0x2;
constexpr int Chosen = 0x4;
constexpr int Line = 0x8;
constexpr int Message = 0x10;
} // namespace MessagesSort

namespace MessagesColumn {
constexpr int Type = 0;
constexpr int Line = 1;
constexpr int Message = 2;
} // namespace MessagesColumn

namespace TagCountSort {
constexpr int Element = 0x2;
constexpr int Start = 0x4;
constexpr int End = 0x8;
constexpr int Percent = 0x10;
constexpr int Used = 0x20;
constexpr int Initial = Element | 0x1;
} // namespace TagCountSort

namespace TagCountColumn {
constexpr int Element = 0;
constexpr int Used = 1;
constexpr int Start = 2;
constexpr int End = 3;
constexpr int Percent = 4;
} // namespace TagCountColumn

// The state after a click on the list's column (a column index); the state
// unchanged for a column the list does not have.
int clickedLinksSortState(int state, int column);
int clickedMessagesSortState(int state, int column);
int clickedTagCountSortState(int state, int column);

int compareLinkItems(const ResultRow& a, const ResultRow& b, int state);
int compareMessageItems(const ResultRow& a, const ResultRow& b, int state);
int compareTagCountItems(const ResultRow& a, const ResultRow& b, int state);

// "Error" 1, "Warning" 2, "Message" 3, "Comment" 4 (without case), -1 other.
int getMessageTypeOrder(const QString& type);
// The "Line" texts as integers: empty 999999999, no number 0.
int compareMessageLineNumbers(const QString& a, const QString& b);
