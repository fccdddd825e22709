#include "app/splashform.h"

#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/statustext.h"
#include "foundation_qt/uvistafuncs.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

TSplashForm::TSplashForm() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("Zorp"));
    setFixedSize(568, 97);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Box);
    panel->setGeometry(0, 0, 568, 97);
    LoadingLabel = new QLabel(QStringLiteral("Loading Zorp..."), panel);
    LoadingLabel->setObjectName(QStringLiteral("LoadingLabel"));
    LoadingLabel->setGeometry(12, 14, 540, 16);
    LoadingLabel->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    RightsLabel = new QLabel(panel);
    RightsLabel->setObjectName(QStringLiteral("RightsLabel"));
    RightsLabel->setGeometry(12, 32, 500, 19);
    ZorpHomeLinkLabel = new QLabel(panel);
    ZorpHomeLinkLabel->setObjectName(QStringLiteral("ZorpHomeLinkLabel"));
    ZorpHomeLinkLabel->setGeometry(12, 65, 180, 19);
    ZorpHomeLinkLabel->setTextFormat(Qt::PlainText);
    ZorpHomeLinkLabel->setText(QStringLiteral("https://www.zorp.example/"));
    QFont link = ZorpHomeLinkLabel->font();
    link.setUnderline(true);
    ZorpHomeLinkLabel->setFont(link);
    ZorpHomeLinkLabel->setStyleSheet(QStringLiteral("color: navy;"));
    StatusLabel = new QLabel(QStringLiteral("Status"), panel);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    StatusLabel->setGeometry(196, 59, 361, 25);
    StatusLabel->setAlignment(Qt::AlignCenter);
    StatusLabel->setStyleSheet(QStringLiteral("color: black; font-weight: bold;"));
    for (QLabel* label : {LoadingLabel, RightsLabel, StatusLabel}) label->setTextFormat(Qt::PlainText);
    SetVistaFonts(this);

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

void TSplashForm::mousePressEvent(QMouseEvent* event)
{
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
    SplashForm->repaint();
}

void CloseSplashScreen()
{
    delete SplashForm;
    SplashForm = nullptr;
}
