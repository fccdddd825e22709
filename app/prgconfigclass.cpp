/*
 * Copies one set of editor options into another field by field, as the class has its copy
 * operations deleted.
 */
#include "app/prgconfigclass.h"

// A field added to the class must be added here too, or a change made in the dialog's copy is lost
// when it is assigned back.
void prgconfigclass::assign(const prgconfigclass& other)
{
    if (&other == this) return;
    optionFlags = other.optionFlags;
    printFlags = other.printFlags;
    rightMargin = other.rightMargin;
    saveFileFormat = other.saveFileFormat;
    docChangeAction = other.docChangeAction;
    focusTime = other.focusTime;
    defaultExtension = other.defaultExtension;
    tabWidth = other.tabWidth;
    indentWidth = other.indentWidth;
    editorFont = other.editorFont;
    scratchPad1File = other.scratchPad1File;
    scratchPad2File = other.scratchPad2File;
    browserPreviewExtensions = other.browserPreviewExtensions;
    backgroundColor = other.backgroundColor;
    fontColor = other.fontColor;
    lineNumberColor = other.lineNumberColor;
    selectedLineBgColor = other.selectedLineBgColor;
    focusLineBgColor = other.focusLineBgColor;
    noExtensionFileTypeId = other.noExtensionFileTypeId;
}
