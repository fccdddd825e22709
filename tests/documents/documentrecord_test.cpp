// The document record: names, file type, results, state and versions.
#include "documentfixture.h"

#include "tests/app/enginefolders.h"
#include "validatefile.h"

#include "app/enginebinding.h"
#include "app/enginewrappers.h"
#include "app/interfaceclass.h"
#include "app/prgconfigclass.h"
#include "documents/documentlist.h"

#include <sys/stat.h>

namespace {

// Checks a document record by itself, without tab rows. The tests fill its path, hasFile and
// editDocument fields directly, call one method and compare the answer, often from a table of
// cases. Tests that need validation results call bindEngine first, because result handles come
// from the engine. A handle passed to setHandle then belongs to the record, which frees it when it
// is replaced. Settings such as editorOptions and interfaceSettings are shared with the code under
// test, so a test sets the bits it depends on before calling.
class DocumentRecord : public DocumentFixture {
protected:
    // Sets the program folder before loadDLL, so that the load runs with the built engine's folder
    // in place. A failed ASSERT returns from this helper, not from the test that called it.
    void bindEngine()
    {
        setProgramFolder(builtEngineFolder());
        ASSERT_EQ(prg->runState->loadDLL(nullptr, 0), 0);
        ASSERT_GE(prg->runState->getConfigHandle(), 0);
    }

    // The result of validating the file.
    int32_t validate(const std::string& path) { return validateFile(path); }

    // The output starts as "old", so a case that expects an empty name also proves that getName
    // clears what the caller passed in.
    static std::u16string name(const fileinfoclass& r, unsigned flags)
    {
        StrStoreW out(u"old");
        r.getName(out, flags);
        return std::u16string(out.view());
    }

    // As a member of the derived class it is built after the fixture has made the program and
    // destroyed before the fixture's own members.
    DocumentWindow window;
};

} // namespace

