#pragma once
// Fixture of the result tests: the program with its real engine, a small
// offscreen main window (of the given kind), and validations of small HTML files.

#include "documentfixture.h"

#include "tests/app/enginefolders.h"
#include "validatefile.h"

#include "app/enginebinding.h"
#include "app/enginewrappers.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "documents/editorlinkstore.h"
#include "documents/msginfoclass.h"

#include <string>

template <typename Window>
class ResultFixtureOf : public DocumentFixture {
protected:
    ResultFixtureOf()
    {
        setProgramFolder(builtEngineFolder());
        EXPECT_EQ(prg->runState->loadDLL(nullptr, 0), 0);
        EXPECT_GE(prg->runState->getConfigHandle(), 0);
    }

    int32_t validate(const std::string& path, int kind = 6) { return validateFile(path, kind); }

    void setAccessibilityChecks(bool on)
    {
        zorpDll.ZorpSetFlag(prg->runState->getConfigHandle(), 1021, 0x100000, on ? 1 : 0);
    }

    // A record holding the file's text, with the result of validating it attached.
    void load(fileinfoclass& record, const std::string& name, const std::string& text, int kind = 6)
    {
        writeBytes(file(name), text);
        record.path = StrStoreW(std::u16string_view(file16(name)));
        record.hasFile = 1;
        ASSERT_EQ(record.loadFile(record.path.getText()), 0);
        record.setHandle(validate(file(name), kind), 0);
        ASSERT_GE(record.resultHandle, 0);
    }

    static std::u16string text(const StrStoreW* s) { return s ? std::u16string(s->view()) : u"<null>"; }

    Window window;
};

using ResultFixture = ResultFixtureOf<DocumentWindow>;

// Unclosed and unknown elements, a missing alt, and links of many kinds.
inline const std::string PageWithFaults =
    "<!DOCTYPE html>\n"
    "<html lang=\"en\"><head><title>t</title>\n"
    "<link rel=\"stylesheet\" href=\"style.css\" type=\"text/css; charset=utf-8\">\n"
    "<script src=\"app.js\"></script></head>\n"
    "<body><p id=\"top\"><b>bold\n"
    "<blink>old</blink>\n"
    "<img src=\"pic.png\">\n"
    "<a href=\"#top\">up</a> <a href=\"#nowhere\">lost</a>\n"
    "<a href=\"a&amp;b.html\">amp</a> <a href=\"mailto:x@example.test\">mail</a>\n"
    "</body></html>\n";
