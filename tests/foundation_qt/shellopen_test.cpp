/*
 * Checks the helpers that hand pages and documents to the system, without starting any program.
 * Help addresses are caught by a display hook, file addresses by a Qt URL handler and the error
 * box by an answer hook. All three are global and refer to local objects, so each test has to undo
 * its own before those objects go away.
 */
#include "foundation_qt/shellopen.h"

#include "foundation/char16.h"
#include "platform/taskdialog/taskdialoganswers.h"

#include <QDesktopServices>
#include <QTextBrowser>

namespace {

// Collects the addresses passed to the help hook, as copies because the hook gets only a pointer.
// The hook keeps this object's address, so the recorder must stay where it is until its destructor
// clears the hook.
struct PageRecorder {
    std::vector<std::u16string> opened;
    PageRecorder() { setHelpDisplayHook([this](const char16_t* address) { opened.emplace_back(address); }); }
    ~PageRecorder() { setHelpDisplayHook({}); }
};

}  // namespace

TEST(WindowHelpers, HelpPagesGoThroughTheBoundEngine)
{
    PageRecorder pages;
    // A negative number, an empty page and a null page return 0 and open nothing, which is why the
    // list below holds three addresses and not six.
    EXPECT_EQ(openOnlineHelp(-1, u"x.htm"), 0);
    EXPECT_EQ(openOnlineHelp(3, u""), 0);
    EXPECT_EQ(openOnlineHelp(3, nullptr), 0);
    EXPECT_EQ(openOnlineHelp(12, u"getting started.htm"), 1);
    openAskQuestionPage();
    openFeedbackPage();
    EXPECT_EQ(pages.opened,
              (std::vector<std::u16string>{
                  u"https://www.morvane.example/zorp/help.php?m=12&h=getting+started.htm&v=14.0500+Vantor",
                  u"https://www.morvane.example/zorp/contact.php?s=Ask+a+Question&v=14.0500+Vantor",
                  u"https://www.morvane.example/zorp/contact.php?s=Give+Feedback&v=14.0500+Vantor"}));
}

TEST(WindowHelpers, OpenDocumentTrimsAndAddsTheFilePrefix)
{
    QTextBrowser receiver;
    // Qt calls the named slot instead of the desktop, so the browser's source shows exactly which
    // address was sent.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &receiver, "setSource");
    struct Case {
        const char16_t* document;
        unsigned flags;
        const char* url;
    };
    // In the first row the blanks and the line break go and the prefix is added. In the second the
    // prefix is recognised in capitals and not added twice; QUrl writes the scheme in lower case.
    // In the third the inner blank survives.
    const Case cases[] = {
        {u"  page.html \n", 1, "file://page.html"},
        {u"FILE:///srv/a.html", 1, "file:///srv/a.html"},
        {u"/srv/site/a b.html", 0, "file:///srv/site/a b.html"},
    };
    for (const Case& c : cases) {
        receiver.clear();
        EXPECT_EQ(openDocument(nullptr, c.document, c.flags), 1);
        EXPECT_EQ(receiver.source().toString().toStdString(), c.url);
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

TEST(WindowHelpers, OpenDocumentFailureShowsTheErrorBox)
{
    std::vector<TaskDialogRequest> shown;
    TaskDialogAnswerHook previous = setTaskDialogAnswerHook([&](const TaskDialogRequest& r) {
        shown.push_back(r);
        return TaskDialogAnswer{1, false, {}};
    });
    // Null and empty names fail silently; the box is only for a document that was really tried.
    EXPECT_EQ(openDocument(nullptr, nullptr, 0), 0);
    EXPECT_EQ(openDocument(nullptr, u"", 0), 0);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(openDocument(nullptr, u" nosuchscheme:x ", 0), 0);
    // Restored before the first ASSERT, so a failure there cannot leave a hook that refers to the
    // local vector.
    setTaskDialogAnswerHook(previous);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].plain);
    EXPECT_EQ(shown[0].title, u"Error: Could Not Open Document");
    EXPECT_EQ(shown[0].icon, TaskIcon::Error);
    // The first 72 characters are the whole opening sentence; the name appears in it with its
    // blanks, as the caller gave it.
    EXPECT_EQ(shown[0].content.substr(0, 72),
              u"The operating system was unable to open the document \" nosuchscheme:x \".");
    // What was tried, and how to set a program on this system.
    for (const std::u16string_view part : {u"xdg-open", u"xdg-settings set default-web-browser", u"xdg-mime default"})
        EXPECT_NE(shown[0].content.find(part), std::u16string::npos) << toUtf8(part);
    EXPECT_EQ(shown[0].content.find(u"Windows"), std::u16string::npos);
}
