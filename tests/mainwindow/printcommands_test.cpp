// Printing and previewing to PDF files, the print job's title, the failures
// and the printer's settings kept for the next start.
#include "documentcommandsfixture.h"

#include "app/printtask.h"
#include "editortools/livespelling.h"
#include "mainwindow/spellcommands.h"
#include "documents/resultlistview.h"
#include "mainwindow/menutree.h"
#include "app/registrykeys.h"
#include "foundation/exception.h"
#include "foundation/jkregistryexw.h"
#include "foundation_qt/qtext.h"
#include "mainwindow/printcommands.h"
#include "mainwindow/printdialogs.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPrintDialog>
#include <QTest>
#include <QTimer>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <gtest/gtest.h>

namespace {

// Runs the print commands with no real printer and mostly no real dialog. A hook kept in place for
// the fixture's life answers each dialog request: it sends the job to a PDF file, picks a printer
// that does not exist, or cancels. A test makes a document current, sets outputFile and accept,
// and runs a command. It then checks the dialogs asked for, the message boxes, the print task's
// page count and footers, or the bytes of the PDF. Tests about the print dialog's own proposal
// take the hook out for one call.
class PrintCommandsTest : public DocumentCommandsFixture {
protected:
    PrintCommandsTest()
    {
        // The hook reads outputFile and accept when a dialog is asked for, not when it is
        // installed, so a test can change them between two commands.
        previousAnswer = setPrintDialogAnswerHook([this](PrintDialogKind kind, QPrinter& printer) {
            asked.push_back(kind);
            if (!outputFile.isEmpty()) {
                printer.setOutputFileName(outputFile);
                printer.setOutputFormat(QPrinter::PdfFormat);
            } else {
                printer.setOutputFormat(QPrinter::NativeFormat);
                printer.setPrinterName(QStringLiteral("ZorpNoSuchPrinter"));
            }
            return accept;
        });
    }
    // The hook holds a pointer to this fixture, so the earlier one goes back here, while the
    // members it reads still exist.
    ~PrintCommandsTest() override { setPrintDialogAnswerHook(std::move(previousAnswer)); }
    // The view of a new current document with that text, focused.
    QsciScintilla* focusedDocument(const std::u16string& text)
    {
        // LMDEdit1 is one view that shows whichever document is current, so the document is made
        // current first. The returned pointer follows the next makeCurrent too.
        makeCurrent(newDocument(text));
        window->LMDEdit1->setFocus();
        return window->LMDEdit1;
    }
    static int pagesIn(const QString& file)
    {
        QFile pdf(file);
        if (!pdf.open(QIODevice::ReadOnly)) return -1;
        // Each page object in the PDF has this type entry. The line feed in the pattern keeps out
        // the page tree's "/Type /Pages". A file that cannot be opened gives -1, which no page
        // count can equal.
        return int(pdf.readAll().count("/Type /Page\n"));
    }

    // File > Print as the menu bar shows it.
    QAction* filePrintItem() const
    {
        // The menu is found by its text, mnemonic included. The action counts only if that menu
        // really holds it; one known to the menu tree alone gives null.
        for (QAction* top : window->menuBar()->actions()) {
            if (!top->menu() || top->text() != QStringLiteral("&File")) continue;
            QAction* print = window->menuTree->action("FilePrint");
            return top->menu()->actions().contains(print) ? print : nullptr;
        }
        return nullptr;
    }
    // What the real print dialog proposes for "Print to File (PDF)" when
    // File > Print opens it; the dialog is cancelled.
    QString proposedPdfFile()
    {
        // An empty hook lets the real dialog open; the fixture's own hook is kept to be put back.
        PrintDialogAnswerHook answering = setPrintDialogAnswerHook({});
        QString proposed = QStringLiteral("(no print dialog)");
        // Queued before the trigger, because the dialog blocks there in its own event loop, and
        // that loop is what runs this. If no print dialog is up, the placeholder text stays and
        // the caller's comparison fails with it.
        QTimer::singleShot(0, [&proposed] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            if (auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))) proposed = file->text();
            dialog->reject();
        });
        filePrintItem()->trigger();
        // Without this, a later print in the same test would open a real dialog and wait for an
        // answer.
        setPrintDialogAnswerHook(std::move(answering));
        return proposed;
    }

    PrintDialogAnswerHook previousAnswer;
    // One entry for each request in order, noted before the answer is given, so cancelled dialogs
    // count too.
    std::vector<PrintDialogKind> asked;
    // Empty means that the hook picks the missing printer instead of a file.
    QString outputFile;
    bool accept = true;
};

