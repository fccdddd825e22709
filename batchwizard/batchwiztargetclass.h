#pragma once
// BatchWizTargetClass: one thing the batch wizard works on, a file, a folder
// (optionally with its subfolders) or an http or https address, with its
// switches, its follow-link limits, the request data of an address and the
// counts of what the last run found. The window keeps the targets of the open
// list in one sorted list (targetlist.h) and shows each in a row of its list
// view (targetlistmodel.h); a batch run works on clones with the run as owner.
//
// A new target: flags NewFlags, flags2 0, results not processed (-1), no
// engine handles (-1), no report page (-1), no depth limit (-1), no extra, no
// request data. Its id is a decimal number no other target of the process
// shares. The four follow-link texts point at entries of the program-wide
// pools (followlinkpools.h) and are never owned.
//
// Deleting a target deletes its extra (so its row), its report lines, its
// link store, its request data with the downloaded body file the request
// names, and frees its engine result and job handles.

#include "foundation/strstorew.h"

#include <cstdint>
#include <memory>

class BatchTargetOwner;
class EditorLinkStore_Loc;
class ErrorStoreW;
class FileStoreW;
class JkNodeClassW;
class TargetListModel;
class batchwiztargetextraclass;
class fileinfoclass;
class fileinfoextraclass;
template <typename T>
class PointerArrayManagerExT;

class BatchWizTargetClass {
public:
    // Bits of flags; the letters are those of the Flags column.
    static constexpr uint32_t KindFile = 0x1;              // "F"
    static constexpr uint32_t KindFolder = 0x2;            // "D"
    static constexpr uint32_t KindUrl = 0x4;               // "U"
    static constexpr uint32_t IncludeSubfolders = 0x8;     // "I"
    static constexpr uint32_t Process = 0x10;              // Proc "Yes"
    static constexpr uint32_t Handled = 0x20;              // handled in the current run
    static constexpr uint32_t NeverValidate = 0x40;        // "N"
    static constexpr uint32_t FollowLinks = 0x80;          // "L"
    static constexpr uint32_t DownloadRequested = 0x100;   // in the current run
    static constexpr uint32_t Redirected = 0x400;          // the download was redirected
    static constexpr uint32_t SkipSpecialSubfolders = 0x400000;   // "_..." and "cvs" when expanded
    static constexpr uint32_t NewFlags = 0x3fc00010;

    // Bits of flags2, set by a run.
    static constexpr uint32_t StyleSheetResponse = 0x1;
    static constexpr uint32_t ScriptResponse = 0x2;
    static constexpr uint32_t RequestReleased = 0x8;
    static constexpr uint32_t HeadingWritten = 0x10;
    static constexpr uint32_t Queued = 0x20;
    static constexpr uint32_t RetainByMediaType = 0x40;
    static constexpr uint32_t MediaTypeRefused = 0x80;
    static constexpr uint32_t MediaTypeAllowed = 0x100;
    static constexpr uint32_t DroppedForMediaType = 0x200;
    static constexpr uint32_t ProcessingFailed = 0x400;

    // Bits of createTarget's how; the first of FollowedLink, ProbeFolder,
    // File, Folder and Url that is set decides the kind.
    static constexpr unsigned ProbeFolder = 0x2;         // folder when one exists on disk, else file
    static constexpr unsigned FromRequest = 0x4;         // the request overload
    static constexpr unsigned File = 0x8;
    static constexpr unsigned Folder = 0x10;
    static constexpr unsigned Url = 0x20;                // with new request data
    static constexpr unsigned WithSubfolders = 0x40;     // with Folder
    static constexpr unsigned FollowedLink = 0x80;       // a link found on the parent's page
    static constexpr unsigned WithoutExtra = 0x100;      // never shown

    // Options of clone and cloneForRun.
    static constexpr unsigned CloneForRun = 0x1;
    static constexpr unsigned CloneFollowSettings = 0x2;   // copySettings 2 again
    static constexpr unsigned CloneFollowLinksBit = 0x4;   // copySettings 4 again
    static constexpr unsigned CloneWithoutExtra = 0x10;

    // Parts of copySettings.
    static constexpr unsigned CopyLimits = 0x2;        // days, depth and the follow-link texts
    static constexpr unsigned CopySwitches = 0x4;      // sets follow links and include subfolders

