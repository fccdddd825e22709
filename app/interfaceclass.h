#pragma once
// interfaceclass: the user-interface settings ("Editor\Interface" and the
// lists below "Editor"). The constructor sets the defaults (the main window's
// bounds and the results window's height from the screen's work area and the
// interface font) and merges the file filters:
//
// - the stored list "Editor\Shell\FileFilters" is read whole;
// - the 16 built-in filters go to its front, "All Files (*.*)" first; each
//   replaces a stored entry whose text up to "(" is equal without case and
//   takes over that entry's text, so a user's own pattern list survives; the
//   user's other entries follow, as far as the list's 20 entries allow;
// - the list is written back; when that fails the start fails with a message;
// - the dialog filter text joins, for each entry ending in "(patterns)",
//   "<entry>|<patterns>" with "|"; the "Web Files" number is the 1-based
//   number among those entries of the last one holding "Web Files".

#include "foundation/stringarraystorew.h"
#include "foundation/strstoreexw.h"
#include "foundation/strstorew.h"

#include <cstdint>

class JkRegistryExW;
class volatileclass;

class interfaceclass {
public:
    static constexpr int MaxFileFilters = 20;
    // The built-in values of the flag words.
    static constexpr uint32_t DefaultFlags40 = 0x2dc2018f;
    static constexpr char16_t DefaultBatchWizardFormPosition[] = u"1,4,40,40,650,600,";
    static constexpr uint32_t DefaultFlags2V45 = 0x3ab70010;
    static constexpr uint32_t DefaultFlags3 = 0x35ffcbf1;
    static constexpr uint32_t DefaultFlags4 = 0x3effff00;
    static constexpr uint32_t DefaultFlags5 = 0x7fffff00;
    static constexpr uint32_t DefaultTipFlags = 0x3fffffff;

    interfaceclass(JkRegistryExW* registry, volatileclass* state);
    interfaceclass(const interfaceclass&) = delete;
    interfaceclass& operator=(const interfaceclass&) = delete;

