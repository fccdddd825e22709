/*
 * Prints an edit view in two passes over the same text. printView decides between printer, preview
 * and PDF file, then paint first counts the pages and afterwards draws them through printRange.
 * Both passes call formatPage, which reserves the footer's strip, so the page breaks counted are
 * those printed. The count is kept in `pages`, which footerText needs for its total.
 */
#include "app/printtask.h"

#include "app/prgclass.h"
#include "app/printersettings.h"
#include "app/volatileclass.h"
#include "foundation/exception.h"
#include "foundation/safefilewrite.h"
#include "foundation_qt/qtext.h"

#include <Qsci/qsciscintillabase.h>

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinterInfo>
#include <QTemporaryFile>

namespace {

// The footer's font size in points, and the gap above it as a share of its height.
constexpr int FooterPointSize = 8;

QFont footerFont()
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setPointSize(FooterPointSize);
    return font;
}

std::u16string text16(const QString& text)
{
    return text.toStdU16String();
}

// Both arguments go into one arg call, so a "%2" inside the file name is not taken for a
// placeholder.
std::u16string cannotWrite(const QString& file, const QString& reason)
{
    return text16(QStringLiteral("Cannot write the file \"%1\": %2").arg(file, reason));
}

} // namespace

PrintTask::PrintTask() : QsciPrinter(QPrinter::HighResolution) {}

void PrintTask::assignPrinter(const QPrinter& printer)
{
    copyPrinterSettings(printer, *this);
}

// The title is put in last, so a document name containing "[Page]" is printed as it is. The total
// is 0 until paint has counted.
QString PrintTask::footerText(int page) const
{
    QString text = footerTemplate;
    text.replace(QLatin1String("[Page]"), QString::number(page));
    text.replace(QLatin1String("[PagesCount]"), QString::number(pages));
    text.replace(QLatin1String("[Title]"), docName());
    return text;
}

void PrintTask::formatPage(QPainter& painter, bool drawing, QRect& area, int pageNumber)
{
    painter.save();
    painter.setFont(footerFont());
    // Measured for the painter's device, as a printer's resolution differs from the screen's.
    const int height = QFontMetrics(painter.font(), painter.device()).height();
    // QRect's bottom is inclusive, hence the + 1. With a bottom of 999 and a height of 100 the
    // footer covers 900 to 999, and the text area then ends at 850.
    const QRect footer(area.left(), area.bottom() - height + 1, area.width(), height);
    area.setBottom(footer.top() - height / 2);
    if (drawing) {
        painter.setPen(Qt::black);
        painter.drawText(footer, Qt::AlignHCenter | Qt::AlignVCenter, footerText(pageNumber));
    }
    painter.restore();
}

int PrintTask::countPages(QsciScintillaBase* view, QPainter& painter)
{
    const long end = view->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // Magnification and wrap mode decide where lines and pages break, so they are set before
    // anything is measured.
    view->SendScintilla(QsciScintillaBase::SCI_SETPRINTMAGNIFICATION, magnification());
    view->SendScintilla(QsciScintillaBase::SCI_SETPRINTWRAPMODE, static_cast<long>(wrapMode()));
    int count = 0;
    for (long position = 0; position < end;) {
        QRect area(0, 0, width(), height());
        formatPage(painter, false, area, ++count);
        // With drawing off the call only measures and returns the position where the next page
        // starts.
        const long next = view->SendScintilla(QsciScintillaBase::SCI_FORMATRANGE, false, &painter, area, position, end);
        // A page that takes in no text would otherwise repeat forever.
        if (next <= position) break;
        position = next;
    }
    // An empty text never enters the loop but still counts as one page, so the footer does not say
    // "of 0".
    return std::max(count, 1);
}

void PrintTask::printView(QsciScintillaBase* view, bool preview)
{
    // Without printers the output falls back to a file; without a file name nothing can print.
    const bool toFile = outputFormat() == QPrinter::PdfFormat && !preview;
    const bool printerThere = !printerName().isEmpty() && QPrinterInfo::availablePrinterNames().contains(printerName());
    if ((!toFile && !preview && !printerThere) || (toFile && outputFileName().isEmpty()))
        throw Exception(u"Invalid (or not set) default system printer");
    if (!toFile) {
        paint(view);
        return;
    }
    // A file already there is replaced whole or not at all: the pages go to
    // a temporary file first, whose bytes then replace it through the safe write.
    const QString target = outputFileName();
    const StrStoreW* folder = prg && prg->runState ? &prg->runState->tempFolder : nullptr;
    QTemporaryFile printed((folder && !folder->isEmpty() ? toQString(*folder) : QDir::tempPath()) +
                           QStringLiteral("/~zorp_print_XXXXXX.pdf"));
    if (!printed.open()) throw Exception(cannotWrite(target, printed.errorString()));
    // The task's own file name is redirected while painting and must be put back on both ways out,
    // or the next print would go to the temporary file.
    setOutputFileName(printed.fileName());
    try {
        paint(view);
    } catch (...) {
        setOutputFileName(target);
        throw;
    }
    setOutputFileName(target);
    // The pages were written through the file's name, so this handle is set to the start before
    // reading them back.
    printed.seek(0);
    const QByteArray bytes = printed.readAll();
    std::string reason;
    if (!writeFileSafely(QFile::encodeName(target).toStdString(),
                         std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), reason))
        throw Exception(cannotWrite(target, QString::fromStdString(reason)));
}

void PrintTask::paint(QsciScintillaBase* view)
{
    QPainter painter;
    if (!painter.begin(this)) throw Exception(u"The printer could not be started.");
    // Must come before printRange, whose footers already show the total.
    pages = countPages(view, painter);
    printRange(view, painter);
    // Ending the painter completes the output, which printView reads back right after this
    // returns.
    painter.end();
}
