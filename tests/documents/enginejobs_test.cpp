// Engine jobs on documents: validation on the real engine, the job set-up the
// engine receives, job input from snapshots and bytes, and the document tools
// on the tool test engine (its tools answer their input; a first line of
// "#..." asks for another answer).
#include "documentfixture.h"

#include "tests/app/enginefolders.h"

#include "app/editviewsetup.h"
#include "app/enginebinding.h"
#include "app/enginewrappers.h"
#include "app/interfaceclass.h"
#include "app/toolsclass.h"
#include "documents/documentlist.h"
#include "documents/enginejobs.h"
#include "foundation/filestorew.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QCoreApplication>
#include <QWindow>

#include <optional>

namespace {

// The main window of the job tests: the current document is shown in the
// first pane, and the results summaries are counted.
class JobWindow : public DocumentWindow {
public:
    fileinfoclass* getCurrentFileInfo() override { return current; }
    // Makes the document current and shows it in one step; the tools run below with a null first
    // argument work on what was selected here. The document must not be null, since its edit
    // document is fetched at once.
    int selectTab(QTabBar*, fileinfoclass* document, int*, int) override
    {
        current = document;
        SetViewDocument(&views[0], document->editDocument.get());
        return 0;
    }
    int ShowResultsSummary(int) override
    {
        ++summaries;
        return 0;
    }

    fileinfoclass* current = nullptr;
    int summaries = 0;
};

// What the engine was given when a job ran.
struct JobSetup {
    // Each field holds one item of the job, read in recordingRunJob: kind is integer 5001, mode
    // 5004 and lineBreak 5011; target is string 8000 and sourceAddress 8004; lines are the strings
    // of item 10000.
    int32_t kind = 0, mode = 0, lineBreak = 0;
    uint32_t flags2000 = 0, flags2002 = 0;
    std::u16string target, sourceAddress;
    std::vector<std::u16string> lines;
};

// Every job run is read back before the engine runs it.
decltype(zorpDll.ZorpRunJob) engineRunJob = nullptr;
// One entry a run, in the order of the runs. The list is global, so the fixture's destructor
// empties it, and tests clear it before they count runs.
std::vector<JobSetup> jobsRun;

// A null from the engine becomes an empty string, because a u16string cannot be built from a null
// pointer.
std::u16string jobText(int32_t job, int32_t id)
{
    const char16_t* text = zorpDll.ZorpGetStringW(job, id);
    return text ? text : u"";
}

std::vector<std::u16string> jobLines(int32_t job)
{
    std::vector<std::u16string> lines;
    // Counts up until the engine returns null. An empty line is a valid pointer to an empty
    // string, so it is kept and does not end the loop.
    for (int32_t i = 0; const char16_t* line = zorpDll.ZorpGetString2W(job, 10000, i); ++i) lines.emplace_back(line);
    return lines;
}

// Has the signature of ZorpRunJob because bind() puts it in that place of the function table. It
// passes its arguments on unchanged and returns the engine's own result, so callers see no
// difference.
ZorpH recordingRunJob(ZorpWindow owner, ZorpH configuration, ZorpH job, int32_t mode)
{
    JobSetup setup;
    setup.kind = zorpDll.ZorpGetIntegerEZ(job, 5001);
    setup.mode = zorpDll.ZorpGetIntegerEZ(job, 5004);
    setup.lineBreak = zorpDll.ZorpGetIntegerEZ(job, 5011);
    setup.flags2000 = static_cast<uint32_t>(zorpDll.ZorpGetFlag(job, 2000, 0));
    setup.flags2002 = static_cast<uint32_t>(zorpDll.ZorpGetFlag(job, 2002, 0));
    setup.target = jobText(job, 8000);
    setup.sourceAddress = jobText(job, 8004);
    setup.lines = jobLines(job);
    // Stored before the engine is called, so a run that fails is recorded too.
    jobsRun.push_back(setup);
    return engineRunJob(owner, configuration, job, mode);
}

class EngineJobs : public DocumentFixture {
protected:
    // Takes the recorder out of the function table again, since zorpDll outlives the fixture. The
    // pointer is still null when a test never got through bind(), and null must not be written
    // into the table.
    ~EngineJobs() override
    {
        if (engineRunJob) zorpDll.ZorpRunJob = engineRunJob;
        engineRunJob = nullptr;
        jobsRun.clear();
        if (prg) prg->runState->deleteDocuments(volatileclass::DeleteOpenDocuments);
    }

    // Binds the engine file (the built engine when empty); every run is recorded.
    void bind(const std::string& engineFile = "")
    {
        // Only the program folder differs between the built engine and a test engine; the loading
        // below is the same for both.
        setProgramFolder(engineFile.empty() ? builtEngineFolder()
                                            : programFolderWith(configHome.folder(), engineFile,
                                                                "libzorpvalidatorV140.so"));
        // A failed ASSERT leaves bind() only, not the test that called it.
        ASSERT_EQ(prg->runState->loadDLL(nullptr, 0), 0);
        ASSERT_GE(prg->runState->getConfigHandle(), 0);
        // Saved after loading has filled the table and before the entry is replaced. In the other
        // order engineRunJob would point to recordingRunJob, which would then call itself without
        // end.
        engineRunJob = zorpDll.ZorpRunJob;
        zorpDll.ZorpRunJob = recordingRunJob;
        // Counted once the configuration handle exists, so later comparisons see only what jobs
        // and results add.
        handlesAtStart = zorpDll.ZorpGetNumberOfHandles();
    }

