#pragma once
// Target-list files (".lst"): the list options and the targets of a target
// list. Lists are written in the XML form only: a node tree in the ANSI code
// page (other characters as character references) with the root
// "zorpbatchwizardtargetlist", "version" 8, an "options" node and one
// "target" node per target. Two older forms are still read: the text form (a
// "<ZORPBATCHWIZARDTARGETLIST>" block of "KEY=value" lines) and the oldest
// form ("File: ", "Dir : " and "URL : " lines).
//
// Reading never merges: the list is emptied first. After a successful read
// or write the list counts as unchanged; a successful read also replaces the
// window's list options (currentListOptions) by the options read. A failed
// read leaves the list empty and the list options as they were.
//
// Everything here runs on the user-interface thread while no run is active.

#include "batchwizard/targetlist.h"

class ErrorStoreW;
class FileStoreW;
class StrStoreW;
class TargetListModel;
class batchwizclass2;

// Flags of openTargetListDialog and writeTargetList.
namespace TargetListFile {
constexpr int AskWhenNoPath = 0x1;   // ask for a file only when the path is empty
constexpr int AlwaysAsk = 0x2;
constexpr int XmlForm = 0x4;         // writeTargetList: the XML form (the only form written)
} // namespace TargetListFile

// Results of readTargetList.
namespace TargetListRead {
constexpr int Read = 0;
constexpr int CannotRead = -2;          // the file cannot be read
constexpr int NoFormat = -3;            // neither XML nor a line of the text or oldest form
constexpr int NoListEnd = -4;           // text form without "</ZORPBATCHWIZARDTARGETLIST>"
constexpr int NoBlockEnd = -5;          // text form: an options or target block without its end line
constexpr int NoRequestEnd = -6;        // text form: a request block without "</FIEC>"
constexpr int OldestLineWithoutColon = -7;   // oldest form: a non-empty line without ": "
constexpr int BadXml = -8;              // XML form: not well formed, or without its root
} // namespace TargetListRead

// Reads the file in any of its forms into the list; the targets of the XML
// and text forms get extras in the view (their rows are made afterwards,
// updateTargetListView), those of the oldest form get their rows at once.
// errors (may be null) receives the reader's error text. 0 or a result of
// TargetListRead; CannotRead leaves the list untouched.
int readTargetList(BatchTargetList& list, const char16_t* path, TargetListModel* view, ErrorStoreW* errors);
// The XML form from a loaded file: 0, -1 not well formed, -3 no root element.
// version receives the list's "version" (-1 without one).
int readTargetListNodes(BatchTargetList& list, FileStoreW& file, TargetListModel* view, int& version,
                        batchwizclass2& options, ErrorStoreW* errors);

// Asks for a file when the flags say so (the open dialog starts at the path,
// else in the wizard's last open folder), then reads it; a missing file and
// a failed read are reported in a box, and a failed read empties the list and
// the path. On success the path becomes the file read and the wizard's last
// open folder its folder. The list counts as unchanged after a read, whatever
// its result. 1 when nothing was read (cancelled, no name, no such file),
// else the result of readTargetList.
int openTargetListDialog(BatchTargetList& list, StrStoreW& path, TargetListModel* view, int flags);

// Asks for a file when the flags say so (asking before overwriting another
// file), makes it the path, and writes the XML form there. 0; 1 cancelled or
// no name; -1 no path; -2 the write failed (reported in a box).
int writeTargetList(BatchTargetList& list, StrStoreW& path, int flags);
// Writes the list options (currentListOptions, when there are any) and the
// targets in list order. 0, or -2 when the file cannot be written, with the
// writer's error in errors (may be null).
int writeTargetListNodes(BatchTargetList& list, const char16_t* path, ErrorStoreW* errors = nullptr);

// Deletes every target with its row (inside one update of the view, when
// given); the count becomes 0 and the list's header store goes.
void clearTargetList(BatchTargetList& list, TargetListModel* view);
