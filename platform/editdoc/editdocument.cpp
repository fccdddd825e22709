#include "platform/editdoc/editdocument.h"

#include "platform/editdoc/editviewlook.h"
#include "platform/editdoc/longlinestyler.h"

#include "foundation/char16.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <algorithm>

namespace {

using Sci = QsciScintillaBase;
constexpr char ViewProperty[] = "zorpEditDocument";
constexpr unsigned long Utf16Index = Sci::SC_LINECHARACTERINDEX_UTF16;

long send(const QsciScintilla& view, unsigned int message, unsigned long w = 0, long l = 0)
{
    return view.SendScintilla(message, w, l);
}

// Word characters for Scintilla: the printable ASCII characters that are not
// separators.
QByteArray wordCharacters(std::u16string_view separators)
{
    QByteArray chars;
    for (char16_t c = 0x21; c < 0x7f; ++c)
        if (separators.find(c) == std::u16string_view::npos) chars.append(static_cast<char>(c));
    return chars;
}

// The program's own edits pass a read-only document (which only keeps the
// user's typing out).
class WritableScope {
public:
    explicit WritableScope(QsciScintilla& holder)
        : holder(holder), readOnly(send(holder, Sci::SCI_GETREADONLY) != 0)
    {
        if (readOnly) send(holder, Sci::SCI_SETREADONLY, 0);
    }
    ~WritableScope()
    {
        if (readOnly) send(holder, Sci::SCI_SETREADONLY, 1);
    }
    WritableScope(const WritableScope&) = delete;
    WritableScope& operator=(const WritableScope&) = delete;

private:
    QsciScintilla& holder;
    bool readOnly;
};

} // namespace

EditDocument::EditDocument()
    : holder(new QsciScintilla()),
      colourSchemes_(std::make_shared<EditSchemeCollection>()),
      syntaxSchemes_(std::make_shared<EditSchemeCollection>()),
      longLines(new LongLineStyler(maxLineLengthToParse_, this))
{
    holder->setUtf8(true);
    send(*holder, Sci::SCI_SETUNDOCOLLECTION, 1);
    send(*holder, Sci::SCI_ALLOCATELINECHARACTERINDEX, Utf16Index);
    send(*holder, Sci::SCI_SETEOLMODE, static_cast<unsigned long>(lineBreak_));
    send(*holder, Sci::SCI_SETMODEVENTMASK,
         Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT | Sci::SC_MOD_BEFOREDELETE);
    bookmarks_ = std::make_unique<EditBookmarks>(holder);
    connect(holder, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length, int, int, int, int, int, int) {
                documentModified(position, type, length);
            });
    connect(holder, &QsciScintillaBase::SCN_SAVEPOINTLEFT, this, &EditDocument::emitIfModifiedChanged);
    connect(holder, &QsciScintillaBase::SCN_SAVEPOINTREACHED, this, &EditDocument::emitIfModifiedChanged);
}

EditDocument::~EditDocument()
{
    for (const QPointer<QsciScintilla>& view : views)
        if (view) view->setProperty(ViewProperty, QVariant());
    bookmarks_.reset();
    delete holder;
}

// Text.

int EditDocument::lineCount() const
{
    return static_cast<int>(send(*holder, Sci::SCI_GETLINECOUNT));
}