    // A document of the list with the text, shown as the current one; a path
    // gives it a file (not written).
    fileinfoclass* open(const std::u16string& text, const std::u16string& path = u"")
    {
        DocumentList* list = GetDocumentList(*prg->runState);
        auto* record = new fileinfoclass(list);
        // The record stays with the list, and the fixture's destructor deletes the open documents,
        // so a test must not delete what open() returns.
        list->addPointer(record);
        record->editDocument->setText(text);
        // setText can be undone, so the history and the modified mark are reset to make the
        // document look freshly loaded. Later checks of isModified depend on this.
        record->editDocument->clearUndoHistory();
        record->editDocument->setModified(false);
        if (!path.empty()) {
            record->path.setString(path.c_str());
            record->hasFile = 1;
        }
        // Runs after the path is set because the path takes part in the decision: in the job table
        // below the same HTML text becomes a style sheet job or a script job through its file
        // name.
        record->updateFileType();
        window.selectTab(nullptr, record, nullptr, 0);
        return record;
    }

    static std::vector<std::u16string> linesOf(const EditDocument& document)
    {
        std::vector<std::u16string> lines;
        for (int i = 0; i < document.lineCount(); ++i) lines.push_back(document.line(i));
        return lines;
    }

    // Without any status the result is empty and compares unequal to each expected pair, where
    // back() on an empty list would be undefined.
    std::optional<std::pair<std::u16string, int>> lastStatus() const
    {
        if (window.statusTexts.empty()) return std::nullopt;
        return window.statusTexts.back();
    }

    // No job or result handle is left: only the configuration's and the documents' own.
    void expectHandlesBack(int extra = 0) const
    {
        // extra is the number of handles still meant to be held, such as 1 while a document keeps
        // its validation result.
        EXPECT_EQ(zorpDll.ZorpGetNumberOfHandles(), handlesAtStart + extra);
    }

    JobWindow window;
    int32_t handlesAtStart = 0;
};

constexpr int Red = MainWindowServices::StatusRed;
constexpr int Green = MainWindowServices::StatusGreen;

// The b element is not closed and the image has no alternative text, which gives the validator
// something to report. The text has five lines.
const char16_t* const FaultyPage = u"<!DOCTYPE html>\n<html><head><title>t</title></head>\n"
                                   u"<body><p>one<b>two</p>\n<img src=\"a.png\">\n</body></html>";

} // namespace

TEST_F(EngineJobs, ValidationAttachesTheResultAndBuildsTheOutputDocument)
{
    bind();
    const std::string path = file("page.html");
    writeBytes(path, toUtf8(FaultyPage));
    fileinfoclass* page = open(FaultyPage, fromUtf8(path));
    // open() has already worked out a type, so the type and the results flag are reset here; the
    // checks after the validation then show that the validation set them.
    page->fileType = 0;
    page->flags &= ~fileinfoclass::NewResults;

    ASSERT_EQ(ValidateDocument(page, ValidateOwnMode, 0), 0);
    ASSERT_GE(page->resultHandle, 0);
    // Only the sum of the two counts is checked, so the test does not depend on which of them the
    // engine books a fault under.
    EXPECT_GT(zorpDll.ZorpGetIntegerEZ(page->resultHandle, 6000) + zorpDll.ZorpGetIntegerEZ(page->resultHandle, 6001), 0);
    EXPECT_TRUE(page->flags & fileinfoclass::NewResults);
    EXPECT_EQ(page->fileType, fileinfoclass::TypeHtml);
    // The start message is looked for at the front because further status texts may follow it.
    EXPECT_EQ(window.statusTexts.front(), std::make_pair(u"Validating " + fromUtf8(path) + u"...", Green));
    EXPECT_EQ(window.summaries, 1);
    EXPECT_EQ(prg->toolSettings->lastValidateToolFile.view(), fromUtf8(path));
    expectHandlesBack(1);   // the result is the document's

    // This count gives the number of lines in the output document, and item 12002 of the result
    // holds their text.
    const int32_t structureLines = zorpDll.ZorpGetIntegerEZ(page->resultHandle, 6004);
    ASSERT_GT(structureLines, 0);
    ASSERT_EQ(page->loadDLLOutputDocument(page->resultHandle, 2 | 4), 0);
    ASSERT_TRUE(page->outputDocument);
    EXPECT_EQ(page->outputDocument->lineCount(), structureLines);
    EXPECT_EQ(page->outputDocument->line(0), zorpDll.ZorpGetString2W(page->resultHandle, 12002, 0));
    EXPECT_TRUE(page->stateBits & fileinfoclass::OutputDocumentLoaded);
    EXPECT_EQ(linesOf(*page->editDocument).size(), 5u);   // flag 4 leaves the text alone

    // The message export of the result, one entry a text.
    FileStoreW exported;
    // Returns 0 when the lines were read, -1 without a store to put them in and -2 for a handle
    // that is not valid.
    EXPECT_EQ(readJobOutputLines(page, &exported, page->resultHandle, 1), 0);
    EXPECT_GT(exported.getLineCount(), 0u);
    EXPECT_EQ(readJobOutputLines(page, nullptr, page->resultHandle, 1), -1);
    EXPECT_EQ(readJobOutputLines(page, &exported, -1, 1), -2);

    // Also frees the result handle: the count was one above the start before this call and must be
    // back at the start after it.
    page->clearResults(1);
    EXPECT_FALSE(page->outputDocument);
    expectHandlesBack();
}

