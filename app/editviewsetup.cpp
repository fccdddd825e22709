/*
 * Sets up documents and views from global options, interface settings and main window services,
 * skipping or defaulting what depends on a missing one. ConfigureEditView gives a view its role,
 * SetViewDocument exchanges the document it shows, and the two Apply functions for gutter and font
 * put changed settings into an existing view. What Scintilla keeps in the document has to be set
 * again after each attach. Font and colours are set before refreshScheme runs, because the lexer
 * is rebuilt from the view's look.
 */
#include "app/editviewsetup.h"

#include "app/editviewcaret.h"
#include "app/editviewplace.h"

#include "app/parserclass.h"
#include "app/volatileclass.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "foundation/char16.h"
#include "foundation_qt/qtext.h"
#include "mainwindow/mainwindowservices.h"
#include "platform/editdoc/editdocument.h"
#include "platform/editdoc/editviewlook.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

namespace {

using Sci = QsciScintillaBase;

// Interface flag bits.
constexpr uint32_t ShowLineNumbers = 0x80;        // Flags40
constexpr uint32_t ShowSpecialChars = 0x8;        // Flags2V45
constexpr uint32_t ShowWrapMarks = 0x100;         // Flags3
constexpr uint32_t ShowFoldBar = 0x400;           // Flags4
constexpr uint32_t ShowBookmarkBar = 0x800;       // Flags4
constexpr uint32_t HighlightCaretLine = 0x100000; // Flags4

// Marks a view whose role is read-only: Scintilla keeps that state in the
// document, so it is set again on each document the view shows.
constexpr char ReadOnlyRoleProperty[] = "zorpReadOnlyRole";

// QsciScintilla's margins.
constexpr int LineNumberMargin = 0;
constexpr int BookmarkMargin = 1;
constexpr int FoldMargin = 2;

// Red is in the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255.
QColor colourOf(uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xff), static_cast<int>((bgr >> 8) & 0xff),
                  static_cast<int>((bgr >> 16) & 0xff));
}

// Null until both prg and its editor options exist; the callers then leave out the colours and
// fonts that depend on them.
const prgconfigclass* options()
{
    return prg ? prg->editorOptions.get() : nullptr;
}

const interfaceclass* interfaceSettings()
{
    return prg ? prg->interfaceSettings.get() : nullptr;
}

void applyTabWidths(QsciScintilla* view)
{
    if (!prg || !prg->editorOptions) return;
    prgconfigclass& o = *prg->editorOptions;
    // One width out of range resets both, and does so in the shared options, so later readers see
    // the corrected pair: tab width 0 with indent width 8 becomes 4 and 1. An indent width of 0 is
    // valid; Scintilla then indents by the tab width.
    if (o.tabWidth < 1 || o.tabWidth > 256 || o.indentWidth < 0 || o.indentWidth > 256) {
        o.tabWidth = 4;
        o.indentWidth = 1;
    }
    // Each width set anew has Scintilla lay the whole text out again.
    if (view->tabWidth() != o.tabWidth) view->setTabWidth(o.tabWidth);
    if (view->indentationWidth() != o.indentWidth) view->setIndentationWidth(o.indentWidth);
}

// The view takes the key bindings of the first pane's view (which has given
// up the main window's keys).
void copyKeyBindings(QsciScintilla* view)
{
    QsciScintilla* first = mainWindowServices ? mainWindowServices->editView(0) : nullptr;
    if (!first || first == view) return;
    const QList<QsciCommand*> from = first->standardCommands()->commands();
    const QList<QsciCommand*> to = view->standardCommands()->commands();
    // Commands are paired by index, which relies on both views listing the standard commands in
    // the same order. The shorter list ends the loop.
    for (qsizetype i = 0; i < from.size() && i < to.size(); ++i) {
        to[i]->setKey(from[i]->key());
        to[i]->setAlternateKey(from[i]->alternateKey());
    }
}

void blackFoldLines(QsciScintilla* view)
{
    // The fold markers have consecutive numbers, so one loop reaches them all. For box-style
    // markers Scintilla draws the lines and frames in the back colour.
    for (int marker = Sci::SC_MARKNUM_FOLDEREND; marker <= int(Sci::SC_MARKNUM_FOLDEROPEN); ++marker)
        view->SendScintilla(Sci::SCI_MARKERSETBACK, static_cast<unsigned long>(marker), QColor(Qt::black));
}


// Rebuilds the lexer of an attached document with the view's new look.
void refreshScheme(QsciScintilla* view)
{
    if (const EditDocument* doc = EditDocument::ofView(view)) doc->applySchemeTo(view);
}

} // namespace

