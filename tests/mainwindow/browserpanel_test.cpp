// The browser panel with a scripted browser: what can be previewed, the
// address history, the WB Source document and the automatic refresh.
#include "browserfixture.h"

#include "app/volatileclass.h"
#include "documents/fileinfoclass.h"
#include "documents/fileinfoextraclass.h"
#include "foundation/stringarraystorew.h"
#include "foundation/char16.h"
#include "foundation_qt/qtext.h"
#include "platform/taskdialog/taskdialogrequest.h"

#include <QComboBox>
#include <QTimer>
#include <QUrl>

#include <fstream>

namespace {

// Returns the first document flagged as the browser's source, or null; empty slots in the list are
// skipped. The flag can move to another document when a page arrives, so look it up again rather
// than keep an old result.
fileinfoclass* findSource()
{
    const DocumentList& list = *prg->runState->documents;
    for (unsigned i = 0; i < list.getUsedRange(); ++i)
        if (fileinfoclass* d = list.getPointer(i); d && (d->flags & fileinfoclass::BrowserSource)) return d;
    return nullptr;
}

QString textOf(const fileinfoclass* document)
{
    return toQString(document->editDocument->text());
}

} // namespace

class BrowserPanelTest : public BrowserFixture {
protected:
    // A document opened from a file of that name holding "<p>x</p>".
    fileinfoclass* openFile(const std::string& name)
    {
        const std::string path = configHome.folder() + "/" + name;
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the file is opened below.
        std::ofstream(path) << "<p>x</p>\n";
        return openFromFile(path, AddNewFileTabParmClass::NoFileTypeQuestion | AddNewFileTabParmClass::NoValidation);
    }
    void go(const QString& address) { browserPanel().browseAddress(address); }
    std::vector<QString> history()
    {
        // Copies the stored addresses in list order, the latest first, so that later calls to go
        // cannot change what a test compares.
        std::vector<QString> out;
        const StringArrayStoreW& list = settings().openInWebBrowser;
        for (unsigned i = 0; i < list.getCount(); ++i) out.push_back(toQString(*list.getPointer(i)));
        return out;
    }
};

TEST_F(BrowserPanelTest, CanPreviewAddresses)
{
    const struct {
        const char* address;
        bool navigable;
    } cases[] = {
        {"http://example.com/page.asp", true},   // web addresses always
        {"https://example.com/", true},
        {"/home/u/page.html", true},
        {"/home/u/PAGE.HTM", true},              // no case
        {"/home/u/index.html.en", true},         // a language suffix is skipped
        {"/home/u/style.css", false},
        {"/home/u/style.css.de", false},
        {"file:///home/u/page.php", true},
        {"file:///home/u/picture.png", false},
    };
    for (const auto& c : cases) {
        // The view points into a temporary QString, so the text is copied before that is gone; the
        // copy also supplies the closing null that c_str needs.
        const std::u16string address(viewOf(QString::fromLatin1(c.address)));
        EXPECT_EQ(browserPanel().CanPreview(address.c_str()), c.navigable) << c.address;
    }
}

TEST_F(BrowserPanelTest, CanPreviewDocuments)
{
    using namespace CanPreviewFlag;
    // A document without a file previews once it has text.
    EXPECT_TRUE(browserPanel().CanPreview(document, Extension));
    // By extension alone the blank document passes; only the added HasText refuses it, and the
    // preview below reports the same reason as NoText.
    EXPECT_FALSE(browserPanel().CanPreview(document, Extension | HasText));
    EXPECT_EQ(browserPanel().PreviewInBrowser(nullptr, PreviewFlag::CurrentDocument | PreviewFlag::KeepOff),
              PreviewResult::NoText);
    setText(document, u"<p>hello</p>");
    EXPECT_TRUE(browserPanel().CanPreview(document, Extension | HasText));
    EXPECT_TRUE(browserPanel().CanPreview(openFile("page.shtml"), Extension | HasText));
    EXPECT_FALSE(browserPanel().CanPreview(openFile("style.css"), Extension | HasText));
}