TEST_F(EngineJobs, AValidationThatKeepsTheFileTypeSetsNoLexerAndLaysOutNothingOffScreen)
{
    bind();
    // A page far taller than the view, wrapped, with a long line near its end.
    std::u16string text = u"<!DOCTYPE html>\n<html><head><title>t</title></head>\n<body>\n";
    // With this many lines in a view 300 pixels high, the end of the page lies far outside what is
    // painted.
    constexpr int ShortLines = 20000;
    for (int i = 0; i < ShortLines; ++i) text += u"<p>A short line.</p>\n";
    const int longLine = ShortLines + 3;
    text += u"<p>" + std::u16string(5000, u'x') + u"</p>\n</body></html>\n";
    QsciScintilla& view = window.views[0];
    view.setWrapMode(QsciScintilla::WrapWord);
    // At a width of 400 pixels the 5000 characters of the long line need several rows as soon as
    // the line is laid out.
    view.resize(400, 300);
    // The window has to be exposed before the repaint below can really paint, and it is painting
    // that colours and wraps the visible text.
    view.show();
    while (!view.windowHandle() || !view.windowHandle()->isExposed()) QCoreApplication::processEvents();
    fileinfoclass* page = open(text, file16("page.html"));
    // The HTML scheme names the HTML lexer.
    page->editDocument->syntaxSchemes().add(u"HTML")->lexer = u"HTML";
    // open() set the type before the scheme had its lexer, so this second call is what brings the
    // lexer to the view.
    page->updateFileType();
    // Paints at once, so that colouring and wrapping of the visible part are done before the state
    // is noted.
    view.viewport()->repaint();
    // SCI_VISIBLEFROMDOCLINE gives the display row at which a document line starts, so the
    // distance to the next line is the number of rows the line takes. A line not yet laid out
    // counts as one row.
    auto longLineLaidOut = [&] {
        auto row = [&](int line) { return view.SendScintilla(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(line)); };
        return row(longLine + 1) - row(longLine) > 1;
    };
    const QsciLexer* lexer = view.lexer();
    ASSERT_NE(lexer, nullptr);
    // If the long line were already wrapped at this point, the same check after the validation
    // could prove nothing.
    ASSERT_FALSE(longLineLaidOut());
    // The position up to which Scintilla has coloured the text. Setting a lexer again would start
    // the colouring anew and move it.
    const long styled = view.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED);

    ASSERT_EQ(ValidateDocument(page, ValidateOwnMode, 0), 0);
    ASSERT_GE(page->resultHandle, 0);
    EXPECT_EQ(page->fileType, fileinfoclass::TypeHtml);
    EXPECT_EQ(view.lexer(), lexer) << "the view keeps its lexer";
    EXPECT_FALSE(longLineLaidOut()) << "nothing laid out again";
    EXPECT_EQ(view.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED), styled) << "nothing coloured again";
}

