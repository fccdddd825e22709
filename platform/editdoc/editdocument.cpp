#include "platform/editdoc/editdocument.h"

#include "platform/editdoc/editviewaccessibility.h"
#include "platform/editdoc/editviewlook.h"
#include "platform/editdoc/longlinestyler.h"

#include "foundation/char16.h"

#include <Qsci/qscidocument.h>
#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <cstring>
#include <optional>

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

// Marks the lexers made here with the name of the scheme's lexer, and each
// view with what its styles were built from.
constexpr char LexerNameProperty[] = "zorpLexerName";
constexpr char StylesKeyProperty[] = "zorpStylesKey";
constexpr int KeywordSets = 9;

std::u16string lexerNameOf(const QsciLexer* lexer)
{
    return lexer ? lexer->property(LexerNameProperty).toString().toStdU16String() : std::u16string();
}

QByteArray colourText(const std::optional<QColor>& colour)
{
    return colour ? colour->name(QColor::HexArgb).toLatin1() : QByteArray("-");
}

// What a view's styles are built from, as one text: the lexer, the schemes'
// colours and the view's look.
QByteArray stylesKey(const EditScheme* syntax, const EditScheme* colours, const EditViewLook& look)
{
    QByteArray key = syntax ? QString::fromStdU16String(syntax->lexer).toUtf8() : QByteArray();
    if (syntax) {
        for (const EditScheme::StyleColours& style : syntax->styles) {
            key += ';' + QByteArray::number(style.style) + ':' + colourText(style.fore) + ',' + colourText(style.back)
                + (style.bold ? 'b' : '-') + (style.italic ? 'i' : '-');
        }
    }
    key += '|' + colourText(colours ? colours->defaultFore : std::nullopt);
    key += '|' + look.font.toString().toUtf8() + '|' + look.colour.name(QColor::HexArgb).toLatin1() + '|'
        + look.paper.name(QColor::HexArgb).toLatin1();
    return key;
}

// The lexer's styles: its own colours, the view's font and background, then
// the schemes' colours and weights.
void styleLexer(QsciScintilla& view, QsciLexer& lexer, const EditScheme& syntax, const EditScheme* colours)
{
    for (int style = 0; style <= Sci::STYLE_MAX; ++style)
        if (!lexer.description(style).isEmpty()) lexer.setColor(lexer.defaultColor(style), style);
    applyViewLook(view, &lexer);
    if (colours && colours->defaultFore) lexer.setColor(*colours->defaultFore, 0);
    for (const EditScheme::StyleColours& style : syntax.styles) {
        if (style.fore) lexer.setColor(*style.fore, style.style);
        if (style.back) lexer.setPaper(*style.back, style.style);
        if (style.bold || style.italic) {
            QFont font = lexer.font(style.style);
            font.setBold(style.bold);
            font.setItalic(style.italic);
            lexer.setFont(font, style.style);
        }
    }
}