    int32_t mainFormLeft = 10;                 // "MainFormLeft"
    int32_t mainFormTop = 10;                  // "MainFormTop"
    int32_t mainFormHeight = 580;              // "MainFormHeight"
    int32_t mainFormWidth = 780;               // "MainFormWidth"
    int32_t horzSplit2Position = 140;          // "HorzSplit2Position"
    int32_t horzSplit2Position2 = 140;         // "HorzSplit2Position2"
    int32_t horzSplit1Position = 150;          // "HorzSplit1Position": the results panel height (see below)
    int32_t vertSplit1Position = 225;          // "VertSplit1Position"
    float editorSplitPosition = 0.5f;          // "EditorSplitPosition": share of the first editor pane
    uint32_t flags40 = DefaultFlags40;         // "Flags40"
    // "Flags2V45". Bit 0x10 (grouped messages also in the Message tab) is on by
    // default: the engine files every finding under a category, so without it the
    // Message tab would list none of them.
    uint32_t flags2V45 = DefaultFlags2V45;
    uint32_t flags3 = DefaultFlags3;           // "Flags3"
    uint32_t flags4 = DefaultFlags4;           // "Flags4"
    uint32_t flags5 = DefaultFlags5;           // "Flags5"
    uint32_t textInserterFlags = 0xffd;        // "TextInserterFlags"
    int32_t dragDropWindowTop = 20;            // "DragDropWindowTop"
    int32_t dragDropWindowLeft = 20;           // "DragDropWindowLeft"
    StringArrayStoreW recentFiles;             // "Editor\Reopen", at most 15
    StringArrayStoreW recentFolders;           // "Editor\ReopenFolders", at most 15
    StrStoreW selectedFolder;                  // "SelectedFolder": the home folder
    StrStoreW selectedFolder2;                 // "SelectedFolder2": the home folder
    StrStoreExW shellList1ColumnWidths;        // "ShellList1ColumnWidths"
    StrStoreExW shellList2ColumnWidths;        // "ShellList2ColumnWidths"
    StrStoreExW batchWizardFormPosition;       // "BatchWizardFormPosition": DefaultBatchWizardFormPosition
    StrStoreExW batchWizardPropertiesFormPosition;   // "BatchWizardPropertiesFormPosition"
    StrStoreExW batchWizardOptionsFormPosition;      // "BatchWizardOptionsFormPosition"
    float scratchPadSplitPosition = 0.5f;      // "ScratchPadSplitPosition"
    float structureSplitPosition = 0.4f;       // "StructureSplitPosition"
    int32_t shellListFileFilter = 0;           // "ShellListFileFilter"
    int32_t shellListFileFilter2 = 0;          // "ShellListFileFilter2"
    int32_t openedFilesSortBy = 3;             // "OpenedFilesSortBy"
    StringArrayStoreW openInWebBrowser;        // "Editor\OpenInWebBrowser", at most 20
    // The recent values of the open-from-the-web dialog, each reloaded when the
    // dialog is made; the passwords are held in the clear here and stored protected.
    StringArrayStoreW openFromWebUrls;         // "Editor\OpenFromWeb", at most 30
    StringArrayStoreW openFromWebAgents;       // "Editor\OpenFromWebAgents", at most 30
    StringArrayStoreW openFromWebLanguages;    // "Editor\OpenFromWebAcceptLanguages", at most 30
    StringArrayStoreW openFromWebUserNames;    // "Editor\OpenFromWebUsernames", at most 20
    StringArrayStoreW openFromWebPasswords;    // "Editor\OpenFromWebPasswords", at most 20
    int32_t webFilesFilterNumber = 1;          // 1-based number of the "Web Files" filter
    StrStoreW dialogFilter;                    // the filters for the open and save dialogs
    StringArrayStoreW fileFilters;             // "Editor\Shell\FileFilters", at most 20
    StrStoreW lastOpenFileFolder;              // "LastOpenFileFolder"
    StrStoreW lastSaveFileFolder;              // "LastSaveFileFolder"
    StrStoreW resultsWindowFontName;           // "ResultsWindowFontName"
    uint32_t tipFlags = DefaultTipFlags;       // "TipFlags"
    int32_t tipCurrentIndex = -1;              // "TipCurrentIndex"
    StrStoreW tipFormPosition;                 // "TipFormPosition": the tip window's position
    int32_t quickUpdateCheckLastDate = 0;      // "QuickUpdateCheckLastDate_vantorV140"
    int32_t quickUpdateCheckDays = 7;          // "QuickUpdateCheckDays": days between quick update checks
    StrStoreW quickUpdateCheckLastMessage;     // "QuickUpdateCheckLastMessage_vantorV140"
    StrStoreExW openFromWebProgressFormPosition;   // "OpenFromWebProgressFormPosition"
    StrStoreExW openFromWebFormPosition;       // "OpenFromWebFormPosition"
    StrStoreExW printPreviewFormPosition;      // "PrintPreviewFormPosition"
    StrStoreExW editorOptionsFormPosition;     // "EditorOptionsFormPosition"
    StrStoreExW editorSearchDlgOptions;        // "EditorSearchDlgOptions": the search dialog's four numbers
    int32_t editorMaxLineLengthToParse = 2000; // "EditorMaxLineLengthToParse", at least 256
    int32_t editorPreciseScrollbarsMaxSize = 200000;   // "EditorPreciseScrollbarsMaxSize"

    // The results window's first height: thirteen list rows of the interface
    // font, so that the Links page lists about five links under its toolbar,
    // headings and link panel; at least 150 pixels, at most a third of the
    // work area's height.
    static int32_t defaultResultsHeight(int workAreaHeight, int lineSpacing);

private:
    void setScreenDefaults();
    void mergeFileFilters(JkRegistryExW* registry, volatileclass* state);
    void buildDialogFilter();
};
