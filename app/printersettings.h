#pragma once
// The settings of a printer as one line of text ("PrinterOptionsV1101"), and
// their copy from one printer object to another.

#include <QString>

class QPrinter;

// "key=value" fields separated by ";": the form's version, the printer, the
// page size, orientation, margins (inches), copies, colour, duplex and page order.
QString printerSettingsText(const QPrinter& printer);
// False, leaving the printer as it was, for a text that is not of that form.
bool readPrinterSettingsText(const QString& text, QPrinter& printer);
// The printer, its output, page layout and print options.
void copyPrinterSettings(const QPrinter& from, QPrinter& to);