std::u16string EditDocument::line(int index) const
{
    if (index < 0 || index >= lineCount()) return {};
    const long start = send(*holder, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(index));
    const long end = send(*holder, Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(index));
    const auto* bytes = reinterpret_cast<const char*>(
        send(*holder, Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
    return bytes ? fromUtf8(std::string_view(bytes, static_cast<std::size_t>(end - start))) : std::u16string();
}

std::u16string EditDocument::text() const
{
    const long size = send(*holder, Sci::SCI_GETLENGTH);
    const auto* bytes = reinterpret_cast<const char*>(send(*holder, Sci::SCI_GETCHARACTERPOINTER));
    return bytes ? fromUtf8(std::string_view(bytes, static_cast<std::size_t>(size))) : std::u16string();
}

void EditDocument::setText(std::u16string_view text)
{
    const std::string bytes = toUtf8(text);
    WritableScope writable(*holder);
    holder->SendScintilla(Sci::SCI_SETTEXT, bytes.c_str());
}

void EditDocument::append(std::u16string_view text)
{
    const std::string bytes = toUtf8(text);
    WritableScope writable(*holder);
    holder->SendScintilla(Sci::SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()), bytes.c_str());
}

void EditDocument::clear()
{
    WritableScope writable(*holder);
    send(*holder, Sci::SCI_CLEARALL);
}

int EditDocument::length() const
{
    const int last = lineCount() - 1;
    const long start = send(*holder, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(last));
    return lineStartOffset(last)
        + static_cast<int>(send(*holder, Sci::SCI_COUNTCODEUNITS, static_cast<unsigned long>(start),
                                send(*holder, Sci::SCI_GETLENGTH)));
}

int EditDocument::lineStartOffset(int line) const
{
    if (line < 0 || line >= lineCount()) return -1;
    return static_cast<int>(send(*holder, Sci::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line), Utf16Index));
}