TEST_F(EngineJobs, TheJobSetUpByFileTypeModeAndFlags)
{
    bind();
    // The 3 differs from the mode expected in each of the other rows, so finding it in the
    // beginner row shows that the mode came from this setting.
    prg->runState->errorsAndWarningsOnlyIndex = 3;
    struct Case {
        const char16_t* path;   // empty: untitled
        int mode, flags;
        bool beginner;
        int32_t kind, mode5004;
        // Bits in set2000 must be on and bits in clear2000 off; the rest of the word is not
        // checked. set2002 is the expected value of bit 0x20 alone.
        uint32_t set2000, clear2000, set2002;
        const char16_t* target;
    };
    // These three bits, together 0xE000, are expected in each row.
    const uint32_t always = 0x4000 | 0x8000 | 0x2000;
    // The first two rows differ only in the beginner setting, which turns on 0x100000 and changes
    // the mode from 0 to 3. For the style sheet, ValidateLinksOnly gives a job of kind 8 where
    // mode 1 gives kind 10. A flag whose name says Clear takes a bit out that the untitled page
    // has by default.
    const Case cases[] = {
        {u"", ValidateOwnMode, 0, false, 6, 0, always | 0x40000, 0x100000, 0, u"[Untitled]"},
        {u"", ValidateOwnMode, 0, true, 6, 3, always | 0x100000, 0, 0, u"[Untitled]"},
        {u"/w/site/a.html", 2, ValidateSetBit2002x20 | ValidateClearBit40000, false, 6, 2, always, 0x40000, 0x20,
         u"/w/site/a.html"},
        {u"/w/site/s.css", 1, ValidateSetBit40000000, false, 10, 1, always | 0x40000000, 0, 0, u"/w/site/s.css"},
        {u"/w/site/s.css", ValidateLinksOnly, 0, false, 8, 0, always, 0, 0, u"/w/site/s.css"},
        {u"/w/site/code.js", 0, 0, false, 14, 0, always, 0, 0, u"/w/site/code.js"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.path) + " mode " + std::to_string(c.mode));
        // The bit is set or cleared in each round, so no row inherits the setting of the row
        // before it.
        if (c.beginner) prg->interfaceSettings->flags3 |= 0x800u;
        else prg->interfaceSettings->flags3 &= ~0x800u;
        fileinfoclass* document = open(u"<p>one</p>\n\ntwo", c.path);
        jobsRun.clear();
        // The return value is not looked at, because this test is about the job that went in.
        ValidateDocument(document, c.mode, c.flags | ValidateQuiet);
        ASSERT_EQ(jobsRun.size(), 1u);
        const JobSetup& job = jobsRun[0];
        EXPECT_EQ(job.kind, c.kind);
        EXPECT_EQ(job.mode, c.mode5004);
        EXPECT_EQ(job.flags2000 & c.set2000, c.set2000);
        EXPECT_EQ(job.flags2000 & c.clear2000, 0u);
        EXPECT_EQ(job.flags2002 & 0x20, c.set2002);
        EXPECT_EQ(job.target, c.target);
        // The empty second line has to reach the engine, or the line numbers of its messages would
        // not match the document.
        EXPECT_EQ(job.lines, (std::vector<std::u16string>{u"<p>one</p>", u"", u"two"}));
        EXPECT_EQ(job.lineBreak, getLineBreakCode(document));
        // A mode given as a number from 0 up is remembered in the document as info 4. For a
        // negative mode nothing is checked.
        if (c.mode >= 0) EXPECT_EQ(document->getInfo(4), c.mode);
    }
    EXPECT_TRUE(window.statusTexts.empty());   // quiet
    EXPECT_EQ(window.summaries, 0);
}

TEST_F(EngineJobs, RefusedValidationAndRevalidation)
{
    bind(ZORP_TEST_ENGINE_REFUSING);
    fileinfoclass* page = open(FaultyPage);
    // This engine loads normally but the validation ends with -3, and the document is left without
    // a result. A null document gives -7 instead.
    EXPECT_EQ(ValidateDocument(page, 0, 0), -3);
    EXPECT_EQ(lastStatus(), std::make_pair(std::u16string(u"Validation failed."), Red));
    EXPECT_LT(page->resultHandle, 0);
    EXPECT_EQ(ValidateDocument(nullptr, 0, 0), -7);
    expectHandlesBack();

    // Nothing validated yet.
    EXPECT_EQ(RevalidateLastDocument(), 1);
    // An ASSERT, because the lines below read the first entry of the list.
    ASSERT_EQ(window.dialogs.size(), 1u);
    EXPECT_EQ(window.dialogs[0].text, u"There is no previous document to validate. Please validate a document first.");
    EXPECT_EQ(window.dialogs[0].caption, u"Zorp: No Previous Document");
    EXPECT_EQ(window.dialogs[0].instruction, u"Validate a document first.");
    EXPECT_EQ(window.dialogs[0].flags, MainWindowServices::MessageInformation);
}

TEST_F(EngineJobs, RevalidationValidatesTheLastFileByPath)
{
    bind();
    const std::string path = file("last.html");
    writeBytes(path, toUtf8(FaultyPage));
    // Setting the path by hand spares a first validation; RevalidateLastDocument takes the file
    // from here.
    prg->toolSettings->lastValidateToolFile.setString(fromUtf8(path).c_str());
    EXPECT_EQ(RevalidateLastDocument(), 0);
    ASSERT_EQ(jobsRun.size(), 1u);
    EXPECT_EQ(jobsRun[0].kind, 6);
    EXPECT_EQ(jobsRun[0].mode, 0);
    EXPECT_EQ(jobsRun[0].target, fromUtf8(path));
    // All of the bits 0x800, 0x10 and 0x2 must be on, which add up to 0x812. The job names the
    // file and carries no lines, so the text does not come from an open document.
    EXPECT_EQ(jobsRun[0].flags2000 & 0x812u, 0x812u);
    EXPECT_TRUE(jobsRun[0].lines.empty());
    // The path is put in dragDropFile and is still there after the run.
    EXPECT_EQ(prg->runState->dragDropFile.view(), fromUtf8(path));
    EXPECT_EQ(window.statusTexts.front(), std::make_pair(u"Validating " + fromUtf8(path) + u"...", Green));
    expectHandlesBack();   // the result of a file is freed
}

