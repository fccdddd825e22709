/*
 * Offers first steps to a new user and carries out the one chosen. The window asks
 * takesStartupTips while it is being built, and start sets a timer that keeps trying until an
 * editor pane holds the focus. The timer then stops, runs the dialog and afterwards brings up
 * whichever tip window is due. tipsWaiting carries the answer from the first call to that moment.
 */
#include "mainwindow/welcomedialog.h"

#include "app/enginebinding.h"
#include "app/interfaceclass.h"
#include "app/jktdinfo.h"
#include "app/prgclass.h"
#include "app/taskmessagebox.h"
#include "app/tipform.h"
#include "app/volatileclass.h"
#include "foundation_qt/focushelpers.h"
#include "foundation_qt/paintingwait.h"
#include "mainwindow/menucommand.h"
#include "mainwindow/zorpqeform.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>

namespace {

// "Flags5": the dialog shows at start-up.
constexpr uint32_t ShowAtStartup = 0x40000;
constexpr int FirstInterval = 10;
constexpr int LaterInterval = 10000;

// The custom buttons' answers.
constexpr int Continue = 100;
// The answers run from 100 in the order of the addButton calls, so a reordered button needs its
// constant moved too.
constexpr int GettingStarted = 101;
constexpr int ValidateUrl = 102;
constexpr int ValidateLocalDocument = 103;
constexpr int ValidateWebsite = 104;
// The second dialog counts from 100 again: UseBrowser equals Continue, and each set fits its own
// dialog.
constexpr int UseBrowser = 100;
constexpr int UseOpenFromWeb = 101;

// Question icon; the buttons come from the record.
constexpr unsigned QuestionBox = 0x20;
constexpr unsigned InformationBox = 0x40;

bool closing()
{
    return !prg || !prg->runState || prg->runState->closing || QCoreApplication::closingDown();
}

} // namespace

bool WelcomeDialog::takesStartupTips()
{
    tipsWaiting = (prg->interfaceSettings->flags5 & ShowAtStartup)
                  || (prg->runState->stateFlags & volatileclass::FirstStart);
    return tipsWaiting;
}

void WelcomeDialog::start()
{
    const bool wanted = prg->interfaceSettings->flags5 & ShowAtStartup;
    if (!wanted && !(keyboardModifiersNow() & Qt::ShiftModifier)) return;
    auto* timer = new QTimer(&w);
    timer->setObjectName(QStringLiteral("welcomeTimer"));
    timer->setInterval(FirstInterval);
    QObject::connect(timer, &QTimer::timeout, &w, [this, timer] { WelcomeTimer(timer); });
    timer->start();
}

void WelcomeDialog::WelcomeTimer(QTimer* timer)
{
    // This exit leaves the interval alone, so while a painting wait lasts the timer comes back at
    // its current pace, 10 ms at first.
    if (closing() || !timer || paintingWaitActive()) return;
    QWidget* focus = QApplication::focusWidget();
    const bool focusInside = focus && (focus == &w || w.isAncestorOf(focus));
    // The window remembers its focus child even while another window is active, hence the
    // focusInside test besides this one.
    QWidget* active = w.focusWidget();
    if (prg->runState->startupFinished && focusInside && (active == w.LMDEdit1 || active == w.LMDEdit2)) {
        // Stopped before the dialog opens, as ticks delivered in the dialog's own event loop would
        // open a second one.
        timer->stop();
        // A guarded pointer, since the tip form may be deleted while the dialog is up.
        QPointer<TJkTipForm> aside = tipForm && tipForm->isVisible() ? tipForm : nullptr;
        if (aside) aside->hide();
        ShowWelcomeDialog();
        if (closing()) return;
        if (aside) showNoActivate(aside);
        else if (tipsWaiting) ShowStartupTips(0);
        tipsWaiting = false;
        return;
    }
    timer->setInterval(LaterInterval);
}

void WelcomeDialog::ShowWelcomeDialog()
{
    uint32_t& flags5 = prg->interfaceSettings->flags5;
    JkTDInfo info;
    info.flags |= JkTDInfo::CommandLinks | JkTDInfo::AddCancel | JkTDInfo::RemoveOk;
    info.addButton(u"&Continue using Zorp Vantor");
    info.addButton(u"View &Getting Started Documentation");
    info.addButton(u"Validate a &URL");
    info.addButton(u"Validate a &local document");
    info.addButton(u"Validate a &website with the Batch Wizard");
    info.verificationText = std::make_unique<StrStoreW>(u"&Show this at startup");
    if (flags5 & ShowAtStartup) info.flags |= JkTDInfo::VerificationChecked;
    const int answer = TaskMessageBox(&w, u"", u"Zorp: Welcome!", QuestionBox, u"What would you like to do?", &info);
    // Stored before the answer is acted on, so the check box counts even after Cancel; only this
    // bit changes, 0x40001 becoming 0x1 when it is unchecked.
    flags5 = (info.results & JkTDInfo::VerificationResult) ? flags5 | ShowAtStartup : flags5 & ~ShowAtStartup;
    switch (answer) {
    case GettingStarted:
        // Without this engine entry the button does nothing.
        if (zorpDll.ZorpDisplayHelpW) zorpDll.ZorpDisplayHelpW(engineOwner(&w), 35002, u"getting_started.htm", 0);
        break;
    case ValidateUrl: validateUrl(); break;
    case ValidateLocalDocument:
        pressF6Notice();
        w.FileOpenClick();
        break;
    case ValidateWebsite: w.ToolsBatchWizardClick(); break;
    case Continue:
    default: break;
    }
}

void WelcomeDialog::validateUrl()
{
    JkTDInfo info;
    info.flags |= JkTDInfo::CommandLinks | JkTDInfo::AddCancel | JkTDInfo::RemoveOk;
    info.addButton(u"Use the integrated &web browser");
    info.addButton(u"Use 'File->Open from the We&b'");
    info.setFooterInfo(u"The integrated web browser allows you to browse a website manually while checking the "
                       u"source of each visited page.");
    const int answer = TaskMessageBox(&w, u"", u"Zorp: Validate a URL", QuestionBox,
                                      u"How would you like to validate the URL?", &info);
    if (answer == UseBrowser) {
        TaskMessageBox(&w,
                       u"The integrated web browser, when in browse mode instead of preview mode, lets you browse a "
                       u"website manually (page by page) while the source is checked.",
                       u"Zorp: Switching to Browser Tab", InformationBox,
                       u"The program will now switch to the 'Browser' tab to use the integrated web browser.");
        // Looked up by object name; with no such page the current one stays.
        if (auto* sheet = w.MainPageControl->findChild<QWidget*>(QStringLiteral("BrowserSheet")))
            w.MainPageControl->setCurrentWidget(sheet);
    } else if (answer == UseOpenFromWeb) {
        pressF6Notice();
        w.FileOpenFromTheWebClick();
    }
}

// Callers show this ahead of their open command: the box waits for its answer, so the hint is read
// first.
void WelcomeDialog::pressF6Notice()
{
    TaskMessageBox(&w, u"", u"Zorp: Press F6 to Validate", InformationBox,
                   u"Don't forgot, after the document is opened, just press F6 to validate it.");
}
