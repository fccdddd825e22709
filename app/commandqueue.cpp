/*
 * Takes command texts off the queue in the run state, one at a time, and turns each into an action
 * on the main window or the batch wizard. ProcessCommandQueue removes the front entry and hands it
 * to runCommand, which splits off the first word and compares it with the known ones; a text that
 * matches none is opened as file names. While the wizard is busy, entries move to its held
 * commands instead of running. A false from runCommand ends the pass and leaves the other entries
 * queued. PostMessageWindowText is the way in from other threads, and a batch run or a waiting
 * quit puts text back into the queue.
 */
#include "app/commandqueue.h"

#include "app/commandwords.h"
#include "app/interfaceclass.h"
#include "app/jktdinfo.h"
#include "app/prgclass.h"
#include "app/shellhooks.h"
#include "app/taskmessagebox.h"
#include "app/tipform.h"
#include "app/volatileclass.h"
#include "app/windowhelpers.h"
#include "batchwizard/batchwizardservices.h"
#include "foundation/pathprocessorw.h"
#include "foundation/stringarraystorew.h"
#include "mainwindow/addnewfiletabparmclass.h"
#include "mainwindow/mainwindowservices.h"
#include "platform/uithread/uithread.h"

#include <QApplication>
#include <QWidget>

#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>