TEST_F(PrintCommandsTest, PrintsAndPreviewsToAPdfFileWithTheFooter)
{
    std::u16string text;
    // Enough paragraphs to run past one page, so that a footer for page 2 can be checked. The
    // exact count depends on the fonts, hence the test for at least two.
    for (int i = 0; i < 150; ++i) text += u"<p>A line of the document to print.</p>\n";
    focusedDocument(text);
    outputFile = QString::fromStdString(file("printed.pdf"));
    window->printCommands->FilePrintClick();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], PrintDialogKind::Print);
    PrintTask& task = *state().GetPrintTask();
    EXPECT_GE(task.pagesCount(), 2);
    EXPECT_EQ(pagesIn(outputFile), task.pagesCount());
    EXPECT_EQ(task.footerText(2), QStringLiteral("Page 2 of %1 - [Untitled] - Zorp Vantor").arg(task.pagesCount()));
    EXPECT_EQ(window->modalDialogCount, 0);
    // The preview draws the same pages.
    outputFile = QString::fromStdString(file("preview.pdf"));
    window->printCommands->FilePrintPreviewClick();
    EXPECT_EQ(asked.back(), PrintDialogKind::Preview);
    EXPECT_GE(pagesIn(outputFile), 2);
    // Cancel prints nothing.
    accept = false;
    // A name not used before, so that the file can exist only if the cancelled job wrote it.
    outputFile = QString::fromStdString(file("cancelled.pdf"));
    window->printCommands->FilePrintClick();
    EXPECT_FALSE(QFile::exists(outputFile));
}

TEST_F(PrintCommandsTest, APreviewDrawsItsPagesWithoutAPrinter)
{
    std::u16string text;
    for (int i = 0; i < 150; ++i) text += u"<p>A line of the document to preview.</p>\n";
    QsciScintilla* view = focusedDocument(text);
    PrintTask* task = state().GetPrintTask();
    task->assignPrinter(*state().GetPrinter());
    QPrintPreviewWidget preview(task);
    // The widget was given the task itself as its printer, so the printer passed by the signal is
    // not needed. updatePreview() emits the signal before it returns, which is why the counts can
    // be compared straight after.
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&] { task->printView(view, true); });
    preview.updatePreview();
    EXPECT_GE(task->pagesCount(), 2);
    EXPECT_EQ(preview.pageCount(), task->pagesCount());
}

TEST_F(PrintCommandsTest, ThePreviewWindowKeepsItsPlace)
{
    // The fifth and sixth numbers are the width and height that the next check expects, 500 by
    // 400.
    settings().printPreviewFormPosition.setString(u"1,5,60,70,500,400,0,");
    QWidget preview;
    window->printCommands->LMDPrintPreviewDialog1Show(&preview);
    EXPECT_EQ(preview.size(), QSize(500, 400));
    preview.resize(520, 410);
    window->printCommands->LMDPrintPreviewDialog1Close(&preview);
    // A second widget has no size from the first, so 520 by 410 can reach it only through what
    // Close stored.
    QWidget next;
    window->printCommands->LMDPrintPreviewDialog1Show(&next);
    EXPECT_EQ(next.size(), QSize(520, 410));
}

TEST_F(PrintCommandsTest, TheTitleOfEachView)
{
    TZorpQEForm& w = *window;
    PrintCommands& print = *w.printCommands;
    fileinfoclass* named = openDocument("page.html", "<p>x</p>");
    makeCurrent(named);
    const std::u16string path = file16("page.html");
    EXPECT_EQ(print.jobTitle(w.LMDEdit1).view(), path + u" - Zorp Vantor");
    EXPECT_EQ(print.jobTitle(w.LMDScratchPad1Edit).view(), u"Scratch Pad 1 - Zorp Vantor");
    EXPECT_EQ(print.jobTitle(w.LMDScratchPad2Edit).view(), u"Scratch Pad 2 - Zorp Vantor");
    EXPECT_EQ(print.jobTitle(w.LMDResultsMessageEdit).view(), u"Message from " + path + u" - Zorp Vantor");
    EXPECT_EQ(print.jobTitle(w.LMDStructureEdit2).view(), u"Structure of " + path + u" - Zorp Vantor");
    // An editor that is not one of the window's views gets the program name alone.
    QsciScintilla other;
    EXPECT_EQ(print.jobTitle(&other).view(), u"Zorp Vantor");
    // The same view gets another title now: the name comes from the document that is current at
    // the time of the call.
    makeCurrent(newDocument(u"text"));
    EXPECT_EQ(print.jobTitle(w.LMDEdit1).view(), u"[Untitled] - Zorp Vantor");
}