// Where a view stands in its text: kept across a change of the document it shows.
class ViewPlace {
public:
    explicit ViewPlace(QsciScintilla& view)
        : view(view),
          topLine(send(view, Sci::SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(send(view, Sci::SCI_GETFIRSTVISIBLELINE)))),
          anchor(send(view, Sci::SCI_GETANCHOR)),
          caret(send(view, Sci::SCI_GETCURRENTPOS)),
          xOffset(send(view, Sci::SCI_GETXOFFSET))
    {
    }
    void restore() const
    {
        send(view, Sci::SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
        send(view, Sci::SCI_SETFIRSTVISIBLELINE,
             static_cast<unsigned long>(send(view, Sci::SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(topLine))));
        send(view, Sci::SCI_SETXOFFSET, static_cast<unsigned long>(xOffset));
    }

private:
    QsciScintilla& view;
    long topLine;
    long anchor;
    long caret;
    long xOffset;
};

// Gives the view the lexer. QScintilla clears and colours the whole text a
// view shows when the view takes a lexer, so a view that shows text takes
// it while it shows none; the text's own lexer follows (applyDocumentLexer).
void installLexer(QsciScintilla& view, QsciLexer* lexer)
{
    if (send(view, Sci::SCI_GETLENGTH) == 0) {
        view.setLexer(lexer);
        return;
    }
    const ViewPlace place(view);
    const QsciDocument shown = view.document();
    view.setDocument(QsciDocument());
    view.setLexer(lexer);
    view.setDocument(shown);
    place.restore();
}

// The view's lexer and styles for the schemes and its look; nothing when
// they already are what it has.
void applyViewStyles(QsciScintilla& view, const EditScheme* syntax, const EditScheme* colours)
{
    QsciLexer* current = view.lexer();
    const bool lexerFits = syntax ? current && lexerNameOf(current) == syntax->lexer : current == nullptr;
    const QByteArray key = stylesKey(syntax, colours, viewLook(view));
    if (lexerFits && view.property(StylesKeyProperty).toByteArray() == key) return;
    if (!syntax) {
        if (current) view.setLexer(nullptr);
        applyViewLook(view, nullptr);
    } else if (lexerFits) {
        styleLexer(view, *current, *syntax, colours);
    } else {
        QsciLexer* lexer = createLexer(syntax->lexer, &view);
        lexer->setProperty(LexerNameProperty, QString::fromStdU16String(syntax->lexer));
        styleLexer(view, *lexer, *syntax, colours);
        installLexer(view, lexer);
    }
    if (current && current != view.lexer() && current->parent() == &view) current->deleteLater();
    view.setProperty(StylesKeyProperty, key);
}

// The lexer of the text the view shows (Scintilla keeps it with the text,
// shared by every view): the view's. Setting what the text already has
// changes nothing, so its colours stay; a new lexer or new word lists have
// it coloured again as it is shown.
void applyDocumentLexer(QsciScintilla& view)
{
    QsciLexer* lexer = view.lexer();
    if (!lexer) {
        if (send(view, Sci::SCI_GETLEXER) != Sci::SCLEX_CONTAINER)
            send(view, Sci::SCI_SETLEXER, static_cast<unsigned long>(Sci::SCLEX_CONTAINER));
        return;
    }
    if (const char* language = lexer->lexer()) {
        char current[64] = {};
        if (send(view, Sci::SCI_GETLEXERLANGUAGE) >= static_cast<long>(sizeof current)
            || (view.SendScintilla(Sci::SCI_GETLEXERLANGUAGE, 0UL, current), std::strcmp(current, language) != 0))
            view.SendScintilla(Sci::SCI_SETLEXERLANGUAGE, 0UL, language);
    } else if (send(view, Sci::SCI_GETLEXER) != lexer->lexerId()) {
        send(view, Sci::SCI_SETLEXER, static_cast<unsigned long>(lexer->lexerId()));
    }
    view.SendScintilla(Sci::SCI_SETPROPERTY, "fold", "1");
    view.SendScintilla(Sci::SCI_SETPROPERTY, "fold.html", "1");
    for (int set = 0; set < KeywordSets; ++set) {
        const char* words = lexer->keywords(set + 1);
        view.SendScintilla(Sci::SCI_SETKEYWORDS, static_cast<unsigned long>(set), words ? words : "");
    }
    lexer->refreshProperties();
}

// The notices a view of the document sends: none after an insertion or
// deletion, for which QScintilla's accessibility counts the characters from
// the start of the text to the place of the edit, making every key typed
// near the end of a large text slow. Scintilla sends a notice when any of
// its bits is in the mask, so the bits that only tell how a change came
// about (by the user, an undo, the start of an action) stay out as well. The
// notices before an edit stay, as do those of folds, markers and styles.
constexpr unsigned long ViewModEvents = Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE | Sci::SC_MOD_INSERTCHECK
    | Sci::SC_MOD_CHANGESTYLE | Sci::SC_MOD_CHANGEFOLD | Sci::SC_MOD_CHANGEMARKER | Sci::SC_MOD_CHANGEINDICATOR
    | Sci::SC_MOD_CHANGELINESTATE | Sci::SC_MOD_CHANGEMARGIN | Sci::SC_MOD_CHANGEANNOTATION | Sci::SC_MOD_CONTAINER
    | Sci::SC_MOD_LEXERSTATE | Sci::SC_MOD_CHANGETABSTOPS;

// A view of a large text lays out and colours what it shows, the rest while
// the program waits: no annotations (whose heights lay out every line of a
// wrapped text), styling in idle time, and the layouts of one page kept.
void prepareLazyView(QsciScintilla& view)
{
    send(view, Sci::SCI_ANNOTATIONSETVISIBLE, static_cast<unsigned long>(Sci::ANNOTATION_HIDDEN));
    send(view, Sci::SCI_SETIDLESTYLING, static_cast<unsigned long>(Sci::SC_IDLESTYLING_ALL));
    send(view, Sci::SCI_SETLAYOUTCACHE, static_cast<unsigned long>(Sci::SC_CACHE_PAGE));
}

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
    // Only the notices before an edit: QScintilla counts the characters up to
    // the place of every insertion or deletion it reports, for accessibility,
    // which makes typing in a large text slow.
    send(*holder, Sci::SCI_SETMODEVENTMASK, Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE);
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
    setUtf8Text(toUtf8(text));
}

