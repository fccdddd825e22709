// The editor view helpers on real QScintilla views and bare widgets.
#include "programfixture.h"
#include "recordingbatchwizard.h"

#include "app/controlhelpers.h"
#include "app/editviewcaret.h"
#include "app/editviewsetup.h"
#include "app/interfaceclass.h"
#include "app/parserclass.h"
#include "app/prgconfigclass.h"
#include "app/volatileclass.h"
#include "app/windowhelpers.h"
#include "foundation/char16.h"
#include "mainwindow/mainwindowservices.h"
#include "platform/editdoc/editdocument.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QFileSystemModel>
#include <QLayout>
#include <QTabBar>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

using Sci = QsciScintillaBase;

// Lines 0-4; line 3 has 10 characters; line 4 holds a character outside the BMP.
constexpr char16_t Text[] = u"zero\none\ntwo\n0123456789\nab\U0001F600cd";

// Pairs a document with one view on it. The document is declared first, so the view is destroyed
// while its document still exists.
struct ViewOnDocument {
    EditDocument doc;
    QsciScintilla view;
    ViewOnDocument()
    {
        // In UTF-16 units the lines start at offsets 0, 5, 9, 13 and 24. The surrogate pair takes
        // 26 and 27, so the whole text is 30 units long.
        doc.setText(Text);
        doc.attachView(&view);
    }
    // Scintilla counts positions in bytes, while the tests count UTF-16 units. The two part after
    // the surrogate pair, which takes four bytes in UTF-8 but two units, so the document has to
    // convert the position.
    int caretOffset() const { return doc.offsetFromPosition(view.SendScintilla(Sci::SCI_GETCURRENTPOS)); }
};

} // namespace

