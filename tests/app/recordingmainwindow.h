/*
 * Implements the main window interface with methods that store their arguments in public vectors
 * and return fixed answers. While an object lives, the global mainWindowServices points to it, so
 * code that looks up the main window finds it without being handed it.
 */
#pragma once
// A main window for the tests of the lower folders: it records what it is
// asked to show and is the program's main window while it lives.

#include "mainwindow/mainwindowservices.h"

#include <QWidget>

#include <string>
#include <utility>
#include <vector>

class fileinfoextraclass;

class RecordingMainWindow : public MainWindowServices {
public:
    struct Dialog {
        std::u16string text, caption, instruction;
        int flags;
        bool withRecord;
    };

    RecordingMainWindow() { mainWindowServices = this; }
    // Leaves null behind, not a former window, so only one should exist at a time.
    ~RecordingMainWindow() override { mainWindowServices = nullptr; }

    int ShowMessageDialog(const char16_t* text, const char16_t* caption, int flags, const char16_t* instruction,
                          JkTDInfo* info) override
    {
        // Null texts become empty ones; whether a record was passed is kept only as a yes or no.
        dialogs.push_back({text ? text : u"", caption ? caption : u"", instruction ? instruction : u"", flags,
                           info != nullptr});
        return 0;
    }
    int ShowStatusText(const char16_t* text, int flags) override
    {
        // Builds a string straight from text, which therefore must not be null.
        statusTexts.emplace_back(text, flags);
        return 1;
    }
    QWidget* widget() override { return &window; }
    // Hands out the counter itself, so callers change dialogCount directly.
    int32_t& engineDialogCount() override { return dialogCount; }
    QsciScintilla* editView(int) override { return nullptr; }
    QsciScintilla* activeEditView() override { return nullptr; }
    // Stores the bare pointer without taking ownership.
    void WebDocumentLoaded(fileinfoextraclass* request) override { loadedRequests.push_back(request); }
    void ShowNoMessagesNotice(int flags) override { noMessagesNotices.push_back(flags); }
    int CheckForFileTimeChange(int flags, int*) override
    {
        fileTimeChecks.push_back(flags);
        return 0;
    }
    void ShowEditorOptions(QObject*, int flags) override { editorOptionsShown.push_back(flags); }

    std::vector<int> fileTimeChecks;
    std::vector<int> editorOptionsShown;
    QWidget window;
    int32_t dialogCount = 0;
    std::vector<Dialog> dialogs;
    std::vector<std::pair<std::u16string, int>> statusTexts;
    std::vector<fileinfoextraclass*> loadedRequests;
    std::vector<int> noMessagesNotices;
};
