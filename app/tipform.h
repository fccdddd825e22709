#pragma once
// The tip window: the list of start-up tips (with previous and next), or one
// single note that a caller shows until the user turns it off. One window
// exists at a time, reached through `tipForm`.

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

class TJkTipForm : public QDialog {
public:
    explicit TJkTipForm(QWidget* owner);
    ~TJkTipForm() override;

    // The start-up tips: the table's texts up to its first empty one.
    static const char16_t* const tipTable[];

    // With the table: count, current tip kept below it, the next tip shown,
    // both buttons and "&Show tips at startup"; without it the buttons hidden
    // and "&Do not show this again" unchecked. Centred on the owner form.
    void updateControls();
    // An empty first line, then the text; none added before a leading line feed.
    void setTipText(const char16_t* text);
    void nextTip();
    void previousTip();
    void showTipNumber();
    // Into the settings: the note's bit, the placement, and in tip-list mode
    // the current tip and the show-at-startup bit.
    void storeState();

    const char16_t* const* tipList = nullptr;
    int32_t currentTip = 0;
    int32_t tipCount = 0;
    bool showAtStartup = true;
    QWidget* ownerForm = nullptr;
    uint32_t* flagWord = nullptr;
    uint32_t flagBit = 0;

    QPlainTextEdit* TipTextBox;
    QCheckBox* NotAgainCheckBox;
    QPushButton* PreviousTipButton;
    QPushButton* NextTipButton;
    QPushButton* OKBtn;

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    bool stateStored = false;
};

// The tip window, or null.
inline TJkTipForm* tipForm = nullptr;

// Flags of ShowTip and ShowStartupTips.
namespace TipFlags {
constexpr int Force = 0x1;    // shown whatever the bit and start-up say
constexpr int Modal = 0x2;    // ShowTip: modal to its owner form; ShowStartupTips: activated
} // namespace TipFlags

// The start-up tips: an existing tip-list window is shown again; otherwise,
// when "TipFlags" bit 0x2 is set and the start is not quiet (or Force), a new
// window owned by the main window.
void ShowStartupTips(int flags);
// A single note, shown while the bit is set in the flag word and start-up has
// finished (or Force). With an owner form the note is modal to it and
// destroyed when closed. Nothing for a null flag word.
void ShowTip(QWidget* ownerForm, const char16_t* text, uint32_t* flagWord, int flags, uint32_t bit);
