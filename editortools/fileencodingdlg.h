#pragma once
// TFileEncodingDlg: chooses the encoding (code page) of files being opened or
// saved, and for a save whether the encoding signature (byte-order mark) is
// written. It works with the caller's open or save dialog, which it does not
// own: its browse button runs that dialog. The list of encodings comes from
// the program-wide list; an open adds "Unicode (autodetect)" in front. The
// list is filled again only when the mode changes between open and save.

#include "foundation/strstorew.h"

#include <QDialog>

#include <vector>

class ProgramFileDialog;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class TFileEncodingDlg : public QDialog {
public:
    static constexpr int OpenMode = 0;
    static constexpr int SaveMode = 1;
    // Code pages of the list's special entries.
    static constexpr int Autodetect = -1;
    static constexpr int Separator = -2;

    explicit TFileEncodingDlg(QWidget* owner);

    // On OK: the path field's text, the chosen code page (0 for autodetect)
    // and whether autodetect was chosen. Nothing is written on Cancel.
    bool ExecuteOpen(ProgramFileDialog* dialog, StrStoreW& fileName, int& codePage, bool& autodetect);
    // On OK: the chosen code page and the signature box's state. The chosen
    // name stays in the save dialog and the path field.
    bool ExecuteSave(ProgramFileDialog* dialog, int& codePage, bool& preamble);

    // Handlers.
    void FormCreate();
    void btnBrowseClick();
    void cbEncodingsChange();

    // The code page of the selected entry, and of every entry in list order.
    int selectedCodePage() const;
    const std::vector<int>& entryCodePages() const { return codePages; }

    QLabel* Label1 = nullptr;
    QLineEdit* edPath = nullptr;
    QPushButton* btnBrowse = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cbEncodings = nullptr;
    QCheckBox* cbPreamble = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QWidget* TipPanel = nullptr;
    QLabel* Label3 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillEncodings();
    void selectCodePage(int codePage);
    void updatePathText();
    void updatePreambleCheckBox();

    int mode = OpenMode;
    ProgramFileDialog* openDialog = nullptr;
    ProgramFileDialog* saveDialog = nullptr;
    std::vector<int> codePages;    // of each list entry, in list order
    int filledFor = -1;            // the mode the list was filled for; -1 none
};