namespace {

// The percentage at which the Links page was last refreshed.
int lastLinkCheckPercent = 0;

// Null until the main window's services exist; BringFormToFront accepts that.
QWidget* mainWidget()
{
    return mainWindowServices ? mainWindowServices->widget() : nullptr;
}

void showQueuedTip(const char16_t* text, uint32_t bit)
{
    ShowTip(nullptr, text, &prg->interfaceSettings->tipFlags, 0, bit);
}

// A batch run ("-b", up to two characters, then the target list); true when
// the run was started.
bool runBatchCommand(const StrStoreW& word, StrStoreW& rest)
{
    prg->runState->stateFlags |= volatileclass::QuietStart;
    // Cuts the list's name off `rest`, which from here on holds only what follows it.
    StrStoreW file = TakeCommandWord(rest);
    // What follows the list ("-b list.lst -Quit") comes next: after the run
    // when one starts, as every command that arrives during a run does.
    rest.trimWhitespace(0);
    // Posted before the wizard is touched, so the remaining commands are queued on every way out
    // of this function, a failed one included. For "-b list.lst -Quit" the text posted is "-Quit".
    if (rest.length) prg->runState->postCommand(rest.getText(), volatileclass::QueueAtFront);
    // Flag 1 goes with a named list and keeps a new window from reopening the last one. Without a
    // name a new window does reopen it, and this function ends below without a run.
    ShowBatchWizard(nullptr, file.length ? 1 : 0);
    // Read only now, because the call above may have made the wizard. It is still null when there
    // is no maker.
    BatchWizardServices* wizard = batchWizardServices;
    if (!wizard) return false;
    std::u16string_view w = word.view();
    // Gives 0 past the end of the word, so a short word such as "-b" needs no length test of its
    // own.
    auto upper = [&w](std::size_t i) -> char16_t {
        if (i >= w.size()) return 0;
        return w[i] >= u'a' && w[i] <= u'z' ? static_cast<char16_t>(w[i] - 32) : w[i];
    };
    const char16_t third = upper(2), fourth = upper(3);
    // The X counts in the fourth place: "-b3X" chooses tool 3 and opens the list without running
    // it, and "-b0X" does the same with the current tool.
    bool start = !(third && third != u' ' && third != u'\t' && fourth == u'X');
    // "-b3" gives tool 3, a plain "-b" gives tool 1 since its third character reads as 0, and
    // "-b0" leaves the tool alone.
    if (third != u'0') wizard->setTool(third >= u'1' && third <= u'9' ? third - u'0' : 1);
    wizard->updateStatusBar(nullptr, BatchWizardServices::StatusTool);
    if (!file.length) return false;
    // A list that cannot be opened, or a run that does not start, is a
    // failed run for the exit status; a started run counts when it ends.
    if (wizard->openTargetList(nullptr, file.getText(), 4) != 0) {
        ++prg->runState->batchCommandFailures;
        return false;
    }
    if (!start) return false;
    if (wizard->startProcessing()) return true;
    ++prg->runState->batchCommandFailures;
    return false;
}

// A queued batch run or files to open: a quit request waits behind them.
bool isRunOrFiles(const StrStoreW& entry)
{
    // A copy, because TakeCommandWord cuts the word off its argument and the queued entry has to
    // stay whole.
    StrStoreW rest(entry);
    const StrStoreW word = TakeCommandWord(rest);
    if (!word.length) return false;
    // A first word without a dash begins a list of file names. Reading its first character relies
    // on the test for an empty word above.
    return IsBatchCommandWord(word.view()) || word.equalsNoCase(u"-o") || word.equalsNoCase(u"-v") ||
           word.getText()[0] != u'-';
}

bool runOrFilesQueued(const StringArrayStoreW& queue)
{
    for (unsigned i = 0; i < queue.getCount(); ++i)
        if (const StringArrayStoreObject* entry = queue.getPointer(i); entry && isRunOrFiles(*entry)) return true;
    return false;
}

// File names: each opens in the current pane; web addresses are fetched
// first. With `validate` every document opened at once is validated as the
// current document.
void openCommandFiles(const char16_t* names, bool validate)
{
    BringFormToFront(mainWidget(), BringFlags::Usual);
    for (const StrStoreW& name : CommandFileNames(names)) {
        // Looked at for each name, so the loop ends if the main window's services go away between
        // two files.
        if (!mainWindowServices) break;
        AddNewFileTabParmClass open;
        fileinfoclass* document = nullptr;
        open.name = name.getText();
        open.flags = AddNewFileTabParmClass::FetchWebAddress;
        if (validate) open.flags |= AddNewFileTabParmClass::NoValidation;
        // Points at a local of this round, so the address is good only until the round ends.
        open.documentOut = &document;
        // Needs both the answer 0 and a document: without the second test, a call that succeeds
        // with no document yet would validate whichever document was current before.
        if (mainWindowServices->AddNewFileTab(&open) == 0 && validate && document)
            mainWindowServices->validateCurrentDocument();
    }
}

// The main window comes forward first, then the action runs, and last the window that was active
// when the pass began is activated again. The action is a plain function pointer, so a lambda
// passed here must capture nothing.
void runBringingForward(QWidget* foreground, void (*action)())
{
    BringFormToFront(mainWidget(), BringFlags::Usual);
    action();
    if (foreground) foreground->activateWindow();
}

// Request flags of the queued update checks: from the queue, asked first, forced.
constexpr unsigned QueuedCheck = 0x40;
constexpr unsigned AskedCheck = 0x20;
constexpr unsigned ForcedCheck = 0x3;

// The periodic question; Yes starts the check.
void askToCheckForUpdates()
{
    JkTDInfo info(mainWidget());
    info.setFooterInfo(u"If you don't want to be asked this again, then you can disable the option to periodically "
                       u"ask to check for a new version. This option is in the 'Startup' page at 'Options->Editor "
                       u"Options'.");
    const int answer = TaskMessageBox(mainWidget(),
                                      u"We recommend that you check for an update to Zorp Vantor v14.05. An Internet "
                                      u"connection is required.\n\nDo you want to check for an update (or new "
                                      u"version) now? (Recommended)",
                                      u"Zorp: Check For Updates?", 0x10024, u"Check for updates?", &info);
    // Sends 0x40 | 0x20 = 0x60, while "-CheckForUpdates2" sends 0x40 and "-CheckForUpdates3" sends
    // 0x43, so the receiver can tell the three apart.
    if (answer == 6 && mainWindowServices) mainWindowServices->CheckForUpdates(nullptr, QueuedCheck | AskedCheck);
}

// Runs one command; false ends the pass.
bool runCommand(const StrStoreW& entry, QWidget* foreground)
{
    // `rest` is cut down word by word while `entry` stays whole, for the branches that need the
    // full text: a quit put back into the queue and the plain list of files.
    StrStoreW rest(entry);
    StrStoreW word = TakeCommandWord(rest);
    volatileclass& state = *prg->runState;
    if (word.equalsNoCase(u"-LinkCheckMessage")) {
        StrStoreW status;
        StrStoreW argument = TakeCommandWord(rest);
        // LinkCheckProgress stands first in the condition because it also fills `status`, which is
        // needed below even when no hook is set.
        if (LinkCheckProgress(argument, status) && linkCheckRefreshHook)
            linkCheckRefreshHook(argument.equalsNoCase(u"101"));
        if (mainWindowServices) mainWindowServices->ShowStatusText(status.getText(), MainWindowServices::StatusGreen);
        if (batchWizardServices && batchWizardServices->isRunning())
            batchWizardServices->updateStatusBar(status.getText(), BatchWizardServices::StatusText);
    } else if (word.equalsNoCase(u"-1")) {
        runBringingForward(foreground, [] {
            if (mainWindowServices) mainWindowServices->showEngineOptions(1);
        });
    } else if (word.equalsNoCase(u"-2")) {
        runBringingForward(foreground, [] {
            if (mainWindowServices) mainWindowServices->optionsHTMLConfigurationEditorClick();
        });
    } else if (word.equalsNoCase(u"-4")) {
        runBringingForward(foreground, [] {
            if (mainWindowServices) mainWindowServices->ShowEditorOptions(nullptr, 0);
        });
    } else if (word.equalsNoCase(u"-3")) {
        // Flag 1 keeps a newly made window from reopening its last list, since only its options
        // are wanted.
        ShowBatchWizard(nullptr, 1);
        if (batchWizardServices) {
            BringFormToFront(batchWizardServices->widget(), BringFlags::Usual | BringFlags::KeepApplication);
            batchWizardServices->openOptions();
        }
        if (foreground) foreground->activateWindow();
    } else if (word.equalsNoCase(u"-6")) {
        if (shellIntegrationHooks.offerToAdd) shellIntegrationHooks.offerToAdd(mainWidget());
    } else if (word.equalsNoCase(u"-x")) {
        if (shellIntegrationHooks.removeQuietly) shellIntegrationHooks.removeQuietly(mainWidget());
    } else if (word.equalsNoCase(u"-BringToFront")) {
        BringFormToFront(mainWidget(), BringFlags::Usual);
    } else if (IsBatchCommandWord(word.view())) {
        // A started run ends the pass, so the commands behind it wait in the queue. When the list
        // was only opened, or the run failed, the pass goes on.
        if (runBatchCommand(word, rest)) return false;
    } else if (StrStoreW(word.view().substr(0, 5)).equalsNoCase(u"-Quit")) {
        // Batch runs and files asked for before the program ends (a list
        // handed over during a run among them) are taken first: the quit
        // goes behind them.
        if (runOrFilesQueued(state.commandQueue)) {
            state.commandQueue.addStringEx2(&entry, StringArrayStoreW::StoreText, nullptr,
                                            StringArrayStoreW::Append | StringArrayStoreW::NoMaximum);
            return true;
        }
        // Only the request is recorded here; the false ends the pass, so entries still queued are
        // not run after it.
        state.stateFlags |= volatileclass::QuitReceived | volatileclass::QuietStart;
        return false;
    } else if (word == u"-IFACETIPFLAGRESULTSMESSAGETAB") {
        showQueuedTip(u"The 'Message' tab (in the Results Window) may not contain all validator messages. Some "
                      u"messages may be in other tabs, like the 'Grouped', 'Accessibility', or 'Styles' tab.",
                      0x4);
    } else if (word.equalsNoCase(u"-IFACETIPFLAGFULLSCREEN")) {
        showQueuedTip(u"The editor is starting in full screen mode. Because of this, the window title bar, status "
                      u"bar, and other components may not be visible. To toggle full screen mode, select "
                      u"'View->Full Screen' or press F11.",
                      0x20);
    } else if (word.equalsNoCase(u"-IFACETIPFLAGINTEGRATEDBROWSER")) {
        std::srand(static_cast<unsigned>(std::time(nullptr)));
        // While bit 0x40 is set, the draw picks one of the two tips with about equal chance. Once
        // it is clear, && skips the draw and the docking tip is the one left.
        if ((prg->interfaceSettings->tipFlags & 0x40) && std::rand() % 2 == 0)
            showQueuedTip(u"It is important to know that the integrated web browser operates in one of two modes, "
                          u"browse or preview.\n\nIn browse mode, you can browse the web and validate the HTML "
                          u"source of the pages (useful for checking ASP and PHP pages).\n\nIn preview mode, you "
                          u"can preview how the currently selected document (the one being edited) will look. You "
                          u"can toggle the mode from the options button on the browser toolbar. See help for more "
                          u"information.",
                          0x40);
        else
            showQueuedTip(u"The integrated web browser can be docked and undocked. Consider undocking it and making "
                          u"it larger for a bigger browser window.\n\nOn a multi-monitor system, it can be undocked "
                          u"and moved to another monitor.",
                          0x100);
    } else if (word.equalsNoCase(u"-IFACETIPFLAGPHPSYNTAXCHECK")) {
        if (prg->interfaceSettings->tipFlags & 0x4000)
            showQueuedTip(u"PHP syntax checking messages can be included in the validator messages with an optional "
                          u"free download.\n\nSee the 'PHP Checker' page in the 'Validator Engine Options' or the "
                          u"documentation for more information.",
                          0x4000);
    } else if (word.equalsNoCase(u"-PAUSE")) {
        // What stands behind the pause stays queued for a later pass.
        return false;
    } else if (word.equalsNoCase(u"-ShowStartupTips")) {
        ShowStartupTips(0);
    } else if (word.equalsNoCase(u"-CheckForUpdates")) {
        askToCheckForUpdates();
        // Cleared once the question has been answered, whatever the answer was.
        state.stateFlags &= ~volatileclass::UpdateCheckDue;
    } else if (word.equalsNoCase(u"-CheckForFileTimeChange")) {
        // Every open document when the option says so, with Cancel and a reload-all afterwards.
        if (mainWindowServices) mainWindowServices->CheckForFileTimeChange(0x64, nullptr);
    } else if (word.equalsNoCase(u"-CheckForUpdates2")) {
        if (mainWindowServices) mainWindowServices->CheckForUpdates(nullptr, QueuedCheck);
    } else if (word.equalsNoCase(u"-CheckForUpdates3")) {
        if (mainWindowServices) mainWindowServices->CheckForUpdates(nullptr, QueuedCheck | ForcedCheck);
    } else if (word.equalsNoCase(u"-EditorOptionsOpenFileTypesPage")) {
        if (mainWindowServices) mainWindowServices->ShowEditorOptions(nullptr, 1);
    } else if (word.equalsNoCase(u"-o") || word.equalsNoCase(u"-v")) {
        // The desktop entries' actions: the files open, and with "-v" each is
        // validated once open.
        openCommandFiles(rest.getText(), word.equalsNoCase(u"-v"));
    } else {
        // The whole entry is passed, not `rest`, because its first word is a file name too.
        openCommandFiles(entry.getText(), false);
    }
    return true;
}

} // namespace

