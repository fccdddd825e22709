/*
 * Turns a printer's settings into one line of text, reads such a line back, and copies settings
 * between two printer objects. Writer and reader share the field keys, the version and inches as
 * the unit, so a change to one needs the same change in the other. The reader parses and checks
 * its fields before it calls the first setter. The direct copy does not go through the text and
 * also carries the output file, resolution, collation, print range and document name.
 */
#include "app/printersettings.h"

#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QStringList>

namespace {

constexpr const char* Version = "1";

// A missing field arrives as empty text, which does not convert and so fails. `out` is overwritten
// even then, so it is only meaningful after true.
bool toInt(const QString& text, int low, int high, int& out)
{
    bool ok = false;
    out = text.toInt(&ok);
    return ok && out >= low && out <= high;
}

} // namespace

QString printerSettingsText(const QPrinter& printer)
{
    // The page size does not depend on the orientation: a landscape Letter page is still written
    // as "page=8.5,11", with "orientation=1" beside it.
    const QPageLayout layout = printer.pageLayout();
    const QMarginsF margins = layout.margins(QPageLayout::Inch);
    const QSizeF size = layout.pageSize().size(QPageSize::Inch);
    QStringList fields;
    // A ";" is taken out of the printer name because it would split the field. A "=" may stay,
    // since the reader splits at the first one only.
    fields << QStringLiteral("version=") + QLatin1String(Version)
           << QStringLiteral("printer=") + QString(printer.printerName()).remove(u';')
           << QStringLiteral("page=") + QString::number(size.width()) + u',' + QString::number(size.height())
           << QStringLiteral("orientation=") + QString::number(int(layout.orientation()))
           << QStringLiteral("margins=") + QString::number(margins.left()) + u',' + QString::number(margins.top())
                  + u',' + QString::number(margins.right()) + u',' + QString::number(margins.bottom())
           << QStringLiteral("copies=") + QString::number(printer.copyCount())
           << QStringLiteral("colour=") + QString::number(int(printer.colorMode()))
           << QStringLiteral("duplex=") + QString::number(int(printer.duplex()))
           << QStringLiteral("order=") + QString::number(int(printer.pageOrder()));
    return fields.join(u';');
}

bool readPrinterSettingsText(const QString& text, QPrinter& printer)
{
    QMap<QString, QString> fields;
    // An empty field, such as one left by a trailing ";", has no "=" and rejects the whole text.
    // For a repeated key the last value counts, and unknown keys are ignored.
    for (const QString& field : text.split(u';')) {
        const qsizetype equals = field.indexOf(u'=');
        if (equals <= 0) return false;
        fields.insert(field.left(equals), field.mid(equals + 1));
    }
    if (fields.value(QStringLiteral("version")) != QLatin1String(Version)) return false;
    const QStringList page = fields.value(QStringLiteral("page")).split(u',');
    const QStringList margins = fields.value(QStringLiteral("margins")).split(u',');
    if (page.size() != 2 || margins.size() != 4) return false;
    // Entries 0 and 1 are the page's width and height, 2 to 5 the left, top, right and bottom
    // margins. A margin may be 0, a page side may not.
    double numbers[6];
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        numbers[i] = (i < 2 ? page[i] : margins[i - 2]).toDouble(&ok);
        if (!ok || numbers[i] < 0 || numbers[i] > 100 || (i < 2 && numbers[i] <= 0)) return false;
    }
    // The upper limits are the last values of Qt's enums, for example 3 for duplex on the short
    // side, so the casts below stay within them.
    int orientation = 0, copies = 1, colour = 0, duplex = 0, order = 0;
    if (!toInt(fields.value(QStringLiteral("orientation")), 0, 1, orientation)
        || !toInt(fields.value(QStringLiteral("copies")), 1, 999, copies)
        || !toInt(fields.value(QStringLiteral("colour")), 0, 1, colour)
        || !toInt(fields.value(QStringLiteral("duplex")), 0, 3, duplex)
        || !toInt(fields.value(QStringLiteral("order")), 0, 1, order))
        return false;
    const QString name = fields.value(QStringLiteral("printer"));
    // Qt switches to PDF output when given an empty printer name, so an empty or missing one
    // leaves the current printer in place.
    if (!name.isEmpty()) printer.setPrinterName(name);
    printer.setPageLayout(QPageLayout(QPageSize(QSizeF(numbers[0], numbers[1]), QPageSize::Inch),
                                      QPageLayout::Orientation(orientation),
                                      QMarginsF(numbers[2], numbers[3], numbers[4], numbers[5]), QPageLayout::Inch));
    printer.setCopyCount(copies);
    printer.setColorMode(QPrinter::ColorMode(colour));
    printer.setDuplex(QPrinter::DuplexMode(duplex));
    printer.setPageOrder(QPrinter::PageOrder(order));
    return true;
}

void copyPrinterSettings(const QPrinter& from, QPrinter& to)
{
    // The file name first: setting one changes the output format.
    to.setOutputFileName(from.outputFileName());
    to.setOutputFormat(from.outputFormat());
    // Naming a valid printer sets the native format, which would undo a PDF format set just above.
    if (from.outputFormat() == QPrinter::NativeFormat) to.setPrinterName(from.printerName());
    to.setResolution(from.resolution());
    to.setPageLayout(from.pageLayout());
    to.setCopyCount(from.copyCount());
    to.setCollateCopies(from.collateCopies());
    to.setColorMode(from.colorMode());
    to.setDuplex(from.duplex());
    to.setPageOrder(from.pageOrder());
    to.setPrintRange(from.printRange());
    to.setFromTo(from.fromPage(), from.toPage());
    to.setDocName(from.docName());
}
