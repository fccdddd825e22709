// BrowserPanel: previewing and navigating, the refresh commands, the
// automatic refresh and the address history.
#include "mainwindow/browserpanel.h"

#include "app/enginebinding.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "app/taskmessagebox.h"
#include "app/volatileclass.h"
#include "app/windowhelpers.h"
#include "batchwizard/batchwizardservices.h"
#include "documents/fileinfoclass.h"
#include "foundation/pathprocessorw.h"
#include "foundation/textmatch.h"
#include "foundation_qt/qtext.h"
#include "foundation_qt/windowcontrol.h"
#include "mainwindow/browserplacement.h"
#include "mainwindow/viewoptions.h"
#include "mainwindow/zorpqeform.h"

#include <QApplication>
#include <QComboBox>
#include <QTimer>

namespace {

constexpr uint32_t AutoRefreshBit = 0x80000;     // "Flags2V45"
constexpr uint32_t RefreshOnSaveBit = 0x200000;  // "Flags2V45"
constexpr uint32_t PathMappingBit = 0x400;       // "Flags5"
constexpr uint32_t MapNavigatedOnlyBit = 0x800;  // "Flags5"
constexpr int32_t PathMappingId = 24006;
// The least distance between two automatic refreshes, in the units of tickCount.
constexpr int64_t AutoRefreshSpacing = 1000;
constexpr unsigned ErrorBox = 0x10;

interfaceclass& settings()
{
    return *prg->interfaceSettings;
}

// A null document gives false, so callers that need a document test for null themselves.
bool isBrowserSource(const fileinfoclass* document)
{
    return document && (document->flags & fileinfoclass::BrowserSource);
}

// The extension (a language suffix skipped) is in the comma-separated list.
bool hasPreviewExtension(std::u16string_view path)
{
    // The view may be the part of a path before "#", which has no terminating zero, so the
    // extension is read from a copy.
    const std::u16string copy(path);
    StrStoreW extension;
    StrStoreW::getFileExtension(extension, copy.c_str(), 1 | 8);
    if (extension.isEmpty()) return false;
    const std::u16string_view list = prg->editorOptions->browserPreviewExtensions.view();
    std::size_t start = 0;
    // In "html, htm" the comma at 4 ends the first entry; the second runs to the length 9 and
    // loses its leading space, and start becomes 10, which ends the loop. Empty entries are
    // skipped, so an empty list matches nothing.
    while (start <= list.size()) {
        std::size_t comma = list.find(u',', start);
        if (comma == std::u16string_view::npos) comma = list.size();
        std::u16string_view entry = list.substr(start, comma - start);
        while (!entry.empty() && entry.front() == u' ') entry.remove_prefix(1);
        while (!entry.empty() && entry.back() == u' ') entry.remove_suffix(1);
        if (!entry.empty() && TextMatch::equal(entry, extension.view(), true)) return true;
        start = comma + 1;
    }
    return false;
}

} // namespace

// The Extension flag has to be given and the Address flag absent, or the answer is false. A
// document without a file or path passes whatever its extension; HasText additionally demands
// text.
bool BrowserPanel::CanPreview(fileinfoclass* document, int flags) const
{
    if (flags & CanPreviewFlag::Address) return false;
    if (!document || !(flags & CanPreviewFlag::Extension)) return false;
    const bool previewable = !document->hasFile || document->path.isEmpty() || hasPreviewExtension(document->path.view());
    if (!previewable) return false;
    return !(flags & CanPreviewFlag::HasText) || document->hasText();
}

