#pragma once
// What the lower folders call of the main editor window, and the pointer to
// its one instance. The pointer is null until the main window exists (and
// again once it is gone); every caller handles null as "no main window".
// The main window implements this interface; the lower folders include only
// this header, never the window itself.

#include "app/tipform.h"

#include <cstdint>

class AddNewFileTabParmClass;
class EditDocument;
class JkTDInfo;
class QObject;
class ProgramFileDialog;
class fileinfoclass;
class QsciScintilla;
struct ResultViewSet;
class QTabBar;
class QTreeWidget;
class QObject;
class QWidget;
class fileinfoextraclass;

class MainWindowServices {
public:
    // Flags of ShowMessageDialog.
    static constexpr int MessageError = 0x1;          // error box; the status text shows red
    static constexpr int MessageInformation = 0x2;
    static constexpr int MessageQuestion = 0x4;       // Yes/No; the answer is the result
    static constexpr int NoStatusText = 0x100;
    static constexpr int NoBox = 0x200;
    static constexpr int BoxResult = 0x400;           // the box's answer is the result

    // Flags of ShowStatusText.
    static constexpr int StatusClear = 0x1;
    static constexpr int StatusRed = 0x2;
    static constexpr int StatusGreen = 0x4;
    static constexpr int StatusNavy = 0x8;
    static constexpr int StatusBeep = 0x10;
    static constexpr int StatusTrim = 0x20;
    static constexpr int StatusNotification = 0x40;
    static constexpr int StatusNotificationPopup = 0x80;
    static constexpr int StatusCaption = 0x100;

    virtual ~MainWindowServices() = default;

    // The window's message box: the text also goes to the status line (unless
    // NoStatusText), the program-wide message box shows owned by the window
    // (unless NoBox). An empty caption is the product name.
    virtual int ShowMessageDialog(const char16_t* text, const char16_t* caption, int flags,
                                  const char16_t* instruction, JkTDInfo* info) = 0;
    // Writes the status line; 1 when shown, 2 when a held notice kept it out.
    virtual int ShowStatusText(const char16_t* text, int flags) = 0;
    // The status line lets go of the text of an action that has ended, when
    // it still shows it.
    virtual void releaseStatusText(const char16_t*) {}
    // The window itself: owner of the program's messages, and the form whose
    // being active decides how engine failures are shown.
    virtual QWidget* widget() = 0;
    // The number of engine dialogs open over the window.
    virtual int32_t& engineDialogCount() = 0;
    // The editor views of the two panes (index 0 and 1), null for any other
    // index; and the one the user worked in last, null when none.
    virtual QsciScintilla* editView(int index) = 0;
    virtual QsciScintilla* activeEditView() = 0;
    // The hand-over of a finished download from the web: the window opens the
    // request's body file as its state asks and deletes the file.
    virtual void WebDocumentLoaded(fileinfoextraclass* request) = 0;
    // The notice that the last validation gave no messages (flag 1: the
    // validation of the current document).
    virtual void ShowNoMessagesNotice(int flags) = 0;
    // The document of the current tab, null when none (a window without tabs has none).
    virtual fileinfoclass* getCurrentFileInfo() { return nullptr; }
    // Makes the document current in its pane (the row, null for the current
    // pane): its tab selected, its edit document in the pane's view. 6 while
    // tab selection is switched off. SelectCountAsChange: the status fields
    // and the caption follow as for another document, also when the tab
    // stays the same (another record shown in it).
    static constexpr int SelectCountAsChange = 0x10000;
    virtual int selectTab(QTabBar* tabs, fileinfoclass* document, int* line, int flags) { return 0; }
    // Selects the row's tab of that index (past the last: the last; negative:
    // the current tab or 0) as selectTab does. 4 when the row has no tabs.
    virtual int selectTabWithIndex(QTabBar* tabs, int index, int flags) { return 0; }
    // The two switches of tab changes: the handling of a tab row's change and
    // tab selection itself. Each answers its former state.
    virtual bool setTabChangeHandling(bool on) { return true; }
    virtual bool setTabSelectionEnabled(bool on) { return true; }
    // The Opened list (null when the window has none) and whether its panel shows.
    virtual QTreeWidget* openedList() { return nullptr; }
    virtual bool isOpenedListVisible() { return false; }
    // Shows the summary of the current document's results (flags as the
    // window's command) in the status line; negative on failure.
    virtual int ShowResultsSummary(int flags) { return 0; }

