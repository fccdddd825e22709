#pragma once
// EditDocument: the text of one document apart from its views. A hidden
// holder view (no parent, never shown, UTF-8) owns the Scintilla document, so
// the text loads and changes with no view shown; views attach the holder's
// document and share it.
//
// Offsets, columns and lengths are UTF-16 units, converted through
// Scintilla's UTF-16 line index: a character outside the BMP counts 2. Lines
// are 0-based. An offset past the end counts as the end.
//
// Beside the text it keeps: its own modified flag (Scintilla's save point or
// a forced bit; setting the save point clears both) with one change signal;
// the code page, byte-order mark and line break to write with; a user data
// pointer; named marker sets and line bookmarks that follow edits; the colour
// and syntax schemes its views apply and the word separators they take.
//
// Everything here runs on the user-interface thread. Another thread reads a
// snapshot (takeSnapshot) and never the document.

#include "platform/editdoc/editbookmarks.h"
#include "platform/editdoc/editdocumentsnapshot.h"
#include "platform/editdoc/editmarkerset.h"
#include "platform/editdoc/editscheme.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class LongLineStyler;
class QsciScintilla;

class EditDocument : public QObject {
    Q_OBJECT

public:
    // The line break written (and typed); the values are Scintilla's.
    enum LineBreak { CrLf = 0, Cr = 1, Lf = 2 };

    EditDocument();
    ~EditDocument() override;

    // Text.
    int lineCount() const;
    std::u16string line(int index) const;       // without its line break; empty outside the document
    std::u16string text() const;
    void setText(std::u16string_view text);
    // The text as UTF-8 bytes (up to the first zero byte), as a file holds it.
    void setUtf8Text(const std::string& bytes);
    void append(std::u16string_view text);
    void clear();
    int length() const;                          // UTF-16 units
    int lineStartOffset(int line) const;         // -1 outside 0 .. lineCount() - 1
    int lineLength(int line) const;              // without the line break; -1 outside
    int lineFromOffset(int offset) const;
    // The first of the longest lines and its length in UTF-16 units (a line
    // has no more units than bytes: only lines longer in bytes than the
    // longest so far are counted).
    int longestLine(int* length) const;
    void insertText(int offset, std::u16string_view text);
    void deleteText(int offset, int length);

    // Scintilla positions (UTF-8 bytes) of the shared document and back.
    long positionFromOffset(int offset) const;
    int offsetFromPosition(long position) const;

    // Undo: everything done while a CompoundEdit lives undoes in one step.
    class CompoundEdit {
    public:
        explicit CompoundEdit(EditDocument& document);
        ~CompoundEdit();
        CompoundEdit(const CompoundEdit&) = delete;
        CompoundEdit& operator=(const CompoundEdit&) = delete;

    private:
        EditDocument& document;
    };
    void undo();
    bool canUndo() const;
    void clearUndoHistory();

    // Read-only keeps the user's edits in the views out; the program's own
    // edits through this class still pass.
    bool isReadOnly() const;
    void setReadOnly(bool readOnly);

    // Modified: the text left its save point, or it was marked modified.
    bool isModified() const;
    // true marks the document modified; false sets the save point.
    void setModified(bool modified);
    void setSavePoint();

    // What a save writes with.
    int codePage() const { return codePage_; }
    void setCodePage(int codePage) { codePage_ = codePage; }
    bool byteOrderMark() const { return byteOrderMark_; }
    void setByteOrderMark(bool on) { byteOrderMark_ = on; }
    LineBreak lineBreak() const { return lineBreak_; }
    void setLineBreak(LineBreak lineBreak);
    // The line break as text: "\r\n", "\r" or "\n".
    const char16_t* lineBreakText() const;

    // The record the document belongs to.
    void* userData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }

    // Marker sets live as long as the document unless deleted.
    EditMarkerSet* createMarkerSet();
    void deleteMarkerSet(EditMarkerSet* set);
    EditBookmarks& bookmarks() { return *bookmarks_; }
    // The current line of a marker's offset.
    int markerLine(const EditMarkerSet::Marker& marker) const { return lineFromOffset(marker.offset()); }

    // Schemes. The collections are shared: copying them from another document
    // shares what that one loaded. Setting what the document already has
    // changes nothing in its views.
    EditSchemeCollection& colourSchemes() { return *colourSchemes_; }
    EditSchemeCollection& syntaxSchemes() { return *syntaxSchemes_; }
    void copySchemesFrom(const EditDocument& other);
    // The names of the schemes the views apply; an empty or unknown syntax
    // name shows plain text.
    void activateSchemes(std::u16string_view colourName, std::u16string_view syntaxName);
    const std::u16string& colourSchemeName() const { return colourScheme_; }
    const std::u16string& syntaxSchemeName() const { return syntaxScheme_; }
    void setWordSeparators(std::u16string_view separators);
    // A line longer than this is coloured up to it, its rest is plain; 0 or
    // less: no limit.
    void setMaxLineLengthToParse(int length);
    int maxLineLengthToParse() const { return maxLineLengthToParse_; }
    // The syntax scheme views use now: null for plain text.
    const EditScheme* effectiveSyntaxScheme() const;

    // Views. Attaching shows this document in the view with the bookmark
    // markers and the lexer of the active schemes; detaching gives the view
    // an empty document of its own. A view keeps its lexer and styles from
    // one document to the next while they fit, and Scintilla keeps the
    // document's lexer and colours with the text: no text is coloured or
    // laid out again for a view or scheme that did not change, and a view
    // colours and lays out what it shows, the rest while the program waits.
    void attachView(QsciScintilla* view);
    void detachView(QsciScintilla* view);
    bool isAttached(const QsciScintilla* view) const;
    // The views that show the document now.
    std::vector<QsciScintilla*> attachedViews() const;
    // Brings the view's lexer and styles in line with the active schemes and
    // the view's look (editviewlook.h); what already fits stays.
    void applySchemeTo(QsciScintilla* view) const;
    // The document a view shows, when it is an edit document's.
    static EditDocument* ofView(const QsciScintilla* view);

    // The holder, for what the views' helpers ask of the text itself.
    QsciScintilla& holderView() const { return *holder; }

    EditDocumentSnapshotPtr takeSnapshot() const;

Q_SIGNALS:
    void modifiedChanged(bool modified);

private:
    void documentModified(int position, int type, int length);
    void countPendingInsertion();
    void emitIfModifiedChanged();
    void applySchemeToViews();

    QsciScintilla* holder;   // owned; no Qt parent
    std::unique_ptr<EditBookmarks> bookmarks_;
    std::vector<std::unique_ptr<EditMarkerSet>> markerSets;
    std::vector<QPointer<QsciScintilla>> views;
    std::shared_ptr<EditSchemeCollection> colourSchemes_;
    std::shared_ptr<EditSchemeCollection> syntaxSchemes_;
    std::u16string colourScheme_;
    std::u16string syntaxScheme_;
    std::u16string wordSeparators_;
    int maxLineLengthToParse_ = 0;
    LongLineStyler* longLines;   // a child; reads maxLineLengthToParse_
    bool forcedModified = false;
    bool lastModified = false;
    int pendingInsertOffset = 0;     // UTF-16 start of the last insertion not yet counted
    long pendingInsertPosition = 0;  // and its place and length in Scintilla's bytes
    int pendingInsertBytes = 0;
    int codePage_ = -1;
    bool byteOrderMark_ = false;
    LineBreak lineBreak_ = Lf;
    void* userData_ = nullptr;
};