int EditDocument::lineLength(int line) const
{
    if (line < 0 || line >= lineCount()) return -1;
    const long start = send(*holder, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long end = send(*holder, Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    return static_cast<int>(send(*holder, Sci::SCI_COUNTCODEUNITS, static_cast<unsigned long>(start), end));
}

int EditDocument::lineFromOffset(int offset) const
{
    return static_cast<int>(
        send(*holder, Sci::SCI_LINEFROMINDEXPOSITION, static_cast<unsigned long>(std::max(offset, 0)), Utf16Index));
}

int EditDocument::longestLineLength() const
{
    int longest = 0;
    const int lines = lineCount();
    for (int i = 0; i < lines; ++i) {
        // A line's bytes are at least its UTF-16 units: count only lines that may be longer.
        const long bytes = send(*holder, Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(i))
            - send(*holder, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(i));
        if (bytes > longest) longest = std::max(longest, lineLength(i));
    }
    return longest;
}

long EditDocument::positionFromOffset(int offset) const
{
    const int line = lineFromOffset(offset);
    const int lineStart = lineStartOffset(line);
    const long start = send(*holder, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const int relative = std::max(offset, 0) - lineStart;
    const long position = send(*holder, Sci::SCI_POSITIONRELATIVECODEUNITS, static_cast<unsigned long>(start), relative);
    if (position != 0 || relative == 0) return position;
    // Scintilla answers 0 for a place past the end or inside a surrogate
    // pair: the pair's start, else the end.
    const long before = relative == 1
        ? start
        : send(*holder, Sci::SCI_POSITIONRELATIVECODEUNITS, static_cast<unsigned long>(start), relative - 1);
    const long end = send(*holder, Sci::SCI_GETLENGTH);
    return before != 0 || relative == 1 ? std::min(before, end) : end;
}

int EditDocument::offsetFromPosition(long position) const
{
    const long line = send(*holder, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(std::max(position, 0L)));
    const long start = send(*holder, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    return lineStartOffset(static_cast<int>(line))
        + static_cast<int>(send(*holder, Sci::SCI_COUNTCODEUNITS, static_cast<unsigned long>(start), position));
}

void EditDocument::insertText(int offset, std::u16string_view text)
{
    const std::string bytes = toUtf8(text);
    WritableScope writable(*holder);
    holder->SendScintilla(Sci::SCI_INSERTTEXT, static_cast<unsigned long>(positionFromOffset(offset)), bytes.c_str());
}

void EditDocument::deleteText(int offset, int length)
{
    if (length <= 0) return;
    const long start = positionFromOffset(offset);
    const long end = positionFromOffset(offset + length);
    WritableScope writable(*holder);
    send(*holder, Sci::SCI_DELETERANGE, static_cast<unsigned long>(start), end - start);
}

// Marker sets follow the text: one notice per change, from the holder alone.
void EditDocument::documentModified(int position, int type, int length)
{
    if (type & Sci::SC_MOD_BEFOREDELETE) {
        pendingDeleteOffset = offsetFromPosition(position);
        pendingDeleteLength = static_cast<int>(
            send(*holder, Sci::SCI_COUNTCODEUNITS, static_cast<unsigned long>(position), position + length));
    } else if (type & Sci::SC_MOD_DELETETEXT) {
        for (const auto& set : markerSets) set->textDeleted(pendingDeleteOffset, pendingDeleteLength);
        pendingDeleteLength = 0;
    } else if (type & Sci::SC_MOD_INSERTTEXT) {
        const int offset = offsetFromPosition(position);
        const int units = static_cast<int>(
            send(*holder, Sci::SCI_COUNTCODEUNITS, static_cast<unsigned long>(position), position + length));
        for (const auto& set : markerSets) set->textInserted(offset, units);
    }
}

// Undo.

EditDocument::CompoundEdit::CompoundEdit(EditDocument& document) : document(document)
{
    send(*document.holder, Sci::SCI_BEGINUNDOACTION);
}

EditDocument::CompoundEdit::~CompoundEdit()
{
    send(*document.holder, Sci::SCI_ENDUNDOACTION);
}

void EditDocument::undo()
{
    send(*holder, Sci::SCI_UNDO);
}

bool EditDocument::canUndo() const
{
    return send(*holder, Sci::SCI_CANUNDO) != 0;
}

void EditDocument::clearUndoHistory()
{
    send(*holder, Sci::SCI_EMPTYUNDOBUFFER);
}

bool EditDocument::isReadOnly() const
{
    return send(*holder, Sci::SCI_GETREADONLY) != 0;
}

void EditDocument::setReadOnly(bool readOnly)
{
    send(*holder, Sci::SCI_SETREADONLY, readOnly ? 1 : 0);
}

// Modified state.

bool EditDocument::isModified() const
{
    return forcedModified || send(*holder, Sci::SCI_GETMODIFY) != 0;
}

void EditDocument::setModified(bool modified)
{
    if (!modified) {
        setSavePoint();
        return;
    }
    forcedModified = true;
    emitIfModifiedChanged();
}

void EditDocument::setSavePoint()
{
    forcedModified = false;
    send(*holder, Sci::SCI_SETSAVEPOINT);
    emitIfModifiedChanged();
}

void EditDocument::emitIfModifiedChanged()
{
    const bool now = isModified();
    if (now == lastModified) return;
    lastModified = now;
    Q_EMIT modifiedChanged(now);
}

void EditDocument::setLineBreak(LineBreak lineBreak)
{
    lineBreak_ = lineBreak;
    send(*holder, Sci::SCI_SETEOLMODE, static_cast<unsigned long>(lineBreak));
    for (const QPointer<QsciScintilla>& view : views)
        if (view) send(*view, Sci::SCI_SETEOLMODE, static_cast<unsigned long>(lineBreak));
}

const char16_t* EditDocument::lineBreakText() const
{
    switch (lineBreak_) {
    case Lf: return u"\n";
    case Cr: return u"\r";
    default: return u"\r\n";
    }
}

// Marker sets.

EditMarkerSet* EditDocument::createMarkerSet()
{
    markerSets.push_back(std::make_unique<EditMarkerSet>());
    return markerSets.back().get();
}

void EditDocument::deleteMarkerSet(EditMarkerSet* set)
{
    std::erase_if(markerSets, [set](const std::unique_ptr<EditMarkerSet>& s) { return s.get() == set; });
}

// Schemes.

void EditDocument::copySchemesFrom(const EditDocument& other)
{
    colourSchemes_ = other.colourSchemes_;
    syntaxSchemes_ = other.syntaxSchemes_;
}

void EditDocument::activateSchemes(std::u16string_view colourName, std::u16string_view syntaxName)
{
    colourScheme_ = colourName;
    syntaxScheme_ = syntaxName;
    applySchemeToViews();
}

void EditDocument::setWordSeparators(std::u16string_view separators)
{
    wordSeparators_ = separators;
    applySchemeToViews();
}

void EditDocument::setMaxLineLengthToParse(int length)
{
    maxLineLengthToParse_ = length;
    applySchemeToViews();
}

const EditScheme* EditDocument::effectiveSyntaxScheme() const
{
    const EditScheme* syntax = syntaxSchemes_->find(syntaxScheme_);
    if (!syntax || syntax->lexer.empty()) return nullptr;
    return syntax;
}

void EditDocument::applySchemeToViews()
{
    for (const QPointer<QsciScintilla>& view : views)
        if (view) applySchemeTo(view);
}

void EditDocument::applySchemeTo(QsciScintilla* view) const
{
    QsciLexer* old = view->lexer();
    const EditScheme* syntax = effectiveSyntaxScheme();
    QsciLexer* lexer = syntax ? createLexer(syntax->lexer, view) : nullptr;
    if (lexer) {
        // The view's own font and background hold for every style; the
        // schemes give the colours and the weight.
        applyViewLook(*view, lexer);
        if (const EditScheme* colours = colourSchemes_->find(colourScheme_))
            if (colours->defaultFore) lexer->setColor(*colours->defaultFore, 0);
        for (const EditScheme::StyleColours& style : syntax->styles) {
            if (style.fore) lexer->setColor(*style.fore, style.style);
            if (style.back) lexer->setPaper(*style.back, style.style);
            if (style.bold || style.italic) {
                QFont font = lexer->font(style.style);
                font.setBold(style.bold);
                font.setItalic(style.italic);
                lexer->setFont(font, style.style);
            }
        }
    }
    view->setLexer(lexer);
    if (!lexer) applyViewLook(*view, nullptr);
    if (old && old != lexer && old->parent() == view) old->deleteLater();
    if (!wordSeparators_.empty()) {
        const QByteArray chars = wordCharacters(wordSeparators_);
        view->SendScintilla(Sci::SCI_SETWORDCHARS, 0UL, chars.constData());
    }
}

// Views.

void EditDocument::attachView(QsciScintilla* view)
{
    if (!view || isAttached(view)) return;
    if (EditDocument* previous = ofView(view)) previous->detachView(view);
    view->setDocument(holder->document());
    view->setUtf8(true);
    send(*view, Sci::SCI_SETEOLMODE, static_cast<unsigned long>(lineBreak_));
    view->setProperty(ViewProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    EditBookmarks::defineMarkers(view, false);
    std::erase_if(views, [](const QPointer<QsciScintilla>& v) { return v.isNull(); });
    views.emplace_back(view);
    longLines->installOn(*view);
    applySchemeTo(view);
}

void EditDocument::detachView(QsciScintilla* view)
{
    if (!view || !isAttached(view)) return;
    std::erase_if(views, [view](const QPointer<QsciScintilla>& v) { return v.isNull() || v == view; });
    view->setProperty(ViewProperty, QVariant());
    longLines->removeFrom(*view);
    view->setLexer(nullptr);
    view->setDocument(QsciDocument());
    view->setUtf8(true);
}

bool EditDocument::isAttached(const QsciScintilla* view) const
{
    return std::any_of(views.begin(), views.end(), [view](const QPointer<QsciScintilla>& v) { return v == view; });
}

std::vector<QsciScintilla*> EditDocument::attachedViews() const
{
    std::vector<QsciScintilla*> shown;
    for (const QPointer<QsciScintilla>& view : views)
        if (view) shown.push_back(view);
    return shown;
}

EditDocument* EditDocument::ofView(const QsciScintilla* view)
{
    if (!view) return nullptr;
    return qobject_cast<EditDocument*>(view->property(ViewProperty).value<QObject*>());
}

EditDocumentSnapshotPtr EditDocument::takeSnapshot() const
{
    auto snapshot = std::make_shared<EditDocumentSnapshot>();
    const int lines = lineCount();
    snapshot->lines.reserve(static_cast<std::size_t>(lines));
    for (int i = 0; i < lines; ++i) snapshot->lines.push_back(line(i));
    snapshot->codePage = codePage_;
    snapshot->lineBreak = lineBreak_;
    return snapshot;
}
