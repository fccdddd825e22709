// Documents from the web: Open from the Web and the downloads AddNewFileTab
// starts, against a server on 127.0.0.1, up to the document in its tab.
#include "mainwindowfixture.h"
#include "statusclock.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/pumpuntil.h"

#include "app/volatileclass.h"
#include "documents/documentlist.h"
#include "documents/fileinfoclass.h"
#include "documents/fileinfoextraclass.h"
#include "documents/openfromwebform.h"
#include "foundation/char16.h"
#include "mainwindow/addnewfiletabparmclass.h"
#include "platform/editdoc/editdocument.h"
#include "platform/taskdialog/filedialoganswers.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <map>

namespace {

// Serves a few small pages and a picture from a local HTTP server and lets the window fetch them
// by the dialog, by OpenWebDocument, by the command queue and by AddNewFileTab. Starting a
// download and getting its document are separate steps: the call returns first, and the document
// joins the list later, while events are pumped. Tests therefore wait with waitForDocuments or
// pumpUntil before they look at the result. Several of them also check that no body file stays
// behind in the temporary folder.
class WebDocumentOpen : public MainWindowFixture {
protected:
    WebDocumentOpen()
    {
        server.server().Get("/page.html", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<p>from the web</p>", "text/html; charset=utf-8");
        });
        server.server().Get("/second.html", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<p>second page</p>", "text/html");
        });
        // The pattern answers every path below /docs/, so a test can choose names with escapes or
        // without an extension and needs no route for each.
        server.server().Get(R"(/docs/(.*))", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<p>in the docs</p>", "text/html");
        });
        server.server().Get("/picture.png", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string("\x89PNG\r\n\x1a\n", 8), "image/png");
        });
        server.start();
        makeWindow();
        idle();   // start-up finished: one blank placeholder
    }
    // The window belongs to the base class and would outlive the members here. Dropping it in the
    // destructor's body ends it while the server and the clock still exist.
    ~WebDocumentOpen() override { window.reset(); }

    std::u16string address(const char* path) { return fromUtf8(server.url(path)); }
    DocumentList& documents() { return *state().documents; }
    // The documents other than the blank placeholder.
    std::vector<fileinfoclass*> webDocuments()
    {
        // The range can contain empty places, hence the null check. The pointers are only borrowed
        // from the document list.
        std::vector<fileinfoclass*> found;
        for (unsigned i = 0; i < documents().getUsedRange(); ++i)
            if (fileinfoclass* d = documents().getPointer(i); d && !(d->flags & fileinfoclass::Provisional))
                found.push_back(d);
        return found;
    }
    bool waitForDocuments(std::size_t n)
    {
        // n is the total of documents from the web, not the number of new ones: a test that has
        // two and opens another waits for 3.
        return pumpUntil([&] { return webDocuments().size() >= n; }, 20000);
    }
    // The temporary folder holds no body file any more.
    std::vector<std::string> bodyFilesLeft()
    {
        std::vector<std::string> left;
        // rfind with position 0 matches only at the start of the name, so this finds the files
        // whose names begin with "Zorp", as the name passed to OpenWebDocument does.
        for (const auto& entry : std::filesystem::directory_iterator(toUtf8(state().tempFolder.view())))
            if (entry.path().filename().string().rfind("Zorp", 0) == 0) left.push_back(entry.path().string());
        return left;
    }
    // The caller owns the record. It calls release() when the window is to take it over.
    std::unique_ptr<fileinfoextraclass> request(const char* path)
    {
        auto r = std::make_unique<fileinfoextraclass>();
        r->url = StrStoreW(address(path));
        return r;
    }

    LocalHttpServer server;
    StatusClock clock{10'000};
};

} // namespace