    // Questions of getIntAux, tested in this order.
    static constexpr unsigned IntImageIndex = 0x1;
    static constexpr unsigned IntHasErrors = 0x2;
    static constexpr unsigned IntHasWarnings = 0x4;
    static constexpr unsigned IntNoErrorsOrWarnings = 0x8;
    static constexpr unsigned IntReserved = 0x10;        // always -1
    static constexpr unsigned IntHasBadLinks = 0x20;
    static constexpr unsigned IntClean = 0x40;           // no errors, warnings or bad links
    static constexpr unsigned IntSendsCredentials = 0x80;
    static constexpr unsigned IntDepthLimit = 0x100;

    // Texts of getStringAux, tested in the order TargetColumn, FlagLetters,
    // Results, DisplayName (or DisplayName2), FolderKey, Agent, UserName,
    // Password, LimitTo, ReservedText, LogDescription, AcceptLanguage, ProcText.
    static constexpr unsigned TargetColumn = 0x1;
    static constexpr unsigned ProcText = 0x2;
    static constexpr unsigned FlagLetters = 0x4;
    static constexpr unsigned Results = 0x8;
    static constexpr unsigned DisplayName = 0x10;
    static constexpr unsigned FolderKey = 0x20;
    static constexpr unsigned DisplayName2 = 0x40;
    static constexpr unsigned Agent = 0x80;
    static constexpr unsigned UserName = 0x100;
    static constexpr unsigned Password = 0x200;
    static constexpr unsigned LimitTo = 0x800;
    static constexpr unsigned ReservedText = 0x1000;     // raises "2012091000"
    static constexpr unsigned LogDescription = 0x2000;
    static constexpr unsigned AcceptLanguage = 0x4000;

    // What setIntAux sets.
    static constexpr unsigned SetFlags = 0x1;
    static constexpr unsigned SetCredentials = 0x2;
    static constexpr unsigned SetDepthLimit = 0x4;

    // What setStringAux sets, tested in this order.
    static constexpr unsigned SetText = 0x1;
    static constexpr unsigned SetAgent = 0x2;
    static constexpr unsigned SetUserName = 0x4;
    static constexpr unsigned SetPassword = 0x8;
    static constexpr unsigned SetLimitTo = 0x10;
    static constexpr unsigned SetReserved = 0x20;        // raises "2012091001"
    static constexpr unsigned AddError = 0x40;
    static constexpr unsigned SetAcceptLanguage = 0x80;

    // Option of setFlag: following links gets the default limit-to text.
    static constexpr unsigned DefaultLimitTo = 0x1;
    // Option of compare: URLs without case.
    static constexpr unsigned UrlsWithoutCase = 0x1;

    static constexpr int32_t ErrorMessageCode = 2008052802;

    explicit BatchWizTargetClass(BatchTargetOwner* owner);
    ~BatchWizTargetClass();
    BatchWizTargetClass(const BatchWizTargetClass&) = delete;
    BatchWizTargetClass& operator=(const BatchWizTargetClass&) = delete;

    // A new target made from a text, not put into any list; null for a null
    // text, and for a followed link without parent. Unless WithoutExtra, it
    // gets an extra whose model is the window's (no row yet).
    static BatchWizTargetClass* createTarget(BatchTargetOwner* owner, const char16_t* text,
                                             BatchWizTargetClass* parent, unsigned how);
    // A URL target that takes the request data over, its URL as the text;
    // null (and the request deleted) for a null request.
    static BatchWizTargetClass* createTarget(BatchTargetOwner* owner, std::unique_ptr<fileinfoextraclass> request,
                                             unsigned how);

    // A copy with the same owner whose parent is this target: the results,
    // flags, flags2, days and depth limits, follow-link texts, text and a copy
    // of the request data; an extra with the image index unless
    // CloneWithoutExtra. No handles, report page or lines, link store, tries,
    // errors, folder key or open document.
    BatchWizTargetClass* clone(unsigned options) const;
    // Null without CloneForRun; else clone, then copySettings again as asked.
    BatchWizTargetClass* cloneForRun(unsigned options) const;
    BatchWizTargetClass* copySettings(const BatchWizTargetClass* source, unsigned which);

