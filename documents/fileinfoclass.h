#pragma once
// fileinfoclass: the record of one open document. It owns the edit document
// (whose user data points back to the record), knows where the text came from
// (a file or the integrated browser's page source), the code page and
// byte-order mark it was read with and is to be written with, the file's time
// and size for change detection, the engine result handle of the last
// validation, and the previous and next versions kept around major changes.
//
// The main window keeps the shown records in the run-time state's document
// list (volatileclass::documents). A previous or next version belongs to the
// record that points to it and is never in the list.
//
// Records live on the user-interface thread only.

#include "foundation/pointerarraymanagert.h"
#include "foundation/strstorew.h"

#include <cstdint>
#include <memory>
#include <optional>

class EditDocument;
class EditMarkerSet;
class EditorLinkStore_Loc;
class EditorLinkStore_Main;
class EditorLinkStoreSupport;
class FileStoreW;
class fileinfoextraclass;
class msginfoclass;
class parserclass;
class QTreeWidgetItem;
class ResultListView;
class StrStoreExW;

class fileinfoclass;
using DocumentList = PointerArrayManagerT<fileinfoclass>;

// The time and size of a file as change detection compares them.
struct FileStamp {
    int64_t seconds = 0;       // modification time
    int64_t nanoseconds = 0;
    uint64_t size = 0;
    bool operator==(const FileStamp&) const = default;
};

class fileinfoclass {
public:
    // Flags.
    static constexpr unsigned Provisional = 0x1;
    static constexpr unsigned BrowserSource = 0x2;
    static constexpr unsigned CannotReload = 0x8;
    static constexpr unsigned DetectCodePageAtLoad = 0x10;
    static constexpr unsigned NewResults = 0x20;
    // State bits.
    static constexpr unsigned DeclaresXhtml = 0x1;
    static constexpr unsigned OutputDocumentLoaded = 0x2;

    // Colours are 0x00BBGGRR. The button face is the window system's colour;
    // whoever paints a tab resolves it.
    static constexpr uint32_t ButtonFace = 0xFF00000F;
    static constexpr uint32_t BrowserSourceColour = 0xffe5cc;
    static constexpr uint32_t ErrorsColour = 0xa6a6ff;
    static constexpr uint32_t WarningsColour = 0xa6ffff;
    static constexpr uint32_t ValidatedColour = 0xa6ffa6;

    // File types of the schemes that the record tells apart.
    static constexpr int TypeHtml = 1;
    static constexpr int TypeNotRecognised = 7;
    static constexpr int TypeText = 8;
    static constexpr int TypeNoExtension = 10;
    static constexpr int TypeCss = 11;
    static constexpr int TypeJavaScript = 13;
    static constexpr int TypePhp = 33;

    explicit fileinfoclass(DocumentList* list);
    ~fileinfoclass();
    fileinfoclass(const fileinfoclass&) = delete;
    fileinfoclass& operator=(const fileinfoclass&) = delete;

    // Results.
    // Flag of setHandle: keep the results a record already has.
    static constexpr int KeepExistingHandle = 0x2;
    void setHandle(int handle, int flags);
    // Flag 1 clears the results; flag 8 keeps the engine handle unfreed. → 0.
    int clearResults(int flags);
    void applyToHandle(int jobHandle);
    void setLinkCheckStopped(int value, int flags);
    // Key 1 the state bits after the XHTML test, 2 the line count, 3 whether a
    // result handle exists, 4 the validation mode; -1 for other keys.
    int getInfo(int key);
    int setInfo(int value, int key);

    // Names and state.
    void getName(StrStoreW& out, unsigned flags) const;
    void getCaption(StrStoreW& out, unsigned flags) const;
    const char16_t* getFileTypeName();
    void getStatusText(StrStoreW& out, unsigned flags) const;
    // Flags 0x20 (the base for links) and 2 (never null).
    const char16_t* getResultSummary(unsigned flags);
    uint32_t getTabColor() const;
    int getFileType(int flags);
    bool canReload() const;
    bool isEditable() const;
    bool hasText() const;
    bool isHtmlLike() const;
    bool isValidatable() const;
    bool isUnicodeCodePage() const;
    bool isUnsavedWebDocument() const;
    // The address the document came from: the redirect location, else the
    // request's address, else the path.
    const char16_t* getLocation() const;
    bool hasLongLines(bool* computed, int* length, int* line);
    void setModified(bool saved);
    int updateModifiedState();
    // Removes every line bookmark (the views' line highlight goes with them).
    void clearLineMarks(int flags);
    int getBookmarkLine(int line) const;
    int setLineBookmark(int line, int kind);
    // Flag 1: the browser's address becomes the source address; flag 2: it
    // becomes the address of the request record (made when missing).
    void setBrowserUrl(const char16_t* address, int flags);
    void setWebBrowserSource(bool on);

