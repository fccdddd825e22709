#pragma once
// The splash window: shown while the main window is built, carrying the
// start-up status texts. Frameless; dragged from any point.

#include <QWidget>

class QLabel;

class TSplashForm : public QWidget {
public:
    TSplashForm();

    QLabel* LoadingLabel;
    QLabel* RightsLabel;
    QLabel* ZorpHomeLinkLabel;
    QLabel* StatusLabel;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The splash window, or null.
inline TSplashForm* SplashForm = nullptr;

// With "Flags5" bit 0x100 and no splash window yet: makes, fills and shows it.
void ShowSplashScreen();
// Closes and frees the splash window.
void CloseSplashScreen();
