#pragma once
// Fixture of the browser panel's tests: a started window with a blank
// document, the stub browser in the place of the program's, no waits, an
// active application and a clock the test moves.

#include "mainwindowfixture.h"
#include "stubbrowser.h"

#include "mainwindow/browserpanel.h"
#include "mainwindow/browserplacement.h"
#include "documents/fileinfoclass.h"
#include "platform/editdoc/editdocument.h"

#include <cstdint>

class BrowserFixture : public MainWindowFixture {
protected:
    // Flags2V45: preview mode, automatic refresh, automatic validation.
    static constexpr uint32_t PreviewModeBit = 0x40000;
    static constexpr uint32_t AutoRefreshBit = 0x80000;
    static constexpr uint32_t AutoValidateBit = 0x100000;
    static constexpr uint32_t BrowserOnBit = 0x100000;   // Flags40

    BrowserFixture()
    {
        settings().flags40 &= ~BrowserOnBit;
        document = makeWindowWithBlankDocument();
        BrowserPanel& panel = browserPanel();
        panel.pause = [](int) {};
        panel.applicationActive = [this] { return active; };
        panel.tickCount = [this] { return now; };
    }
    BrowserPanel& browserPanel() { return *window->browserPanel; }
    BrowserPlacement& placement() { return *window->browserPlacement; }
    void setPreviewMode(bool on)
    {
        settings().flags2V45 = on ? settings().flags2V45 | PreviewModeBit : settings().flags2V45 & ~PreviewModeBit;
    }
    bool browserOn() { return settings().flags40 & BrowserOnBit; }
    // The browser switched on in the mode given; the stub made.
    StubBrowser& switchOn(bool preview)
    {
        setPreviewMode(preview);
        browserPanel().ToggleBrowserPanel(nullptr, 0x1);
        return *stubs.made;
    }
    static void setText(fileinfoclass* record, std::u16string_view text) { record->editDocument->setText(text); }

    StubBrowserFactory stubs;
    fileinfoclass* document = nullptr;
    bool active = true;
    int64_t now = 1'000'000;
};