    // Views that show the record: the tab captions (flag 0x2 passed on to the
    // tab records; nothing without a document list), and the Opened list
    // (flags: 0x1 add a row, 0x2 remove its rows, 0x4 rewrite its rows or add
    // one, 0x8 sort the list).
    void updateTab(int flags);
    // Takes the record's tabs out of every row (nothing selected instead), so
    // no row keeps a tab of a deleted record.
    void removeTabs();
    void updateOpenedList(int flags);
    // The row's icon: the icon of the document's file, else of a text file,
    // else none.
    void setOpenedListIcon(QTreeWidgetItem* row);

    // Result views (documents/resultviews.cpp). Each fill answers 0 filled,
    // 1 no result (the page's hint shows), 2 the view already showed the
    // document, -1 no view or edit document, or a failed step's negative code.
    // Flags: 0x2 force the refill, 0x1 first take the messages' lines from
    // their markers.
    static constexpr int ResultsLineOnly = 0x80;
    static constexpr int ResultsSummary = 0x10;
    static constexpr int ResultsRecountLinks = 0x20;
    static constexpr int ResultsLinksAlways = 0x8;
    static constexpr int ResultsForce = 0x2;
    static constexpr int ResultsSyncLines = 0x1;
    // After a validation, a tab change or a page change: the views of the
    // active page (and of the structure panel), the tab images and, with
    // ResultsSummary, the summary and the selected message. 3 while the
    // program is closing.
    int updateResults(int flags);
    int updateMessageResults(int flags);
    int updateLineResults(int flags);
    // Kind 0 Grouped, 1 Accessibility, 2 Styles; -7 for another kind.
    int updateTreeResults(int kind, int flags);
    int updateStructureResults(int flags);
    int updateLinksResults(int flags);
    // Flag 0x1 sets the Links tab image; 0x2 first recounts the links with reading.
    void updateLinksSheet(int flags);
    // Flag 0x1 writes the link summary to the status line.
    void showLinkSummary(int flags);
    // The message view's text for the message.
    static void fillMessageView(fileinfoclass* document, msginfoclass* message);
    // With flag 0x1 and a column the sort state changes as a click on that
    // column does; then the list is sorted by the state. -1 when flag 0x1
    // comes without a column or there is no list, else 0.
    int sortLinks(int column, int flags);
    int sortMessages(int column, int flags);
    int sortTagCounts(int column, int flags);
    // After a validation, while an editor page shows: the first results page
    // with errors or warnings goes to its next message. Clears NewResults.
    int selectResultsSheet(int flags);

    // File type.
    void updateFileType();
    int detectFileTypeFromText() const;

    // Versions around major changes.
    static constexpr int AssignKeepOwnResults = 0x2;   // clears its own results instead of taking the source's
    static constexpr int AssignNoDocumentList = 0x4;
    int assign(fileinfoclass* source, int flags);
    int setRedoMajorChange(fileinfoclass* previous, const char16_t* name);
    int setUndoMajorChange(fileinfoclass* next);
    // The record is shown in another version's place (a tool's output, an
    // undone or redone major change): its text as it is now is remembered.
    void rememberShownText();
    // Whether its text was changed since it was shown so (since it was made,
    // for a record never shown so).
    bool editedSinceShown() const;
    // The record is shown again in place of `current` (an undone or redone
    // major change): it takes the file as `current` knows it (written or
    // renamed since) and is modified when its text differs from that file:
    // when it did when it was left, or when the file changed since.
    void restoreInPlaceOf(const fileinfoclass& current);

    // Files.
    int loadFile(const char16_t* fileName);
    int save();
    static constexpr int SaveCopy = 0x2;
    static constexpr int SavePreviewCopy = 0x4;
    // 0, -1 failed, -2 no edit document, -3 a copy without a path.
    int saveFile(const char16_t* fileName, int codePage, bool usePreamble, int flags);
    void setFileTime(const char16_t* fileName);
    // 1 changed, 0 unchanged, 2 missing, -1 cannot tell; flag 1 acts on a missing file.
    int checkFileChanged(int flags);
    // 1 reloaded from disk, 2 fetched again from the web, 0 nothing to
    // reload, -1 the load failed, -2 the web reload failed (the text is kept).
    int reload();
    void setCodePage(int codePage, bool force);
    // Takes the request over (the caller's pointer becomes null). Flag 1: the
    // source address becomes its address; unless flag 2 the code page to use
    // becomes that of the response charset.
    void setExtraInfo(std::unique_ptr<fileinfoextraclass>& request, int flags);
    void adoptSaveCodePage();
    // 0, -1 no edit document, -2 bad line count, -3 no text; flag 1 the first 25 lines only.
    int getFirstLines(FileStoreW& store, int flags) const;
    // The output of an engine job: unless flag 4 the text is replaced by the
    // job's output lines (flag 1 then marks the document modified); flag 2
    // builds the output document from the structure lines when it is not
    // loaded yet. 0, -1 a line missing or the job failed, -2 no line count.
    int loadDLLOutputDocument(int resultHandle, int flags);