TEST(EditViews, GotoLineColumnAndGotoOffset)
{
    struct Case {
        const char* what;
        int line;      // GotoLineColumn when >= -1, else GotoOffset with the offset
        int column;
        int offset;
        bool accepted;
        int expectedOffset;   // of the caret, which starts at 5 ("one")
    };
    // Also the highest offset a caret may have: 30 stands behind the last character and is
    // accepted, 31 is not.
    const int length = 30;
    const Case cases[] = {
        {"column past the line's end", 3, 500, 0, true, 23},
        {"column inside", 3, 4, 0, true, 17},
        {"negative column: the line's start", 2, -1, 0, true, 9},
        {"line -1: the caret's line", -1, 0, 0, true, 5},
        {"line past the end", 5, 0, 0, false, 5},
        {"column after the surrogate pair", 4, 4, 0, true, 28},
        {"column inside the surrogate pair: its start", 4, 3, 0, true, 26},
        {"offset at the length", -2, 0, length, true, length},
        {"offset one past the length", -2, 0, length + 1, false, 5},
        {"negative offset", -2, 0, -1, false, 5},
        {"offset behind the pair", -2, 0, 28, true, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh document and view for each row, so that no caret or selection carries over from
        // the row before.
        ViewOnDocument v;
        ASSERT_EQ(v.doc.length(), length);
        GotoOffset(&v.view, 7, GotoClearSelection);
        GotoLineColumn(&v.view, 1, 0, GotoNoFocus);
        // The rows with line -2 go to GotoOffset instead, because -1 already has a meaning for
        // GotoLineColumn: stay on the caret's line.
        if (c.line >= -1) {
            GotoLineColumn(&v.view, c.line, c.column, GotoNoFocus);
        } else {
            EXPECT_EQ(GotoOffset(&v.view, c.offset, 0), c.accepted);
        }
        EXPECT_EQ(v.caretOffset(), c.expectedOffset);
    }
    EXPECT_FALSE(GotoOffset(nullptr, 0, 0));
    // A view that was never attached to an EditDocument is refused like a null one, even for
    // offset 0.
    QsciScintilla bare;
    EXPECT_FALSE(GotoOffset(&bare, 0, 0));
    EXPECT_FALSE(GotoLineColumnSafe(nullptr, {0, 0}, 0));
}

TEST(EditViews, CaretAndLineQueries)
{
    ViewOnDocument v;
    EXPECT_TRUE(GotoLineColumnSafe(&v.view, {4, 4}, GotoNoFocus));
    const CaretPosition caret = GetCaretLineColumn(&v.view);
    EXPECT_EQ(caret.line, 4);
    EXPECT_EQ(caret.column, 4);   // the pair counts 2
    EXPECT_EQ(GetCaretLine(&v.view), 4);
    EXPECT_EQ(GetCaretLine(nullptr), -1);
    EXPECT_EQ(GetCaretLineColumn(nullptr).line, 0);
    EXPECT_EQ(GetLineStartOffset(&v.doc, 3), 13);
    EXPECT_EQ(GetLineStartOffset(&v.doc, 5), -1);
    EXPECT_EQ(GetLineStartOffset(nullptr, 0), -1);
    int out = 0;
    EXPECT_TRUE(NormalizeCaretOffset(&v.doc, 23, out));
    EXPECT_EQ(out, 23);
    EXPECT_TRUE(SetTopLineSafe(&v.view, 2, 0));
    EXPECT_FALSE(SetTopLineSafe(&v.view, -1, 0));
    EXPECT_FALSE(SetTopLineSafe(nullptr, 1, 0));
}

TEST(EditViews, NormalizeSelectionTurnsABackwardSelectionForward)
{
    ViewOnDocument v;
    // The suffixes choose the SendScintilla overload that takes two numbers. Both positions lie
    // before the surrogate pair, so here bytes and UTF-16 units agree.
    v.view.SendScintilla(Sci::SCI_SETSEL, 12UL, 6L);   // anchor 12, caret 6
    NormalizeSelection(&v.view);
    EXPECT_EQ(v.view.SendScintilla(Sci::SCI_GETANCHOR), 6);
    EXPECT_EQ(v.view.SendScintilla(Sci::SCI_GETCURRENTPOS), 12);
    v.view.SendScintilla(Sci::SCI_SETSEL, 2UL, 4L);    // already forward
    NormalizeSelection(&v.view);
    EXPECT_EQ(v.view.SendScintilla(Sci::SCI_GETANCHOR), 2);
    NormalizeSelection(nullptr);
}

TEST(EditViews, SetLineMarkReplacesItsMarker)
{
    EditDocument doc;
    doc.setText(Text);
    SetLineMark(&doc.bookmarks(), 2, 1);
    SetLineMark(&doc.bookmarks(), 2, 3);
    EXPECT_EQ(doc.bookmarks().count(), 1u);
    EXPECT_EQ(doc.bookmarks().kindAtLine(2), 3);
    EXPECT_EQ(GetMarkLine(&doc.bookmarks(), u"line2"), 2);
    // The new line at the top pushes the marked line from 2 to 3. The name is still "line2", so a
    // lookup has to return the present line and not the number in the name.
    doc.insertText(0, u"new\n");
    EXPECT_EQ(GetMarkLine(&doc.bookmarks(), u"line2"), 3);
    // An unknown name and a null list both give 0, not the -1 that GetCaretLine returns for a null
    // view.
    EXPECT_EQ(GetMarkLine(&doc.bookmarks(), u"line9"), 0);
    EXPECT_EQ(GetMarkLine(nullptr, u"line2"), 0);
    SetLineMark(&doc.bookmarks(), 99, 1);   // refused: ignored
    EXPECT_EQ(doc.bookmarks().count(), 1u);
}

// The whole font name decides, whatever its case: "courier new" and "Courier" get different
// glyphs. In these rows the strikeout tab drawing goes with a tail that differs from the head, and
// the long arrow with a tail equal to it. The smaller space size of 1 appears only with the space
// glyph "#$B7".
TEST(EditViews, GlyphsByFontNameInAnyCase)
{
    struct Case {
        const char16_t* font;
        const char16_t* tail;
        const char16_t* head;
        const char16_t* space;
        long tabDrawMode;
        long spaceSize;
    };
    const Case cases[] = {
        {u"courier new", u"#9472", u"#9658", u"#8729", Sci::SCTD_STRIKEOUT, 2},
        {u"LUCIDA CONSOLE", u"#9472", u"#9658", u"#8729", Sci::SCTD_STRIKEOUT, 2},
        {u"Verdana", u"#8213", u"#$BB", u"#8729", Sci::SCTD_STRIKEOUT, 2},
        {u"segoe ui", u"#8213", u"#$BB", u"#8729", Sci::SCTD_STRIKEOUT, 2},
        {u"Courier", u"#$BB", u"#$BB", u"#$B7", Sci::SCTD_LONGARROW, 1},
        {u"DejaVu Sans Mono", u"#$BB", u"#$BB", u"#8729", Sci::SCTD_LONGARROW, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.font));
        const SpecialCharGlyphs g = SpecialCharGlyphsForFont(StrStoreW(c.font));
        EXPECT_EQ(std::u16string(g.tabTail), c.tail);
        EXPECT_EQ(std::u16string(g.tabHead), c.head);
        EXPECT_EQ(std::u16string(g.space), c.space);
        // A new view for each font, so that the draw mode and size read back can only come from
        // this call.
        QsciScintilla view;
        ApplySpecialCharGlyphs(&view, StrStoreW(c.font));
        EXPECT_EQ(view.SendScintilla(Sci::SCI_GETTABDRAWMODE), c.tabDrawMode);
        EXPECT_EQ(view.whitespaceSize(), c.spaceSize);
    }
}