// An address that is neither a file URL nor an absolute local path counts as a web address, even a
// bare "page.html".
bool BrowserPanel::CanPreview(const char16_t* address) const
{
    if (!address || !*address) return false;
    StrStoreW path(address);
    const bool fileUrl = TextMatch::startsWith(path.view(), u"file:", true);
    if (fileUrl) PathProcessorW::fileUrlToPath(path);
    // Web addresses are always navigable, local files only with a previewable extension.
    if (!fileUrl && !PathProcessorW::isLocalAbsolutePath(path.getText())) return true;
    if (hasPreviewExtension(path.view())) return true;
    // A place in a local page: "page.html#part".
    const std::u16string_view whole = path.view();
    // The whole path was tried first, so a file name that itself contains "#" passes. For
    // "/a/page.html#part" the extension is then looked for in "/a/page.html".
    const std::size_t mark = whole.rfind(u'#');
    return mark != std::u16string_view::npos && hasPreviewExtension(whole.substr(0, mark));
}

// Outside a main page the view option alone decides; docked as a page, one of the browser's two
// sheets must also be the current one.
bool BrowserPanel::IsBrowserShowing() const
{
    if (!ViewOption::Browser.isOn(settings())) return false;
    const BrowserPlacement& place = *w.browserPlacement;
    if (!place.isDockedAsPage()) return true;
    QWidget* page = w.MainPageControl->currentWidget();
    return page == place.BrowserSheet || page == place.PreviewSheet;
}

// The control may be gone when the wait ends, so callers test webBrowserControl again before using
// it.
void BrowserPanel::waitWhileBusy(bool stopFirst)
{
    waitForBrowserWith(webBrowserControl, stopFirst ? 0x1 : 0x2, pause);
}

// The address comes from the current document's preview copy, the address box or the argument, in
// that order of precedence; ByMode calls the method again with flags chosen by the mode. Done is
// also the result when the address is not navigable or the browser stays busy, so it does not
// prove that a page was loaded.
int BrowserPanel::PreviewInBrowser(const char16_t* address, int flags)
{
    using namespace PreviewFlag;
    // 1.
    if (flags & ByMode)
        return PreviewInBrowser(nullptr, previewMode() ? (KeepOff | ToAddressBox | RestartTimer | CurrentDocument)
                                                       : (KeepOff | AddressBox));
    // 2.
    if (!(flags & KeepOff) && !ViewOption::Browser.isOn(settings())) ToggleBrowserPanel(nullptr, 0x3);
    // 3.
    int result = PreviewResult::Done;
    StrStoreW target;
    if (flags & CurrentDocument) {
        fileinfoclass* document = w.getCurrentFileInfo();
        if (document && !document->hasText()) return PreviewResult::NoText;
        if (document) {
            // A nonzero result means the copy was not written. The document is then dropped, which
            // leaves the target empty, ends in NoAddress and clears previewedDocument.
            if (document->saveFile(nullptr, document->codePageToUse, document->preambleToUse,
                                   fileinfoclass::SavePreviewCopy) != 0) {
                StrStoreW text(u"Could not write the preview copy: ");
                text.append(document->lastError.getText());
                w.ShowStatusText(text.getText(), MainWindowServices::StatusRed);
                document = nullptr;
            } else {
                target = document->previewCopyPath;
            }
        }
        const uint32_t flags5 = settings().flags5;
        // The path is mapped here when both bits are set; a null or empty answer from the engine
        // keeps the path as it is.
        if (!target.isEmpty() && (flags5 & PathMappingBit) && (flags5 & MapNavigatedOnlyBit)
            && zorpDll.ZorpGetString5W) {
            const char16_t* mapped = zorpDll.ZorpGetString5W(PathMappingId, target.getText());
            if (mapped && *mapped) target.setString(mapped);
        }
        // The shown location is turned from a file URL into a path so the two can be compared.
        // AlreadyShown suppresses the navigation and tells the caller to reload instead, since the
        // copy has just been rewritten under the same name.
        if ((flags & UnlessShown) && webBrowser && !target.isEmpty()) {
            StrStoreW shown(viewOf(webBrowser->locationUrl()));
            if (TextMatch::startsWith(shown.view(), u"file://", true)) PathProcessorW::fileUrlToPath(shown);
            // File names on this system differ by case.
            if (shown.view() == target.view()) result = PreviewResult::AlreadyShown;
        }
        // Remembered for documentSaved, which refreshes for this document alone.
        previewedDocument = document;
    } else if (flags & AddressBox) {
        target = StrStoreW(viewOf(WBOpenCombo->currentText()));
    } else {
        target.setString(address ? address : u"");
    }
    // 4.
    if (target.isEmpty()) return PreviewResult::NoAddress;
    // 5.
    const bool navigable = CanPreview(target.getText());
    if (webBrowser && navigable) {
        if (!(flags & NoWait)) waitWhileBusy(true);
        if (!webBrowserControl) return result;
        if (!webBrowserControl->isBusy()) {
            bool ready = webBrowserControl->readyState() == BrowserControl::ReadyStateComplete;
            // A hidden panel goes through the wait even when the control reports itself complete.
            if (!ready || !WBMainPanel->isVisible()) {
                pause(200);
                waitForBrowserReadyWith(webBrowserControl, ready, pause);
                if (!webBrowserControl) return PreviewResult::BrowserGone;
            }
            if (ready && result != PreviewResult::AlreadyShown) {
                lastNavigatedAddress = target;
                webBrowser->navigate(toQString(target));
            }
        }
        // Set also when the page was already shown or the browser was busy; the refresh commands
        // do nothing until it is set.
        browserNavigated = true;
    }
    // 6.
    if ((flags & ToAddressBox) && navigable) WBOpenCombo->setEditText(toQString(target));
    // Starting a running timer begins its interval anew, so the next automatic refresh is a full
    // interval away.
    if ((flags & RestartTimer) && navigable && autoRefreshTimer) autoRefreshTimer->start();
    return result;
}

