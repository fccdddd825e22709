// The link check of the current document: starting the engine's link checker
// (by button, "&Link check only", going online and on idle), stopping it, the
// buttons that follow its state, its cache, options and help.
#include "mainwindow/zorpqeform.h"

#include "app/enginebinding.h"
#include "app/enginewrappers.h"
#include "app/interfaceclass.h"
#include "app/messagewindow.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "documents/fileinfoclass.h"
#include "documents/linkhandover.h"
#include "foundation/numberformat.h"

#include <QAction>
#include <QTabWidget>

#include <cstdint>
#include <string>

namespace {

// Engine ids.
constexpr int32_t CheckerThreads = 16002;   // active link-checker threads, 0 idle
constexpr int32_t CheckerList = 16001;      // the checker's list of links (its cache)
constexpr int32_t CheckerFlags = 26000;
constexpr uint32_t StopChecking = 0x1;
constexpr uint32_t HandAllLinksOver = 0x200;   // the engine asks for every link again
constexpr int32_t JobKindId = 5001;
constexpr int32_t StartLinkChecker = 7;
constexpr int32_t JobInputLine = 8002;
constexpr int32_t ConfigurationFlags = 1033;
constexpr uint32_t RecheckBadLinks = 0x20;
constexpr int32_t LinkCheckingPage = 32;
constexpr int32_t HelpTopic = 35002;
// The message number the checker's progress comes with.
constexpr char16_t ProgressMessage[] = u"32769";

// Link counts of the document's link store.
constexpr int AllLinks = 4;
constexpr int BadLinks = 64;
constexpr int NotCheckedLinks = 128;
// The document's links read from its result and handed to the checker.
constexpr int HandOverLinks = 0x2 | 0x4;

constexpr uint32_t CheckLinksInBackground = 0x800000;   // Flags2V45

bool checkerBusy()
{
    return zorpDll.ZorpGetInteger3EZ && zorpDll.ZorpGetInteger3EZ(CheckerThreads) > 0;
}

// The message window's identity, as the checker's first input line: the sink
// of its progress (which reaches the program through the engine's post service).
std::u16string messageWindowToken()
{
    return formatInt(static_cast<int64_t>(reinterpret_cast<uintptr_t>(ZorpEditorMessageWindow)));
}

} // namespace

int TZorpQEForm::CheckLinks(QObject*, int flags)
{
    // 1.
    if (isShuttingDown()) return -1;
    fileinfoclass* document = getCurrentFileInfo();
    if (!document) return 0;
    const bool automatic = (flags & CheckLinksAutomatic) != 0;
    // 2.
    if (automatic && !(flags & CheckLinksIgnoreStopped) && document->linkCheckStopped) return 2;
    // 3.
    if ((flags & CheckLinksShowPageFirst) && activeResultsPage() != ResultsPage::Links) showLinksPage();
    // 4. At most one automatic check per validation.
    if (automatic) document->setLinkCheckStopped(1, 1);
    // 5.
    if (!(flags & CheckLinksStayOnPage) && activeResultsPage() != ResultsPage::Links) showLinksPage();
    // 6.
    document->getResultsFromDLL(HandOverLinks);
    // 7.
    if (automatic && document->getInteger(NotCheckedLinks) < 1) {
        const int32_t configuration = prg->runState->getConfigHandle();
        if (GetFlag(configuration, ConfigurationFlags, RecheckBadLinks) != 1 || document->getInteger(BadLinks) < 1)
            return 3;
    }
    // 8. A running checker takes the new links of step 6.
    if (checkerBusy()) {
        UpdateLinkCheckButtons();
        return 0;
    }
    // 9. The engine keeps the job it starts; neither it nor its result is
    // freed here. A job that never reached the engine is.
    const int32_t job = GetNewHandle(NewJobHandle);
    if (job < 0) return 0;
    if (SetInteger(job, JobKindId, StartLinkChecker) < 0 ||
        SetStringW(job, JobInputLine, messageWindowToken().c_str()) < 0 ||
        SetStringW(job, JobInputLine, ProgressMessage) < 0) {
        FreeHandle(job, 0);
        return 0;
    }
    if (RunJob(this, prg->runState->getConfigHandle(), job, 0) < 0) return 0;
    ShowStatusText(u"Checking links...", 0);
    UpdateLinkCheckButtons();
    // 10.
    return 0;
}

void TZorpQEForm::LinksPlayBtnClick()
{
    if (zorpDll.ZorpGetFlag2 && zorpDll.ZorpGetFlag2(CheckerFlags, HandAllLinksOver) == 1) {
        resetLinkSubmitFlags(prg->runState->documents);
        zorpDll.ZorpSetFlag2(CheckerFlags, HandAllLinksOver, 0);
    }
    CheckLinks(LinksPlayBtn, CheckLinksByCommand);
}

void TZorpQEForm::LinksStopBtnClick()
{
    showLinksPage();
    if (zorpDll.ZorpSetFlag2) zorpDll.ZorpSetFlag2(CheckerFlags, StopChecking, 1);
    ShowStatusText(u"Stopping link check... please wait...", StatusGreen);
    // The list may never have been filled.
    if (fileinfoclass* shown = LinksListView->tag) shown->setLinkCheckStopped(1, 1);
}

void TZorpQEForm::UpdateLinkCheckButtons()
{
    if (!LinksPlayBtn) return;
    const bool active = checkerBusy();
    fileinfoclass* document = getCurrentFileInfo();
    const bool links = document && document->getInteger(AllLinks) > 0;
    for (QAction* check : {LinksPlayBtn, ResultsPopupCheckLinks}) check->setEnabled(links && !active);
    for (QAction* stop : {LinksStopBtn, ResultsPopupStopCheckingLinks}) stop->setEnabled(active);
}

void TZorpQEForm::checkLinksOnIdle()
{
    UpdateLinkCheckButtons();
    if (prg->interfaceSettings->flags2V45 & CheckLinksInBackground)
        CheckLinks(nullptr, CheckLinksStayOnPage | CheckLinksAutomatic);
}

void TZorpQEForm::LinksNetworkOptionsBtnClick()
{
    if (prg->runState->configHandle >= 0) ShowValidatorEngineOptions(this, LinkCheckingPage);
}

void TZorpQEForm::LinksHelpBtnClick()
{
    if (zorpDll.ZorpDisplayHelpW)
        zorpDll.ZorpDisplayHelpW(engineOwner(this), HelpTopic, u"editor_results_window_links_tab.htm", 0);
}

void TZorpQEForm::ResultsPopupResetLinkCacheClick()
{
    if (zorpDll.ZorpSetInteger3) zorpDll.ZorpSetInteger3(CheckerList, 0);
}
