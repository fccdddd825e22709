#pragma once
// prgconfigclass: the editor options ("Editor\Options"). The editor options
// dialog edits a copy and assigns it back. Colours are stored as 0x00BBGGRR.

#include "foundation/strstorew.h"

#include <QFont>

#include <cstdint>

class prgconfigclass {
public:
    // Line-break formats of "SaveFileFormat".
    static constexpr int32_t SaveCrLf = 1;
    static constexpr int32_t SaveLf = 2;   // the platform's own line break
    static constexpr int32_t SaveCr = 3;

    prgconfigclass() = default;
    prgconfigclass(const prgconfigclass&) = delete;
    prgconfigclass& operator=(const prgconfigclass&) = delete;

    // Copies every field, the font by value.
    void assign(const prgconfigclass& other);

    uint32_t optionFlags = 0x3ff003fd;          // "Flags40"
    uint32_t printFlags = 0xffff;               // "PrintFlags"
    int32_t rightMargin = 80;                   // "RightMargin"
    int32_t saveFileFormat = SaveLf;            // "SaveFileFormat"
    int32_t docChangeAction = 1;                // "DocChangeAction"
    int32_t focusTime = 500;                    // "EditorFocusTime", milliseconds
    StrStoreW defaultExtension = StrStoreW(u"html");   // "DefaultFileExtension"
    int32_t tabWidth = 4;                       // "TabWidth"
    int32_t indentWidth = 1;                    // "IndentWidth"
    QFont editorFont;                           // "EditorFontName", "EditorFontSize", "EditorFontStyle"
    StrStoreW scratchPad1File;                  // "ScratchPad1FileV140"
    StrStoreW scratchPad2File;                  // "ScratchPad2FileV140"
    StrStoreW browserPreviewExtensions = StrStoreW(u"htm,html,cfm,cfml,php,php3,php4,shtm,shtml,txt,xhtml");
    uint32_t backgroundColor = 0xFFFFFF;        // "EditorBackgroundColor", white
    uint32_t fontColor = 0x800000;              // "EditorFontColor", navy
    uint32_t lineNumberColor = 0x000000;        // "EditorLineNumberColor", black
    uint32_t selectedLineBgColor = 0xCEFFFC;    // "EditorSelectedLineBgColor"
    uint32_t focusLineBgColor = 0x008000;       // "EditorFocusLineBgColor", green
    StrStoreW noExtensionFileTypeId;            // "NoExtensionFileTypeID"
};
