/*
 * Builds the requested Qt dialog on the caller's printer, runs it modally and reports whether it
 * was accepted. A replaceable hook, held for the whole process, is asked first and takes the place
 * of the dialog when set.
 */
#include "mainwindow/printdialogs.h"

#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>

namespace {

PrintDialogAnswerHook& answerHook()
{
    // A static inside the function is built on first use, so the hook can be set at any point of
    // startup.
    static PrintDialogAnswerHook hook;
    return hook;
}

} // namespace

PrintDialogAnswerHook setPrintDialogAnswerHook(PrintDialogAnswerHook hook)
{
    // The old hook is moved out before the new one goes in, so a caller can put it back later.
    PrintDialogAnswerHook previous = std::move(answerHook());
    answerHook() = std::move(hook);
    return previous;
}

bool runPrintDialog(PrintDialogKind kind, QPrinter& printer, QWidget* parent,
                    const std::function<void(QPrinter*)>& paint, const std::function<void(QWidget*, bool)>& place,
                    const QString& pdfFile)
{
    if (answerHook()) {
        const bool accepted = answerHook()(kind, printer);
        // No preview window asks for pages here, so they are drawn directly.
        if (accepted && kind == PrintDialogKind::Preview && paint) paint(&printer);
        return accepted;
    }
    switch (kind) {
    case PrintDialogKind::Print: {
        QPrintDialog dialog(&printer, parent);
        // The dialog's own proposal is the document's title below the home
        // folder; the file beside the document is the one a user looks for.
        if (QLineEdit* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename")); file && !pdfFile.isEmpty())
            file->setText(pdfFile);
        return dialog.exec() == QDialog::Accepted;
    }
    case PrintDialogKind::PrinterSetup: {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("Printer Setup"));
        // Replaces the whole option set, so choices such as a page range aren't offered in setup.
        dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
        return dialog.exec() == QDialog::Accepted;
    }
    case PrintDialogKind::PageSetup: {
        QPageSetupDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }
    case PrintDialogKind::Preview: {
        QPrintPreviewDialog dialog(&printer, parent);
        // The signal can come several times while the preview is open; paint has to be repeatable.
        if (paint) QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, paint);
        if (place) place(&dialog, true);
        const bool accepted = dialog.exec() == QDialog::Accepted;
        // The dialog is closed but not yet destroyed, so its geometry can still be read.
        if (place) place(&dialog, false);
        return accepted;
    }
    }
    return false;
}
