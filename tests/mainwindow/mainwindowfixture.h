#pragma once
// Fixture of the main window tests: fresh settings, message boxes answered,
// the program object and the real engine from the build's program folder;
// the window is made on demand and gone at the end.

#include "app/enginefolders.h"
#include "app/programfixture.h"

#include "app/interfaceclass.h"
#include "app/tipform.h"
#include "app/volatileclass.h"
#include "foundation/char16.h"
#include "mainwindow/addnewfiletabparmclass.h"
#include "mainwindow/zorpqeform.h"

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

class MainWindowFixture : public ProgramFixture {
protected:
    MainWindowFixture()
    {
        makeProgram();
        setProgramFolder(builtEngineFolder());
        // No link check starts on its own: a test that wants one turns it on.
        settings().flags2V45 &= ~0x800000u;
        // No inserter toolbar shows: a test that wants one sets its bit.
        settings().textInserterFlags &= ~0x7003u;
        // The results window shows, as after the first validation.
        settings().flags40 |= 0x400u;
        // No welcome dialog waits for an editor pane: a test that wants one sets its bit.
        settings().flags5 &= ~0x40000u;
    }
    ~MainWindowFixture() override
    {
        delete tipForm;
        window.reset();
    }
    TZorpQEForm& makeWindow()
    {
        window = std::make_unique<TZorpQEForm>();
        return *window;
    }
    volatileclass& state() { return *program->runState; }
    interfaceclass& settings() { return *program->interfaceSettings; }
    // Idle passes, as the event loop runs them before it waits.
    void idle(int passes = 1)
    {
        for (int i = 0; i < passes; ++i) window->ApplicationEvents1Idle();
    }

    // A window after its start, with a blank document in LMDEdit1, which has
    // the focus; the document's record.
    fileinfoclass* makeWindowWithBlankDocument()
    {
        makeWindow();
        idle(4);
        delete tipForm;
        fileinfoclass* record = nullptr;
        AddNewFileTabParmClass blank;
        blank.documentOut = &record;
        EXPECT_EQ(window->AddNewFileTab(&blank), 0);
        window->LMDEdit1->setFocus();
        return record;
    }

    // The file opened in a tab as the window opens one (by default without
    // validation and not added to the recent files); its record.
    fileinfoclass* openFromFile(const std::string& path,
                                uint32_t flags = AddNewFileTabParmClass::NoValidation |
                                                 AddNewFileTabParmClass::NotRecent)
    {
        const std::u16string name = fromUtf8(path);
        fileinfoclass* document = nullptr;
        AddNewFileTabParmClass parm;
        parm.name = name.c_str();
        parm.documentOut = &document;
        parm.flags = flags;
        EXPECT_EQ(window->AddNewFileTab(&parm), 0);
        return document;
    }

    std::unique_ptr<TZorpQEForm> window;
};