TEST_F(BrowserPanelTest, GoKeepsAHistoryOfTwentyAddresses)
{
    switchOn(false);
    StubBrowser& browser = *stubs.made;
    // Starts from an empty list, so that the sizes below count only this test's addresses.
    settings().openInWebBrowser.clearArray();
    go(u"http://a.example/"_qs);
    go(u"http://b.example/"_qs);
    go(u"http://a.example/"_qs);   // moves to the top, held once
    EXPECT_EQ(history(), (std::vector<QString>{u"http://a.example/"_qs, u"http://b.example/"_qs}));
    go(u"http://A.example/"_qs);   // another case is another address
    EXPECT_EQ(history().size(), 3u);
    EXPECT_EQ(browser.navigations.back(), u"http://A.example/"_qs);
    // Three addresses are held already, and 21 more would make 24. The list keeps the latest 20,
    // from site20 down to site1, so site0 and the three older ones drop out.
    for (int i = 0; i < 21; ++i) go(u"http://site%1.example/"_qs.arg(i));
    const std::vector<QString> list = history();
    ASSERT_EQ(list.size(), 20u);
    EXPECT_EQ(list.front(), u"http://site20.example/"_qs);
    EXPECT_EQ(list.back(), u"http://site1.example/"_qs);
    // Written to the registry and shown in the drop-down list.
    StringArrayStoreW stored;
    // Read into a separate store, which shows that the list was really written and not just kept
    // in memory.
    stored.loadFromRegistry(prg->folders.registry.get(), registry::Root::CurrentUser,
                            u"Software\\Morvane\\Zorp v4\\Editor\\OpenInWebBrowser", 20, 0);
    ASSERT_EQ(stored.getCount(), 20u);
    EXPECT_EQ(toQString(*stored.getPointer(0)), list.front());
    EXPECT_EQ(browserPanel().WBOpenCombo->count(), 20);
    // An empty box: the message, and nothing is sent.
    const std::size_t sent = browser.navigations.size();
    // The refusal must come before the browser is called, so the count of navigations stays the
    // same, as it also does for the style sheet below.
    go(QString());
    EXPECT_EQ(QString::fromStdU16String(boxes.last().content), u"addString() Error"_qs);
    EXPECT_EQ(QString::fromStdU16String(boxes.last().title), u"Zorp: Error"_qs);
    EXPECT_EQ(browser.navigations.size(), sent);
    // A local file that cannot be previewed is not sent either.
    go(u"/home/u/style.css"_qs);
    EXPECT_EQ(browser.navigations.size(), sent);
}

TEST_F(BrowserPanelTest, DocumentCompleteTakesEachAddressOnce)
{
    // Automatic validation is off so that only the transfer of the source is at work here.
    settings().flags2V45 &= ~AutoValidateBit;
    StubBrowser& browser = switchOn(false);
    go(u"http://a.example/"_qs);
    // Busy or incomplete pages take nothing.
    browser.url = u"http://a.example/"_qs;
    // Set directly on the stub, without a finish event, so the two calls below are the only ones
    // that could take the page.
    browser.source = "<p>a</p>";
    browser.busy = true;
    // The return value tells the two refusals apart: 2 while the browser is busy, 1 while its
    // state is not yet complete. Neither may create a document.
    EXPECT_EQ(browserPanel().JkWBDocumentComplete(nullptr, SourceFlag::FromEvent), 2);
    browser.busy = false;
    browser.state = 3;
    EXPECT_EQ(browserPanel().JkWBDocumentComplete(nullptr, SourceFlag::FromEvent), 1);
    EXPECT_EQ(findSource(), nullptr);
    // The finished page becomes the WB Source document, named by its address.
    browser.finish(u"http://a.example/"_qs, "<p>a</p>");
    fileinfoclass* source = findSource();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(textOf(source), u"<p>a</p>"_qs);
    EXPECT_EQ(toQString(source->sourceAddress), u"http://a.example/"_qs);
    // Filling in the page must not count as an edit, or the next page would treat this document as
    // the user's own work.
    EXPECT_FALSE(source->editDocument->isModified());
    // The same address again takes nothing; a refresh takes it again.
    browser.finish(u"http://a.example/"_qs, "<p>changed</p>");
    // The address is unchanged, so the new text is ignored; without this rule a repeated finish
    // event would load the source again.
    EXPECT_EQ(textOf(source), u"<p>a</p>"_qs);
    // A refresh lifts that rule for the same address, and the document already open gets the new
    // text.
    browserPanel().WBRefreshBtnClick();
    EXPECT_EQ(browser.refreshes, 1);
    EXPECT_EQ(textOf(source), u"<p>changed</p>"_qs);
    // Reloading the WB Source document refreshes the browser.
    EXPECT_EQ(window->ReloadDocument(source, 0), 5);
    EXPECT_EQ(browser.refreshes, 2);
}

TEST_F(BrowserPanelTest, SourceInUtf8WhateverThePageSays)
{
    settings().flags2V45 &= ~AutoValidateBit;
    StubBrowser& browser = switchOn(false);
    // The bytes are UTF-8 although the page claims another character set. C3 A9 must become the
    // one letter U+00E9; following the claim would give two letters, U+00C3 and U+00A9.
    browser.finish(u"http://a.example/"_qs, "<meta charset=\"iso-8859-1\"><p>\xc3\xa9t\xc3\xa9</p>");
    ASSERT_NE(findSource(), nullptr);
    EXPECT_EQ(textOf(findSource()), u"<meta charset=\"iso-8859-1\"><p>\u00e9t\u00e9</p>"_qs);
}

