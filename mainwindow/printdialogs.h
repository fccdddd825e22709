#pragma once
// The dialogs of the print commands: print, print preview, page setup and
// printer setup, each run on a printer. Tests answer them through a hook
// instead of showing them.

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

enum class PrintDialogKind { Print, Preview, PageSetup, PrinterSetup };

// True answers OK (after changing the printer as a user would), false Cancel.
using PrintDialogAnswerHook = std::function<bool(PrintDialogKind kind, QPrinter& printer)>;
// Sets the hook (empty: the real dialogs) and answers the one set before.
PrintDialogAnswerHook setPrintDialogAnswerHook(PrintDialogAnswerHook hook);

// Runs the dialog of the kind on the printer; true for OK. The preview draws
// its pages with paint (an answered preview draws them once on OK), and
// tells place when it shows (true) and closes (false). The print dialog
// proposes pdfFile (when given) for "Print to File (PDF)".
bool runPrintDialog(PrintDialogKind kind, QPrinter& printer, QWidget* parent,
                    const std::function<void(QPrinter*)>& paint = {},
                    const std::function<void(QWidget*, bool)>& place = {}, const QString& pdfFile = {});