    // The kind order of the sort: 1 URL, 2 folder, 3 file, 0 none.
    int getKindOrder() const;
    static int compare(const BatchWizTargetClass* a, const BatchWizTargetClass* b, unsigned options);
    // The target list's comparator: compare with options 0.
    static int compareTargets(const BatchWizTargetClass* a, const BatchWizTargetClass* b);

    StrStoreW& getDisplayName(StrStoreW& out) const;
    // The redirect location of the request data when set, else the text.
    const StrStoreW& getTargetString() const;
    // The folder of base (none: of the text) as the default limit-to text:
    // a URL up to the last "/" of its path, a file's or folder's path with a
    // trailing "/"; empty for a target without kind.
    StrStoreW& getDefaultLimitTo(StrStoreW& out, const char16_t* base) const;
    int getIntAux(unsigned which);
    // An exception passing through is reported to the owner's progress
    // channel first.
    StrStoreW& getStringAux(StrStoreW& out, unsigned which);
    // list (may be null) loses its unchanged flag when a value really changes.
    int setIntAux(PointerArrayManagerExT<BatchWizTargetClass>* list, int32_t value, unsigned which);
    int setStringAux(const char16_t* text, unsigned which);
    int setFlag(uint32_t bits, int set, unsigned options);

    // The row of the target in its extra's model (targetlistview.h).
    static constexpr unsigned RowCreate = 0x1;
    static constexpr unsigned RowDelete = 0x2;
    static constexpr unsigned RowRefresh = 0x4;
    static constexpr unsigned RowSort = 0x8;
    static constexpr unsigned RowProc = 0x10;
    static constexpr unsigned RowFlags = 0x20;
    static constexpr unsigned RowNoPage = 0x40;
    static constexpr unsigned RowCreateUnsorted = 0x80;
    static constexpr unsigned RowResults = 0x100;
    void updateListItem(unsigned how);

    bool isOpenDocument() const { return openDocument != nullptr; }
    bool sendsCredentials() const;
    // The extra, made when missing (EOutOfMemoryError "Exception 2011050402"
    // when it cannot be).
    batchwiztargetextraclass& ensureExtra();

    // The stored form of a target list (targetlistfile.h): a "target" node.
    // loadFromNode fills the target from the node's attributes and its "fiec"
    // child and keeps a copy of the node in the extra; 0. saveToNode appends a
    // "target" node to the parent, a copy of the kept node (when there is
    // one) with the known attributes written again; the counts of a run are
    // never written. An Exception when no node can be made.
    int loadFromNode(const JkNodeClassW& node);
    void saveToNode(JkNodeClassW* parent) const;

    BatchTargetOwner* owner = nullptr;
    StrStoreW text;
    StrStoreW id;
    uint32_t flags = NewFlags;
    uint32_t flags2 = 0;
    int32_t errors = -1;
    int32_t warnings = -1;
    int32_t badLinks = 0;
    int32_t warningLinks = 0;
    int32_t resultHandle = -1;
    int32_t jobHandle = -1;
    int32_t reportPage = -1;
    int32_t misspellings = -1;
    int32_t repeatedWords = -1;
    int32_t depthLimit = -1;
    BatchWizTargetClass* parent = nullptr;
    std::unique_ptr<FileStoreW> reportLines;
    std::unique_ptr<PointerArrayManagerExT<EditorLinkStore_Loc>> linkStore;
    double daysLimit = 0;
    uint8_t tries = 0;
    std::unique_ptr<batchwiztargetextraclass> extra;
    std::unique_ptr<fileinfoextraclass> request;
    std::unique_ptr<ErrorStoreW> errorsStore;
    std::unique_ptr<StrStoreW> folderKey;
    fileinfoclass* openDocument = nullptr;   // not owned
    const StrStoreW* limitTo = nullptr;      // pooled
    const StrStoreW* extensions = nullptr;   // pooled
    const StrStoreW* noFollowExtensions = nullptr;   // pooled
    const StrStoreW* mimeTypes = nullptr;    // pooled

private:
    StrStoreW& getStringAuxUnguarded(StrStoreW& out, unsigned which);
    const StrStoreW& getFolderKey();
};
