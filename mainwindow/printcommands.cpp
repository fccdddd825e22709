/*
 * Runs the File menu's print commands on the edit view that has the focus and keeps their option
 * bits. A print or preview names the job, hands the shared printer to the print task, runs the
 * dialog on that task and then draws the view under temporary display settings that are undone
 * afterwards. Page and printer setup work on the shared printer directly. Each of these four
 * commands first checks that startup has finished, then counts itself as a modal dialog and runs
 * its work inside a common failure handler. The option commands flip bits that are read again at
 * each drawing.
 */
#include "mainwindow/printcommands.h"

#include "app/interfaceclass.h"
#include "app/jktdinfo.h"
#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "app/printersettings.h"
#include "app/printtask.h"
#include "app/volatileclass.h"
#include "documents/fileinfoclass.h"
#include "editortools/livespelling.h"
#include "foundation/exception.h"
#include "foundation_qt/qtext.h"
#include "foundation_qt/formplacement.h"
#include "mainwindow/menutree.h"
#include "mainwindow/printdialogs.h"
#include "mainwindow/zorpqeform.h"
#include "platform/editdoc/editdocument.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>

#include <vector>

namespace {

using Sci = QsciScintillaBase;

// Bits of "PrintFlags".
constexpr uint32_t PrintLineNumbers = 0x1;
// Contracted folds are expanded for the print and contracted again afterwards.
constexpr uint32_t PrintHiddenText = 0x2;
// Makes white space and line ends visible on the page.
constexpr uint32_t PrintSpecialSymbols = 0x10000;

// Scintilla's indicator messages take the number as an unsigned long, hence the cast once here.
constexpr auto SpellingIndicator = static_cast<unsigned long>(LiveSpelling::Indicator);

// Compared with the text of a caught failure, so it has to match the wording of the code that
// throws it, apart from case.
constexpr const char16_t* NoPrinterReason = u"Invalid (or not set) default system printer";

// Returns a reference into the editor options, so the toggles below write straight to the stored
// value.
uint32_t& printFlags()
{
    return prg->editorOptions->printFlags;
}

// Tests prg and runState before reading the flag. The commands use both without a further test, so
// each leaves early when this is false.
bool startupFinished()
{
    return prg && prg->runState && prg->runState->startupFinished;
}

// The view as the print options want it while it prints; as it was afterwards.
class PrintOptionsScope {
public:
    // Saves each setting before changing it, because the destructor writes all of them back.
    // Margin 0 is the one used for line numbers.
    PrintOptionsScope(QsciScintilla* view, uint32_t flags) : view(view)
    {
        marginType = view->SendScintilla(Sci::SCI_GETMARGINTYPEN, 0UL);
        marginWidth = view->SendScintilla(Sci::SCI_GETMARGINWIDTHN, 0UL);
        if (flags & PrintLineNumbers) {
            view->SendScintilla(Sci::SCI_SETMARGINTYPEN, 0UL, static_cast<long>(Sci::SC_MARGIN_NUMBER));
            // A margin that already shows keeps its width. A hidden one, of width 0, gets the
            // width of "_99999" in the line number style, which leaves room for five digits.
            if (marginWidth == 0) {
                const long width =
                    view->SendScintilla(Sci::SCI_TEXTWIDTH, static_cast<unsigned long>(Sci::STYLE_LINENUMBER), "_99999");
                view->SendScintilla(Sci::SCI_SETMARGINWIDTHN, 0UL, width);
            }
        } else {
            // Width 0 hides the margin, so a print without the line number bit has none even when
            // the screen shows them.
            view->SendScintilla(Sci::SCI_SETMARGINWIDTHN, 0UL, 0L);
        }
        if (flags & PrintHiddenText) {
            const long lines = view->SendScintilla(Sci::SCI_GETLINECOUNT);
            for (long line = 0; line < lines; ++line) {
                const auto at = static_cast<unsigned long>(line);
                if ((view->SendScintilla(Sci::SCI_GETFOLDLEVEL, at) & Sci::SC_FOLDLEVELHEADERFLAG)
                    && !view->SendScintilla(Sci::SCI_GETFOLDEXPANDED, at))
                    folded.push_back(line);
            }
            view->SendScintilla(Sci::SCI_FOLDALL, static_cast<unsigned long>(Sci::SC_FOLDACTION_EXPAND));
        }
        // Spelling marks are for the screen: no page shows them.
        spellingMarks = view->SendScintilla(Sci::SCI_INDICGETSTYLE, SpellingIndicator);
        // Hides the marks by style alone; the marked ranges stay in the document and show again
        // once the style is restored.
        view->SendScintilla(Sci::SCI_INDICSETSTYLE, SpellingIndicator, static_cast<long>(Sci::INDIC_HIDDEN));
        whitespace = view->SendScintilla(Sci::SCI_GETVIEWWS);
        lineEnds = view->SendScintilla(Sci::SCI_GETVIEWEOL);
        if (flags & PrintSpecialSymbols) {
            view->SendScintilla(Sci::SCI_SETVIEWWS, static_cast<unsigned long>(Sci::SCWS_VISIBLEALWAYS));
            view->SendScintilla(Sci::SCI_SETVIEWEOL, 1UL);
        }
    }
    // Also runs when printing throws, so a failed print doesn't leave the view in its print state.
    // Only the folds noted by the constructor are contracted; the rest stay expanded.
    ~PrintOptionsScope()
    {
        view->SendScintilla(Sci::SCI_SETMARGINTYPEN, 0UL, marginType);
        view->SendScintilla(Sci::SCI_SETMARGINWIDTHN, 0UL, marginWidth);
        for (long line : folded)
            view->SendScintilla(Sci::SCI_FOLDLINE, static_cast<unsigned long>(line),
                                static_cast<long>(Sci::SC_FOLDACTION_CONTRACT));
        view->SendScintilla(Sci::SCI_SETVIEWWS, static_cast<unsigned long>(whitespace));
        view->SendScintilla(Sci::SCI_SETVIEWEOL, static_cast<unsigned long>(lineEnds));
        view->SendScintilla(Sci::SCI_INDICSETSTYLE, SpellingIndicator, spellingMarks);
    }
    // A copy would restore the view a second time, perhaps over changes made in between.
    PrintOptionsScope(const PrintOptionsScope&) = delete;
    PrintOptionsScope& operator=(const PrintOptionsScope&) = delete;

private:
    // Not owned; the view has to outlive the scope, as the destructor still sends to it.
    QsciScintilla* view;
    long marginType = 0;
    long marginWidth = 0;
    long whitespace = 0;
    long lineEnds = 0;
    long spellingMarks = 0;
    // Line numbers of the contracted fold headers; stays empty unless hidden text is printed. The
    // text must not change while the scope lives, or the numbers would point at other lines.
    std::vector<long> folded;
};

// The window counts a modal dialog while a command runs.
struct ModalScope {
    // Refers to the window's own counter. A count rather than a flag lets scopes nest: an inner
    // one that ends takes 1 back to the outer one's level, not to zero.
    int32_t& count;
    explicit ModalScope(int32_t& counter) : count(counter) { ++count; }
    ~ModalScope() { --count; }
};

} // namespace

