#pragma once
// TEditParserForm: edits one file-type scheme record in place: its
// extensions, its word delimiters and its syntax-highlighting and
// live-spelling bits (0x1 and 0x4; the other flag bits are kept). Only OK
// writes the record. The width last set while a form was shown is given to
// every later one for the rest of the run; the height is fixed.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class parserclass;

class TEditParserForm : public QDialog {
public:
    static constexpr unsigned HighlightingBit = 0x1;
    static constexpr unsigned LiveSpellingBit = 0x4;

    explicit TEditParserForm(QWidget* owner);

    // The caption and the controls from the record set in `parser`.
    void loadFromParser();
    // The controls into the record; the dialog closes with OK.
    void OKBtnClick();

    parserclass* parser = nullptr;
    QLineEdit* FileExtEdit = nullptr;
    QLineEdit* DelimitersEdit = nullptr;
    QCheckBox* EnableParserCheckBox = nullptr;
    QCheckBox* LiveSpellCheckBox = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // The width remembered for the next form; 0 before any was set.
    static int rememberedWidth;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
