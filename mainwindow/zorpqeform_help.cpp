// The Help menu: help pages and web links, the question and feedback pages,
// the About box, the update check, the program information, and the
// notices of the tenth idle pass.
#include "mainwindow/zorpqeform.h"

#include "app/enginebinding.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "app/windowhelpers.h"
#include "batchwizard/batchwizardservices.h"
#include "documents/fileinfoclass.h"
#include "foundation/datetimetext.h"
#include "foundation/pathjoin.h"
#include "foundation_qt/qtext.h"
#include "foundation_qt/shellopen.h"
#include "mainwindow/browserpanel.h"
#include "mainwindow/dynamichelp.h"
#include "mainwindow/helplinks.h"
#include "mainwindow/menutree.h"
#include "mainwindow/notificationcheck.h"
#include "mainwindow/programinfo.h"
#include "mainwindow/updatecheck.h"
#include "mainwindow/viewstate.h"
#include "platform/taskdialog/taskdialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenuBar>

namespace {

constexpr int32_t AddressDisplay = 35001;
constexpr int32_t HelpTopic = 35002;
constexpr int32_t AboutBox = 34001;
constexpr int32_t EngineVersion = 17000;
constexpr int32_t ConfigurationVersion = 7001;
constexpr int32_t UpdateCheckAsked = 16026;
constexpr int32_t EngineReleaseDay = 16027;
constexpr uint32_t AutomaticNotificationCheck = 0x80000;   // "Flags4"
constexpr uint32_t ShowWelcomeAtStartup = 0x40000;         // "Flags5"

std::u16string text16(const char16_t* text)
{
    return text ? std::u16string(text) : std::u16string();
}

} // namespace

void TZorpQEForm::buildHelpCommands()
{
    updateCheck = std::make_unique<UpdateCheck>(*this, [this] { RefreshCaptionAndView(0); });
    updateCheck->helpItem = menuTree->action("HelpCheckVersion");
    updateCheck->aboutItem = menuTree->action("HelpAboutZorp");
    notificationCheck = std::make_unique<NotificationCheck>();
}

void TZorpQEForm::addHelpMenuBarItems()
{
    if (GiveFeedbackItem) return;
    // No image: a menu bar shows an item's image in the place of its caption.
    auto add = [this](const char* name, const char* caption, const char* hint, void (TZorpQEForm::*click)()) {
        menuBar()->addSeparator();
        QAction* item = menuBar()->addAction(QString::fromLatin1(caption));
        item->setObjectName(QString::fromLatin1(name));
        item->setStatusTip(QString::fromLatin1(hint));
        connect(item, &QAction::triggered, this, click);
        menuTree->markConnected(item);
        return item;
    };
    GiveFeedbackItem = add("GiveFeedbackItem", "Give Feedback", "Give feedback about Zorp Vantor",
                           &TZorpQEForm::GiveFeedbackItemClick);
    dynamicHelp->createItem();
    AskQuestionItem = add("AskQuestionItem", "Ask Question", "Opens a web page to ask a question.",
                          &TZorpQEForm::AskQuestionItemClick);
}

void TZorpQEForm::HelpLinkClick(QAction* item)
{
    const HelpLink* link = item ? findHelpLink(item->objectName().toStdString()) : nullptr;
    if (!link || !zorpDll.ZorpDisplayHelpW) return;
    if (link->topic)
        zorpDll.ZorpDisplayHelpW(engineOwner(this), HelpTopic, link->target.c_str(), 0);
    else
        zorpDll.ZorpDisplayHelpW(0, AddressDisplay, link->target.c_str(), 0);
}

void TZorpQEForm::AskQuestionItemClick()
{
    ShowStatusText(u"Opening web page to ask a question, please wait...", StatusGreen);
    openAskQuestionPage();
}

void TZorpQEForm::GiveFeedbackItemClick()
{
    ShowStatusText(u"Opening web page to send feedback, please wait...", StatusGreen);
    openFeedbackPage();
}