// A view whose document has an owner takes the owner's name. The scratch pads are told by their
// address, and the message and structure views borrow the name of the current file: for "a.txt"
// the structure view gives "Structure of a.txt - Zorp Vantor". Without a current file, those two
// get the program name alone.
StrStoreW PrintCommands::jobTitle(QsciScintilla* view) const
{
    StrStoreW name;
    const EditDocument* text = EditDocument::ofView(view);
    // The cast is unchecked: the user data of an edit document has to be a fileinfoclass or null.
    if (const auto* owner = text ? static_cast<const fileinfoclass*>(text->userData()) : nullptr) {
        owner->getName(name, 0x200);
    } else if (view == w.LMDScratchPad1Edit) {
        name.setString(u"Scratch Pad 1");
    } else if (view == w.LMDScratchPad2Edit) {
        name.setString(u"Scratch Pad 2");
    } else if (fileinfoclass* current = w.getCurrentFileInfo()) {
        StrStoreW currentName;
        current->getName(currentName, 0x200);
        if (view == w.LMDResultsMessageEdit) {
            name.setString(u"Message from ");
            name.append(currentName);
        } else if (view == w.LMDStructureEdit || view == w.LMDStructureEdit2) {
            name.setString(u"Structure of ");
            name.append(currentName);
        }
    }
    if (!name.isEmpty()) name.append(u" - ");
    name.append(u"Zorp Vantor");
    return name;
}

