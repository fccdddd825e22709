#pragma once
// PrintCommands: printing and previewing the focused edit view, page and
// printer setup of the shared printer, the print options of the File menu
// and the place of the preview window. Every dialog runs through
// printdialogs.h; the window counts as having a modal dialog meanwhile.
// Owned by the window.

#include "foundation/strstorew.h"

#include <QString>

class QsciScintilla;
class QWidget;
class TZorpQEForm;

class PrintCommands {
public:
    explicit PrintCommands(TZorpQEForm& window) : w(window) {}

    // The title of a print of the view: its document's name, "Scratch Pad 1"
    // or "2", "Message from " or "Structure of " and the current document's
    // name, then " - Zorp Vantor" (alone for any other view).
    StrStoreW jobTitle(QsciScintilla* view) const;
    // The file "Print to File (PDF)" proposes for a print of the view: the
    // document's file with ".pdf" in place of its extension; for a document
    // without a file, its name in the home folder.
    QString pdfFileName(QsciScintilla* view) const;
    // The title becomes the printer's and the task's.
    void BuildPrintJob(QsciScintilla* view);
    void FilePrintClick();
    void FilePrintPreviewClick();
    void FilePageSetupClick();
    void FilePrinterSetupClick();
    void FilePrintOptionsSubmenuPopup();
    void FilePrintHiddenTextClick();
    void FilePrintLineNumbersClick();
    void FilePrintSpecialCharsClick();
    // The preview window placed from "PrintPreviewFormPosition", and written back.
    void LMDPrintPreviewDialog1Show(QWidget* dialog);
    void LMDPrintPreviewDialog1Close(QWidget* dialog);

private:
    struct FailureTexts {
        const char16_t* text;
        const char16_t* caption;
        const char16_t* instruction;
    };
    // Runs the job; a failure shows its message box. A printer that is not
    // there ends there; any other failure goes on after the message.
    template <typename Job>
    void guarded(const FailureTexts& texts, Job job);
    // The focused edit view; the current pane's view when the focus is
    // elsewhere (the results list, a panel).
    QsciScintilla* focusedView() const;
    void printWithOptions(QsciScintilla* view, bool preview);

    TZorpQEForm& w;
};
