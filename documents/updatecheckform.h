#pragma once
// TUpdateCheckForm: the progress window of a web request. It logs the
// exchange line by line, shows a busy bar until the request is done, and lets
// the user cancel the request or close the window. A closed window is hidden
// and put on the run-time state's owned-object list, which deletes it at the
// next idle pass. The window keeps its placement in the interface setting
// "OpenFromWebProgressFormPosition"; Flags4 bit 0x200000 keeps it on top and
// bit 0x8 closes it by itself when a request ends well.

#include "foundation/strstorew.h"

#include <QDialog>

#include <string_view>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QsciScintilla;
class fileinfoextraclass;

class TUpdateCheckForm : public QDialog {
public:
    explicit TUpdateCheckForm(QWidget* owner);
    ~TUpdateCheckForm() override;

    void setRequest(fileinfoextraclass* request) { request_ = request; }
    fileinfoextraclass* request() const { return request_; }
    // The record goes away: the window no longer reaches it.
    void forgetRequest(const fileinfoextraclass* request);
    void setMainText(const StrStoreW& text);

    void addProgressLine(std::u16string_view line);
    void markDone();
    void requestFinished();
    void loadAutoCloseOption();
    void savePlacement();

    // The handlers.
    void CancelBtnClick();
    void CloseBtnClick();
    void AutoCloseCheckBoxClick();
    void KeepOnTopCheckBoxClick();

    QLabel* mainLabel() const { return mainLabel_; }
    QProgressBar* progressBar() const { return progressBar_; }
    QsciScintilla* log() const { return log_; }
    QCheckBox* autoCloseCheckBox() const { return autoClose_; }
    QCheckBox* keepOnTopCheckBox() const { return keepOnTop_; }
    QPushButton* closeButton() const { return closeButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    bool keepOnTop() const { return keepOnTopState_; }
    bool isDone() const { return done_; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    bool callerWaits() const;

    fileinfoextraclass* request_ = nullptr;   // not owned
    QLabel* mainLabel_;
    QProgressBar* progressBar_;
    QsciScintilla* log_;
    QCheckBox* autoClose_;
    QCheckBox* keepOnTop_;
    QPushButton* closeButton_;
    QPushButton* cancelButton_;
    bool keepOnTopState_ = false;
    bool done_ = false;
    bool closed_ = false;
};