// Both names are set because the dialogs run on either object: setup on the shared printer, print
// and preview on the task.
void PrintCommands::BuildPrintJob(QsciScintilla* view)
{
    volatileclass& state = *prg->runState;
    const QString title = QString::fromStdU16String(std::u16string(jobTitle(view).view()));
    state.GetPrinter()->setDocName(title);
    state.GetPrintTask()->setDocName(title);
}

// Starts from the home folder and an empty name, and each case replaces what it knows.
// "/home/a/archive.tar.gz" gives "/home/a/archive.tar.pdf", as only the last extension goes.
QString PrintCommands::pdfFileName(QsciScintilla* view) const
{
    const EditDocument* text = EditDocument::ofView(view);
    const auto* owner = text ? static_cast<const fileinfoclass*>(text->userData()) : nullptr;
    QString folder = QDir::homePath(), name;
    if (owner && owner->hasFile) {
        const QFileInfo file(toQString(owner->path));
        folder = file.absolutePath();
        // A name such as ".profile" has nothing before its only dot, so the complete base name is
        // empty and the whole file name is used: ".profile.pdf".
        name = file.completeBaseName().isEmpty() ? file.fileName() : file.completeBaseName();
    } else if (owner) {
        // A page from the web goes by its name there; an untitled one by "Untitled".
        StrStoreW shown;
        owner->getName(shown, 0x10 | 0x100);
        if (shown.view() != u"[Untitled]") name = QFileInfo(toQString(shown)).completeBaseName();
    } else if (view == w.LMDScratchPad1Edit || view == w.LMDScratchPad2Edit) {
        name = view == w.LMDScratchPad1Edit ? QStringLiteral("Scratch Pad 1") : QStringLiteral("Scratch Pad 2");
    }
    // An empty name is left by an untitled document, which becomes "Untitled.pdf", and by a view
    // that has no owner and is no scratch pad, which becomes "print.pdf".
    if (name.isEmpty()) name = owner ? QStringLiteral("Untitled") : QStringLiteral("print");
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

// The cast gives null when nothing has the focus or the widget is no editor. The fallback can be
// null too, so callers test the result.
QsciScintilla* PrintCommands::focusedView() const
{
    if (auto* focused = qobject_cast<QsciScintilla*>(w.focusWidget())) return focused;
    return w.currentEditView;
}

// Handles only Exception; anything else passes through without a message. The caller's ModalScope
// is still alive here, so the message box is counted as modal as well.
template <typename Job>
void PrintCommands::guarded(const FailureTexts& texts, Job job)
{
    try {
        // A plain return inside the job, as after a cancelled dialog, counts as success and shows
        // nothing.
        job();
    } catch (const Exception& failure) {
        std::u16string text = texts.text;
        if (!failure.message().empty()) text += u"\n\nError: " + failure.message();
        JkTDInfo info(&w);
        const bool noPrinter = QString::fromStdU16String(failure.message())
                                   .compare(QString::fromUtf16(NoPrinterReason), Qt::CaseInsensitive) == 0;
        if (noPrinter)
            info.setFooterInfo(u"Please make sure that at least one printer has been added (installed) and that a "
                               u"default printer has been set.");
        w.ShowMessageDialog(text.c_str(), texts.caption, MainWindowServices::MessageError, texts.instruction, &info);
        // Rethrows the same exception object with its full type. A missing printer ends here,
        // since the message has already told the user what to do.
        if (!noPrinter) throw;
    }
}

// The scope has to be a named local: it must last until printView returns. The preview comes here
// for each paint request, so the view is changed and restored around every drawing.
void PrintCommands::printWithOptions(QsciScintilla* view, bool preview)
{
    PrintOptionsScope options(view, printFlags());
    prg->runState->GetPrintTask()->printView(view, preview);
}

void PrintCommands::FilePrintClick()
{
    // The view is taken before the dialog opens, because the dialog moves the focus.
    QsciScintilla* view = focusedView();
    if (!startupFinished() || !view) return;
    ModalScope modal(w.modalDialogCount);
    guarded({u"An error occurred while trying to print the document.", u"Zorp: Printing Error",
             u"A printing error occurred."},
            [&] {
                volatileclass& state = *prg->runState;
                BuildPrintJob(view);
                PrintTask* task = state.GetPrintTask();
                task->assignPrinter(*state.GetPrinter());
                // The dialog changes the task's settings. Cancel returns before the copy below, so
                // the shared printer keeps what it had.
                if (!runPrintDialog(PrintDialogKind::Print, *task, &w, {}, {}, pdfFileName(view))) return;
                // The printer chosen stays the shared printer's.
                copyPrinterSettings(*task, *state.GetPrinter());
                printWithOptions(view, false);
            });
}

void PrintCommands::FilePrintPreviewClick()
{
    QsciScintilla* view = focusedView();
    if (!startupFinished() || !view) return;
    ModalScope modal(w.modalDialogCount);
    guarded({u"An error occurred while trying to preview the document.", u"Zorp: Previewing Error",
             u"A previewing error occurred."},
            [&] {
                volatileclass& state = *prg->runState;
                QPrinter* printer = state.GetPrinter();
                // Without a printer the command ends silently. The test comes before
                // BuildPrintJob, which calls into the printer.
                if (!printer) return;
                BuildPrintJob(view);
                PrintTask* task = state.GetPrintTask();
                task->assignPrinter(*printer);
                // A failure while the preview draws is told when it has closed.
                std::exception_ptr failure;
                // The dialog asks for its pages from inside its own event loop, and an exception
                // must not travel through Qt's event handling. The paint function therefore
                // catches everything and stores it.
                runPrintDialog(
                    PrintDialogKind::Preview, *task, &w,
                    [&](QPrinter*) {
                        try {
                            printWithOptions(view, true);
                        } catch (...) {
                            // Pages can be requested more than once, so only the first failure is
                            // kept and the user gets one message.
                            if (!failure) failure = std::current_exception();
                        }
                    },
                    [this](QWidget* dialog, bool shown) {
                        if (shown) LMDPrintPreviewDialog1Show(dialog);
                        else LMDPrintPreviewDialog1Close(dialog);
                    });
                // Back outside the dialog, the stored failure reaches guarded() as if thrown here.
                if (failure) std::rethrow_exception(failure);
            });
}

// Needs no view. The dialog edits the shared printer itself, so there is nothing to copy back as
// in FilePrintClick.
void PrintCommands::FilePageSetupClick()
{
    if (!startupFinished()) return;
    ModalScope modal(w.modalDialogCount);
    guarded({u"An error occurred during page setup.", u"Zorp: Page Setup Error", u"A page setup error occurred."},
            [&] { runPrintDialog(PrintDialogKind::PageSetup, *prg->runState->GetPrinter(), &w); });
}

void PrintCommands::FilePrinterSetupClick()
{
    if (!startupFinished()) return;
    ModalScope modal(w.modalDialogCount);
    guarded({u"An error occurred during printer setup.", u"Zorp: Printer Setup Error",
             u"A printer setup error occurred."},
            [&] { runPrintDialog(PrintDialogKind::PrinterSetup, *prg->runState->GetPrinter(), &w); });
}

// Sets the check marks from the bits each time the submenu opens; the three toggles change only
// the bits and leave the marks to this method.
void PrintCommands::FilePrintOptionsSubmenuPopup()
{
    MenuTree& tree = *w.menuTree;
    tree.action("FilePrintLineNumbers")->setChecked(printFlags() & PrintLineNumbers);
    tree.action("FilePrintHiddenText")->setChecked(printFlags() & PrintHiddenText);
    tree.action("FilePrintSpecialChars")->setChecked(printFlags() & PrintSpecialSymbols);
}

// Exclusive or flips this one bit and keeps the others: 0x10001 becomes 0x10003, and a second
// click brings 0x10001 back.
void PrintCommands::FilePrintHiddenTextClick()
{
    printFlags() ^= PrintHiddenText;
}

void PrintCommands::FilePrintLineNumbersClick()
{
    printFlags() ^= PrintLineNumbers;
}

void PrintCommands::FilePrintSpecialCharsClick()
{
    printFlags() ^= PrintSpecialSymbols;
}

// Called before the dialog runs, so it opens at the stored place.
void PrintCommands::LMDPrintPreviewDialog1Show(QWidget* dialog)
{
    setFormPlacementFromString(prg->interfaceSettings->printPreviewFormPosition.getText(), dialog);
}

// Called after the dialog has closed but while the object still exists. When no placement can be
// read, the stored one stays.
void PrintCommands::LMDPrintPreviewDialog1Close(QWidget* dialog)
{
    StrStoreW placement;
    if (getFormPlacementString(placement, dialog))
        prg->interfaceSettings->printPreviewFormPosition.setString(placement.getText());
}