namespace {

// A program whose master edit document holds the schemes of the built scheme files.
class EditViewsWithSchemes : public ProgramFixture {
protected:
    // The program must exist before its folders and run state can be filled. The default schemes
    // are created before the scheme files are loaded into the same list and the master document,
    // and both steps report success with 0.
    EditViewsWithSchemes()
    {
        makeProgram();
        program->folders.programFolder = StrStoreW(std::u16string_view(fromUtf8(ZORP_PROGRAM_DIR)));
        EXPECT_EQ(CreateDefaultParserSchemes(program->runState->schemes.get()), 0);
        EXPECT_EQ(LoadParserSchemes(program->runState->schemes.get(), &master), 0);
        mainWindowDocuments.master = &master;
        // While this flag is set, SetActiveControlSafe refuses to move the focus, so the tests
        // start with it cleared.
        program->runState->stateFlags &= ~volatileclass::MainWindowBuilding;
    }
    // The table of documents is global and outlives the fixture. It is emptied here, while master
    // still exists, which also drops the scratch pad pointers a test has put there.
    ~EditViewsWithSchemes() override { mainWindowDocuments = {}; }

    EditDocument master;
};

} // namespace

// The lexer comes from the document's scheme, and the read-only state and wrapping from the view's
// role. The options supply colours and tab widths, and bad widths are corrected in the options
// themselves, not just in the view.
TEST_F(EditViewsWithSchemes, AnAttachedHtmlDocumentGetsTheHtmlLexerAndTheSettingsOfItsRole)
{
    program->editorOptions->backgroundColor = 0xE0F0FF;   // 0x00BBGGRR
    program->editorOptions->tabWidth = 0;                  // invalid: back to 4 and 1
    EditDocument doc;
    SetupEditDocument(&doc, SetupDocumentHtmlScheme);
    doc.setText(u"<p class=\"a\">text</p>\n");
    EXPECT_EQ(doc.syntaxSchemeName(), u"HTML");

    QsciScintilla messages;
    // The role is set before the document is attached, and the checks that follow read the view
    // only after both steps.
    ConfigureEditView(&messages, ViewRoleMessages);
    SetViewDocument(&messages, &doc);
    EXPECT_NE(qobject_cast<QsciLexerHTML*>(messages.lexer()), nullptr);
    EXPECT_TRUE(messages.isReadOnly());
    EXPECT_EQ(messages.wrapMode(), QsciScintilla::WrapWord);
    // The option stores blue in the high byte: 0xE0F0FF is blue E0, green F0 and red FF, which
    // QColor takes in the order red, green, blue.
    EXPECT_EQ(messages.lexer()->paper(0), QColor(0xFF, 0xF0, 0xE0));
    EXPECT_EQ(messages.lexer()->color(1), QColor(0x00, 0x00, 0x80));   // tags, from HTML.xml
    EXPECT_EQ(messages.tabWidth(), 4);
    EXPECT_EQ(program->editorOptions->tabWidth, 4);
    EXPECT_EQ(program->editorOptions->indentWidth, 1);

    // A second view of another role shares the document and its lexer.
    QsciScintilla pane;
    ConfigureEditView(&pane, 0);
    SetViewDocument(&pane, &doc);
    EXPECT_NE(qobject_cast<QsciLexerHTML*>(pane.lexer()), nullptr);
    EXPECT_EQ(pane.wrapMode(), QsciScintilla::WrapNone);

    // Longer lines than the setting keep the lexer (only their rest is plain).
    doc.append(std::u16string(3000, u'x'));
    doc.setMaxLineLengthToParse(program->interfaceSettings->editorMaxLineLengthToParse);
    EXPECT_NE(qobject_cast<QsciLexerHTML*>(pane.lexer()), nullptr);
    EXPECT_NE(qobject_cast<QsciLexerHTML*>(messages.lexer()), nullptr);
}