void BringFormToFront(QWidget* form, int flags)
{
    if (!form) return;
    // Usual alone turns 0x01 into 0x6F: show, focus, raise, and restore both form and application.
    // With KeepApplication, 0x81 becomes 0xAF, the same set without RestoreApplication, which the
    // mask 0x91 drops even if the caller passed it. Activate is in neither set and works only when
    // passed.
    if (flags & BringFlags::Usual)
        flags = (flags & BringFlags::KeepApplication) ? (flags & 0x91) | 0x2E : flags | 0x6E;
    if (flags & BringFlags::RestoreApplication) {
        // Qt counts a minimised window as visible, so the pair of tests picks windows that were
        // shown and then minimised, and leaves hidden ones hidden.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isMinimized() && window->isVisible()) window->showNormal();
    }
    if ((flags & BringFlags::RestoreForm) && form->isMinimized()) SetFormWindowState(form, 0);
    if (flags & BringFlags::Show) form->show();
    if (flags & BringFlags::Foreground) form->raise();
    if (flags & BringFlags::Focus) form->setFocus();
    if (flags & BringFlags::Activate) form->activateWindow();
}

// Held commands count as busy even when no run is going, so a new command queues up behind them
// instead of overtaking them.
bool isBatchWizardBusy()
{
    BatchWizardServices* wizard = batchWizardServices;
    return wizard && (wizard->isRunning() || wizard->heldCommands().getCount() > 0);
}

