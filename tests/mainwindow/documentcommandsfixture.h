#pragma once
// Fixture of the file-command and reload tests: the started main window, a
// folder for the documents' files, the file dialogs answered from a queue
// (each request kept), and documents made from files or text. File times
// are set explicitly; nothing waits for the clock.

#include "mainwindowfixture.h"
#include "tests/support/filebytes.h"

#include "mainwindow/addnewfiletabparmclass.h"
#include "mainwindow/statusline.h"
#include "documents/documenttabbar.h"

#include "app/prgconfigclass.h"
#include "app/tipform.h"
#include "documents/documentlist.h"
#include "documents/fileinfoclass.h"
#include "foundation/char16.h"
#include "platform/editdoc/editdocument.h"
#include "platform/taskdialog/filedialoganswers.h"

#include <QLabel>

#include <chrono>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

class DocumentCommandsFixture : public MainWindowFixture {
protected:
    DocumentCommandsFixture()
    {
        makeWindow();
        idle(4);   // start-up finished
        delete tipForm;
        folder = configHome.folder() + "/files";
        std::filesystem::create_directories(folder);
        // Every notice's hold is over by the next one: the tests read the last text.
        previousClock = statusLineTickCount;
        statusLineTickCount = [this, tick = int64_t(0)]() mutable { return tick += statusPace; };
        previousHook = setFileDialogAnswerHook([this](const FileDialogRequest& request) {
            fileRequests.push_back(request);
            if (fileAnswers.empty()) return FileDialogAnswer{};
            FileDialogAnswer answer = fileAnswers.front();
            fileAnswers.pop_front();
            return answer;
        });
    }
    ~DocumentCommandsFixture() override
    {
        setFileDialogAnswerHook(std::move(previousHook));
        statusLineTickCount = std::move(previousClock);
    }

    std::string file(const std::string& name) const { return folder + "/" + name; }
    std::u16string file16(const std::string& name) const { return fromUtf8(file(name)); }
    // Gives the file a modification time of its own, `seconds` after a fixed day.
    static void setFileTime(const std::string& path, int seconds)
    {
        using namespace std::chrono;
        std::filesystem::last_write_time(
            path, std::filesystem::file_time_type::clock::now() - hours(24 * 30) + std::chrono::seconds(seconds));
    }
    // The file on disk changes behind the document's back.
    void changeOnDisk(const std::string& name, const std::string& bytes, int seconds)
    {
        writeBytes(file(name), bytes);
        setFileTime(file(name), seconds);
    }

    // A document opened from a new file of that name into the tabs, as the
    // window opens one.
    fileinfoclass* openDocument(const std::string& name, const std::string& bytes)
    {
        writeBytes(file(name), bytes);
        setFileTime(file(name), 0);
        const std::u16string path = file16(name);
        return addTab(path.c_str());
    }
    // A document without a file, holding the text (modified).
    fileinfoclass* newDocument(const std::u16string& text)
    {
        fileinfoclass* document = addTab(nullptr);
        document->editDocument->setText(text);
        document->setModified(false);
        return document;
    }
    // The document's tab selected in the current pane.
    void makeCurrent(fileinfoclass* document)
    {
        if (!window->currentEditView) window->currentEditView = window->LMDEdit1;
        EXPECT_EQ(window->selectTab(nullptr, document, 0, nullptr), 0);
    }
    // No current document: the current view belongs to no pane.
    void clearCurrent() { window->currentEditView = nullptr; }
    void answerFileDialog(const std::string& name) { fileAnswers.push_back({true, {file16(name)}, 0}); }
    void answerBoxes(std::initializer_list<int> buttons)
    {
        for (int button : buttons) boxes.answers.push_back({button, false, {}});
    }
    std::u16string statusText() const
    {
        const QString text = window->StatusTextStatusBarLabel->text();
        return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
    }
    prgconfigclass& options() { return *program->editorOptions; }

    std::string folder;
    std::deque<FileDialogAnswer> fileAnswers;
    std::vector<FileDialogRequest> fileRequests;
    FileDialogAnswerHook previousHook;
    std::function<int64_t()> previousClock;
    // Milliseconds between two readings of the status line's clock; a small
    // pace lets a notice hold against the lines that follow it at once.
    int64_t statusPace = 10000;

private:
    fileinfoclass* addTab(const char16_t* name)
    {
        fileinfoclass* document = nullptr;
        AddNewFileTabParmClass parm;
        parm.tabRow = window->LMDTabBar1;
        parm.name = name;
        parm.documentOut = &document;
        parm.flags = AddNewFileTabParmClass::NoValidation | AddNewFileTabParmClass::NotRecent |
                     AddNewFileTabParmClass::DoNotSelect | AddNewFileTabParmClass::NoFileTypeQuestion;
        EXPECT_EQ(window->AddNewFileTab(&parm), 0);
        EXPECT_NE(document, nullptr);
        return document;
    }
};