// Outside preview mode, or with no document or a browser source current, the page is simply
// reloaded. In preview mode the document is previewed first, and a reload follows if its copy was
// the page already shown; otherwise the navigation has done the work.
void BrowserPanel::WBRefreshBtnClick()
{
    // 1.
    if (!browserNavigated) return;
    // A guarded pointer, as the widget may be deleted during the waits below.
    QPointer<QWidget> focus = QApplication::focusWidget();
    WindowControl busy(0, &w);
    busy.setBusyCursor();
    // 2.
    fileinfoclass* document = w.getCurrentFileInfo();
    bool refreshSource = true;
    if (previewMode() && document && !isBrowserSource(document)) {
        if (CanPreview(document, CanPreviewFlag::Extension | CanPreviewFlag::HasText)) {
            refreshSource = PreviewInBrowser(nullptr, 0x10F) == PreviewResult::AlreadyShown;
        } else {
            refreshSource = false;
            TaskMessageBox(&w,
                              u"Cannot preview the active document in the integrated web browser. This may be because "
                              u"it does not have a previewable file extension. You can specify previewable file "
                              u"extensions in the Editor Options.",
                              u"Zorp: Cannot Preview", ErrorBox, u"Can't preview the document in the browser.");
        }
    }
    // 3.
    if (refreshSource) RefreshBrowserSource(nullptr, 0);
    // 4.
    if (focus) SafeSetFocus(focus);
    if (previewMode() && (settings().flags2V45 & AutoRefreshBit) && autoRefreshTimer) autoRefreshTimer->start();
}

// Reloads the page unless the browser is still busy, then runs the document-complete handling
// directly with the Forced flag. Returns 0 when the control is gone after the wait; flag 0x1 gives
// the focus back to the widget that had it.
int BrowserPanel::RefreshBrowserSource(QObject*, int flags)
{
    QPointer<QWidget> focus = QApplication::focusWidget();
    waitWhileBusy(true);
    if (!webBrowserControl) return 0;
    if (!webBrowserControl->isBusy()) webBrowser->refresh();
    const int result = JkWBDocumentComplete(nullptr, SourceFlag::Forced);
    if ((flags & 0x1) && focus) SafeSetFocus(focus);
    return result;
}