void ShowBatchWizard(QObject*, int flags)
{
    // Remembered before the maker runs, because starting minimised and reopening the last list
    // apply only to a window made by this call.
    const bool made = !batchWizardServices;
    if (made && batchWizardMaker) batchWizardMaker(mainWidget());
    if (!batchWizardServices) return;
    const bool minimized = prg && prg->runState && (prg->runState->stateFlags & volatileclass::StartMinimized);
    batchWizardServices->showWizard(1, (flags & 3) != 0, made && minimized);
    // A window made for neither a command nor a run reopens the last list.
    if (made && !(flags & 1)) batchWizardServices->openTargetList(nullptr, nullptr, 2);
}

// Matches by prefix, so "-b", "-B2" and "-b0X" all pass. "-BringToFront" shares the first two
// letters and has to be excluded by name; otherwise isRunOrFiles would let it hold back a quit.
bool IsBatchCommandWord(std::u16string_view word)
{
    return (word.substr(0, 2) == u"-b" || word.substr(0, 2) == u"-B") &&
           !StrStoreW(word).equalsNoCase(u"-BringToFront");
}

std::vector<StrStoreW> CommandFileNames(const char16_t* text)
{
    std::vector<StrStoreW> names;
    StrStoreW rest(text ? text : u"");
    for (;;) {
        StrStoreW name = TakeCommandWord(rest);
        // An empty name means either the end of the text or a word written as "". Only the first
        // ends the loop, so a.txt "" b.txt gives two names.
        if (!name.length) {
            if (!rest.length) break;
            continue;
        }
        // Done before the full path is made, since a "file:" address must already be a path by
        // then.
        PathProcessorW::fileUrlToPath(name);
        PathProcessorW::makeFullPath(name);
        names.push_back(std::move(name));
    }
    return names;
}

