/*
 * Keeps a help word in step with the caret and opens its page on request. UpdateDynamicHelpTimer
 * starts or stops the timer by the option; each tick compares the caret with the last position
 * seen and, when it moved, searches its line. A hit goes into helpWord and helpWordKind, which the
 * caption and the click both read. The menu item is optional to the other methods: before
 * createItem they leave it alone.
 */
#include "mainwindow/dynamichelp.h"

#include "app/editviewcaret.h"
#include "app/enginebinding.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "foundation_qt/shellopen.h"
#include "mainwindow/menutree.h"
#include "mainwindow/viewoptions.h"
#include "mainwindow/zorpqeform.h"
#include "platform/editdoc/editdocument.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenuBar>
#include <QTimer>

namespace {

constexpr int TimerInterval = 1000;

} // namespace

void DynamicHelp::createItem()
{
    // A second call would otherwise append another separator and item.
    if (item) return;
    QMenuBar* bar = w.menuBar();
    bar->addSeparator();
    item = new QAction(QStringLiteral("Dynamic Help"), &w);
    item->setObjectName(QStringLiteral("DynamicHelpItem"));
    item->setStatusTip(QStringLiteral("Go to online help page."));
    item->setToolTip(item->statusTip());
    item->setShortcut(QKeySequence(Qt::Key_F1));
    QObject::connect(item, &QAction::triggered, &w, [this] { DynamicHelpItemClick(); });
    w.menuTree->markConnected(item);
    UpdateDynamicHelpItem();
    bar->addAction(item);
    SetDynamicHelpCaption();
}

void DynamicHelp::UpdateDynamicHelpItem()
{
    if (item) item->setVisible(ViewOption::DynamicHelp.isOn(*prg->interfaceSettings));
}

void DynamicHelp::SetDynamicHelpCaption()
{
    if (!item) return;
    // A word of another kind isn't shown, even when helpWord holds one. The element "div" gives
    // "div (F1)".
    const bool known = helpWordKind == HelpWordKind::CssProperty || helpWordKind == HelpWordKind::Element ||
                       helpWordKind == HelpWordKind::OtherCssProperty;
    item->setText(known ? QString::fromUtf16(helpWord.getText()) + QStringLiteral(" (F1)")
                        : QStringLiteral("Dynamic Help"));
}

void DynamicHelp::UpdateDynamicHelpTimer()
{
    UpdateDynamicHelpItem();
    if (ViewOption::DynamicHelp.isOn(*prg->interfaceSettings)) {
        // Made on first need and reused; starting a running timer begins its interval again.
        if (!timer) {
            timer = new QTimer(&w);
            timer->setObjectName(QStringLiteral("dynamicHelpTimer"));
            timer->setInterval(TimerInterval);
            QObject::connect(timer, &QTimer::timeout, &w, [this] { DynamicHelpTimer(); });
        }
        timer->start();
        return;
    }
    // With the word gone, a click answers with a message instead of opening an old page.
    helpWordKind = HelpWordKind::None;
    helpWord.clear();
    if (timer) timer->stop();
}

void DynamicHelp::DynamicHelpTimer()
{
    // A tick can still arrive while the program closes, when the records used below may no longer
    // be fit for use.
    if (!prg || !prg->runState || prg->runState->closing || QCoreApplication::closingDown()) return;
    QsciScintilla* view = w.currentEditView;
    if (!view) return;
    const CaretPosition caret = GetCaretLineColumn(view);
    // A resting caret ends the tick here, before the line is copied and searched.
    if (caret.column == helpCaretColumn && caret.line == helpCaretLine) return;
    // Stored before the search, so a place without a help word isn't searched again each second.
    helpCaretColumn = caret.column;
    helpCaretLine = caret.line;
    const EditDocument* document = EditDocument::ofView(view);
    // A view without a document counts as an empty line.
    const std::u16string line = document ? document->line(caret.line) : std::u16string();
    helpLineText.setStringAndStringLength(line.data(), static_cast<int>(line.size()));
    const int32_t configuration = prg->runState->getConfigHandle();
    const HelpWordLookup known = [configuration](int32_t id, std::u16string_view word) {
        // The engine function is a pointer that may be null; then no word counts as known.
        if (!zorpDll.ZorpGetInteger4EZW) return false;
        // A string_view need not end in a zero, which the engine's plain pointer argument relies
        // on, so the word is copied.
        const std::u16string key(word);
        return zorpDll.ZorpGetInteger4EZW(configuration, id, key.c_str()) != 0;
    };
    HelpWordFind found;
    // Without a hit the previous word and caption stay, so help remains available after the caret
    // moves on.
    if (!searchHelpWord(helpLineText.view(), caret.column, known, found)) return;
    helpWord.setStringAndStringLength(found.word.data(), static_cast<int>(found.word.size()));
    helpWordKind = found.kind;
    SetDynamicHelpCaption();
}

void DynamicHelp::DynamicHelpItemClick()
{
    // The reason differs with the option: when it is on, the caret hasn't met a word yet; when it
    // is off, nothing is looking.
    if (helpWordKind < 0 || helpWord.isEmpty()) {
        if (ViewOption::DynamicHelp.isOn(*prg->interfaceSettings))
            w.ShowStatusText(u"Move cursor near a recognized tag or CSS property before using dynamic help.",
                             MainWindowServices::StatusRed | MainWindowServices::StatusBeep);
        else
            w.ShowStatusText(u"Dyanmic Help is not on. Choose 'View->Menus->Dynamic Help' to turn it on.",
                             MainWindowServices::StatusNavy | MainWindowServices::StatusBeep);
        return;
    }
    constexpr const char16_t* opening = u"Opening dynamic help web page, please wait...";
    w.ShowStatusText(opening, MainWindowServices::StatusGreen);
    if (!openOnlineHelp(helpWordKind, helpWord.getText()))
        w.ShowStatusText(u"A problem occurred opening the help page.", MainWindowServices::StatusRed);
    else
        w.releaseStatusText(opening);   // the page is the desktop browser's now
}

void DynamicHelp::forgetCaret()
{
    // No line or column of a text is -1, so the comparison in DynamicHelpTimer sees a move.
    helpCaretColumn = -1;
    helpCaretLine = -1;
}

void DynamicHelp::deleteTimer()
{
    delete timer;
    // Cleared so that later tests of the pointer see no timer.
    timer = nullptr;
}

DynamicHelpPause::DynamicHelpPause(const DynamicHelp* help) : timer(help ? help->timer : nullptr)
{
    // Read before the stop. In nested pauses the inner one finds the timer stopped and leaves the
    // restart to the outer one.
    wasRunning = timer && timer->isActive();
    if (timer) timer->stop();
}

DynamicHelpPause::~DynamicHelpPause()
{
    // The QPointer is null if deleteTimer ran during the pause, so a deleted timer isn't started.
    // A restart waits a full interval.
    if (timer && wasRunning) timer->start();
}
