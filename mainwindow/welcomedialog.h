#pragma once
// The welcome dialog that offers first steps: shown once start-up is over
// and an editor pane has the focus, at the first start, while the user keeps
// "&Show this at startup" checked, or when Shift is held at the tenth idle
// pass. Owned by the window.

class QTimer;
class TZorpQEForm;

class WelcomeDialog {
public:
    explicit WelcomeDialog(TZorpQEForm& window) : w(window) {}

    // Whether the dialog shows at this start (wanted, or the first start);
    // the start-up tips then wait for it and follow it.
    bool takesStartupTips();
    // Starts the welcome timer when the dialog is wanted at start-up or Shift
    // is held; the timer is the window's.
    void start();
    // The welcome timer: the dialog once an editor pane has the focus, else
    // another try ten seconds later. A tip window that shows meanwhile steps
    // aside until the dialog has closed; the start-up tips come after it.
    void WelcomeTimer(QTimer* timer);
    void ShowWelcomeDialog();

private:
    void validateUrl();
    void pressF6Notice();
    TZorpQEForm& w;
    bool tipsWaiting = false;
};