bool LinkCheckProgress(const StrStoreW& argument, StrStoreW& status)
{
    status = StrStoreW(u"Checking links... ");
    if (argument.equalsNoCase(u"101")) {
        // Back to 0, so the next check measures its steps from its own start.
        lastLinkCheckPercent = 0;
        status.append(u"completed.");
        return true;
    }
    const int percent = StrStoreW::parseInteger(argument.getText(), nullptr);
    // Measures the distance from the last refresh, not multiples of 25: 10, 30, 50, 55 refresh at
    // 30 and 55. The absolute value lets a check that starts over, say from 80 to 5, refresh as
    // well.
    const bool refresh = std::abs(percent - lastLinkCheckPercent) >= 25;
    if (refresh) lastLinkCheckPercent = percent;
    status.append(argument);
    status.append(u"%");
    return refresh;
}

void ProcessCommandQueue()
{
    if (!prg || !prg->runState) return;
    volatileclass& state = *prg->runState;
    if (state.commandQueue.getCount() == 0) return;
    if (batchWizardServices && batchWizardServices->isRunning()) return;
    // Tries the lock without waiting, so the user-interface thread is never held up here; the
    // queue stays as it is for a later call. Once taken, the lock is held for the whole pass, the
    // commands' own work included.
    std::unique_lock lock(prg->queueLock, std::try_to_lock);
    if (!lock.owns_lock()) return;
    // Taken once before the first command, because the commands themselves bring other windows
    // forward.
    QWidget* foreground = QApplication::activeWindow();
    // The count is read anew each round, since a command may add entries while it runs.
    while (state.commandQueue.getCount() > 0) {
        // Copied first, because deleteAt removes the stored entry. It leaves the queue before it
        // runs, so text that a command posts at the front cannot be deleted in its place.
        StrStoreW entry(*state.commandQueue.getPointer(0));
        state.commandQueue.deleteAt(0);
        if (!entry.length) continue;
        // Asked for every entry, as an earlier command of this pass may have changed the answer.
        // True implies that the wizard exists, so the pointer is used without another test.
        if (isBatchWizardBusy()) {
            StringArrayStoreW& held = batchWizardServices->heldCommands();
            held.addStringEx2(&entry, StringArrayStoreW::StoreText, nullptr,
                              StringArrayStoreW::Append | StringArrayStoreW::NoMaximum | StringArrayStoreW::RefuseEqual
                                  | StringArrayStoreW::CaseSensitive);
            continue;
        }
        if (!runCommand(entry, foreground)) break;
    }
}

void PostMessageWindowText(const char16_t* text)
{
    if (!text) return;
    // The closure runs later on the user-interface thread, when the caller's text may be gone, so
    // it carries its own copy.
    std::u16string copy(text);
    postToUiThread([copy] {
        // Tested when the closure runs, not when it is posted, because closing can begin in
        // between.
        if (prg && prg->runState && !prg->runState->closing) prg->runState->postCommand(copy.c_str(), 0);
    });
}