void EditDocument::setUtf8Text(const std::string& bytes)
{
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

int EditDocument::longestLine(int* length) const
{
    int longest = -1;
    int units = 0;
    const int count = lineCount();
    for (int line = 0; line < count; ++line) {
        const long start = send(*holder, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long end = send(*holder, Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        if (longest >= 0 && end - start <= units) continue;
        const int n = static_cast<int>(send(*holder, Sci::SCI_COUNTCODEUNITS, static_cast<unsigned long>(start), end));
        if (longest < 0 || n > units) {
            longest = line;
            units = n;
        }
    }
    if (length) *length = units;
    return longest;
}

int EditDocument::lineFromOffset(int offset) const
{
    return static_cast<int>(
        send(*holder, Sci::SCI_LINEFROMINDEXPOSITION, static_cast<unsigned long>(std::max(offset, 0)), Utf16Index));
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

// Marker sets follow the text: one notice before each change, from the
// holder alone. A deletion is known whole before it happens; an insertion's
// length in UTF-16 units only once its text is in, so it is counted at the
// next notice or when a marker set is next used, whichever comes first.
void EditDocument::documentModified(int position, int type, int length)
{
    countPendingInsertion();
    if (type & Sci::SC_MOD_BEFOREDELETE) {
        const int offset = offsetFromPosition(position);
        const int units = offsetFromPosition(position + length) - offset;
        for (const auto& set : markerSets) set->textDeleted(offset, units);
    } else if (type & Sci::SC_MOD_BEFOREINSERT) {
        pendingInsertOffset = offsetFromPosition(position);
        pendingInsertPosition = position;
        pendingInsertBytes = length;
    }
}

void EditDocument::countPendingInsertion()
{
    if (pendingInsertBytes <= 0) return;
    if (markerSets.empty()) {
        pendingInsertBytes = 0;
        return;
    }
    // From the line index: a large text put in whole is not counted again.
    const int units = offsetFromPosition(pendingInsertPosition + pendingInsertBytes) - pendingInsertOffset;
    pendingInsertBytes = 0;
    for (const auto& set : markerSets) set->textInserted(pendingInsertOffset, units);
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
    countPendingInsertion();
    markerSets.push_back(std::make_unique<EditMarkerSet>([this] { countPendingInsertion(); }));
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
    if (wordSeparators_ == separators) return;
    wordSeparators_ = separators;
    // Word characters belong to Scintilla's document: every view has them.
    if (!wordSeparators_.empty())
        holder->SendScintilla(Sci::SCI_SETWORDCHARS, 0UL, wordCharacters(wordSeparators_).constData());
}

void EditDocument::setMaxLineLengthToParse(int length)
{
    if (maxLineLengthToParse_ == length) return;
    maxLineLengthToParse_ = length;
    // Long lines are cut anew as the views paint: the styling starts over.
    send(*holder, Sci::SCI_STARTSTYLING, 0UL);
    for (QsciScintilla* view : attachedViews()) view->viewport()->update();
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
    const EditScheme* syntax = effectiveSyntaxScheme();
    applyViewStyles(*view, syntax, colourSchemes_->find(colourScheme_));
    applyDocumentLexer(*view);
}

// Views.

void EditDocument::attachView(QsciScintilla* view)
{
    if (!view || isAttached(view)) return;
    if (EditDocument* previous = ofView(view)) previous->detachView(view);
    // The view's own styles come first, while it shows no text to colour.
    applyViewStyles(*view, effectiveSyntaxScheme(), colourSchemes_->find(colourScheme_));
    prepareLazyView(*view);
    view->setDocument(holder->document());
    view->setUtf8(true);
    send(*view, Sci::SCI_SETEOLMODE, static_cast<unsigned long>(lineBreak_));
    send(*view, Sci::SCI_SETMODEVENTMASK, ViewModEvents);
    UseQuietAccessibility(*view);
    view->setProperty(ViewProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    EditBookmarks::defineMarkers(view, false);
    std::erase_if(views, [](const QPointer<QsciScintilla>& v) { return v.isNull(); });
    views.emplace_back(view);
    longLines->installOn(*view);
    applyDocumentLexer(*view);
}

void EditDocument::detachView(QsciScintilla* view)
{
    if (!view || !isAttached(view)) return;
    std::erase_if(views, [view](const QPointer<QsciScintilla>& v) { return v.isNull() || v == view; });
    view->setProperty(ViewProperty, QVariant());
    longLines->removeFrom(*view);
    // The view keeps its lexer and styles for the next document it shows;
    // the document keeps its own lexer and colours for the next view.
    view->setDocument(QsciDocument());
    view->setUtf8(true);
    send(*view, Sci::SCI_SETMODEVENTMASK, static_cast<unsigned long>(Sci::SC_MODEVENTMASKALL));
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