TEST_F(EngineJobs, InputTextByCharset)
{
    bind();
    struct Case {
        std::string bytes;
        // Null means that no charset was declared, and the bytes themselves have to decide.
        const char16_t* charset;
        // -1 is expected where no particular code page is set for the job.
        int32_t codePage;   // 5008
        std::vector<std::u16string> lines;
    };
    const std::string utf8Mark = "\xEF\xBB\xBF";
    // Strings with a NUL inside are built with a length, as a plain literal would stop at the
    // first NUL. A declared utf-16 without a mark is read as big-endian, 1201. Without a charset a
    // byte order mark, an XML declaration or valid UTF-8 decides, and plain ASCII sets no code
    // page. A final line break opens no further line. With 65535 letters in front, C3 is the last
    // byte of the first 65536 and A9 the first byte after them; in the next row CR and LF are
    // parted the same way and must still count as one break.
    const Case cases[] = {
        {utf8Mark + "h\xC3\xA9\r\nb", u"UTF-8", 65001, {u"h\u00e9", u"b"}},
        {utf8Mark + "x", u"uTf-8", 65001, {u"x"}},
        {"h\xC3\xA9", u"utf-8", 65001, {u"h\u00e9"}},
        {utf8Mark + "x", u"utf8", -1, {u"\u00ef\u00bb\u00bfx"}},   // not in the charset table: ANSI
        {"\xE9", u"iso-8859-1", 28591, {u"\u00e9"}},
        {std::string("\xFF\xFE" "a\0\n\0b\0", 8), u"utf-16", 1200, {u"a", u"b"}},
        {std::string("\xFE\xFF\0a", 4), u"UTF-16", 1201, {u"a"}},
        {std::string("\0a\0b", 4), u"utf-16", 1201, {u"ab"}},
        {"caf\xC3\xA9\nx", nullptr, 65001, {u"caf\u00e9", u"x"}},
        {utf8Mark + "x", nullptr, 65001, {u"x"}},
        {std::string("\xFF\xFE" "a\0", 4), nullptr, 1200, {u"a"}},
        {"<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n\x8A", nullptr, 1250,
         {u"<?xml version=\"1.0\" encoding=\"windows-1250\"?>", u"\u0160"}},
        {"plain\n", nullptr, -1, {u"plain"}},
        // Every kind of line break ends a line; a line ends at a NUL.
        {"a\rb\n\r\nc\r", u"utf-8", 65001, {u"a", u"b", u"", u"c"}},
        {std::string("x\0y\n\n", 5), u"utf-8", 65001, {u"x", u""}},
        // A large page goes in pieces of 64 KiB: a character, a line break and
        // a line cut at its NUL, each across the end of a piece.
        {std::string(65535, 'a') + "\xC3\xA9\nz", u"utf-8", 65001, {std::u16string(65535, u'a') + u"\u00e9", u"z"}},
        {std::string(65535, 'c') + "\r\nd", u"utf-8", 65001, {std::u16string(65535, u'c'), u"d"}},
        {std::string(100, 'a') + '\0' + std::string(70000, 'y') + "\nend", u"utf-8", 65001,
         {std::u16string(100, u'a'), u"end"}},
        // So do pages of one byte a character; read as ANSI, the text ends at
        // its first NUL, wherever that stands.
        {std::string(70000, 'x') + "\xE9", u"iso-8859-1", 28591, {std::u16string(70000, u'x') + u"\u00e9"}},
        {std::string(70000, 'q') + "\nr" + '\0' + "s\nt", nullptr, -1, {std::u16string(70000, u'q'), u"r"}},
    };
    for (const Case& c : cases) {
        // Only the first 40 bytes go into the trace, since some rows hold more than 65000.
        SCOPED_TRACE(c.bytes.substr(0, 40));
        const int32_t job = GetNewHandle(NewJobHandle);
        // The call takes ownership of its bytes, so it is given a copy and the row stays whole for
        // the comparison.
        SetJobInputText(std::make_unique<std::string>(c.bytes), job, c.charset, 0);
        // Integer 5000 is 2 once text was set. The null input after the loop leaves it at 0.
        EXPECT_EQ(zorpDll.ZorpGetIntegerEZ(job, 5000), 2);
        EXPECT_EQ(zorpDll.ZorpGetIntegerEZ(job, 5008), c.codePage);
        // The lines are read from the job itself; no run is needed to see how the bytes were
        // divided.
        EXPECT_EQ(jobLines(job), c.lines);
        FreeHandle(job, 0);
    }
    const int32_t job = GetNewHandle(NewJobHandle);
    SetJobInputText(nullptr, job, u"utf-8", 0);
    EXPECT_EQ(zorpDll.ZorpGetIntegerEZ(job, 5000), 0);
    FreeHandle(job, 0);
    expectHandlesBack();
}

TEST_F(EngineJobs, TheJobGetsTheSnapshotNotLaterEdits)
{
    bind();
    fileinfoclass* document = open(u"one\ntwo");
    // Taken before the edit and kept in a variable, because the job set-up receives only a raw
    // pointer to it.
    const EditDocumentSnapshotPtr snapshot = document->editDocument->takeSnapshot();
    document->editDocument->setText(u"changed");
    const int32_t job = GetNewHandle(NewJobHandle);
    // The text comes from the snapshot, while the document passed beside it supplies the line
    // break code checked below.
    SetJobInputFromDocument(snapshot.get(), job, document);
    EXPECT_EQ(jobLines(job), (std::vector<std::u16string>{u"one", u"two"}));
    EXPECT_EQ(zorpDll.ZorpGetIntegerEZ(job, 5011), getLineBreakCode(document));
    FreeHandle(job, 0);
}