// Returns true if a refresh was started. Flag 0x1 overrides the auto-refresh setting and the test
// for the Preview page; the other conditions, the spacing included, still hold.
bool BrowserPanel::AutoRefreshPreview(QObject*, int flags)
{
    const bool forced = flags & 0x1;
    // 2.
    if (!browserNavigated || w.modalDialogCount > 0) return false;
    volatileclass& state = *prg->runState;
    // This flag works once: the call that finds it clears it and declines, and a later call may go
    // ahead. A call turned away above leaves it set.
    if (state.stateFlags & volatileclass::BrowserRefresh) {
        state.stateFlags &= ~volatileclass::BrowserRefresh;
        return false;
    }
    // 3.
    fileinfoclass* document = w.getCurrentFileInfo();
    const interfaceclass& s = settings();
    if (!document || isBrowserSource(document) || !ViewOption::Browser.isOn(s) || !previewMode()) return false;
    if (!forced && !(s.flags2V45 & AutoRefreshBit)) return false;
    // Tested here as well because WBRefreshBtnClick answers a document it cannot preview with a
    // message box, which an automatic refresh must not raise.
    if (!CanPreview(document, CanPreviewFlag::Extension | CanPreviewFlag::HasText)) return false;
    // 4.
    if (!applicationActive()) return false;
    if (batchWizardServices && batchWizardServices->widget() && batchWizardServices->widget()->isActiveWindow())
        return false;
    // 5. A browser in a main page refreshes on its own only while the
    // Preview page shows: the Browser page means browse mode.
    const BrowserPlacement& place = *w.browserPlacement;
    if (!forced && place.isDockedAsPage() && w.MainPageControl->currentWidget() != place.PreviewSheet) return false;
    // 6.
    const int64_t now = tickCount();
    // After a refresh at 5000 a call at 5600 is declined and one at 6000 passes. autoRefreshDone
    // lets the first call through, when there is no earlier tick to compare with.
    if (autoRefreshDone && now - lastAutoRefreshTick < AutoRefreshSpacing) return false;
    // 7.
    if (webBrowser && webBrowser->isBusy()) return false;
    // 8.
    lastAutoRefreshTick = now;
    // Recorded before the refresh, so a call arriving while it waits is held off by the spacing.
    autoRefreshDone = true;
    WBRefreshBtnClick();
    return true;
}

void BrowserPanel::WBGoButtonClick()
{
    // 1.
    StringArrayStoreW& history = settings().openInWebBrowser;
    // Taken before saveHistory and put back into the box after it, so the box and the navigation
    // use the same text. A failed history entry is reported but does not stop the navigation.
    const StrStoreW address(viewOf(WBOpenCombo->currentText()));
    if (history.addStringEx2(&address, StringArrayStoreW::StoreText, nullptr,
                             StringArrayStoreW::RemoveEqual | StringArrayStoreW::CaseSensitive) == 0)
        TaskMessageBox(&w, u"addString() Error", u"Zorp: Error", 0, u"Error");
    // 2.
    saveHistory();
    WBOpenCombo->setEditText(toQString(address));
    // 3.
    StrStoreW text(u"Navigating to: ");
    text.append(address.getText());
    w.ShowStatusText(text.getText(), MainWindowServices::StatusNavy);
    // 4.
    PreviewInBrowser(address.getText(), 0);
}

// Goes by way of the address box, so the address enters the history just as a typed one does.
void BrowserPanel::browseAddress(const QString& address)
{
    WBOpenCombo->setEditText(address);
    WBGoButtonClick();
}

void BrowserPanel::documentSaved(fileinfoclass* document)
{
    const interfaceclass& s = settings();
    if (!document || document != previewedDocument || isBrowserSource(document) || !ViewOption::Browser.isOn(s)
        || !previewMode() || !(s.flags2V45 & RefreshOnSaveBit))
        return;
    // Any other result needs no reload here, because PreviewInBrowser has navigated by itself or
    // had nothing to show. Flag 0x1 returns the focus to where the user was working.
    if (PreviewInBrowser(nullptr, 0x10F) == PreviewResult::AlreadyShown && IsBrowserShowing())
        RefreshBrowserSource(nullptr, 0x1);
}