void TZorpQEForm::HelpAboutZorpClick(QObject* sender)
{
    if (!zorpDll.ZorpDisplayMessage) return;
    if (zorpDll.ZorpDisplayMessage(engineOwner(GetOwnerWindowHandle(sender, 1)), AboutBox, 1) == 1)
        HelpCheckVersionClick(sender);
}

bool TZorpQEForm::about()
{
    HelpAboutZorpClick(batchWizardServices ? batchWizardServices->aboutMenuItem() : nullptr);
    return true;
}

void TZorpQEForm::HelpCheckVersionClick(QObject* sender)
{
    CheckForUpdates(sender, 0);
}

void TZorpQEForm::CheckForUpdates(QObject* sender, unsigned flags)
{
    updateCheck->CheckForUpdates(sender, flags);
}

int TZorpQEForm::RefreshCaptionAndView(int flags)
{
    if (flags & 2) return 1;
    UpdateCaption(nullptr, nullptr);
    UpdateViewState(0);
    return 1;
}

void TZorpQEForm::CopyProgramInfoToClipboardClick()
{
    volatileclass& state = *prg->runState;
    const GlobalConfigClass& folders = prg->folders;
    ProgramInfo info;
    if (zorpDll.ZorpGetString3W) info.engineVersion = text16(zorpDll.ZorpGetString3W(EngineVersion));
    if (zorpDll.ZorpGetStringW)
        info.configurationVersion = text16(zorpDll.ZorpGetStringW(state.getConfigHandle(), ConfigurationVersion));
    StrStoreW date, time;
    info.date = getDateString(date, nullptr, nullptr).view();
    info.time = getTimeString(time, nullptr, nullptr).view();
    info.taskDialogVersion = TaskDialog::Version;
    info.spellCheckerVersion = std::u16string(SpellChecker::Version);
    info.webConnectionType = currentWebConnectionType();
    info.dataFolder = folders.perUserDataFolder.view();
    info.programFolder = folders.programFolder.view();
    info.documentationFolder = joinPath(info.programFolder, u"Documentation").view();
    info.tempFolder = state.tempFolder.view();
    info.messageWindowName = state.messageWindowCaption ? std::u16string(state.messageWindowCaption->view())
                                                        : u"Zorp Editor Message Window";
    // The browser's source document's file; none before the browser took a page's source.
    if (const fileinfoclass* source = browserPanel->FindBrowserSourceDocument(nullptr, 0x2))
        info.browserSourceFileName = source->path.view();
    QApplication::clipboard()->setText(toQString(programInfoText(info)));
    ShowMessageDialog(u"Program information that may be helpful with troubleshooting has been copied to the Windows "
                      u"clipboard.\n\nYou can now paste this information into emails or messages that you send to "
                      u"Morvane.",
                      u"Zorp: Information Copied", MessageInformation, u"Program information has been copied.",
                      nullptr);
}

void TZorpQEForm::StartNotificationCheck()
{
    volatileclass& state = *prg->runState;
    interfaceclass& settings = *prg->interfaceSettings;
    const int32_t today = todayDayNumber();
    if (notificationCheckDue(settings.flags4 & AutomaticNotificationCheck, today, settings.quickUpdateCheckLastDate,
                             settings.quickUpdateCheckDays, state.stateFlags & volatileclass::QuietStart))
        notificationCheck->start();
    // The engine's release day: an update is due when it is far from today.
    int32_t releaseDay = -1;
    if (zorpDll.ZorpSetInteger3) zorpDll.ZorpSetInteger3(UpdateCheckAsked, 1);
    if (zorpDll.ZorpGetInteger3EZ) releaseDay = zorpDll.ZorpGetInteger3EZ(EngineReleaseDay);
    if (updateCheckDue(today, releaseDay)) state.stateFlags |= volatileclass::UpdateCheckDue;
    if (state.stateFlags & volatileclass::FirstStart) settings.flags5 |= ShowWelcomeAtStartup;
}