TEST_F(EngineJobs, ToolOutputBecomesTheNewVersionInOneUndoAction)
{
    bind(ZORP_TEST_ENGINE_TOOLS);
    struct Case {
        const char16_t* firstLine;
        int32_t codePage;
        bool mark;
    };
    // The first line asks the test engine to answer with this code page and, with "bom", a byte
    // order mark. It is also ordinary text of the document, so it comes back with the other lines.
    for (const Case& c : {Case{u"#codepage 1252 bom", 1252, true}, Case{u"#codepage 65001", 65001, false}}) {
        SCOPED_TRACE(toUtf8(c.firstLine));
        fileinfoclass* old = open(std::u16string(c.firstLine) + u"\n<P>Two</P>\nthree", u"/w/site/t.html");
        DocumentList* list = old->documentList;
        // Noted before the run, because the new version has to stand at the same index afterwards.
        const int at = list->findIndex(old);
        window.views[0].setCursorPosition(1, 3);
        window.statusTexts.clear();

        // With a null first argument the tool takes the window's current document, which open()
        // has just selected.
        ASSERT_EQ(RunToolOnDocument(nullptr, 1, ToolTakeOutput), 0);
        fileinfoclass* shown = list->getPointer(static_cast<unsigned>(at));
        ASSERT_NE(shown, old);
        EXPECT_EQ(window.current, shown);
        // The new version now holds the old one, which belongs to no list any more. That is why
        // the old pointer can still be read in the checks that follow.
        EXPECT_EQ(shown->previousVersion.get(), old);
        EXPECT_EQ(old->documentList, nullptr);
        EXPECT_EQ(old->majorChangeName.view(), u"Quick Lowercase Tags");
        EXPECT_EQ(linesOf(*shown->editDocument), linesOf(*old->editDocument));
        EXPECT_EQ(shown->editDocument->codePage(), c.codePage);
        EXPECT_EQ(shown->codePageToUse, c.codePage);
        EXPECT_EQ(shown->preambleToUse, c.mark);
        EXPECT_EQ(shown->diskPreamble, c.mark);
        EXPECT_EQ(shown->editDocument->byteOrderMark(), c.mark);
        // The new version counts as changed but its own undo history is empty; the way back is the
        // previous version it holds.
        EXPECT_TRUE(shown->editDocument->isModified());
        EXPECT_FALSE(shown->editDocument->canUndo());
        EXPECT_EQ(shown->path.view(), u"/w/site/t.html");
        int line = 0, index = 0;
        window.views[0].getCursorPosition(&line, &index);
        EXPECT_EQ(std::make_pair(line, index), std::make_pair(1, 3));   // the view keeps its place
        EXPECT_EQ(lastStatus(), std::make_pair(std::u16string(u"Quick Lowercase Tags processing completed successfully."),
                                               Green));
        expectHandlesBack();
    }
}

TEST_F(EngineJobs, ToolAnswersThatChangeNothing)
{
    bind(ZORP_TEST_ENGINE_TOOLS);
    struct Case {
        const char16_t* firstLine;
        int result;
        const char16_t* status;
        int colour;
    };
    // Whether the answer reports a failure, lacks a line or gives no line count, the outcome must
    // be the same: -7, a red status and an untouched document.
    const Case cases[] = {
        {u"#failed", -7, u"Quick Uppercase Tags processing encountered an error.", Red},
        {u"#missing-line", -7, u"Quick Uppercase Tags processing encountered an error.", Red},
        {u"#no-count", -7, u"Quick Uppercase Tags processing encountered an error.", Red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.firstLine));
        const std::u16string text = std::u16string(c.firstLine) + u"\n<p>x</p>";
        fileinfoclass* document = open(text, u"/w/a.html");
        EXPECT_EQ(RunToolOnDocument(nullptr, 2, ToolTakeOutput), c.result);
        EXPECT_EQ(window.current, document);
        // open() puts each document at the end of the list, so finding it there shows that no new
        // version was added or swapped in.
        EXPECT_EQ(document->documentList->findIndex(document), document->documentList->getCount() - 1);
        EXPECT_EQ(document->editDocument->text(), text);
        EXPECT_FALSE(document->editDocument->isModified());
        EXPECT_EQ(lastStatus(), std::make_pair(std::u16string(c.status), c.colour));
        expectHandlesBack();
    }
}