// The same view is set up twice with opposite flags, so the second call must also undo what the
// first one switched on. Bit 0x80 of flags40 goes with the line numbers, 0x400 of flags4 with
// folding, and 0x8 of flags2V45 with visible spaces and line ends.
TEST_F(EditViewsWithSchemes, GutterAndSpecialCharactersFollowTheInterfaceFlags)
{
    QsciScintilla view;
    interfaceclass& ui = *program->interfaceSettings;
    ui.flags40 |= 0x80;
    // Bit 0x800 stays set in both halves; only the folding bit 0x400 changes between them.
    ui.flags4 = (ui.flags4 | 0x800) & ~0x400u;
    ui.flags2V45 |= 0x8;
    ApplyGutterAndTabSettings(&view, GutterAllParts);
    EXPECT_TRUE(view.marginLineNumbers(0));
    EXPECT_GT(view.marginWidth(0), 0);
    EXPECT_EQ(view.marginWidth(1), 16);
    EXPECT_EQ(view.folding(), QsciScintilla::NoFoldStyle);
    EXPECT_EQ(view.whitespaceVisibility(), QsciScintilla::WsVisible);
    EXPECT_TRUE(view.eolVisibility());
    ui.flags2V45 &= ~0x8u;
    ui.flags4 |= 0x400;
    ui.flags40 &= ~0x80u;
    ApplyGutterAndTabSettings(&view, GutterAllParts);
    EXPECT_EQ(view.marginWidth(0), 0);
    EXPECT_EQ(view.folding(), QsciScintilla::BoxedTreeFoldStyle);
    EXPECT_EQ(view.whitespaceVisibility(), QsciScintilla::WsInvisible);
}