    // Result intake: messages, counts, markers, line highlight and exports.
    int getResultsFromDLL(int flags);
    int getInteger(int getwhat);
    int getStructureSourcePosition(int line, int flags) const;
    int setMessageMarks();
    int getMessageMarkLine(EditDocument* document, int markerNumber, int flags);
    // The current offset of the message marker, -1 when it is missing or no longer valid.
    int getMessageMarkOffset(int markerNumber) const;
    int syncMessageLines();
    int updateLineMarks();
    void formatMessageText(const msginfoclass* message, StrStoreW& out, int index) const;
    int exportMessages(int flags);
    void exportLinks(fileinfoclass* target, int flags);
    void exportLinksCSV(fileinfoclass* target, int flags);

    // Links: check results read back by absolute URL and counted.
    static int clearLinkSubmitFlags(fileinfoclass* document);
    static void updateLinkArray(PointerArrayManagerExT<EditorLinkStore_Loc>* store, int flags);
    static void updateLinkArray(PointerArrayManagerExT<EditorLinkStore_Main>* store, int flags);
    static void updateLinkArrayFromDLL(PointerArrayManagerExT<EditorLinkStore_Loc>* store);
    static void updateLinkArrayFromDLL(PointerArrayManagerExT<EditorLinkStore_Main>* store);
    static void updateLinkFromDLL(EditorLinkStore_Main* link);
    static void checkLinkMediaType(EditorLinkStore_Main* link, const char16_t* contentType);

    std::unique_ptr<PointerArrayManagerExT<msginfoclass>> messages;          // second owner word: read mark
    std::unique_ptr<PointerArrayManagerT<StrStoreExW>> categories;
    EditMarkerSet* messageMarkers = nullptr;                                  // in the edit document
    std::unique_ptr<PointerArrayManagerExT<EditorLinkStore_Loc>> links;
    std::unique_ptr<EditorLinkStoreSupport> linkSupport;
    int linkCount = 0;
    msginfoclass* selectedMessage = nullptr;                                  // set by the result views

    StrStoreW sourceAddress;      // what relative links resolve against; the browser's address
    StrStoreW previewCopyPath;    // the last preview copy written; deleted with the record
    StrStoreW summaryText;        // holds getResultSummary's text
    StrStoreW copyPath;           // target of Save Copy
    int diskCodePage = -1;
    bool diskPreamble = false;
    int hasFile = 0;
    std::unique_ptr<EditDocument> editDocument;
    std::unique_ptr<EditDocument> outputDocument;   // the engine's structure output; null until built
    int lineShown = -1;            // the caret line the Line list shows
    // The main window's lists that show the record; null: the results window's.
    ResultListView* messageList = nullptr;
    ResultListView* tagCountList = nullptr;
    ResultListView* linksList = nullptr;
    ResultListView* lineList = nullptr;
    int fileType = 0;
    unsigned stateBits = 0;
    unsigned flags = 0;
    DocumentList* documentList = nullptr;   // not owned
    int subtype = 0;
    int messageSortState = 0;
    int tagCountSortState = 3;
    int linksSortState = 33;
    std::unique_ptr<fileinfoclass> previousVersion;
    std::unique_ptr<fileinfoclass> nextVersion;
    StrStoreW majorChangeName;
    std::optional<std::size_t> shownTextHash;   // rememberShownText
    int linesAtLastRefresh = -1;
    uint32_t resultFlagWord = 0;
    int codePageToUse = -1;
    bool preambleToUse = false;
    StrStoreW lastError;
    int resultHandle = -1;
    FileStamp fileTime;
    bool fileTimeValid = false;
    int configurationOverride = -1;
    bool linkCheckStopped = true;
    int savedState = -1;
    StrStoreW path;
    int longLines = -1;
    uint32_t colour = ButtonFace;
    std::unique_ptr<fileinfoextraclass> request;   // the web request the document came from

private:
    bool isBrowserSource() const { return (flags & BrowserSource) != 0; }
    int saveCopy(const char16_t* fileName, int codePage, bool usePreamble, int flags);
    void makePreviewCopyName(StrStoreW& target);
    void deletePreviewCopy();
    void activateScheme(const parserclass* scheme);
    // Every result view that shows the record empties and forgets it.
    void detachResultViews();
    void releaseOutputDocument();
    // Web side (webdocument.cpp).
    bool hasWebAddress() const;
    void getWebDisplayName(StrStoreW& out) const;
    int webFileType() const;
    int reloadFromWeb();

    unsigned serial;   // names the temporary file of a document without a file
};

// The file type of a name by its extension: 7 for an empty name or an
// extension no scheme lists; an empty extension gives 10, or with flag 1 the
// type of the option's scheme for files without an extension (-1 none). Flag 2
// takes the extension of an address's last segment.
int findFileTypeByName(const char16_t* name, parserclass** scheme, int flags);
// The description of the scheme of a file type ("CSS", "Python"); null when
// no scheme has that type.
const char16_t* fileTypeSchemeName(int type);

// Loads the file into the document: 0, -1 (error text written), -2 no
// document, -3 no such file. A negative code page detects it.
int loadTextFile(const char16_t* fileName, EditDocument* document, int codePage, StrStoreW& error);