TEST_F(EngineJobs, RealToolsOnTheDocument)
{
    bind();
    fileinfoclass* old = open(u"<P CLASS=\"A\">Two</P>", u"/w/site/t.html");
    ASSERT_EQ(RunToolOnDocument(nullptr, 1, ToolTakeOutput), 0);
    ASSERT_NE(window.current, old);
    // The names of the tag and the attribute are lowered, while the attribute's value "A" keeps
    // its case.
    EXPECT_EQ(window.current->editDocument->text(), u"<p class=\"A\">Two</p>");
    EXPECT_EQ(window.current->previousVersion.get(), old);

    // Upper case on names that are upper case already changes nothing.
    fileinfoclass* upper = open(u"<P>X</P>", u"/w/a.html");
    // Still returns 0, since nothing went wrong. That nothing changed shows only in the status
    // text and in the current document being the same record, with no new version made.
    EXPECT_EQ(RunToolOnDocument(nullptr, 2, ToolTakeOutput), 0);
    EXPECT_EQ(window.current, upper);
    EXPECT_EQ(upper->editDocument->text(), u"<P>X</P>");
    EXPECT_EQ(lastStatus(), std::make_pair(std::u16string(u"Quick Uppercase Tags did not change anything."), Green));

    // Quoting counts its values in the status, unless told to be quiet.
    open(u"<p class=a>");
    // The text uses the singular for one value and the plural for three.
    EXPECT_EQ(RunToolOnDocument(nullptr, 11, ToolTakeOutput), 0);
    EXPECT_EQ(window.current->editDocument->text(), u"<p class=\"a\">");
    EXPECT_EQ(lastStatus(), std::make_pair(std::u16string(u"1 attribute value quoted or changed."), Green));
    open(u"<p class=a id=b title=c>");
    // Without ToolTakeOutput the values are still counted and reported. The quiet run after it
    // takes the output, and the last check then finds the quoted text.
    EXPECT_EQ(RunToolOnDocument(nullptr, 11, 0), 0);
    EXPECT_EQ(lastStatus(), std::make_pair(std::u16string(u"3 attribute values quoted or changed."), Green));
    // The number of status texts is noted because a quiet run must add none, not even a message at
    // its start.
    const std::size_t shown = window.statusTexts.size();
    EXPECT_EQ(RunToolOnDocument(nullptr, 11, ToolTakeOutput | ToolQuiet), 0);
    EXPECT_EQ(window.statusTexts.size(), shown);
    EXPECT_EQ(window.current->editDocument->text(), u"<p class=\"a\" id=\"b\" title=\"c\">");

    // The engine asks before Tidy runs on a style sheet; its answer declines.
    fileinfoclass* sheet = open(u"p { color: red }", u"/w/s.css");
    // Emptied first, so that an empty list afterwards proves that the declined tool never reached
    // the engine.
    jobsRun.clear();
    EXPECT_EQ(RunToolOnDocument(nullptr, 13, ToolTakeOutput), 1);
    EXPECT_EQ(lastStatus(), std::make_pair(std::u16string(u"Processing not done."), Red));
    EXPECT_TRUE(jobsRun.empty());
    EXPECT_EQ(window.current, sheet);
    EXPECT_EQ(sheet->editDocument->text(), u"p { color: red }");

    // Tidy on HTML runs, and the new version detects its code page when loaded again.
    open(u"<p>x");
    ASSERT_EQ(RunToolOnDocument(nullptr, 13, ToolTakeOutput), 0);
    EXPECT_TRUE(window.current->flags & fileinfoclass::DetectCodePageAtLoad);

    window.current = nullptr;
    // With no current document there is nothing to work on, and the tool returns -5.
    EXPECT_EQ(RunToolOnDocument(nullptr, 1, ToolTakeOutput), -5);
    // The runs that succeeded, changed nothing, were declined or had no document must all have
    // given their handles back.
    expectHandlesBack();
}

TEST_F(EngineJobs, FillingADocumentFromAJob)
{
    bind(ZORP_TEST_ENGINE_TOOLS);
    // A result of the lines given, or of none.
    auto resultOf = [](const std::vector<std::u16string>& lines) {
        // Builds a job by hand: each call for string 8002 adds one line. The result has a handle
        // of its own, so the job can be freed at once, and the caller frees the result.
        const int32_t job = GetNewHandle(NewJobHandle);
        SetInteger(job, 5001, 1);
        SetInteger(job, 5003, 0);
        for (const auto& line : lines) SetStringW(job, 8002, line.c_str());
        const int32_t result = RunJob(nullptr, prg->runState->getConfigHandle(), job, 0);
        FreeHandle(job, 0);
        return result;
    };
    EditDocument document;
    // Leaves an undo step behind on purpose; the loop below checks that it is still there after
    // each failed fill.
    document.setText(u"keep\nthis");
    for (const char16_t* first : {u"#failed", u"#no-count", u"#missing-line"}) {
        const int32_t result = resultOf({first, u"x"});
        EXPECT_FALSE(FillDocumentFromJob(&document, nullptr, result)) << toUtf8(first);
        EXPECT_EQ(document.text(), u"keep\nthis");
        EXPECT_TRUE(document.canUndo());   // a failed job leaves even the undo history alone
        FreeHandle(result, 0);
    }
    // A job without lines is a success and not a failure: the document is emptied and its undo
    // history goes with the old text.
    int32_t result = resultOf({});
    EXPECT_TRUE(FillDocumentFromJob(&document, nullptr, result));
    EXPECT_EQ(document.length(), 0);
    EXPECT_FALSE(document.canUndo());
    // A null document is refused with false, even though this result was good a moment ago.
    EXPECT_FALSE(FillDocumentFromJob(nullptr, nullptr, result));
    FreeHandle(result, 0);
    result = resultOf({u"#codepage 1250", u"b"});
    EXPECT_TRUE(FillDocumentFromJob(&document, nullptr, result));
    // The lines are joined with the document's own line break, so the expected text is built from
    // lineBreakText() and not from a fixed character.
    EXPECT_EQ(document.text(), u"#codepage 1250" + std::u16string(document.lineBreakText()) + u"b");
    EXPECT_EQ(document.codePage(), 1250);
    FreeHandle(result, 0);
    expectHandlesBack();
}

