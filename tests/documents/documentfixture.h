#pragma once
// Fixture of the document tests: the program object with its file-type
// schemes, a small offscreen main window with two real editor views and a
// master document, and a folder for the test's files.

#include "tests/app/programfixture.h"
#include "tests/app/recordingmainwindow.h"
#include "tests/support/filebytes.h"

#include "app/parserclass.h"
#include "app/volatileclass.h"
#include "documents/fileinfoclass.h"
#include "foundation/char16.h"
#include "platform/editdoc/editdocument.h"

#include <Qsci/qsciscintilla.h>

#include <filesystem>
#include <string>

class DocumentWindow : public RecordingMainWindow {
public:
    DocumentWindow() { mainWindowDocuments.master = &master; }
    ~DocumentWindow() override { mainWindowDocuments.master = nullptr; }
    QsciScintilla* editView(int index) override { return index == 0 || index == 1 ? &views[index] : nullptr; }
    QsciScintilla* activeEditView() override { return &views[0]; }

    EditDocument master;
    QsciScintilla views[2];
};

class DocumentFixture : public ProgramFixture {
protected:
    DocumentFixture()
    {
        makeProgram();
        EXPECT_EQ(CreateDefaultParserSchemes(program->runState->schemes.get()), 0);
        folder = configHome.folder() + "/files";
        std::filesystem::create_directories(folder);
    }

    std::string file(const std::string& name) const { return folder + "/" + name; }
    std::u16string file16(const std::string& name) const { return fromUtf8(file(name)); }


    std::string folder;
};