TEST_F(DocumentRecord, GetNameTable)
{
    fileinfoclass onDisk(nullptr);
    onDisk.path.setString(u"/home/ann/site/page.en.html");
    onDisk.hasFile = 1;
    fileinfoclass untitled(nullptr);
    fileinfoclass source(nullptr);
    source.setWebBrowserSource(true);
    // With 0x2 | 0x8 this address comes back as a local path: the file scheme is dropped and %20
    // becomes a space.
    source.setBrowserUrl(u"file:///srv/my%20www/index.html", 1);
    fileinfoclass modified(nullptr);
    modified.path.setString(u"/tmp/a.css");
    modified.hasFile = 1;
    // Setting text without saving leaves the document modified, which is what adds the two stars
    // to its display name.
    modified.editDocument->setText(u"p {}");

    struct Case {
        const char* what;
        const fileinfoclass& record;
        unsigned flags;
        std::u16string expected;
    };
    const std::u16string temp = std::u16string(prg->runState->tempFolder.view()) + u"/";
    // Flags choose the part of the name. 0x200 wins over 0x10, so that row gives the full path and
    // not the file name. 0x400 replaces the [Untitled] placeholder with an empty string.
    const Case cases[] = {
        {"file: path", onDisk, 0x2, u"/home/ann/site/page.en.html"},
        {"file: file name", onDisk, 0x1, u"page.en.html"},
        {"file: display name", onDisk, 0x10, u"page.en.html"},
        {"file: folder", onDisk, 0x800, u"/home/ann/site"},
        {"file: extension", onDisk, 0x80, u"html"},
        {"file: 0x40 is the path", onDisk, 0x40, u"/home/ann/site/page.en.html"},
        {"0x200 becomes 0x2 | 0x8", onDisk, 0x200 | 0x10, u"/home/ann/site/page.en.html"},
        {"untitled", untitled, 0x2, u"[Untitled]"},
        {"untitled, 0x400: empty", untitled, 0x2 | 0x400, u""},
        {"untitled display name", untitled, 0x10, u"[Untitled]"},
        {"untitled file name", untitled, 0x1, u"[Untitled]"},
        {"browser source: display name", source, 0x10, u"WB Source"},
        {"browser source: address", source, 0x2 | 0x8, u"/srv/my www/index.html"},
        {"modified: **", modified, 0x10, u"a.css**"},
        {"modified, 0x100: no **", modified, 0x10 | 0x100, u"a.css"},
        {"nothing", onDisk, 0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(name(c.record, c.flags), c.expected);
    }
    // A document without a file has a name of its own in the temporary folder.
    const std::u16string own = name(untitled, 0x40);
    EXPECT_EQ(own.substr(0, temp.size()), temp);
    EXPECT_EQ(own.substr(own.size() - 5), u".html");
    // Two records without files must get different temporary names, while asking the same record
    // twice gives the same one. Otherwise two untitled documents would share a file, or one would
    // lose track of its own.
    EXPECT_NE(own, name(source, 0x40));
    EXPECT_EQ(own, name(untitled, 0x40));

    StrStoreW caption;
    onDisk.getCaption(caption, 1);
    EXPECT_EQ(caption.view(), u"\"page.en.html\"");
    // The caption still holds the quoted name from the call before, so an empty result shows that
    // argument 0 clears it.
    onDisk.getCaption(caption, 0);
    EXPECT_TRUE(caption.isEmpty());
}

// The rows fix the order of the sources. A browser source is HTML even with a .css path, and a
// known extension comes next. With an unknown extension the subtype or the option decides, else
// the type is 7, and the text is not sniffed: a.zzz containing <html> stays 7. Without a file the
// subtype goes before sniffing. A name with no extension and no option gives 10.
TEST_F(DocumentRecord, UpdateFileTypeTable)
{
    prg->editorOptions->noExtensionFileTypeId.setString(u"");
    struct Case {
        const char* what;
        const char16_t* path;       // null: no file
        const char16_t* text;
        int subtype;
        const char16_t* noExtensionOption;
        bool browserSource;
        int expected;
        // Null means that the row does not check the syntax scheme; an empty string means that no
        // scheme may be set.
        const char16_t* syntax;
    };
    const Case cases[] = {
        {"known extension", u"/w/a.css", u"", 0, nullptr, false, 11, u"CSS"},
        {"extension no case", u"/w/A.HTM", u"", 0, nullptr, false, 1, u"HTML"},
        {"unknown extension", u"/w/a.zzz", u"<html>", 0, nullptr, false, 7, u""},
        {"unknown extension, the option", u"/w/a.zzz", u"", 0, u"CSS", false, 11, u"CSS"},
        {"no extension", u"/w/Makefile", u"", 0, nullptr, false, 10, u""},
        {"no extension, the option", u"/w/Makefile", u"", 0, u"TEXTFILE", false, 8, u""},
        {"unknown extension, subtype", u"/w/a.zzz", u"", 11, nullptr, false, 11, u"CSS"},
        {"HTML sniffed", nullptr, u"<!DOCTYPE html>\n<html><body></body></html>", 0, nullptr, false, 1, u"HTML"},
        {"CSS sniffed", nullptr, u"body { color: red; }\n", 0, nullptr, false, 11, u"CSS"},
        {"JavaScript sniffed", nullptr, u"function f() {\n  var x = 1;\n}\n", 0, nullptr, false, 13, nullptr},
        {"nothing to sniff", nullptr, u"plain words", 0, nullptr, false, 7, u""},
        {"subtype before sniffing", nullptr, u"<html></html>", 11, nullptr, false, 11, u"CSS"},
        {"browser source", u"/w/a.css", u"", 0, nullptr, true, 1, u"HTML"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for each row, so that one row's option cannot decide the type in the next.
        prg->editorOptions->noExtensionFileTypeId.setString(c.noExtensionOption ? c.noExtensionOption : u"");
        fileinfoclass r(nullptr);
        if (c.path) {
            r.path.setString(c.path);
            r.hasFile = 1;
        }
        r.editDocument->setText(c.text);
        r.subtype = c.subtype;
        if (c.browserSource) r.setWebBrowserSource(true);
        r.updateFileType();
        EXPECT_EQ(r.fileType, c.expected);
        if (c.syntax) {
            EXPECT_EQ(r.editDocument->syntaxSchemeName(), c.syntax);
        }
    }
    prg->editorOptions->noExtensionFileTypeId.setString(u"");

    parserclass* scheme = nullptr;
    EXPECT_EQ(findFileTypeByName(u"", &scheme, 1), 7);
    // The lookup by name reports -1 here, whereas updateFileType turns the same situation into
    // type 10 in the Makefile row.
    EXPECT_EQ(findFileTypeByName(u"/w/README", &scheme, 1), -1) << "no option";
    // The query after the question mark does not count as part of the extension, so a.css?x=1 is
    // still CSS.
    EXPECT_EQ(findFileTypeByName(u"http://h/a.css?x=1", &scheme, 2), 11);
    EXPECT_EQ(std::u16string(scheme->shortName.view()), u"CSS");
    prg->editorOptions->noExtensionFileTypeId.setString(u"TEXTFILE");
    EXPECT_EQ(findFileTypeByName(u"/w/README", &scheme, 1), 8);
    prg->editorOptions->noExtensionFileTypeId.setString(u"");

    fileinfoclass r(nullptr);
    r.path.setString(u"/w/a.css");
    r.hasFile = 1;
    // Argument 0 returns the stored type, still 0 because nothing has computed it; argument 1
    // detects it from the path.
    EXPECT_EQ(r.getFileType(0), 0);
    EXPECT_EQ(r.getFileType(1), 11);
    EXPECT_EQ(std::u16string(r.getFileTypeName()), u"CSS");
    prg->editorOptions->optionFlags &= ~0x200000u;
    r.updateFileType();
    EXPECT_EQ(r.editDocument->syntaxSchemeName(), u"") << "syntax highlighting is off";
}

TEST_F(DocumentRecord, SetHandle)
{
    bindEngine();
    fileinfoclass r(nullptr);
    // A negative handle is stored as -1 whatever its value, and the record is not marked as having
    // new results.
    r.setHandle(-4, 0);
    EXPECT_EQ(r.resultHandle, -1);
    EXPECT_EQ(r.flags, 0u);

    const int32_t first = GetNewHandle(NewJobHandle);
    r.setHandle(first, 0);
    EXPECT_EQ(r.resultHandle, first);
    EXPECT_EQ(r.flags & fileinfoclass::NewResults, fileinfoclass::NewResults);
    EXPECT_FALSE(r.linkCheckStopped);
    EXPECT_EQ(r.fileType, 7) << "the file type is detected";

    const int32_t refused = GetNewHandle(NewJobHandle);
    // The record already has results, so with this flag it keeps them and frees the handle it was
    // offered. The caller must not use that handle afterwards. A negative return from
    // ZorpFreeHandle is the test's proof that a handle is already gone.
    r.setHandle(refused, fileinfoclass::KeepExistingHandle);
    EXPECT_EQ(r.resultHandle, first);
    EXPECT_LT(zorpDll.ZorpFreeHandle(refused, 0), 0) << "the new handle was freed";

    // Cleared first, because the earlier call had set NewResults and a second setting would not
    // show.
    r.flags = 0;
    r.setHandle(first, 0);
    EXPECT_EQ(r.flags, 0u) << "the same handle changes nothing";

    const int32_t second = GetNewHandle(NewJobHandle);
    r.setHandle(second, 0);
    EXPECT_EQ(r.resultHandle, second);
    EXPECT_LT(zorpDll.ZorpFreeHandle(first, 0), 0) << "the old results were freed";
    EXPECT_EQ(r.getInfo(3), 1);

    // This handle is not given to the record by setHandle; applyToHandle just writes settings to
    // it, so the test frees it.
    const int32_t job = GetNewHandle(NewJobHandle);
    r.codePageToUse = 65001;
    r.editDocument->setCodePage(65001);
    r.applyToHandle(job);
    EXPECT_EQ(zorpDll.ZorpGetIntegerEZ(job, 5008), 65001);
    EXPECT_EQ(GetFlag(job, 2000, 0x800000), 1);
    // codePageToUse stays 65001 while the flag drops to 0, so the flag follows the code page of
    // the edit document.
    r.editDocument->setCodePage(1252);
    r.applyToHandle(job);
    EXPECT_EQ(GetFlag(job, 2000, 0x800000), 0);
    FreeHandle(job, 0);

    r.clearResults(1);
    EXPECT_EQ(r.resultHandle, -1);
    EXPECT_TRUE(r.linkCheckStopped);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(DocumentRecord, GetInfo4InBeginnerMode)
{
    fileinfoclass r(nullptr);
    // While bit 0x800 is clear, getInfo(4) answers -1 and ignores this index; once it is set, the
    // index 3 comes through.
    prg->runState->errorsAndWarningsOnlyIndex = 3;
    prg->interfaceSettings->flags3 &= ~0x800u;
    EXPECT_EQ(r.getInfo(4), -1);
    prg->interfaceSettings->flags3 |= 0x800u;
    EXPECT_EQ(r.getInfo(4), 3);
    // The value comes first and the item number second. Storing 3 when the answer is already 3
    // would turn a shared default into an override, so configurationOverride must stay -1. The
    // different value 0 is then kept.
    r.setInfo(3, 4);
    EXPECT_EQ(r.configurationOverride, -1) << "the value it already has is not stored";
    r.setInfo(0, 4);
    EXPECT_EQ(r.getInfo(4), 0);
    EXPECT_EQ(r.getInfo(99), -1);
}

TEST_F(DocumentRecord, TabColourAfterAValidation)
{
    bindEngine();
    // The b element is still open when the paragraph closes, which gives the engine an error to
    // count.
    writeBytes(file("bad.html"), "<!DOCTYPE html><html><head><title>t</title></head><body><p><b>x</p></body></html>");
    writeBytes(file("good.html"), "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head>"
                                  "<body><p>x</p></body></html>\n");
    fileinfoclass r(nullptr);
    prg->interfaceSettings->flags5 |= 0x20000u;
    // The colour option is on, but a record without results still has the neutral colour.
    EXPECT_EQ(r.getTabColor(), fileinfoclass::ButtonFace);
    r.setHandle(validate(file("bad.html")), 0);
    ASSERT_GE(r.resultHandle, 0);
    EXPECT_GT(zorpDll.ZorpGetIntegerEZ(r.resultHandle, 6000), 0);
    EXPECT_EQ(r.getTabColor(), fileinfoclass::ErrorsColour);
    r.setHandle(validate(file("good.html")), 0);
    // The expected colour is worked out from the engine's own counts, so the test holds whatever
    // the engine reports for this page. Errors go before warnings: 1 error and 5 warnings give
    // ErrorsColour.
    const int32_t errors = zorpDll.ZorpGetIntegerEZ(r.resultHandle, 6000);
    const int32_t warnings = zorpDll.ZorpGetIntegerEZ(r.resultHandle, 6001);
    EXPECT_EQ(r.getTabColor(), errors > 0     ? fileinfoclass::ErrorsColour
                               : warnings > 0 ? fileinfoclass::WarningsColour
                                              : fileinfoclass::ValidatedColour);
    // The results are still attached here, so the neutral colour comes from the option alone.
    prg->interfaceSettings->flags5 &= ~0x20000u;
    EXPECT_EQ(r.getTabColor(), fileinfoclass::ButtonFace);
}

TEST_F(DocumentRecord, FourVersionStepsKeepThreeAndUndoRedoHandTheListOver)
{
    DocumentList* list = GetDocumentList(*prg->runState);
    auto* shown = new fileinfoclass(list);
    shown->path.setString(u"/w/v0.html");
    list->addPointer(shown);
    // A tool run: a new record in the old one's place.
    auto runTool = [&](const char16_t* tool) {
        auto* next = new fileinfoclass(nullptr);
        next->assign(shown, 7);
        next->setRedoMajorChange(shown, tool);
        list->setPointer(next, 0);
        shown = next;
    };
    runTool(u"Tidy");
    runTool(u"Two");
    runTool(u"Three");
    runTool(u"Four");
    EXPECT_EQ(shown->documentList, list);
    int back = 0;
    // Four runs make v0 to v4. From v4 the chain holds v3, v2 and v1, and v0 has been dropped.
    // Records in the chain are not in the list, so their documentList is null.
    for (fileinfoclass* r = shown->previousVersion.get(); r; r = r->previousVersion.get()) {
        EXPECT_EQ(r->documentList, nullptr);
        ++back;
    }
    EXPECT_EQ(back, 3);
    // The tool's name is kept on the version before the change, not on the result. Undo moves it
    // to the replaced record and redo moves it back.
    EXPECT_EQ(shown->previousVersion->majorChangeName.view(), u"Four");

    // Undo: the previous version is shown again and owns the one it replaces.
    fileinfoclass* previous = shown->previousVersion.release();
    previous->setUndoMajorChange(shown);
    list->setPointer(previous, 0);
    EXPECT_EQ(previous->documentList, list);
    EXPECT_EQ(shown->documentList, nullptr);
    EXPECT_EQ(previous->nextVersion.get(), shown);
    EXPECT_EQ(shown->majorChangeName.view(), u"Four");
    EXPECT_TRUE(previous->majorChangeName.isEmpty());

    // Redo.
    fileinfoclass* next = previous->nextVersion.get();
    next->setRedoMajorChange(previous, nullptr);
    list->setPointer(next, 0);
    EXPECT_EQ(next->documentList, list);
    EXPECT_EQ(previous->documentList, nullptr);
    EXPECT_EQ(previous->nextVersion, nullptr);
    EXPECT_EQ(next->previousVersion.get(), previous);
    EXPECT_EQ(previous->majorChangeName.view(), u"Four");

    // This drops the older versions, so previous must not be used from here on.
    clearMajorChangeSnapshots(list);
    EXPECT_EQ(next->previousVersion, nullptr);
    prg->runState->deleteDocuments(volatileclass::DeleteOpenDocuments);
    EXPECT_EQ(list->getCount(), 0u);
}

TEST_F(DocumentRecord, TheDestructorRemovesThePreviewCopy)
{
    std::string copy;
    {
        fileinfoclass r(nullptr);
        r.path = StrStoreW(std::u16string_view(file16("page.html")));
        r.hasFile = 1;
        r.editDocument->setText(u"<p>preview</p>");
        ASSERT_EQ(r.saveFile(nullptr, -1, false, fileinfoclass::SavePreviewCopy), 0);
        copy = toUtf8(r.previewCopyPath.view());
        // The copy lies beside the document under a prefixed name, and its UTF-8 text starts with
        // a byte order mark.
        EXPECT_EQ(copy, file("~zorp_wb_page.html"));
        EXPECT_EQ(readBytes(copy), "\xEF\xBB\xBF<p>preview</p>");
    }
    struct stat info {};
    EXPECT_NE(::stat(copy.c_str(), &info), 0);
}

TEST_F(DocumentRecord, LineBookmarksAndHelpers)
{
    fileinfoclass r(nullptr);
    r.editDocument->setText(u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\">\n  \n\t");
    EXPECT_EQ(r.setLineBookmark(1, 2), 1);
    EXPECT_EQ(r.getBookmarkLine(1), 2);
    EXPECT_EQ(r.setLineBookmark(1, 3), 1);
    EXPECT_EQ(r.getBookmarkLine(1), 3) << "the bookmark of the line is replaced";
    // Bookmark 9 is refused with 0. From getBookmarkLine, 0 means that the bookmark is not set.
    EXPECT_EQ(r.setLineBookmark(9, 1), 0);
    r.clearLineMarks(1);
    EXPECT_EQ(r.getBookmarkLine(1), 0);
    EXPECT_TRUE(isXhtmlDocument(r.editDocument.get()));
    EXPECT_FALSE(isDocumentBlank(r.editDocument.get()));
    r.editDocument->setText(u" \n\t\n");
    EXPECT_TRUE(isDocumentBlank(r.editDocument.get()));
    EXPECT_FALSE(isXhtmlDocument(r.editDocument.get()));
    // Spaces and line ends make a document blank, yet they count as text; hasText is false for the
    // empty document.
    EXPECT_TRUE(r.hasText());
    r.editDocument->setText(u"");
    EXPECT_FALSE(r.hasText());

    // Long lines: computed once, then answered from the cache.
    prg->interfaceSettings->editorMaxLineLengthToParse = 300;
    r.editDocument->setText(u"short\n" + std::u16string(301, u'x') + u"\nend");
    bool computed = false;
    int length = 0, line = 0;
    EXPECT_TRUE(r.hasLongLines(&computed, &length, &line));
    EXPECT_TRUE(computed);
    EXPECT_EQ(length, 301);
    EXPECT_EQ(line, 2);
    r.editDocument->setText(u"short");
    // The text no longer has a long line, but the cached answer is still true. A cached answer
    // gives no length, so length becomes 0.
    EXPECT_TRUE(r.hasLongLines(&computed, &length, &line));
    EXPECT_FALSE(computed);
    EXPECT_EQ(length, 0);

    DocumentList list;
    EXPECT_FALSE(allDocumentsUnmodified(nullptr));
    auto* a = new fileinfoclass(&list);
    list.addPointer(a);
    EXPECT_TRUE(allDocumentsUnmodified(&list));
    a->editDocument->setText(u"x");
    EXPECT_FALSE(allDocumentsUnmodified(&list));
    EXPECT_EQ(findDocumentByEditDocument(&list, a->editDocument.get(), 1), a);
    EXPECT_EQ(findDocumentByEditDocument(&list, a->editDocument.get(), 0), nullptr);

    // A view showing a released document goes back to the master document.
    a->editDocument->attachView(&window.views[1]);
    list.clearArray();
    EXPECT_EQ(EditDocument::ofView(&window.views[1]), &window.master);
}

TEST_F(DocumentRecord, StartsWithBasePath)
{
    const char16_t* base = u"http://host/a/b/page.html";
    prg->interfaceSettings->flags2V45 &= ~0x1u;
    EXPECT_TRUE(startsWithBasePath(base, u"HTTP://HOST/a/b/c/d.html", 1));
    EXPECT_FALSE(startsWithBasePath(base, u"http://host/a/x.html", 1));
    EXPECT_FALSE(startsWithBasePath(base, u"http://host/a/b/c.html", 0));
    // With the bit set, the same host is enough, whatever the folder.
    prg->interfaceSettings->flags2V45 |= 0x1u;
    EXPECT_TRUE(startsWithBasePath(base, u"http://host/x.html", 1));
    EXPECT_FALSE(startsWithBasePath(u"http://host/", u"http://host.evil/x.html", 1));
}

TEST_F(DocumentRecord, ResultSummaryBase)
{
    bindEngine();
    writeBytes(file("based.html"), "<!DOCTYPE html><html><head><title>t</title>"
                                   "<base href=\"http://example.test/a&amp;b/\"></head><body></body></html>");
    fileinfoclass r(nullptr);
    // Compared as a pointer, since building a string from null is undefined. Adding 2 to the flags
    // gives an empty string instead of null.
    EXPECT_EQ(r.getResultSummary(0x20), nullptr);
    EXPECT_EQ(std::u16string(r.getResultSummary(0x20 | 2)), u"");
    r.path = StrStoreW(std::u16string_view(file16("based.html")));
    r.hasFile = 1;
    // Without results the base is the file's own path. A base element found by validation replaces
    // it, with &amp; decoded to &. For a browser source the browser's address goes before both,
    // although the results are still attached.
    EXPECT_EQ(std::u16string(r.getResultSummary(0x20)), file16("based.html"));
    r.setHandle(validate(file("based.html")), 0);
    EXPECT_EQ(std::u16string(r.getResultSummary(0x20)), u"http://example.test/a&b/");
    r.setWebBrowserSource(true);
    r.setBrowserUrl(u"http://web.test/page", 1);
    EXPECT_EQ(std::u16string(r.getResultSummary(0x20)), u"http://web.test/page");
}