TEST_F(WebDocumentOpen, TheDialogsPageBecomesAnUntitledDocument)
{
    // Open from the Web, as the user answers its dialog.
    QString caption, okText;
    // The answer is scheduled before the command runs, because trigger() returns only after the
    // modal dialog has closed. The timer fires inside the dialog's own event loop, and the
    // captured locals are still alive then.
    QTimer::singleShot(0, window.get(), [&] {
        auto* form = dynamic_cast<TOpenFromWebForm*>(QApplication::activeModalWidget());
        if (!form) return;
        caption = form->windowTitle();
        okText = form->OKBtn->text();
        form->URLComboBox->setEditText(QString::fromStdString(server.url("/page.html")));
        form->OKBtn->click();
    });
    window->findChild<QAction*>(QStringLiteral("FileOpenFromTheWeb"))->trigger();
    EXPECT_EQ(caption, QStringLiteral("Open From the Web"));
    EXPECT_EQ(okText, QStringLiteral("&OK"));
    // The dialog only starts the download, so the document has to be waited for.
    ASSERT_TRUE(waitForDocuments(1));

    fileinfoclass* document = webDocuments()[0];
    EXPECT_EQ(document->editDocument->text(), u"<p>from the web</p>");
    EXPECT_EQ(document->hasFile, 0);
    EXPECT_TRUE(document->path.isEmpty());
    ASSERT_NE(document->request, nullptr);
    EXPECT_EQ(document->request->url.view(), address("/page.html"));
    EXPECT_EQ(document->sourceAddress.view(), address("/page.html"));
    EXPECT_FALSE(document->editDocument->isModified()) << "a fetched page counts as saved";
    EXPECT_FALSE(document->editDocument->isReadOnly());
    EXPECT_EQ(window->getCurrentFileInfo(), document);
    EXPECT_EQ(documents().getCount(), 1u) << "the blank placeholder gave way";
    EXPECT_EQ(window->StatusTextStatusBarLabel->text(), QStringLiteral("Status: 200, Reason: OK, Charset: utf-8"));
    EXPECT_TRUE(bodyFilesLeft().empty());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(WebDocumentOpen, ARefusedMediaTypeOpensNothing)
{
    // The 0 means that the download started. The refusal can come only later, when the server's
    // answer names the media type.
    ASSERT_EQ(window->OpenWebDocument(request("/picture.png").release(), u"ZorpOpenFromWeb.txt", 0), 0);
    ASSERT_TRUE(pumpUntil([&] { return !boxes.shown.empty(); }, 20000));
    EXPECT_EQ(boxes.last().instruction, u"Sorry, can't open \"image/png\" documents in the editor.");
    // The box was answered inside the hand-over, which has run since.
    EXPECT_TRUE(webDocuments().empty());
    EXPECT_TRUE(bodyFilesLeft().empty());
}

TEST_F(WebDocumentOpen, NoRequestAndAStartFailure)
{
    // A missing record gives -1, while a record whose download cannot start gives -2.
    EXPECT_EQ(window->OpenWebDocument(nullptr, u"ZorpOpenFromWeb.txt", 0), -1);
    // A copy is fetched: the caller's record stays the caller's, also when the start fails.
    auto kept = std::make_unique<fileinfoextraclass>();
    kept->url.setString(u"ftp://127.0.0.1/page.html");
    // With OpenWebCopy the window works on a copy. The record's bodyFile is still empty
    // afterwards, and the test keeps the ownership and can use the record again.
    EXPECT_EQ(window->OpenWebDocument(kept.get(), u"ZorpOpenFromWeb.txt", TZorpQEForm::OpenWebCopy), -2);
    EXPECT_EQ(kept->bodyFile.view(), u"");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().title, u"Zorp: Open From The Web Failed");
    // Taken over, the record goes with the failure.
    EXPECT_EQ(window->OpenWebDocument(kept.release(), u"ZorpOpenFromWeb.txt", 0), -2);
    EXPECT_TRUE(webDocuments().empty());
}

TEST_F(WebDocumentOpen, AddressesAsFromTheCommandLineOpenOnceDownloaded)
{
    // Two addresses at once: each download writes a body of its own.
    const std::u16string line = address("/page.html") + u" " + address("/second.html");
    state().postCommand(line.c_str(), volatileclass::QueueAtFront);
    idle();
    EXPECT_TRUE(webDocuments().empty()) << "the documents come when the downloads complete";
    ASSERT_TRUE(waitForDocuments(2));
    // The downloads may finish in either order, so the texts are looked up by address and not by
    // position.
    std::map<std::u16string, std::u16string> textByAddress;
    for (fileinfoclass* document : webDocuments()) {
        ASSERT_NE(document->request, nullptr);
        EXPECT_EQ(document->hasFile, 0);
        EXPECT_FALSE(document->editDocument->isModified());
        textByAddress[std::u16string(document->request->url.view())] = document->editDocument->text();
    }
    EXPECT_EQ(textByAddress[address("/page.html")], u"<p>from the web</p>");
    EXPECT_EQ(textByAddress[address("/second.html")], u"<p>second page</p>");
    EXPECT_TRUE(bodyFilesLeft().empty());

    // A web request record handed to AddNewFileTab goes the same way.
    AddNewFileTabParmClass parm;
    // The record is handed over with release(), and FetchRequest has it downloaded like an address
    // instead of opened as a file.
    parm.request = request("/page.html").release();
    parm.flags = AddNewFileTabParmClass::FetchRequest;
    ASSERT_EQ(window->AddNewFileTab(&parm), 0);
    // Two documents are still open from above, so the third one is the new one.
    ASSERT_TRUE(waitForDocuments(3));
    EXPECT_TRUE(bodyFilesLeft().empty());
}

// Save As of a page from the web proposes the last part of its address,
// decoded, without its query and fragment, in the folder of the last save.
TEST_F(WebDocumentOpen, SaveAsProposesThePagesOwnName)
{
    std::vector<FileDialogRequest> asked;
    // The hook takes the place of the file dialog: it notes what was proposed and returns an empty
    // answer.
    const FileDialogAnswerHook previous = setFileDialogAnswerHook([&](const FileDialogRequest& request) {
        asked.push_back(request);
        return FileDialogAnswer{};
    });
    // For the first path the query and the fragment are cut off, the folder part is dropped and
    // %20 becomes a blank, which leaves "my page.html". The second name has no extension, and none
    // is added.
    const struct {
        const char* path;
        const char16_t* proposed;
    } cases[] = {
        {"/docs/my%20page.html?part=1#top", u"my page.html"},
        {"/docs/plain", u"plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Documents of earlier cases stay open, so the wait is for one more than there are now.
        const std::size_t before = webDocuments().size();
        ASSERT_EQ(window->OpenWebDocument(request(c.path).release(), u"ZorpOpenFromWeb.txt", 0), 0);
        ASSERT_TRUE(waitForDocuments(before + 1));
        asked.clear();
        // Save As works on the current document, which is the page that has just arrived.
        window->FileSaveAs->trigger();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].fileName, asked[0].folder + u"/" + c.proposed);
    }
    // The hook refers to the local list of requests, so the former hook has to be back before that
    // list is gone.
    setFileDialogAnswerHook(previous);
}