// The saved text is a 1, the number of integers that follow, three leading values and then one
// width per column. Five columns therefore give 3 + 5 = 8.
TEST(EditViews, ColumnWidthsRoundTrip)
{
    auto makeList = [](QStandardItemModel& model) {
        model.setColumnCount(5);
        auto* list = new QTreeView();
        list->setModel(&model);
        // A stretched last section would take the remaining room in the view, and its width would
        // then not be the one set or restored.
        list->header()->setStretchLastSection(false);
        list->setSortingEnabled(true);
        // The view has no parent, so the pointer is its only owner. The model belongs to the
        // caller and must outlive the views that share it.
        return std::unique_ptr<QTreeView>(list);
    };
    QStandardItemModel model;
    auto first = makeList(model);
    const int widths[] = {120, 80, 300, 64, 90};
    for (int i = 0; i < 5; ++i) first->header()->resizeSection(i, widths[i]);
    // Saved as -3: the column counted from one, 2 + 1, with a minus sign for descending order.
    first->sortByColumn(2, Qt::DescendingOrder);
    StrStoreExW text;
    SaveColumnWidths(first.get(), text);
    EXPECT_EQ(std::u16string(text.view()), u"1,8,-3,-1,-1,120,80,300,64,90,");

    auto second = makeList(model);
    RestoreColumnWidths(second.get(), text);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(second->header()->sectionSize(i), widths[i]) << i;
    EXPECT_EQ(second->header()->sortIndicatorSection(), 2);
    EXPECT_EQ(second->header()->sortIndicatorOrder(), Qt::DescendingOrder);

    // Four integers change nothing; widths of 1024 and 5 are ignored.
    auto third = makeList(model);
    // The width a new list has by default, used to show that a column was left alone.
    const int before = third->header()->sectionSize(0);
    StrStoreExW four;
    four.setString(u"1,4,0,-1,-1,200,");
    RestoreColumnWidths(third.get(), four);
    EXPECT_EQ(third->header()->sectionSize(0), before);
    StrStoreExW odd;
    // An ignored width still uses up its place: 1024 and 5 belong to columns 0 and 1, so 77 goes
    // to column 2 and 55 to column 4.
    odd.setString(u"1,8,0,-1,-1,1024,5,77,66,55,");
    RestoreColumnWidths(third.get(), odd);
    EXPECT_EQ(third->header()->sectionSize(0), before);
    EXPECT_EQ(third->header()->sectionSize(2), 77);
    EXPECT_EQ(third->header()->sectionSize(4), 55);
}

// State 0 is normal, 1 minimized and 2 maximized. Zero is returned even when there was nothing to
// change, and -1 only for a null form in these calls.
TEST(EditViews, SetFormWindowState)
{
    QWidget form;
    form.show();
    EXPECT_EQ(SetFormWindowState(&form, 0), 0);   // normal: nothing
    EXPECT_EQ(form.windowState(), Qt::WindowNoState);
    EXPECT_EQ(SetFormWindowState(&form, 2), 0);
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(SetFormWindowState(&form, 0), 0);
    EXPECT_EQ(form.windowState(), Qt::WindowNoState);
    EXPECT_EQ(SetFormWindowState(&form, 1), 0);
    EXPECT_TRUE(form.windowState() & Qt::WindowMinimized);
    EXPECT_EQ(SetFormWindowState(nullptr, 2), -1);
}

namespace {

// The least a main window has to offer here: a real widget to enable and disable, and no edit
// views.
struct BareMainWindow : MainWindowServices {
    QWidget window;
    // Storage for engineDialogCount, which hands out a reference and so needs a variable that
    // lives as long as the object.
    int32_t dialogs = 0;
    int ShowMessageDialog(const char16_t*, const char16_t*, int, const char16_t*, JkTDInfo*) override { return 0; }
    int ShowStatusText(const char16_t*, int) override { return 1; }
    QWidget* widget() override { return &window; }
    int32_t& engineDialogCount() override { return dialogs; }
    QsciScintilla* editView(int) override { return nullptr; }
    QsciScintilla* activeEditView() override { return nullptr; }
    void WebDocumentLoaded(fileinfoextraclass*) override {}
    void ShowNoMessagesNotice(int) override {}
};

} // namespace