void SetupEditDocument(EditDocument* document, int flags)
{
    if (!document) return;
    // The master is the source of the schemes, so it is not copied onto itself.
    if (mainWindowDocuments.master && mainWindowDocuments.master != document)
        document->copySchemesFrom(*mainWindowDocuments.master);
    if (const interfaceclass* settings = interfaceSettings())
        document->setMaxLineLengthToParse(settings->editorMaxLineLengthToParse);
    if (flags & SetupDocumentHtmlScheme) {
        // html stays null when prg, its run state or a matching scheme is missing; activateSchemes
        // then gets an empty second name.
        const parserclass* html =
            prg && prg->runState ? FindParserScheme(prg->runState->schemes.get(), 2, 1, nullptr) : nullptr;
        document->activateSchemes(u"default", html ? html->shortName.view() : std::u16string_view());
    }
}

void ConfigureEditView(QsciScintilla* view, int flags)
{
    if (!view) return;
    // SetViewDocument reads this property. Other roles store false, so the documents they show
    // later keep their own read-only state.
    view->setProperty(ReadOnlyRoleProperty, (flags & (ViewRoleResults | ViewRoleMessages)) != 0);
    if (flags & ViewRoleResults) {
        view->setFocusPolicy(Qt::StrongFocus);
        view->setEnabled(true);
        view->setReadOnly(true);
    } else if (flags & ViewRoleMessages) {
        view->setReadOnly(true);
        view->setWrapMode(QsciScintilla::WrapWord);
        // Lines wrapped at words fit the view's width, which leaves a horizontal bar nothing to
        // scroll.
        view->SendScintilla(Sci::SCI_SETHSCROLLBAR, 0UL);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    } else if (flags & (ViewRoleScratchPad1 | ViewRoleScratchPad2)) {
        // Pad 0 wins when both scratch pad flags are set. If the pad does not exist yet, the view
        // keeps its present document but still becomes wrapped and writable.
        if (EditDocument* pad = mainWindowDocuments.scratchPads[(flags & ViewRoleScratchPad1) ? 0 : 1]) {
            pad->attachView(view);
            pad->setReadOnly(false);
        }
        view->setWrapMode(QsciScintilla::WrapWord);
        view->setFocusPolicy(Qt::StrongFocus);
        view->setReadOnly(false);
    } else if (flags & ViewRoleNoHighlighting) {
        view->setLexer(nullptr);
    }
    applyTabWidths(view);
    if (const prgconfigclass* o = options()) {
        setViewPaper(*view, colourOf(o->backgroundColor));
        setViewFont(*view, o->editorFont, colourOf(o->fontColor));
        view->setMarginsForegroundColor(colourOf(o->lineNumberColor));
    }
    blackFoldLines(view);
    view->setAutoCompletionSource(QsciScintilla::AcsNone);
    // The scroll width now follows the widest line displayed; SetViewDocument decides this anew
    // for each document by its length.
    view->SendScintilla(Sci::SCI_SETSCROLLWIDTHTRACKING, 1UL);
    copyKeyBindings(view);
    // Refreshing the scheme would rebuild the lexer that the no-highlighting role has just
    // removed.
    if (!(flags & ViewRoleNoHighlighting)) refreshScheme(view);
}

void SetViewDocument(QsciScintilla* view, EditDocument* document)
{
    if (!view || !document) return;
    const interfaceclass* settings = interfaceSettings();
    // The limit is inclusive: with a maximum of 1000, a length of 1000 is still precise and 1001
    // is not. Without interface settings any length counts as precise.
    const bool precise = !settings || document->length() <= settings->editorPreciseScrollbarsMaxSize;
    // Painting is held back until the new document is in place, so the steps between detaching and
    // scrolling do not show.
    view->setUpdatesEnabled(false);
    EditDocument* previous = EditDocument::ofView(view);
    // The hook runs while the view still shows the previous document. Setting the same document
    // again keeps its flashes.
    if (previous != document && flashLineHooks.viewChangesDocument) flashLineHooks.viewChangesDocument(view);
    if (previous) {
        // The place has to be read before detaching, since RememberViewPlace ignores a view that
        // is not attached. When the same document is set again, it is detached, attached and
        // restored to this place.
        RememberViewPlace(view, previous);
        previous->detachView(view);
    }
    view->SendScintilla(Sci::SCI_SETSCROLLWIDTHTRACKING, precise ? 1UL : 0UL);
    document->attachView(view);
    // Tab widths and the read-only state belong to Scintilla's document.
    applyTabWidths(view);
    if (view->property(ReadOnlyRoleProperty).toBool()) document->setReadOnly(true);
    // The document comes back where the view left it.
    RestoreViewPlace(view, document);
    view->setUpdatesEnabled(true);
    // The main window is told last, so it finds the document attached and its place restored.
    if (mainWindowServices) mainWindowServices->viewDocumentAttached();
}

