/*
 * Shows a small frameless window during start-up and keeps its status text current without relying
 * on a running event loop. ShowSplashScreen creates the one window held in SplashForm, waits until
 * it is exposed and paints it; setStatus changes the text, refits the window and repaints it;
 * CloseSplashScreen deletes it. The interface flags must have been read before the window is asked
 * for, because a bit of flags5 decides whether it appears.
 */
#include "app/splashform.h"

#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/statustext.h"
#include "foundation_qt/uvistafuncs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// The smallest size; fitToContents enlarges it where the texts need more. A size hint of 600 by 90
// gives a window of 600 by 97.
constexpr QSize FormSize(568, 97);

// The window system shows the window only after it was told so: until then
// a repaint draws nothing and the window stays black.
void waitUntilExposed(QWidget* widget)
{
    QWindow* window = widget->windowHandle();
    if (!window) return;
    QElapsedTimer waited;
    waited.start();
    // Gives up after about a second, so that a window that is never exposed cannot hold up the
    // start. Leaving out user input keeps clicks and keys from being handled in the middle of
    // start-up.
    while (!window->isExposed() && waited.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        // processEvents can return at once when nothing is pending; the pause keeps the loop from
        // spinning.
        if (!window->isExposed()) QThread::msleep(5);
    }
}

} // namespace

TSplashForm::TSplashForm() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    // CloseSplashScreen deletes the window. If closing did so too, SplashForm would point to a
    // deleted object.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("Zorp"));
    setAutoFillBackground(true);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);

    LoadingLabel = new QLabel(QStringLiteral("Loading Zorp..."), panel);
    LoadingLabel->setObjectName(QStringLiteral("LoadingLabel"));
    LoadingLabel->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    RightsLabel = new QLabel(panel);
    RightsLabel->setObjectName(QStringLiteral("RightsLabel"));
    ZorpHomeLinkLabel = new QLabel(panel);
    ZorpHomeLinkLabel->setObjectName(QStringLiteral("ZorpHomeLinkLabel"));
    ZorpHomeLinkLabel->setText(QStringLiteral("https://www.zorp.example/"));
    ZorpHomeLinkLabel->setStyleSheet(QStringLiteral("color: navy; text-decoration: underline;"));
    StatusLabel = new QLabel(QStringLiteral("Status"), panel);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    StatusLabel->setAlignment(Qt::AlignCenter);
    StatusLabel->setStyleSheet(QStringLiteral("color: black; font-weight: bold;"));
    for (QLabel* label : {LoadingLabel, RightsLabel, ZorpHomeLinkLabel, StatusLabel}) {
        // Keeps characters such as "<" in a status text from being taken as markup.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(false);
    }

    // The rows of the form: the product, the rights notice, then the home
    // page at the left and the status beside it.
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(12, 12, 12, 10);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    grid->addWidget(LoadingLabel, 0, 0, 1, 2);
    grid->addWidget(RightsLabel, 1, 0, 1, 2);
    grid->setRowMinimumHeight(2, 4);
    grid->addWidget(ZorpHomeLinkLabel, 3, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(StatusLabel, 3, 1);
    grid->setColumnStretch(1, 1);
    // Spare height goes to the empty row 2, which keeps the last row at the bottom edge.
    grid->setRowStretch(2, 1);
    SetVistaFonts(this);
    // Measured last, so that the texts and fonts set above count.
    fitToContents();
}

void TSplashForm::setStatus(const QString& text)
{
    StatusLabel->setText(text);
    fitToContents();
    // Start-up goes on without an event loop while the splash shows: the new
    // text is painted now, not at the next turn of the loop.
    if (isVisible()) repaint();
}

void TSplashForm::fitToContents()
{
    // Brings the layout up to date at once, so that the size hint already reflects a changed
    // label.
    layout()->activate();
    const QSize wanted = layout()->sizeHint().expandedTo(FormSize);
    // Returning here also leaves a window that the user has dragged where it is; only a change of
    // size centres it again.
    if (wanted == size() && minimumSize() == wanted) return;
    setFixedSize(wanted);
    if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), wanted);
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TSplashForm::mousePressEvent(QMouseEvent* event)
{
    // The window has no title bar to drag, so a left press anywhere that reaches the form hands
    // the move to the window system.
    if (event->button() == Qt::LeftButton && windowHandle()) windowHandle()->startSystemMove();
    QWidget::mousePressEvent(event);
}

void ShowSplashScreen()
{
    if (SplashForm || !prg || !prg->interfaceSettings || !(prg->interfaceSettings->flags5 & 0x100)) return;
    SplashForm = new TSplashForm;
    SplashForm->LoadingLabel->setText(QStringLiteral("Loading Zorp Vantor v14.0500"));
    SplashForm->setWindowTitle(QStringLiteral("Zorp Vantor v14.0500"));
    SplashForm->RightsLabel->setText(QStringLiteral("Copyright \u00A9 Morvane. All rights reserved."));
    SetStatusText(u"Loading...", 0);
    SplashForm->show();
    waitUntilExposed(SplashForm);
    SplashForm->repaint();
}

void CloseSplashScreen()
{
    // Deleting null does nothing, so this may be called when no splash window was shown. Resetting
    // the pointer lets ShowSplashScreen create a new one.
    delete SplashForm;
    SplashForm = nullptr;
}
