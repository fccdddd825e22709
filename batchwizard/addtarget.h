#pragma once
// Adding a target made from a text (or from web request data) to a target
// list unless an equal one is already there: the window's Add commands and
// dropped files, the reader of the oldest target-list form, and a run's
// folder expansion (which passes itself as the owner) all add through it.

#include "batchwizard/targetlist.h"

#include <memory>

class BatchTargetOwner;
class fileinfoextraclass;

// Flags of addTarget. The kind is the lowest kind bit given.
namespace AddTargetFlags {
constexpr unsigned RowUnsorted = 0x1;            // the new row is not sorted into the view
constexpr unsigned ProbeFolder = 0x2;            // kind: a folder when one of that name exists, else a file
constexpr unsigned FromRequest = 0x4;            // kind: a web address from request data (the request overload)
constexpr unsigned File = 0x8;                   // kind: file
constexpr unsigned Folder = 0x10;                // kind: folder
constexpr unsigned Url = 0x20;                   // kind: web address
constexpr unsigned NoRow = 0x100;                // no row (the target gets no extra) and no column refresh
constexpr unsigned AutoIncludeSubfolders = 0x200;   // a folder gets "I" while the wizard option says so
constexpr unsigned ExistsNotice = 0x400;         // the "already exists" box
constexpr unsigned OfferProperties = 0x800;      // FromRequest: the window offers the properties first
constexpr unsigned EvenWhenEqual = 0x1000;       // File, Folder, Url: no search for an equal target
} // namespace AddTargetFlags

// Results of addTarget.
namespace AddTargetResult {
constexpr int Added = 0;
constexpr int Exists = 1;        // an equal target is in the list; nothing added
constexpr int Declined = 2;      // the user chose not to add it in the properties offer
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
// The same for a web address given as request data (kind FromRequest, which
// the flags need not name): the target takes the request over, its address
// as the text. NotCreated for a null request. With OfferProperties and a
// batch wizard window, the window offers the target's properties before it
// is inserted.
int addTarget(BatchTargetList* list, std::unique_ptr<fileinfoextraclass> request, unsigned flags,
              BatchTargetOwner* owner = nullptr, BatchWizTargetClass** added = nullptr);
