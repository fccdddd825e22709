/*
 * Guards focus changes, window states and the enabling of the main windows against null pointers
 * and unsuitable moments, and writes modified scratch pads to their files. Two tests of the
 * run-time state, closing and main window under construction, decide whether a focus change goes
 * ahead; window-state changes look only at closing. The main and batch wizard windows are reached
 * through service pointers that may be null. Scratch pads are encoded in their own code page,
 * written, and marked as saved only after the write succeeded.
 */
#include "app/windowhelpers.h"

#include "app/volatileclass.h"
#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "batchwizard/batchwizardservices.h"
#include "foundation/char16.h"
#include "foundation/codepage.h"
#include "foundation/safefilewrite.h"
#include "foundation_qt/focushelpers.h"
#include "foundation_qt/qtext.h"
#include "mainwindow/mainwindowservices.h"
#include "platform/editdoc/editdocument.h"

#include <QCoreApplication>
#include <QWidget>

namespace {

constexpr uint32_t SaveScratchPadsOption = 0x800000;

bool programClosing()
{
    // A missing prg or run state counts as not closing, so the helpers also work before that state
    // exists.
    return prg && prg->runState && prg->runState->closing;
}

bool mainWindowBuilding()
{
    return prg && prg->runState && (prg->runState->stateFlags & volatileclass::MainWindowBuilding);
}

// The document's text in its code page (UTF-8 when it has none, the ANSI
// code page for 0), with its byte-order mark when it has one.
bool writeDocument(const EditDocument& doc, const StrStoreW& path)
{
    if (path.isEmpty()) return false;
    const int codePage = doc.codePage() < 0 ? CodePage::Utf8 : doc.codePage() == 0 ? CodePage::ansi() : doc.codePage();
    // The mark is added as a character before the conversion, so it comes out in the target
    // encoding, as EF BB BF in UTF-8.
    const std::u16string text = (doc.byteOrderMark() ? u"\uFEFF" : u"") + doc.text();
    std::string bytes;
    // Text that cannot be converted ends here, before the existing file is touched.
    if (!CodePage::fromUtf16(codePage, text.data(), text.size(), bytes)) return false;
    std::string reason;
    return writeFileSafely(toUtf8(path.view()), bytes, reason);
}

} // namespace

void SafeSetFocus(QWidget* control)
{
    if (programClosing() || mainWindowBuilding()) return;
    safeSetFocus(control);
}

int SetActiveControlSafe(QWidget* form, QWidget* control)
{
    if (!form || programClosing() || QCoreApplication::closingDown() || mainWindowBuilding()) return 0;
    // isVisible is false also when a parent is hidden, so a control on a hidden page is refused.
    if (!control || !control->isVisible() || !control->isEnabled() || control->focusPolicy() == Qt::NoFocus) return 0;
    control->setFocus(Qt::OtherFocusReason);
    return 1;
}

int SetFormWindowState(QWidget* form, int state)
{
    if (!form) return -1;
    if (programClosing()) return 0;
    switch (state) {
    case 2: form->showMaximized(); break;
    case 1: form->showMinimized(); break;
    case 0:
        // showNormal would also show a hidden form and end full screen, so it is called only for a
        // minimised or maximised one.
        if (form->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) form->showNormal();
        break;
    // For example, 4 is Qt's full-screen state. Unlike the show calls above, setWindowState does
    // not make a hidden form visible.
    default: form->setWindowState(Qt::WindowStates(state)); break;
    }
    return 0;
}

bool SetWindowTopmost(QWidget* window, bool topmost, bool show)
{
    if (!window) return true;
    // Read before the flag changes, because afterwards the window counts as hidden either way.
    const bool wasVisible = window->isVisible();
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);   // hides a shown window
    if (wasVisible || show) window->show();
    return true;
}

QWidget* GetOwnerWindowHandle(QObject* sender, int flags)
{
    if (!(flags & 1)) return nullptr;
    if (batchWizardServices && sender && sender == batchWizardServices->aboutMenuItem())
        return batchWizardServices->widget();
    return mainWindowServices ? mainWindowServices->widget() : nullptr;
}

void EnableMainWindows(bool enabled)
{
    if (mainWindowServices && mainWindowServices->widget()) mainWindowServices->widget()->setEnabled(enabled);
    if (batchWizardServices && batchWizardServices->widget()) batchWizardServices->widget()->setEnabled(enabled);
}

void SaveScratchPads()
{
    if (!prg || !prg->editorOptions || !prg->runState) return;
    if (!(prg->editorOptions->optionFlags & SaveScratchPadsOption)) return;
    if (!(prg->runState->stateFlags & volatileclass::ScratchPadsLoaded)) return;
    // The order must match mainWindowDocuments.scratchPads, as one index picks both the pad and
    // its file.
    const StrStoreW* files[2] = {&prg->editorOptions->scratchPad1File, &prg->editorOptions->scratchPad2File};
    for (int i = 0; i < 2; ++i) {
        EditDocument* pad = mainWindowDocuments.scratchPads[i];
        // The save point is set only after a successful write, so a pad that failed, for instance
        // for an empty file name, stays modified and is tried again at the next call.
        if (pad && pad->isModified() && writeDocument(*pad, *files[i])) pad->setSavePoint();
    }
}