TEST_F(PrintCommandsTest, AMissingPrinterShowsTheFooterOnce)
{
    focusedDocument(u"<p>x</p>");
    window->printCommands->FilePrintClick();   // the dialog chose a printer that is not there
    // The command returns normally here, with the failure told in exactly one box.
    ASSERT_EQ(boxes.shown.size(), 1u);
    const TaskDialogRequest& box = boxes.last();
    EXPECT_EQ(box.title, u"Zorp: Printing Error");
    EXPECT_EQ(box.instruction, u"A printing error occurred.");
    EXPECT_EQ(box.content, u"An error occurred while trying to print the document.\n\nError: Invalid (or not set) "
                           u"default system printer");
    EXPECT_EQ(box.footer, u"Please make sure that at least one printer has been added (installed) and that a default "
                          u"printer has been set.");
}

TEST_F(PrintCommandsTest, AnUnwritablePdfFileShowsTheReasonAndGoesOn)
{
    focusedDocument(u"<p>x</p>");
    outputFile = QString::fromStdString(file("no-such-folder/out.pdf"));
    // Unlike a missing printer, a file that cannot be written both shows a box and passes the
    // exception on to the caller.
    EXPECT_THROW(window->printCommands->FilePrintClick(), Exception);
    ASSERT_EQ(boxes.shown.size(), 1u);
    const std::u16string text = boxes.last().content;
    // Searching backwards from position 0 matches only at the start, so the rest of the reason may
    // differ.
    EXPECT_EQ(text.rfind(u"An error occurred while trying to print the document.\n\nError: Cannot write the file", 0),
              0u);
    EXPECT_TRUE(boxes.last().footer.empty());
    // The count of open dialogs must be back at zero even though the command left by an exception.
    EXPECT_EQ(window->modalDialogCount, 0);
}

TEST_F(PrintCommandsTest, PrinterSettingsComeBackAtTheNextStart)
{
    QPrinter* printer = state().GetPrinter();
    // These are the defaults of a fresh profile. The values set below differ from them, so finding
    // them again proves that they were stored.
    EXPECT_EQ(printer->pageLayout().units(), QPageLayout::Inch);
    EXPECT_DOUBLE_EQ(printer->pageLayout().margins().left(), 0.5);
    QPageLayout layout = printer->pageLayout();
    layout.setOrientation(QPageLayout::Landscape);
    layout.setMargins(QMarginsF(1, 0.75, 1, 0.75));
    printer->setPageLayout(layout);
    printer->setCopyCount(3);
    state().SavePrinterOptions();
    window.reset();   // the printer goes with the window
    makeWindow();
    QPrinter* again = state().GetPrinter();
    EXPECT_EQ(again->pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_DOUBLE_EQ(again->pageLayout().margins(QPageLayout::Inch).top(), 0.75);
    EXPECT_EQ(again->copyCount(), 3);
    // An unreadable stored text is cleared; the defaults stay.
    state().releasePrinter();
    JkRegistryExW registry(0);
    ASSERT_TRUE(registry.openKey(OptionsRegistryKey, true));
    registry.writeString(u"PrinterOptionsV1101", u"object Printer: TPrinter garbage");
    // The stored text is read when a printer is made, so the old one had to be released for the
    // garbage to be seen at all.
    QPrinter* fresh = state().GetPrinter();
    EXPECT_EQ(fresh->pageLayout().orientation(), QPageLayout::Portrait);
    StrStoreW stored;
    registry.readString(u"PrinterOptionsV1101", stored, 0);
    EXPECT_TRUE(stored.isEmpty());
}

} // namespace

