#pragma once
// Fixture of the link-check and Links page tests: the started main window, a
// site on 127.0.0.1 ("/ok" answers, "/held" answers once released, anything
// else is missing), and pages validated by the real engine with their links
// listed on the Links page.

#include "documentcommandsfixture.h"

#include "support/localhttpserver.h"

#include "app/enginebinding.h"
#include "documents/editorlinkstore.h"
#include "documents/enginejobs.h"
#include "documents/resultlistview.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTabWidget>

#include <future>
#include <thread>

class LinksFixture : public DocumentCommandsFixture {
protected:
    LinksFixture()
    {
        settings().tipFlags = 0;
        site.server().Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<!DOCTYPE html><title>ok</title>", "text/html");
        });
        site.server().Get("/held", [held = release.get_future().share()](const httplib::Request&,
                                                                         httplib::Response& res) {
            held.wait();
            res.set_content("<!DOCTYPE html><title>held</title>", "text/html");
        });
        site.start();
    }
    ~LinksFixture() override
    {
        releaseHeld();
        // No check outlives the test.
        QElapsedTimer clock;
        clock.start();
        while (zorpDll.ZorpGetInteger3EZ(16002) > 0 && clock.elapsed() < 30000) std::this_thread::yield();
        // Checker threads that wait for more links leave with the test.
        zorpDll.ZorpSetFlag2(26000, 0x40, 1);
        zorpDll.ZorpSetInteger3(16001, 0);
    }

    std::string url(const std::string& path) const { return site.url(path); }
    // A page holding the body, opened, current and validated; its links listed.
    fileinfoclass* validatedPage(const std::string& name, const std::string& body)
    {
        fileinfoclass* page = openDocument(
            name, "<!DOCTYPE html><html lang=\"en\"><head><title>t</title></head><body>\n" + body + "\n</body></html>\n");
        makeCurrent(page);
        revalidate(page);
        return page;
    }
    void revalidate(fileinfoclass* page)
    {
        EXPECT_EQ(ValidateDocument(page, ValidateOwnMode, ValidateQuiet), 0);
        window->ResultsPageControl->setCurrentIndex(ResultsPage::Links);
        page->updateResults(fileinfoclass::ResultsForce);
    }
    // The link record of a Links row.
    const EditorLinkStore_Main& linkOfRow(int row) const
    {
        return *static_cast<const EditorLinkStore_Loc*>(window->LinksListView->rows()->row(row).record)->main;
    }
    // Runs the event loop and the idle passes until the status line shows the
    // text; false when it did not within 30 seconds.
    bool waitForStatus(const std::u16string& text)
    {
        QElapsedTimer clock;
        clock.start();
        while (statusText() != text && clock.elapsed() < 30000) {
            QCoreApplication::processEvents();
            idle();
            std::this_thread::yield();
        }
        return statusText() == text;
    }
    bool waitForCheck() { return waitForStatus(u"Checking links... completed."); }
    void releaseHeld()
    {
        if (!released) release.set_value();
        released = true;
    }
    static int checkerListSize() { return zorpDll.ZorpGetInteger3EZ(16001); }

    std::promise<void> release;
    bool released = false;
    LocalHttpServer site;
};
