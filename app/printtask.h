#pragma once
// PrintTask: the print task of the edit views. It prints a view's text in
// the view's styles on the pages of its printer settings (taken from the
// shared printer), with a footer under every page made from its template:
// "[Page]", "[PagesCount]" and "[Title]" (the printer's document name) are
// replaced. The pages are counted before the first is drawn.

#include <Qsci/qsciprinter.h>

#include <QString>

class QsciScintillaBase;

class PrintTask : public QsciPrinter {
public:
    PrintTask();

    // The shared printer's settings become the task's.
    void assignPrinter(const QPrinter& printer);
    // Prints the whole text of the view. Raises an Exception when the
    // printer cannot be used: the text "Invalid (or not set) default system
    // printer" for a printer that does not exist, else the reason. A preview
    // draws into the preview's pages and needs no printer. A PDF file already
    // there is replaced only once all pages are printed.
    void printView(QsciScintillaBase* view, bool preview = false);
    // The footer of a page.
    QString footerText(int page) const;
    int pagesCount() const { return pages; }

    QString footerTemplate = QStringLiteral("Page [Page] of [PagesCount] - [Title]");

protected:
    void formatPage(QPainter& painter, bool drawing, QRect& area, int pageNumber) override;

private:
    int countPages(QsciScintillaBase* view, QPainter& painter);
    // Counts the pages and prints them on the task's printer or file.
    void paint(QsciScintillaBase* view);

    int pages = 0;
};