// Disabling reaches the main window and, once there is one, the batch wizard's window. The first
// call runs before the wizard exists to show that its absence does no harm.
TEST(EditViews, EnableMainWindowsAndTheOwnerWindow)
{
    BareMainWindow main;
    mainWindowServices = &main;
    EnableMainWindows(false);   // without a batch wizard window
    EXPECT_FALSE(main.window.isEnabled());
    RecordingBatchWizard wizard;
    EnableMainWindows(true);
    EXPECT_TRUE(main.window.isEnabled());
    EnableMainWindows(false);
    EXPECT_FALSE(wizard.window.isEnabled());
    // The window that holds the about widget is found although it has just been disabled. With 0
    // as the second argument the result is null for the same widget.
    EXPECT_EQ(GetOwnerWindowHandle(&wizard.about, 1), &wizard.window);
    EXPECT_EQ(GetOwnerWindowHandle(&main.window, 1), &main.window);
    EXPECT_EQ(GetOwnerWindowHandle(&wizard.about, 0), nullptr);
    // The global must not keep pointing at the local main window after the test. With it cleared,
    // a null widget has no main window to fall back on either.
    mainWindowServices = nullptr;
    EXPECT_EQ(GetOwnerWindowHandle(nullptr, 1), nullptr);
}

// Saving needs both the option bit 0x800000 and the ScratchPadsLoaded state; the test takes each
// away in turn. A pad that could not be written stays modified, so its text still counts as
// unsaved.
TEST_F(EditViewsWithSchemes, SaveScratchPadsWritesEachModifiedPadAndAFailureStopsNoOther)
{
    EditDocument pads[2];
    mainWindowDocuments.scratchPads[0] = &pads[0];
    mainWindowDocuments.scratchPads[1] = &pads[1];
    const fs::path folder = fs::path(configHome.folder());
    // The folders "no/such" do not exist, so writing the first pad fails. The second has a good
    // path and must still be written after that failure.
    program->editorOptions->scratchPad1File = StrStoreW(std::u16string_view(fromUtf8((folder / "no/such/pad1.txt").string())));
    program->editorOptions->scratchPad2File = StrStoreW(std::u16string_view(fromUtf8((folder / "pad2.txt").string())));
    pads[0].setText(u"first");
    pads[1].setText(u"second \u00e9");

    program->editorOptions->optionFlags |= 0x800000;
    SaveScratchPads();   // the pads were not loaded yet
    EXPECT_FALSE(fs::exists(folder / "pad2.txt"));

    program->runState->stateFlags |= volatileclass::ScratchPadsLoaded;
    SaveScratchPads();
    EXPECT_TRUE(pads[0].isModified());
    EXPECT_FALSE(pads[1].isModified());
    std::ifstream in(folder / "pad2.txt");
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file is UTF-8 without a byte order mark: the comparison covers all its bytes, and é is
    // the two bytes C3 A9.
    EXPECT_EQ(written, "second \xC3\xA9");

    // The pad was unmodified after its save, so this change is what makes it modified again. It
    // stays so because the option is now off.
    pads[1].append(u"!");
    program->editorOptions->optionFlags &= ~0x800000u;
    SaveScratchPads();
    EXPECT_TRUE(pads[1].isModified());
}

