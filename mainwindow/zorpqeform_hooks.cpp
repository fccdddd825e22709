// The main window's application hooks, timers and close.
#include "mainwindow/zorpqeform.h"

#include "app/commandqueue.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "app/windowhelpers.h"
#include "batchwizard/batchwizardservices.h"
#include "documents/documenttabbar.h"
#include "foundation_qt/focushelpers.h"
#include "foundation_qt/paintingwait.h"
#include "foundation_qt/qtext.h"
#include "mainwindow/browserpanel.h"
#include "mainwindow/inserterbars.h"
#include "mainwindow/shellpanels.h"
#include "mainwindow/viewoptions.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QLabel>
#include <QSplitter>
#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QStatusTipEvent>
#include <QTabWidget>

namespace {

bool closingOrEnding()
{
    return !prg || !prg->runState || prg->runState->closing || QCoreApplication::closingDown();
}

} // namespace

bool TZorpQEForm::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        ApplicationHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    if (event->type() == QEvent::WindowActivate && constructed && !closingOrEnding()) {
        updateAllInserters(InserterBars::ShowByBits);
        prg->runState->postCommand(u"-CheckForFileTimeChange", volatileclass::QueueWithoutDuplicate);
    }
    return QMainWindow::event(event);
}

bool TZorpQEForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && constructed && (watched == LMDEdit1 || watched == LMDEdit2))
        LMDEditEnter(static_cast<QsciScintilla*>(watched));
    if (event->type() == QEvent::MouseButtonPress && constructed && (watched == LMDTabBar1 || watched == LMDTabBar2)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::MiddleButton) {
            tabRowMouseDown(static_cast<QTabBar*>(watched), mouse);
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease && constructed) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton
            && (watched == DocLocationStatusBarLabel || watched == EditorStatusBarInsOvrLabel)) {
            EditorStatusBarLabelClick(watched);
            return true;
        }
        if (mouse->button() == Qt::LeftButton && isResultsPlaceholder(watched)) {
            MessagesPanelClick();
            return true;
        }
        if ((mouse->button() == Qt::BackButton || mouse->button() == Qt::ForwardButton)
            && routeMouseButton(mouse->button(), mouse->modifiers() & Qt::ControlModifier))
            return true;
    }
    // Results window
    if (constructed && resultsWindowEvent(watched, event)) return true;
    return QMainWindow::eventFilter(watched, event);
}

bool TZorpQEForm::routeMouseButton(Qt::MouseButton button, bool control)
{
    if (closingOrEnding()) return false;
    // The document and message commands and the shells' and browser's
    // navigation come with their panels; the routing is decided here.
    const bool editorsOrResults = isFocusInside(LMDEditsSplitter) || isFocusInside(ResultsPageControl);
    // The browser goes back or forward once the events of now have run.
    auto browse = [this](int parameter) {
        if (!browserPanel || !browserPanel->browser() || !ViewOption::Browser.isOn(*prg->interfaceSettings))
            return false;
        QMetaObject::invokeMethod(this, [this, parameter] { browserPanel->WMUser(parameter); }, Qt::QueuedConnection);
        return true;
    };
    if (button == Qt::BackButton) {
        if (editorsOrResults) {
            triggerAction(control ? u"ViewPreviousDocument" : u"ViewNextMessage");
            return true;
        }
        return shellPanels->goUpOneFolder() || browse(0);
    }
    if (editorsOrResults) {
        triggerAction(control ? u"ViewNextDocument" : u"ViewPreviousMessage");
        return true;
    }
    return browse(1);
}

void TZorpQEForm::triggerAction(const char16_t* name)
{
    if (QAction* action = findChild<QAction*>(toQString(std::u16string_view(name)))) action->trigger();
}

void TZorpQEForm::ApplicationHint(const QString& text)
{
    if (closingOrEnding()) return;
    hintText = StrStoreW(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size()));
    if (batchWizardServices) batchWizardServices->updateStatusBar(hintText.getText(), BatchWizardServices::StatusText);
    if (browserPanel && browserPanel->WBStatusBar->isVisible())
        if (auto* item = browserPanel->WBStatusBar->findChild<QLabel*>(QStringLiteral("WBStatusBarItem"))) item->setText(text);
    showHint(hintText.getText());
}

void TZorpQEForm::ApplicationActivate()
{
    if (!constructed || closingOrEnding()) return;
    updateAllInserters(InserterBars::ShowByBits);
    if (QApplication::activeWindow() != this) return;
    prg->runState->postCommand(u"-CheckForFileTimeChange", volatileclass::QueueWithoutDuplicate);
}

void TZorpQEForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (constructed) FormShow();
}

void TZorpQEForm::FormShow()
{
    if (closingOrEnding()) return;
    if (prg->interfaceSettings->flags40 & 0x4000) SetFormWindowState(this, 2);
    ResultsPageControl->setCurrentWidget(MessagesSheet);
}

void TZorpQEForm::Timer1Timer()
{
    if (closingOrEnding() || QApplication::activeModalWidget() || paintingWaitActive()) return;
    if (prg->runState->stateFlags & volatileclass::QuitReceived) close();
}

void TZorpQEForm::FileExitClick()
{
    close();
}