TEST_F(BrowserPanelTest, AnEditedSourceSurvivesAsAnUntitledDocument)
{
    settings().flags2V45 &= ~AutoValidateBit;
    StubBrowser& browser = switchOn(false);
    browser.finish(u"http://a.example/first"_qs, "<p>first</p>");
    fileinfoclass* edited = findSource();
    ASSERT_NE(edited, nullptr);
    // This edit makes the document the user's, so the next page may not overwrite it.
    edited->editDocument->insertText(0, u"mine ");
    ASSERT_TRUE(edited->editDocument->isModified());
    browser.finish(u"http://a.example/second"_qs, "<p>second</p>");
    // The second page goes into a new document that now carries the source flag. The edited one
    // loses the flag, has no file and keeps its text, with the first page's address in its
    // request.
    fileinfoclass* fresh = findSource();
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh, edited);
    EXPECT_EQ(textOf(fresh), u"<p>second</p>"_qs);
    EXPECT_EQ(textOf(edited), u"mine <p>first</p>"_qs);
    EXPECT_FALSE(edited->flags & fileinfoclass::BrowserSource);
    EXPECT_EQ(edited->hasFile, 0);
    ASSERT_NE(edited->request, nullptr);
    EXPECT_EQ(toQString(edited->request->url), u"http://a.example/first"_qs);
}

TEST_F(BrowserPanelTest, OnlyBrowseModeValidatesTheSource)
{
    settings().flags2V45 |= AutoValidateBit;
    setText(document, u"<p>mine</p>");
    StubBrowser& browser = switchOn(true);
    browser.finish(u"http://a.example/one"_qs, "<title>t</title><p>one");
    ASSERT_NE(findSource(), nullptr);
    // In preview mode the page is taken over but not validated, although the option is on.
    EXPECT_EQ(findSource()->getInfo(3), 0);
    // Browse mode validates the WB Source document, even when its tab cannot
    // be selected now.
    setPreviewMode(false);
    // Blocks the change of tab, so validation has to work on the source document itself and not on
    // whichever one is selected.
    window->setTabSelectionEnabled(false);
    browser.finish(u"http://a.example/two"_qs, "<title>t</title><p>two");
    window->setTabSelectionEnabled(true);
    EXPECT_NE(findSource()->getInfo(3), 0);
    // The user's own document must have no result, which shows that the validation did not fall on
    // the current tab by mistake.
    EXPECT_EQ(document->getInfo(3), 0);
}

TEST_F(BrowserPanelTest, AutomaticRefreshRules)
{
    setText(document, u"<p>hello</p>");
    settings().flags2V45 |= AutoRefreshBit;
    StubBrowser& browser = switchOn(true);
    // The rules below assume a preview that has been sent once; otherwise a refusal could have
    // another cause.
    ASSERT_TRUE(browserPanel().browserNavigated);
    volatileclass& run = *prg->runState;
    // Each row sets up one obstacle and removes it again, so the rows do not affect each other.
    const struct {
        const char* rule;
        std::function<void()> arrange;
        std::function<void()> undo;
    } rules[] = {
        {"a dialog is open", [&] { window->modalDialogCount = 1; }, [&] { window->modalDialogCount = 0; }},
        {"the program is inactive", [&] { active = false; }, [&] { active = true; }},
        {"the option is off", [&] { settings().flags2V45 &= ~AutoRefreshBit; },
         [&] { settings().flags2V45 |= AutoRefreshBit; }},
        {"browse mode", [&] { setPreviewMode(false); }, [&] { setPreviewMode(true); }},
        {"the browser is busy", [&] { browser.busy = true; }, [&] { browser.busy = false; }},
        {"the WB Source document is current",
         [&] {
             // Finishing a page first makes sure that there is a source document to select.
             browser.finish(u"http://a.example/"_qs, "<p>s</p>");
             window->selectTab(nullptr, findSource(), 0, nullptr);
         },
         [&] { window->selectTab(nullptr, document, 0, nullptr); }},
    };
    for (const auto& r : rules) {
        // Moves past the one-second limit, so only the row's own rule can refuse. The second call
        // runs at the same clock time and succeeds, which shows that a refused attempt does not
        // count as a refresh.
        now += 5000;
        r.arrange();
        EXPECT_FALSE(browserPanel().AutoRefreshPreview(nullptr, 0)) << r.rule;
        r.undo();
        EXPECT_TRUE(browserPanel().AutoRefreshPreview(nullptr, 0)) << r.rule;
    }
    // Forced, the option does not matter.
    now += 5000;
    settings().flags2V45 &= ~AutoRefreshBit;
    // The 0x1 overrides the switched-off option; this refresh also starts the second that is
    // measured next.
    EXPECT_TRUE(browserPanel().AutoRefreshPreview(nullptr, 0x1));
    settings().flags2V45 |= AutoRefreshBit;
    // Not within a second of the last one.
    now += 999;
    // At 999 milliseconds the refresh is refused and at 1000 it is allowed; the refusal in between
    // does not restart the measure.
    EXPECT_FALSE(browserPanel().AutoRefreshPreview(nullptr, 0));
    now += 1;
    EXPECT_TRUE(browserPanel().AutoRefreshPreview(nullptr, 0));
    // The skip flag is used once.
    now += 5000;
    run.stateFlags |= volatileclass::BrowserRefresh;
    // The refused call itself clears the flag, so the next one succeeds without the clock moving.
    EXPECT_FALSE(browserPanel().AutoRefreshPreview(nullptr, 0));
    EXPECT_FALSE(run.stateFlags & volatileclass::BrowserRefresh);
    EXPECT_TRUE(browserPanel().AutoRefreshPreview(nullptr, 0));
}