// Null widgets give -1, and a number without a hint gives an empty string. Template names are
// listed sorted and without their extension, which is matched in any case.
TEST(EditViews, ResultsTreeHintsCaptionsAndTemplates)
{
    QTreeView tree;
    EXPECT_EQ(SetupResultsTreeView(nullptr, 0, 0), -1);
    EXPECT_EQ(SetupResultsTreeView(&tree, 4, 0), 0);
    EXPECT_EQ(tree.indentation(), 19);
    EXPECT_FALSE(tree.rootIsDecorated());
    EXPECT_EQ(tree.selectionMode(), QAbstractItemView::SingleSelection);

    EXPECT_EQ(std::u16string(GetEmptyResultsHint(2)),
              u"You must first validate the document (F6 or click here) to extract the links.");
    EXPECT_EQ(std::u16string(GetEmptyResultsHint(9)), u"");

    QWidget panel;
    EXPECT_EQ(SetResultsPanelsCaption(&panel, 2), 1);
    EXPECT_EQ(panel.windowTitle(), QString("A problem occurred."));
    EXPECT_EQ(SetResultsPanelsCaption(nullptr, 0), -1);

    const char* env = std::getenv("ZORP_TEST_TMP");
    const fs::path folder = fs::path(env ? env : "/tmp") / "templates-test";
    // Files left by an earlier run would upset the count of three.
    fs::remove_all(folder);
    // A folder whose name ends like a template's must not be listed, and neither must notes.md.
    fs::create_directories(folder / "folder.txt");
    for (const char* name : {"zeta.txt", "Alpha.TXT", "beta.txt", "notes.md"}) std::ofstream(folder / name) << "x";
    PointerArrayManagerT<StrStoreExW> list;
    // The converted path is a temporary that lives until the call returns, so the pointer to its
    // characters is valid only during the call.
    ListTemplateFiles(list, fromUtf8((folder / "*").string()).c_str());
    ASSERT_EQ(list.getCount(), 3u);
    EXPECT_EQ(std::u16string(list.getPointer(0)->view()), u"Alpha");
    EXPECT_EQ(std::u16string(list.getPointer(1)->view()), u"beta");
    EXPECT_EQ(std::u16string(list.getPointer(2)->view()), u"zeta");
    fs::remove_all(folder);
}

// The focus moves only to a shown, enabled control of a given form, and not while the main window
// is being built or the program closes. Each obstacle is removed before the next is tried, so
// every refusal has a single cause.
TEST_F(EditViewsWithSchemes, FocusWaitsWhileTheMainWindowIsBuiltOrTheProgramCloses)
{
    QWidget form;
    auto* edit = new QsciScintilla(&form);
    form.show();
    QWidget hidden;
    EXPECT_EQ(SetActiveControlSafe(&form, edit), 1);
    EXPECT_EQ(SetActiveControlSafe(nullptr, edit), 0);
    EXPECT_EQ(SetActiveControlSafe(&form, &hidden), 0);
    edit->setEnabled(false);
    EXPECT_EQ(SetActiveControlSafe(&form, edit), 0);
    edit->setEnabled(true);

    program->runState->stateFlags |= volatileclass::MainWindowBuilding;
    EXPECT_EQ(SetActiveControlSafe(&form, edit), 0);
    program->runState->stateFlags &= ~volatileclass::MainWindowBuilding;
    // Stays set to the end, because the window state check below depends on it too.
    program->runState->closing = 1;
    EXPECT_EQ(SetActiveControlSafe(&form, edit), 0);
    // Maximized through Qt directly, since SetFormWindowState does nothing while closing. Its 0
    // therefore does not mean that the form was restored.
    form.showMaximized();
    EXPECT_EQ(SetFormWindowState(&form, 0), 0);   // nothing while closing
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
}

TEST(EditViews, TabRowAndShellViews)
{
    QTabBar tabs;
    // A tab that is there beforehand shows that the first setup empties the row.
    tabs.addTab("a.html");
    SetupDocumentTabControl(&tabs, TabFirstSetup);
    EXPECT_EQ(tabs.count(), 0);
    EXPECT_EQ(tabs.shape(), QTabBar::RoundedSouth);
    EXPECT_EQ(tabs.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(SetTabControlStyle(&tabs, TabOnTop), 0);
    EXPECT_EQ(tabs.shape(), QTabBar::RoundedNorth);
    EXPECT_EQ(SetTabControlStyle(&tabs, TabSlanted), 0);
    EXPECT_EQ(tabs.shape(), QTabBar::TriangularNorth);
    EXPECT_EQ(SetTabControlStyle(nullptr, 0), -1);

    QWidget panel;
    QFileSystemModel model;
    auto* list = new QTreeView(&panel);
    // The model is set before the setup call, which also changes the model's filter so that hidden
    // files are included. The list is a child of the panel, because the setup puts it into a
    // layout on its parent.
    list->setModel(&model);
    SetupShellList(list);
    EXPECT_EQ(panel.layout()->indexOf(list), 0);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(list->frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(model.filter() & QDir::Hidden);
}