    // The results window: its views (null when the window has none yet), its
    // pages (ResultsPage) and their tab images (results image list, -1 none).
    virtual ResultViewSet* resultViews() { return nullptr; }
    virtual int activeResultsPage() { return -1; }
    virtual bool isResultsPageVisible(int page) { return false; }
    virtual void setResultsTabImage(int page, int image) {}
    // Whether the "Document Structure" panel shows.
    virtual bool isStructurePanelVisible() { return false; }
    // The page of the main page control (MainPage), and the switch to the
    // editor page the window remembers (the Editor page by default).
    virtual int activeMainPage() { return 0; }
    virtual void showRememberedEditorPage() {}
    // Shows the selected message of a results list or tree (flags as the
    // window's command: 0x2 Message list, 0x1 Grouped, 0x4 Styles, 0x20
    // Accessibility, 0x40 Line list; 0x8 view only; 0x10 take the selection).
    virtual int SelectMessage(int flags) { return 0; }
    // Goes to the next message of a results page (flags as the window's
    // command: 0x4, 0x8, 0x10, 0x20 first show the Message, Grouped, Styles or
    // Accessibility page; 0x2 errors and warnings only).
    virtual int GoToNextMessage(int flags) { return 0; }
    // Enables Check Links and Stop Checking Links by the link checker's state.
    virtual void UpdateLinkCheckButtons() {}
    // Opens a document into a tab (or selects it when open); 3 without a window.
    virtual int AddNewFileTab(AddNewFileTabParmClass* parm) { return 3; }
    // A single note in the tip window (as ShowTip of app/tipform.h).
    virtual void ShowTip(QWidget* ownerForm, const char16_t* text, uint32_t* flagWord, int flags, uint32_t bit)
    {
        ::ShowTip(ownerForm, text, flagWord, flags, bit);
    }
    // Validates the current document as the Validate command (F6) does.
    virtual void validateCurrentDocument() {}
    // Checks the open documents for changes on disk (flags and in/out word as
    // the window's check); 3 while shutting down.
    virtual int CheckForFileTimeChange(int flags, int* inOut) { return 0; }
    // The window's shared open dialog (save false) or save dialog (save true),
    // lent to the batch wizard's list commands, which put back what they
    // change. Null when the window has none.
    virtual ProgramFileDialog* sharedFileDialog(bool save) { return nullptr; }
    // Fetches a web request into a document (as OpenWebDocument of the
    // window; the flags and results are its own). -1 without a window.
    virtual int openWebDocument(fileinfoextraclass* request, const char16_t* bodyFileName, int flags) { return -1; }
    // Starts an update check with the request flags (the window adds its
    // own); nothing where the window has none.
    virtual void CheckForUpdates(QObject* sender, unsigned flags) {}
    // The Options menu's offline mode and the Help menu's About box; false
    // where the window has none yet.
    virtual bool optionsOfflineModeClick() { return false; }
    virtual bool about() { return false; }
    // The editor options dialog; flag 1 opens it on its File Types page.
    virtual void ShowEditorOptions(QObject* sender, int flags) {}
    // The Options menu's check marks as it opens (the batch wizard's offline
    // item's too), its configuration editor, and the engine's options dialog
    // at the page with no owner.
    virtual void optionsPopup() {}
    virtual void optionsHTMLConfigurationEditorClick() {}
    virtual void showEngineOptions(int page) {}
    // A document was attached to an editor view.
    virtual void viewDocumentAttached() {}
};

// The pages of the results window.
namespace ResultsPage {
inline constexpr int Message = 0;
inline constexpr int Line = 1;
inline constexpr int Grouped = 2;
inline constexpr int Accessibility = 3;
inline constexpr int Styles = 4;
inline constexpr int Links = 5;
inline constexpr int Structure = 6;
} // namespace ResultsPage

// The pages of the main page control that show the editor panes.
namespace MainPage {
inline constexpr int Editor = 0;
inline constexpr int VerticalSplit = 1;
inline constexpr int HorizontalSplit = 2;
inline constexpr int Other = -1;
} // namespace MainPage

// The one main window, or null.
inline MainWindowServices* mainWindowServices = nullptr;

// The main window's edit documents that lower folders reach: the master
// document holding the schemes loaded once for every document, and the two
// scratch pads. Null until the window makes them (tests set them).
struct MainWindowDocuments {
    EditDocument* master = nullptr;
    EditDocument* scratchPads[2] = {nullptr, nullptr};
};
inline MainWindowDocuments mainWindowDocuments;
