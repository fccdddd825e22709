#pragma once
// The splash window: shown while the main window is built, carrying the
// start-up status texts. Frameless; dragged from any point. Its lines are laid
// out by the font they show in, and the window grows to show each whole.

#include <QWidget>

class QLabel;

class TSplashForm : public QWidget {
public:
    TSplashForm();

    // The start-up status text, shown whole.
    void setStatus(const QString& text);
    // The window's size: what its lines need, at least the form's own 568 x 97.
    void fitToContents();

    QLabel* LoadingLabel;
    QLabel* RightsLabel;
    QLabel* ZorpHomeLinkLabel;
    QLabel* StatusLabel;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The splash window, or null.
inline TSplashForm* SplashForm = nullptr;

// With "Flags5" bit 0x100 and no splash window yet: makes, fills and shows it,
// painted before the start-up goes on.
void ShowSplashScreen();
// Closes and frees the splash window.
void CloseSplashScreen();