TEST_F(EngineJobs, ProcessTextAndThePreviewCopyPass)
{
    bind(ZORP_TEST_ENGINE_TOOLS);
    EditDocument text;
    text.setText(u"a\nb");
    // The last argument arrives as the kind of the job and the path as its target; the text is
    // then replaced by the engine's answer, here again two lines.
    EXPECT_EQ(ProcessTextByEngine(nullptr, &text, u"/w/copy.html", 16), 0);
    ASSERT_EQ(jobsRun.size(), 1u);
    EXPECT_EQ(jobsRun[0].kind, 16);
    EXPECT_EQ(jobsRun[0].target, u"/w/copy.html");
    EXPECT_EQ(text.lineCount(), 2);
    text.setText(u"#failed\nb");
    // The target may be null. A failed answer gives -7 and the text stays as it was.
    EXPECT_EQ(ProcessTextByEngine(nullptr, &text, nullptr, 16), -7);
    EXPECT_EQ(text.text(), u"#failed\nb");
    expectHandlesBack();

    // The preview copy passes through the engine only with mapping on and internal links mapped.
    fileinfoclass* page = open(u"<a href=\"x.html\">x</a>", fromUtf8(file("page.html")));
    struct Case {
        uint32_t flags5;
        bool passed;
    };
    for (const Case& c : {Case{0x400, true}, Case{0xC00, false}, Case{0, false}}) {
        // Both bits are cleared before the row's value goes in, so nothing else in the setting
        // changes. The copy passes through the engine with 0x400 alone, but not with 0x800 added
        // or with neither bit.
        prg->interfaceSettings->flags5 = (prg->interfaceSettings->flags5 & ~0xC00u) | c.flags5;
        jobsRun.clear();
        ASSERT_EQ(page->saveFile(nullptr, -1, false, fileinfoclass::SavePreviewCopy), 0);
        ASSERT_EQ(jobsRun.size(), c.passed ? 1u : 0u) << c.flags5;
        if (c.passed) {
            EXPECT_EQ(jobsRun[0].kind, 16);
            EXPECT_EQ(jobsRun[0].target, page->previewCopyPath.view());
        }
        // The copy is the same with and without the engine, because this engine returns its input.
        // It starts with the UTF-8 byte order mark in each case.
        EXPECT_EQ(readBytes(toUtf8(page->previewCopyPath.view())), "\xEF\xBB\xBF<a href=\"x.html\">x</a>");
    }
    expectHandlesBack();
}

TEST_F(EngineJobs, AnUnreadableFileEndsTheJobWithTheEnginesReport)
{
    bind(ZORP_TEST_ENGINE_TOOLS);
    fileinfoclass* page = open(u"<p>kept</p>", u"/w/kept.html");
    // Only the path is made; the file is not written, so the engine finds nothing to read there.
    const std::u16string gone = fromUtf8(file("gone.html"));
    prg->toolSettings->lastValidateToolFile.setString(gone.c_str());
    // Returns 0 although the file could not be read; the failure shows in the red status and in
    // the one report counted below.
    EXPECT_EQ(RevalidateLastDocument(), 0);
    EXPECT_EQ(lastStatus(), std::make_pair(std::u16string(u"Validation failed."), Red));
    // Adds up both places a message can appear in, so the test does not depend on which of them
    // shows it.
    EXPECT_EQ(boxes.shown.size() + window.dialogs.size(), 1u);   // "ZorpRunJob() failed."

    prg->runState->dragDropFile.setString(gone.c_str());
    // Here the same unreadable file is reported by the return value as well, -3, and a second
    // message joins the first.
    EXPECT_EQ(RunToolOnDocument(nullptr, 1, ToolOnDragDropFile), -3);
    EXPECT_EQ(lastStatus(), std::make_pair(std::u16string(u"Processing not done."), Red));
    EXPECT_EQ(boxes.shown.size() + window.dialogs.size(), 2u);
    // ToolOnDragDropFile works on the file, so the open page stays current with its text
    // unchanged, even though it was selected all along.
    EXPECT_EQ(window.current, page);
    EXPECT_EQ(page->editDocument->text(), u"<p>kept</p>");

    // A converted file becomes the last tool file; the document is not touched.
    const std::string there = file("there.txt");
    writeBytes(there, "a\r\nb");
    prg->runState->dragDropFile.setString(fromUtf8(there).c_str());
    jobsRun.clear();
    EXPECT_EQ(RunToolOnDocument(nullptr, 5, ToolOnDragDropFile | ToolQuiet), 0);
    ASSERT_EQ(jobsRun.size(), 1u);
    EXPECT_EQ(jobsRun[0].target, fromUtf8(there));
    // The same bits as when a file is validated by its path.
    EXPECT_EQ(jobsRun[0].flags2000 & 0x812u, 0x812u);
    EXPECT_EQ(prg->toolSettings->lastToolFile.view(), fromUtf8(there));
    EXPECT_EQ(window.current, page);
    expectHandlesBack();
}
