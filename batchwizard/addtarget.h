#pragma once
// Adding a target made from a text to a target list unless an equal one is
// already there: the window's Add commands and dropped files, the reader of
// the oldest target-list form, and a run's folder expansion (which passes
// itself as the owner) all add through it. It needs no run.

#include "batchwizard/targetlist.h"

class BatchTargetOwner;

// Flags of addTarget. The kind is the lowest kind bit given.
namespace AddTargetFlags {
constexpr unsigned RowUnsorted = 0x1;            // the new row is not sorted into the view
constexpr unsigned ProbeFolder = 0x2;            // kind: a folder when one of that name exists, else a file
constexpr unsigned File = 0x8;                   // kind: file
constexpr unsigned Folder = 0x10;                // kind: folder
constexpr unsigned Url = 0x20;                   // kind: web address
constexpr unsigned NoRow = 0x100;                // no row (the target gets no extra) and no column refresh
constexpr unsigned AutoIncludeSubfolders = 0x200;   // a folder gets "I" while the wizard option says so
constexpr unsigned ExistsNotice = 0x400;         // the "already exists" box
constexpr unsigned EvenWhenEqual = 0x1000;       // File, Folder, Url: no search for an equal target
} // namespace AddTargetFlags

// Results of addTarget.
namespace AddTargetResult {
constexpr int Added = 0;
constexpr int Exists = 1;        // an equal target is in the list; nothing added
constexpr int NoList = -1;
constexpr int NoText = -2;
constexpr int NotCreated = -3;
} // namespace AddTargetResult

// Creates a target of the kind from the text with the owner (null for the
// window's list) and inserts it at its sorted place, which marks the list
// changed; unless NoRow it gets its row. A new target follows links while
// the wizard option AutoFollowLinks is on. `added` (may be null) receives the
// target, null when none was added.
int addTarget(BatchTargetList* list, const char16_t* text, unsigned flags, BatchTargetOwner* owner = nullptr,
              BatchWizTargetClass** added = nullptr);