TEST_F(PrintCommandsTest, FilePrintPrintsTheCurrentDocumentWhenAMessageHasTheFocus)
{
    // The unclosed b element gives the validator something to report, so that the list has a row
    // to click.
    fileinfoclass* page = openDocument("page.html", "<p>x\n<b>y</p>\n");
    makeCurrent(page);
    window->show();
    ASSERT_EQ(window->ValidateIt(page, TZorpQEForm::ValidateItGiven, -1), 0);
    QTreeView* messages = window->ResultsListView;
    ASSERT_TRUE(messages->isVisible());
    ASSERT_GT(messages->model()->rowCount(), 0);
    const QRect row = messages->visualRect(messages->model()->index(0, 0));
    QTest::mouseClick(messages->viewport(), Qt::LeftButton, {}, row.center());
    messages->setFocus();
    ASSERT_EQ(window->focusWidget(), messages);
    // Lets the commands' enabled state catch up with the focus before the menu item is looked at.
    idle();

    QAction* print = filePrintItem();
    ASSERT_NE(print, nullptr);
    EXPECT_TRUE(print->isEnabled());
    outputFile = QString::fromStdString(file("page.pdf"));
    print->trigger();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_GE(pagesIn(outputFile), 1);
    // The footer must name the page, not the message list that has the focus.
    EXPECT_EQ(state().GetPrintTask()->footerText(1),
              QStringLiteral("Page 1 of 1 - ") + toQString(file16("page.html")) + QStringLiteral(" - Zorp Vantor"));
}

// What a PDF file draws: its streams, unpacked.
QByteArray pdfDrawing(const QString& file)
{
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = pdf.readAll();
    QByteArray drawing;
    for (qsizetype at = bytes.indexOf("stream\n"); at >= 0; at = bytes.indexOf("stream\n", at + 1)) {
        const qsizetype start = at + 7;
        const qsizetype end = bytes.indexOf("endstream", start);
        if (end < 0) break;
        // Unpacked by zlib, which wants the size in front: a generous guess.
        QByteArray packed("\x00\x10\x00\x00", 4);
        packed += bytes.mid(start, end - start);
        // qUncompress takes the first four bytes as a big-endian size: 0x00100000 is 1,048,576
        // bytes. It enlarges its buffer if the data needs more, so the guess need not be right.
        const QByteArray unpacked = qUncompress(packed);
        drawing += unpacked.isEmpty() ? bytes.mid(start, end - start) : unpacked;
        at = end;
    }
    return drawing;
}

// The red squiggles of live spelling stay on the screen: the printed page
// draws nothing in red (the page's own colours are navy and black).
TEST_F(PrintCommandsTest, ThePrintedPageShowsNoSpellingMarks)
{
    makeCurrent(openDocument("page.html", "<p>Thiss wrnog smiel</p>\n"));
    window->resize(800, 600);
    window->show();
    window->LMDEdit1->setFocus();
    QAction* live = window->menuTree->action("OptionsLiveSpell");
    auto marked = [&] {
        window->spellCommands->liveSpelling(0)->checkNow();
        // Position 4 is the "h" of "Thiss": "<p>" takes 0 to 2 and "T" is at 3.
        return window->LMDEdit1->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT,
                                               static_cast<unsigned long>(LiveSpelling::Indicator), 4L) != 0;
    };
    // Triggering flips a checkable action, so doing it when spelling is already on would turn it
    // off.
    if (!live->isChecked()) live->trigger();
    ASSERT_TRUE(marked());
    idle();   // the commands enabled for the view
    outputFile = QString::fromStdString(file("marked.pdf"));
    filePrintItem()->trigger();
    const QByteArray drawing = pdfDrawing(outputFile);
    // Comes before the check for red, since an empty or unreadable drawing would hold no red
    // either. SCN sets the stroke colour, here as red, green and blue from 0 to 1.
    ASSERT_TRUE(drawing.contains("0 0 0 SCN")) << "the text is drawn";
    EXPECT_FALSE(drawing.contains("1 0 0 SCN")) << "a red line is drawn";
    EXPECT_TRUE(marked()) << "the screen keeps its marks";
}

TEST_F(PrintCommandsTest, PrintToFileProposesThePdfBesideTheDocument)
{
    struct Case {
        const char* name;   // the document's file; null: untitled
        QString proposed;
    };
    // Only the last suffix gives way to .pdf, so "notes.tar.txt" keeps its "tar"; a name without a
    // suffix gains one. An untitled document has no folder, so the home folder is proposed.
    const Case cases[] = {
        {"page.html", QString::fromStdString(file("page.pdf"))},
        {"notes.tar.txt", QString::fromStdString(file("notes.tar.pdf"))},
        {"Makefile", QString::fromStdString(file("Makefile.pdf"))},
        {nullptr, QDir::home().filePath(QStringLiteral("Untitled.pdf"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "untitled");
        makeCurrent(c.name ? openDocument(c.name, "<p>x</p>\n") : newDocument(u"<p>x</p>\n"));
        window->LMDEdit1->setFocus();
        // A disabled action ignores trigger(), and then no dialog would open, so the commands are
        // brought up to date first.
        idle();
        EXPECT_EQ(proposedPdfFile(), c.proposed);
    }
}
