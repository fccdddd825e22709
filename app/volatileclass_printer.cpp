// The shared printer and print task of the edit views, and the printer's
// settings kept in "PrinterOptionsV1101".
#include "app/volatileclass.h"

#include "app/printersettings.h"
#include "app/printtask.h"
#include "app/registrykeys.h"
#include "foundation/exception.h"
#include "foundation/jkregistryexw.h"
#include "foundation_qt/qtext.h"

#include <QPageLayout>
#include <QPrinter>

namespace {

constexpr const char16_t* PrinterOptionsValue = u"PrinterOptionsV1101";

// Inches, half an inch on every side.
void setDefaults(QPrinter& printer)
{
    QPageLayout layout = printer.pageLayout();
    // The unit must be set before the margins, because setMargins reads its numbers in the
    // layout's current unit; in points, 0.5 would be almost no margin.
    layout.setUnits(QPageLayout::Inch);
    layout.setMargins(QMarginsF(0.5, 0.5, 0.5, 0.5));
    printer.setPageLayout(layout);
}

} // namespace

// Creates the printer on first use and keeps it; the caller gets a borrowed pointer that is valid
// until releasePrinter.
QPrinter* volatileclass::GetPrinter()
{
    // A stored text that cannot be read is cleared; the second round keeps the defaults.
    for (int round = 0; !printer && round < 2; ++round) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        setDefaults(*printer);
        StrStoreW stored;
        JkRegistryExW registry(0);
        if (registry.openKeyReadOnly(OptionsRegistryKey)) registry.readString(PrinterOptionsValue, stored, 0);
        if (stored.isEmpty() || readPrinterSettingsText(toQString(stored), *printer)) break;
        // Must run before the reset, since TransferPrinterOptions does nothing without a printer.
        // The next round then reads an empty text and stops with the defaults. If the clearing did
        // not take, that round fails too and the exception below is thrown.
        TransferPrinterOptions(1);
        printer.reset();
    }
    if (!printer)
        throw Exception(u"volatileclass::GetPrinter(): printer error - can't get/create printer object - is a default "
                        u"printer available?");
    return printer.get();
}

PrintTask* volatileclass::GetPrintTask()
{
    if (!printTask) {
        // Fetched before the task is made, so an exception from GetPrinter leaves printTask null
        // and a later call starts afresh.
        QPrinter* shared = GetPrinter();
        printTask = std::make_unique<PrintTask>();
        printTask->assignPrinter(*shared);
    }
    return printTask.get();
}

void volatileclass::SavePrinterOptions()
{
    TransferPrinterOptions(0);
}

// Mode 0 stores the current settings, any other mode an empty text. Without a printer nothing is
// written, so a session that never asked for one leaves the stored settings alone.
void volatileclass::TransferPrinterOptions(int mode)
{
    if (!printer) return;
    JkRegistryExW registry(0);
    if (!registry.openKey(OptionsRegistryKey, true)) return;
    registry.writeString(PrinterOptionsValue,
                         mode == 0 ? printerSettingsText(*printer).toStdU16String() : std::u16string());
}

void volatileclass::releasePrinter()
{
    // The task goes before the printer it was assigned.
    printTask.reset();
    printer.reset();
}