// A save stops the automatic refresh until it ends: here the file changed
// on disk, and the save's question shows while the refresh is due.
TEST_F(BrowserPanelTest, NoAutomaticRefreshWhileASaveRuns)
{
    settings().flags2V45 |= AutoRefreshBit;
    fileinfoclass* page = openFile("page.html");
    StubBrowser& browser = switchOn(true);
    QTimer* timer = browserPanel().autoRefreshTimer;
    ASSERT_TRUE(timer && timer->isActive());
    // Changes the file behind the editor's back, which is what makes the save ask its question;
    // the inserted comment below gives the document something to save.
    std::ofstream(toUtf8(page->path.view())) << "<p>changed on disk</p>\n";
    page->editDocument->insertText(0, u"<!-- mine -->");
    bool activeDuring = true;
    std::size_t sentDuring = 0;
    // Runs while the question is showing, in the middle of the save. It only records what it sees,
    // and the checks follow once the save has returned.
    boxes.onShow = [&](const TaskDialogRequest&) {
        activeDuring = timer->isActive();
        const std::size_t before = browser.navigations.size();
        now += 20000;
        // Called directly, as a tick queued before the timer stopped would be, so stopping the
        // timer is not enough. The clock was moved on first, so the time limit cannot be the
        // reason for nothing being sent.
        browserPanel().BrowserRefreshTimer();   // a tick already due
        sentDuring = browser.navigations.size() - before;
    };
    // Queued before the save starts, because the question is answered from this list during the
    // call.
    boxes.answers.push_back({TaskButton::FirstCustom, false, {}});   // "&Save"
    EXPECT_EQ(window->SaveFileTab(page, nullptr, 0), 0);
    // The callback refers to this test's local variables, so it is removed as soon as the save is
    // over.
    boxes.onShow = nullptr;
    EXPECT_FALSE(activeDuring);
    EXPECT_EQ(sentDuring, 0u);
    EXPECT_TRUE(timer->isActive());
    const std::size_t before = browser.navigations.size();
    now += 20000;
    browserPanel().BrowserRefreshTimer();
    // The same tick now sends exactly one page, so the pause ended with the save.
    EXPECT_EQ(browser.navigations.size(), before + 1);
}

TEST_F(BrowserPanelTest, PreviewSendsTheCopyUnlessItShowsAlready)
{
    setText(document, u"<p>hello</p>");
    StubBrowser& browser = switchOn(true);
    ASSERT_FALSE(browser.navigations.empty());
    // The browser is sent to a copy of the text, recognisable by its name, because the blank
    // document has no file of its own to show.
    const QString copy = browser.navigations.back();
    EXPECT_TRUE(copy.contains(u"~zorp_wb"_qs)) << copy.toStdString();
    EXPECT_EQ(browserPanel().previewedDocument, document);
    const std::size_t sent = browser.navigations.size();
    // The stub is told that it shows the copy. The address is a file URL while the navigation was
    // a plain path, so the panel has to match the two forms.
    browser.url = QUrl::fromLocalFile(copy).toString();
    EXPECT_EQ(browserPanel().PreviewInBrowser(nullptr, 0x10F), PreviewResult::AlreadyShown);
    // AlreadyShown also means that nothing more was sent to the browser.
    EXPECT_EQ(browser.navigations.size(), sent);
}

TEST_F(BrowserPanelTest, ACloseRequestIsRefused)
{
    StubBrowser& browser = switchOn(false);
    // Raised by hand, as a page asking to close its window would do. The panel must answer with a
    // message and keep the same browser object.
    browser.events.closeRequested();
    EXPECT_EQ(QString::fromStdU16String(boxes.last().title), u"Zorp: Trying To Close Browser"_qs);
    EXPECT_EQ(browserPanel().browser(), &browser);
}
