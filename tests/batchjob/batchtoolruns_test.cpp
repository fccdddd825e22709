// The tool runs of a run's engine work thread: the tool table on real files,
// the outcome lines, refused input, the link filter and the depths of
// followed links.
#include "batchjobfixture.h"

#include "app/enginebinding.h"
#include "batchjob/targetrun.h"
#include "documents/editorlinkstore.h"

#include <memory>

namespace {

class BatchToolRuns : public BatchJobFixture {
protected:
    BatchToolRuns() { setVerbose(true); }

    BatchWizTargetClass* fileTarget(const std::string& name, const char* text)
    {
        return target(file(name, text), BatchWizTargetClass::File);
    }
    std::u16string fileText(const std::string& name) const
    {
        std::ifstream in(path(name));
        return fromUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
    }
};

// A document tool changes the file in place; the same tool again changes
// nothing and says so.
TEST_F(BatchToolRuns, DocumentToolChangesTheFile)
{
    options().tool = batchwizclass::ToolUppercase;
    fileTarget("page.html", "<html><body><p>x</p></body></html>\n");
    run();
    EXPECT_TRUE(window.has(u"Using the Uppercase Tags Tool on \"" + path16("page.html") + u"\"..."));
    EXPECT_NE(fileText("page.html").find(u"<P>"), std::u16string::npos);
    EXPECT_FALSE(window.has(u"Tool did not change anything."));
    EXPECT_TRUE(window.find(u"Target processed in ") >= 0);

    window.lines.clear();
    run();
    EXPECT_TRUE(window.has(u"Tool did not change anything."));
    EXPECT_EQ(window.find(u"*** A problem occurred"), -1);
}

// The announcement of each tool; each runs its job on the file.
TEST_F(BatchToolRuns, ToolTexts)
{
    fileTarget("page.html", "<p>x</p>\n");
    const std::pair<uint32_t, const char16_t*> tools[] = {
        {batchwizclass::ToolLowercase, u"Using the Lowercase Tags Tool on \""},
        {batchwizclass::ToolQuote, u"Using the Quote Attribute Values Tool on \""},
        {batchwizclass::ToolLinkCheck, u"Extracting links from \""},
        {batchwizclass::ToolSpellCheck, u"Spell checking \""},
        {batchwizclass::ToolValidate, u"Validating: \""},
    };
    for (const auto& [tool, text] : tools) {
        window.lines.clear();
        options().tool = tool;
        run();
        EXPECT_TRUE(window.has(text + path16("page.html") + u"\"...")) << tool;
        // Spell checking needs a dictionary the machine may not have.
        if (tool != batchwizclass::ToolSpellCheck) {
            EXPECT_EQ(window.find(u"*** A problem occurred"), -1) << tool;
        }
    }
}

// A tool number outside the table runs no job: only the switch line.
TEST_F(BatchToolRuns, UnknownToolWritesTheSwitchLine)
{
    options().tool = 12;
    fileTarget("page.html", "<p>x</p>\n");
    run();
    EXPECT_EQ(window.count(u"*** Error in switch() in BatchWizTargetClass::ProcessJob() ***"), 1);
    EXPECT_EQ(window.find(u"*** A problem occurred"), -1);
    EXPECT_EQ(fileText("page.html"), u"<p>x</p>\n");
}

// The counts a validation gives the window's target are the engine's own.
TEST_F(BatchToolRuns, ValidateCountsAreTheEngines)
{
    BatchWizTargetClass* bad = fileTarget("bad.html", "<html><body><p>one<p>two</b></body></html>\n");
    BatchWizTargetClass* good = fileTarget(
        "good.html", "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body><p>x</p></body></html>\n");
    run();
    // Only the faulty page has a section (the default OnlyErrorOrWarningResults).
    EXPECT_TRUE(window.has(u"2 targets validated, 1 target report generated."));
    const int32_t job = zorpDll.ZorpGetNewHandle(2);
    zorpDll.ZorpSetInteger(job, 5001, 6);
    zorpDll.ZorpSetStringW(job, 8000, bad->text.getText());
    zorpDll.ZorpSetInteger(job, 5000, 1);
    zorpDll.ZorpSetFlag(job, 2000, 0x2, 1);
    const int32_t result = zorpDll.ZorpRunJob(0, prg->runState->getConfigHandle(), job, 0);
    ASSERT_GE(result, 0);
    EXPECT_EQ(bad->errors, zorpDll.ZorpGetIntegerEZ(result, 6000));
    EXPECT_EQ(bad->warnings, zorpDll.ZorpGetIntegerEZ(result, 6001));
    EXPECT_GT(bad->errors + bad->warnings, 0);
    EXPECT_GE(good->errors, 0);
    zorpDll.ZorpFreeHandle(result, 0);
    zorpDll.ZorpFreeHandle(job, 0);
}

// A file the engine refuses ends that target with the problem line and the
// engine's reason; the run goes on with the next target.
TEST_F(BatchToolRuns, RefusedInputGivesTheProblemLine)
{
    BatchWizTargetClass* missing = target(path16("missing.html"), BatchWizTargetClass::File);
    BatchWizTargetClass* page = fileTarget("page.html", "<p>x</p>\n");
    run();
    const int problem = window.find(u"*** A problem occurred processing the target \"" + path16("missing.html") +
                                    u"\". Details: \"2008052802: ");
    ASSERT_GE(problem, 0);
    EXPECT_TRUE(window.lines[problem].text.ends_with(u"\" ***"));
    EXPECT_EQ(missing->errors, -1);
    EXPECT_GE(page->errors, 0);
    EXPECT_TRUE(window.has(u"1 target validated, 1 target report generated."));
}

// An engine that refuses every job: each target, validated or changed by a
// document tool, ends with the problem line, and the run goes on.
TEST_F(BatchToolRuns, EngineRefusingEveryJob)
{
    setProgramFolder(programFolderWith(configHome.folder(), ZORP_TEST_ENGINE_REFUSING, "libzorpvalidatorV140.so"));
    ASSERT_EQ(prg->runState->loadDLL(nullptr, 0), 0);
    BatchWizTargetClass* first = fileTarget("a.html", "<p>x</p>\n");
    fileTarget("b.html", "<p>x</p>\n");
    for (uint32_t tool : {batchwizclass::ToolValidate, batchwizclass::ToolUppercase}) {
        window.lines.clear();
        first->flags |= BatchWizTargetClass::Process;
        options().tool = tool;
        run();
        for (const char* name : {"a.html", "b.html"})
            EXPECT_GE(window.find(u"*** A problem occurred processing the target \"" + path16(name) + u"\". "), 0)
                << tool << " " << name;
        EXPECT_EQ(fileText("a.html"), u"<p>x</p>\n");
        if (tool == batchwizclass::ToolValidate) {
            EXPECT_TRUE(window.has(u"0 targets validated, 0 target reports generated."));
        }
    }
    EXPECT_EQ(first->errors, -1);
}

// The link filter of followed links.
TEST_F(BatchToolRuns, CanFollowLink)
{
    BatchWizardJobClass job(&window);
    BatchWizTargetClass web(&job);
    web.text.setString(u"http://h/index.html");
    web.flags |= BatchWizTargetClass::KindUrl;
    BatchWizTargetClass local(&job);
    local.text.setString(u"/site/index.html");
    local.flags |= BatchWizTargetClass::KindFile;
    const StrStoreW limit(u"http://h/sub/");
    const StrStoreW mime(u"text/html");
    const StrStoreW imgSrc(u"IMG SRC");
    struct Case {
        BatchWizTargetClass* parent;
        const char16_t* address;
        bool image;
        bool limited;
        bool ownMime;
        bool follow;
        int mark;
    };
    const Case cases[] = {
        {&web, u"http://h/a.html", false, false, false, true, 0},
        {&web, u"http://h/a.html", true, false, false, false, 0},
        {&web, u"http://h/page.jsp;jsessionid=ABC", false, false, false, true, 0},
        {&web, u"http://h/page.jsp;jsessionid=ABC", false, false, true, true, 0},
        {&web, u"http://h/pic.gif", false, false, true, false, 0},
        {&web, u"http://h/dir/", false, false, false, true, 0},
        {&web, u"http://h/dir/", false, false, true, true, TargetRun::MarkMediaType},
        {&web, u"http://h/file.xyz", false, false, false, false, 0},
        {&web, u"http://h/file.xyz", false, false, true, true, TargetRun::MarkMediaType},
        {&web, u"http://h/other.html", false, true, false, false, 0},
        {&web, u"http://h/sub/in.html?x=1#top", false, true, false, true, 0},
        {&web, u"/site/local.html", false, false, false, false, 0},
        {&web, u"file:///site/local.html", false, false, false, false, 0},
        {&web, u"ftp://h/a.html", false, false, false, false, 0},
        {&local, u"/site/b.html", false, false, false, true, 0},
        {&local, u"file:///site/c.html", false, false, false, true, 0},
        {&local, u"http://h/a.html", false, false, false, false, 0},
    };
    for (const Case& c : cases) {
        c.parent->limitTo = c.limited ? &limit : nullptr;
        c.parent->mimeTypes = c.ownMime ? &mime : nullptr;
        EditorLinkStore_Main link;
        link.absoluteUrl.setString(c.address);
        link.linkType = c.image ? &imgSrc : nullptr;
        int mark = -1;
        EXPECT_EQ(TargetRun::canFollowLink(c.parent, &link, &mark), c.follow) << toUtf8(c.address);
        if (c.follow) {
            EXPECT_EQ(mark, c.mark) << toUtf8(c.address);
        }
    }
    EXPECT_FALSE(TargetRun::canFollowLink(&web, nullptr, nullptr));
}

// Depths of followed links: depth 1 gives children 0, whose own links are
// not followed; a waiting link is raised by a deeper parent; a target
// already in the run is not added again.
TEST_F(BatchToolRuns, FollowedLinkDepths)
{
    BatchWizardJobClass job(&window);
    auto parent = [&](const char16_t* text, int32_t depth, std::vector<const char16_t*> links) {
        auto* target = new BatchWizTargetClass(&job);
        target->text.setString(text);
        target->flags |= BatchWizTargetClass::KindFile | BatchWizTargetClass::FollowLinks;
        target->depthLimit = depth;
        target->linkStore = std::make_unique<DocumentLinkStore>();
        for (const char16_t* address : links) {
            auto* entry = new EditorLinkStore_Loc;
            entry->main = new EditorLinkStore_Main;
            entry->main->absoluteUrl.setString(address);
            target->linkStore->addPointer(entry);
        }
        job.tempList->addPointer(target);
        return target;
    };
    // An address named again, also with a fragment, is one target.
    EXPECT_EQ(TargetRun::addFLLinks(parent(u"/site/a.html", 1, {u"/site/b.html", u"/site/a.html", u"/site/b.html",
                                                                u"/site/b.html#part"})),
              0);
    ASSERT_TRUE(job.newTargets);
    ASSERT_EQ(job.newTargets->getCount(), 1u);
    BatchWizTargetClass* waiting = job.newTargets->getPointer(0);
    EXPECT_EQ(waiting->text.view(), u"/site/b.html");
    EXPECT_EQ(waiting->depthLimit, 0);

    EXPECT_EQ(TargetRun::addFLLinks(parent(u"/site/c.html", 3, {u"/site/b.html"})), 0);
    EXPECT_EQ(job.newTargets->getCount(), 1u);
    EXPECT_EQ(waiting->depthLimit, 2);

    // Links into a target of the run, with fragments or without, are known by its text once.
    EXPECT_EQ(TargetRun::addFLLinks(parent(u"/site/j.html", 1, {u"/site/a.html#x", u"/site/a.html", u"/site/a.html#y"})),
              0);
    EXPECT_EQ(job.newTargets->getCount(), 1u);
    EXPECT_EQ(job.knownTargetAddresses.size(), 1u);
    EXPECT_TRUE(job.knownTargetAddresses.contains(std::u16string_view(u"/site/a.html")));

    EXPECT_EQ(TargetRun::addFLLinks(parent(u"/site/d.html", 0, {u"/site/e.html"})), 0);
    EXPECT_EQ(job.newTargets->getCount(), 1u);
    EXPECT_EQ(TargetRun::addFLLinks(parent(u"/site/f.html", -1, {})), 0);

    BatchWizTargetClass* none = parent(u"/site/g.html", -1, {});
    none->linkStore.reset();
    EXPECT_EQ(TargetRun::addFLLinks(none), -1);
    job.noMoreTargets = true;
    EXPECT_EQ(TargetRun::addFLLinks(parent(u"/site/h.html", -1, {u"/site/i.html"})), 1);

    job.flushProgressMessages(true);
    EXPECT_EQ(window.count(u"Added 1 new link target to follow."), 1);
    EXPECT_EQ(window.count(u"Added 0 new link targets to follow."), 3);
    EXPECT_EQ(window.count(u"Follow links depth limit reached. Not following any links in this target."), 1);
}

// The counters of a target moved into another, and reset.
TEST_F(BatchToolRuns, MergeAndResetResults)
{
    BatchWizTargetClass from(nullptr);
    BatchWizTargetClass into(nullptr);
    from.errors = 2;
    from.warnings = 0;
    from.badLinks = 3;
    into.errors = 1;
    EXPECT_TRUE(TargetRun::mergeResults(&from, &into));
    EXPECT_EQ(into.errors, 3);
    EXPECT_EQ(into.warnings, 0);
    EXPECT_EQ(into.misspellings, -1);
    EXPECT_EQ(into.badLinks, 3);
    EXPECT_EQ(from.errors, -1);
    EXPECT_EQ(from.badLinks, 0);
    EXPECT_FALSE(TargetRun::mergeResults(&from, &into));

    into.flags |= BatchWizTargetClass::Handled | BatchWizTargetClass::DownloadRequested;
    into.flags &= ~BatchWizTargetClass::Process;
    into.flags2 |= BatchWizTargetClass::ProcessingFailed;
    TargetRun::resetResults(&into, TargetRun::ResetForPass | TargetRun::ResetProcess);
    EXPECT_EQ(into.errors, -1);
    EXPECT_EQ(into.badLinks, 0);
    EXPECT_EQ(into.flags & (BatchWizTargetClass::Handled | BatchWizTargetClass::DownloadRequested), 0u);
    EXPECT_NE(into.flags & BatchWizTargetClass::Process, 0u);
    EXPECT_EQ(into.flags2 & BatchWizTargetClass::ProcessingFailed, 0u);
}

// After its run a target keeps its texts, its cached sort key among them, in
// buffers of their own lengths; without engine handles the answer is the
// negative result handle.
TEST_F(BatchToolRuns, CompactResultsShrinksTheTexts)
{
    BatchWizTargetClass target(nullptr);
    target.text = StrStoreW(200u, u"/site/a.html");
    target.id = StrStoreW(200u, u"t1");
    target.folderKey = std::make_unique<StrStoreW>(200u, u"/site/");
    EXPECT_EQ(TargetRun::compactResults(&target), target.resultHandle);
    for (const StrStoreW* text : {&target.text, &target.id, target.folderKey.get()})
        EXPECT_EQ(text->capacity, text->length + 1) << toUtf8(text->view());
}

} // namespace