void ApplyGutterAndTabSettings(QsciScintilla* view, int part)
{
    if (!view) return;
    const interfaceclass* settings = interfaceSettings();
    if (!settings) return;
    // Part 0 enters all three blocks; a number outside 0 to 3 enters none.
    if (part == GutterAllParts || part == GutterBars) {
        const bool foldBar = settings->flags4 & ShowFoldBar;
        const bool lineNumbers = settings->flags40 & ShowLineNumbers;
        view->setMarginLineNumbers(LineNumberMargin, lineNumbers);
        // The margin holds five digits plus this padding: if "00000" measures 35 pixels, it is 39
        // wide beside a fold bar and 42 without one. The text is measured in the line-number
        // style, so the width follows that style's font.
        const int padding = foldBar ? 4 : 7;
        const long digits = view->SendScintilla(Sci::SCI_TEXTWIDTH, static_cast<unsigned long>(Sci::STYLE_LINENUMBER),
                                                "00000");
        view->setMarginWidth(LineNumberMargin, lineNumbers ? static_cast<int>(digits) + padding : 0);
        view->setFolding(foldBar ? QsciScintilla::BoxedTreeFoldStyle : QsciScintilla::NoFoldStyle, FoldMargin);
        // A margin of width 0 takes no room, which is how the bars are hidden.
        view->setMarginWidth(BookmarkMargin, (settings->flags4 & ShowBookmarkBar) ? 16 : 0);
        // This has to follow setFolding, which defines the fold markers anew.
        blackFoldLines(view);
    }
    if (part == GutterAllParts || part == GutterSpecialChars) {
        const bool special = settings->flags2V45 & ShowSpecialChars;
        view->setWhitespaceVisibility(special ? QsciScintilla::WsVisible : QsciScintilla::WsInvisible);
        view->setEolVisibility(special);
        // Wrapped lines are marked on the line-number bar.
        view->setWrapVisualFlags((settings->flags3 & ShowWrapMarks) ? QsciScintilla::WrapFlagInMargin
                                                                      : QsciScintilla::WrapFlagNone);
    }
    if (part == GutterAllParts || part == GutterTabs) applyTabWidths(view);
}

void ApplyEditorFontAndColors(QsciScintilla* view, int flags)
{
    if (!view) return;
    const prgconfigclass* o = options();
    if (!o) return;
    // FontResultsLike wins when both flags are set.
    if (flags & FontResultsLike) {
        // The base is the main window's font, or the view's own when there is no window widget;
        // one point is added, so 9 becomes 10.
        QFont font = mainWindowServices && mainWindowServices->widget() ? mainWindowServices->widget()->font()
                                                                         : view->font();
        font.setPointSizeF(font.pointSizeF() + 1);
        setViewFont(*view, font, colourOf(o->fontColor));
        setViewPaper(*view, colourOf(o->backgroundColor));
    } else if (flags & FontEditor) {
        setViewFont(*view, o->editorFont, colourOf(o->fontColor));
        ApplySpecialCharGlyphs(view, StrStoreW(viewOf(o->editorFont.family())));
        setViewPaper(*view, colourOf(o->backgroundColor));
        view->setCaretLineBackgroundColor(colourOf(o->selectedLineBgColor));
        const interfaceclass* settings = interfaceSettings();
        // Without interface settings the caret line is highlighted.
        view->setCaretLineVisible(!settings || (settings->flags4 & HighlightCaretLine));
        view->setMarginsForegroundColor(colourOf(o->lineNumberColor));
        blackFoldLines(view);
    }
    // This runs for any flags; with neither font flag set, the lexer is just rebuilt from the
    // view's present look.
    refreshScheme(view);
}

SpecialCharGlyphs SpecialCharGlyphsForFont(const StrStoreW& fontName)
{
    if (fontName.equalsNoCase(u"Courier New") || fontName.equalsNoCase(u"Lucida Console"))
        return {u"#9472", u"#9658", u"#8729"};
    if (fontName.equalsNoCase(u"Consolas") || fontName.equalsNoCase(u"Segoe UI") || fontName.equalsNoCase(u"Verdana"))
        return {u"#8213", u"#$BB", u"#8729"};
    if (fontName.equalsNoCase(u"Courier")) return {u"#$BB", u"#$BB", u"#$B7"};
    return {u"#$BB", u"#$BB", u"#8729"};
}

void ApplySpecialCharGlyphs(QsciScintilla* view, const StrStoreW& fontName)
{
    if (!view) return;
    const SpecialCharGlyphs glyphs = SpecialCharGlyphsForFont(fontName);
    // As a string view, the comparison below is by characters; comparing the raw pointers would
    // compare addresses.
    const std::u16string_view tail = glyphs.tabTail;
    // The tail glyph only chooses between two tab drawings: Consolas has #8213 and gets a line,
    // Courier has #$BB and gets an arrow.
    const bool bar = tail == u"#9472" || tail == u"#8213";
    view->SendScintilla(Sci::SCI_SETTABDRAWMODE, bar ? static_cast<unsigned long>(Sci::SCTD_STRIKEOUT)
                                                      : static_cast<unsigned long>(Sci::SCTD_LONGARROW));
    // In the table only Courier has #$B7, so it gets size 1 and other fonts size 2.
    view->setWhitespaceSize(std::u16string_view(glyphs.space) == u"#$B7" ? 1 : 2);
}
