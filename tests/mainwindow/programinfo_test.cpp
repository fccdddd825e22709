// "Copy Program Info to Clipboard": the lines, the connection type, and the
// command with the real engine.
#include "mainwindowfixture.h"

#include "app/enginebinding.h"
#include "foundation/char16.h"
#include "mainwindow/menutree.h"
#include "mainwindow/programinfo.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>

namespace {

// Checks the program information in two steps. The text and the connection type come from plain
// functions called with fixed values, which pins the layout line by line. Then the menu command
// runs in a real window and the clipboard is searched for single lines, because its values depend
// on the machine and the engine. The sample gives each field a value of its own, so a line filled
// from the wrong field shows as a difference.
ProgramInfo sampleInfo()
{
    ProgramInfo info;
    info.engineVersion = u"14.0500";
    info.configurationVersion = u"3";
    info.date = u"Thursday, 17 December 2026";
    info.time = u"07:30:00";
    info.taskDialogVersion = u"1.0";
    info.spellCheckerVersion = u"2.0";
    info.webConnectionType = u"LAN";
    info.dataFolder = u"/home/u/.local/share/Morvane/Zorp/14.0";
    info.documentationFolder = u"/opt/zorp/Documentation";
    info.programFolder = u"/opt/zorp";
    info.tempFolder = u"/tmp/zorp-abc";
    info.messageWindowName = u"Zorp Editor Message Window";
    info.browserSourceFileName = u"/tmp/zorp-abc/~zorp_WBSource";
    return info;
}

TEST(ProgramInfoText, HasTheListedLinesEachEndedByALineFeed)
{
    const std::u16string head = u"PROGRAM NAME: Zorp Vantor\n"
                                u"VERSIONSTRING: 14.05\n"
                                u"VERSIONINTERNALSTRING: 14.0500\n"
                                u"DLLVERSIONSTRING: 14.0500\n"
                                u"ZORPCFGVERSION: 3\n"
                                u"DATE: Thursday, 17 December 2026\n"
                                u"TIME: 07:30:00\n"
                                u"EUREKALOG: NO\n"
                                u"PORTABLE MODE: NOT AVAILABLE\n"
                                u"TAdvTaskDialog: v1.0\n";
    const std::u16string tail = u"WebConnectionType: LAN\n"
                                u"\n"
                                u"--- ADVANCED ---\n"
                                u"APP DATA FOLDER: /home/u/.local/share/Morvane/Zorp/14.0\n"
                                u"DOC FOLDER: /opt/zorp/Documentation\n"
                                u"INSTALL FOLDER: /opt/zorp\n"
                                u"WINDOWS TEMP FOLDER: /tmp/zorp-abc\n"
                                u"MESSAGEWINDOWNAME: Zorp Editor Message Window\n"
                                u"WB SOURCE FILENAME: /tmp/zorp-abc/~zorp_WBSource\n";
    // The expected text is split around the spell checker's line, the one that can drop out. The
    // engine version appears twice in the head, as the internal and as the DLL version.
    ProgramInfo info = sampleInfo();
    EXPECT_EQ(programInfoText(info), head + u"Addict: v2.0\n" + tail);
    info.spellCheckerVersion.reset();
    EXPECT_EQ(programInfoText(info), head + tail) << "no spell checker: no line";
    // An empty text is not the same as an absent one: the label stays with nothing after it, while
    // the reset spell checker version took its whole line away. The line feed in front ties the
    // match to the start of a line.
    info.configurationVersion.clear();
    EXPECT_NE(programInfoText(info).find(u"\nZORPCFGVERSION: \n"), std::u16string::npos);
}

TEST(ProgramInfoText, TheConnectionTypeFollowsTheMedium)
{
    using R = QNetworkInformation::Reachability;
    using M = QNetworkInformation::TransportMedium;
    // Having no network information or being disconnected gives "None" whatever the medium, as the
    // two Ethernet rows at the end show. Otherwise the medium decides: a network that reaches only
    // the local site still counts as LAN, and a medium such as Bluetooth gives "Unknown".
    struct Case {
        bool available;
        R reachability;
        M medium;
        std::u16string type;
    } cases[] = {
        {true, R::Online, M::Ethernet, u"LAN"},
        {true, R::Site, M::WiFi, u"LAN"},
        {true, R::Online, M::Cellular, u"Modem"},
        {true, R::Online, M::Bluetooth, u"Unknown"},
        {true, R::Unknown, M::Unknown, u"Unknown"},
        {true, R::Disconnected, M::Ethernet, u"None"},
        {false, R::Online, M::Ethernet, u"None"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.type));
        EXPECT_EQ(webConnectionType(c.available, c.reachability, c.medium), c.type);
    }
}

class ProgramInfoCommand : public MainWindowFixture {};

TEST_F(ProgramInfoCommand, CopiesTheEnginesAndProgramsDetailsAndSaysSo)
{
    makeWindow();
    idle(3);
    // Emptied first, so that the text found below can only come from the command.
    QApplication::clipboard()->clear();
    window->menuTree->action("CopyProgramInfoToClipboard")->trigger();
    const std::u16string copied = QApplication::clipboard()->text().toStdU16String();
    ASSERT_FALSE(copied.empty());
    EXPECT_EQ(copied.find(u'\r'), std::u16string::npos);
    EXPECT_EQ(copied.back(), u'\n');
    // Asked from the engine itself, so the expected line follows whichever version is loaded.
    const std::u16string engine = zorpDll.ZorpGetString3W(17000);
    const std::u16string folder(program->folders.programFolder.view());
    // Each line is looked for with the line feed before it, so that a label cannot match in the
    // middle of another line. The program name has none because it opens the text.
    for (const std::u16string& line : std::vector<std::u16string>{
             u"PROGRAM NAME: Zorp Vantor\n", u"\nDLLVERSIONSTRING: " + engine + u"\n",
          u"\nTAdvTaskDialog: v1.0\n", u"\nAddict: v1.0\n", u"\nINSTALL FOLDER: " + folder + u"\n",
          u"\nDOC FOLDER: " + folder + u"/Documentation\n",
          u"\nWINDOWS TEMP FOLDER: " + std::u16string(state().tempFolder.view()) + u"\n",
          // No page source taken yet: no browser source file.
          u"\nWB SOURCE FILENAME: \n"})
        EXPECT_NE(copied.find(line), std::u16string::npos) << toUtf8(line);
    // Exactly one box is expected: the confirmation, with no error beside it.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().title, u"Zorp: Information Copied");
    EXPECT_EQ(boxes.last().instruction, u"Program information has been copied.");
}

} // namespace
