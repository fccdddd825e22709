// The engine's dialogs and help, opened through the exports and answered
// offscreen: a modal dialog by the widgets a user would use, a message box by
// the task dialog's scripted answers, help by a URL handler of the test.

#include "tests/engine/enginefixture.h"
#include "tests/support/urlrecorder.h"

#include "foundation/char16.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

namespace {

class EngineDialogs : public EngineContract {
protected:
    void TearDown() override
    {
        // The environment belongs to the whole process, so answers left behind by a test that
        // stopped early would otherwise reach the next one.
        unsetenv("ZORP_TASKDIALOG_ANSWERS");
        EngineContract::TearDown();
    }
};

// Answers the next modal dialog that opens with `answer`, from the event loop.
void whenModal(std::function<void(QDialog*)> answer)
{
    // Has to be called before the engine call that opens the dialog: that call blocks in the
    // dialog's own event loop, and the timer fires from inside it.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Nothing modal yet, or not shown yet: the next tick, 5 ms later, looks again.
        if (!dialog || !dialog->isVisible()) return;
        // Stopped before the answer runs, so a nested event loop cannot answer a second time. The
        // timer is deleted later, not here, because this lambda belongs to its connection and is
        // still running.
        timer->stop();
        timer->deleteLater();
        answer(dialog);
    });
    timer->start();
}

template <typename T>
T* child(QDialog* dialog, const char* name)
{
    T* widget = dialog->findChild<T*>(QLatin1String(name));
    // Records a failure and still returns null, since a function with a result cannot use ASSERT;
    // setLine checks for that null.
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

void setLine(QDialog* dialog, const char* name, const char* value)
{
    if (auto* edit = child<QLineEdit>(dialog, name)) edit->setText(QString::fromUtf8(value));
}

std::vector<std::string> outputOf(int32_t result)
{
    std::vector<std::string> lines;
    // 6002 gives the number of output lines and 12000 reads one by its index, so the result handle
    // must not have been freed yet.
    for (int32_t i = 0; i < engine().ZorpGetIntegerEZ(result, 6002); ++i)
        lines.push_back(text(engine().ZorpGetString2W(result, 12000, i)));
    return lines;
}

// A spell-check service that keeps the main dictionaries list and notes the
// requests that change it.
struct DictionaryService {
    static std::vector<std::u16string>& names()
    {
        // A function-local static shared by both callbacks, as they are registered as bare
        // function pointers and have no object to keep the list in.
        static std::vector<std::u16string> list;
        return list;
    }
    static intptr_t spell(const char16_t* text, int32_t request)
    {
        switch (request) {
        case 512: names().clear(); return 0;
        case 1024: return static_cast<intptr_t>(names().size());
        // Answers the index of the name added: 0 for the first one after a clear.
        case 2048: names().push_back(text); return static_cast<intptr_t>(names().size() - 1);
        default: return 0;
        }
    }
    static const char16_t* name(int32_t request, int32_t number)
    {
        // Null for an unknown request or a number outside the list; otherwise the pointer holds
        // only until the list changes.
        if (request != 1 || number < 0 || static_cast<std::size_t>(number) >= names().size()) return nullptr;
        return names()[number].c_str();
    }
};

} // namespace

TEST_F(EngineDialogs, OptionsDialogOpensOnThePageAsked)
{
    // Pairs of the page number passed in and the tab expected: 0, 1 and 4 all lead to General, and
    // 256 and 512 both to Flags.
    const std::vector<std::pair<int32_t, QString>> pages = {
        {0, "General"},       {1, "General"},     {2, "Proxy"},        {4, "General"},
        {8, "Tools"},         {32, "Link Checking"}, {64, "Message IDs"}, {128, "Path Mapping"},
        {256, "Flags"},       {512, "Flags"},     {1024, "Spelling"}};
    for (const auto& [page, title] : pages) {
        QString shown;
        QString caption;
        // Capturing by reference works here because the open call below does not return before the
        // dialog has been answered.
        whenModal([&](QDialog* dialog) {
            caption = dialog->windowTitle();
            auto* tabs = dialog->findChild<QTabWidget*>();
            // The tab's text may carry an ampersand marking its shortcut key, which is no part of
            // the title compared.
            shown = tabs ? tabs->tabText(tabs->currentIndex()).remove('&') : QString();
            dialog->reject();
        });
        // 2 is the answer to Cancel; the test below gets 1 for OK.
        EXPECT_EQ(e.ZorpOpenValidatorOptions(0, cfg, page), 2) << page;
        EXPECT_EQ(shown, title) << page;
        EXPECT_EQ(caption, "Validator Engine Options - Zorp Vantor 14.05");
    }
    EXPECT_EQ(e.ZorpOpenValidatorOptions(0, 9999, 0), -1);   // no configuration
}

TEST_F(EngineDialogs, OptionsDialogChangesTheConfigurationOnOkOnly)
{
    // Changes widgets that belong to several pages in one go, then confirms; the checks below read
    // each value back through the exports.
    whenModal([](QDialog* dialog) {
        child<QCheckBox>(dialog, "useProxy")->setChecked(true);
        setLine(dialog, "proxyHost", "proxy.example");
        setLine(dialog, "proxyPort", "8080");
        setLine(dialog, "proxyUser", "me");
        setLine(dialog, "proxyPassword", "secret");
        setLine(dialog, "timeFormat", "HH:mm");
        child<QCheckBox>(dialog, "templateTime")->setChecked(false);
        child<QCheckBox>(dialog, "stripKeepsReferences")->setChecked(true);
        auto* lineBreak = child<QComboBox>(dialog, "lineBreak");
        // Chosen by the data stored with the entry, not by its position, so reordering the list
        // does not break the test; 4101 reads back the same 3.
        lineBreak->setCurrentIndex(lineBreak->findData(3));
        child<QCheckBox>(dialog, "offline")->setChecked(true);
        child<QCheckBox>(dialog, "cssChecking")->setChecked(false);
        child<QCheckBox>(dialog, "recheckBadLinks")->setChecked(true);
        child<QCheckBox>(dialog, "repeatedWords")->setChecked(true);
        setLine(dialog, "pathMappingFile", "/tmp/mapping.cfg");
        dialog->accept();
    });
    ASSERT_EQ(e.ZorpOpenValidatorOptions(0, cfg, 2), 1);
    // Masked, because only the lowest bit of 4003 is this test's concern.
    EXPECT_EQ(e.ZorpGetIntegerEZ(cfg, 4003) & 0x1, 1);
    EXPECT_EQ(e.ZorpGetFlag(cfg, 1004, 0x1), 1);
    EXPECT_EQ(text(e.ZorpGetStringW(cfg, 7002)), "proxy.example");
    EXPECT_EQ(text(e.ZorpGetStringW(cfg, 7003)), "8080");
    EXPECT_EQ(text(e.ZorpGetStringW(cfg, 7006)), "me");
    EXPECT_EQ(text(e.ZorpGetStringW(cfg, 7007)), "secret");
    EXPECT_EQ(text(e.ZorpGetStringW(cfg, 7013)), "HH:mm");
    // The dialog was not told to change this one, so OK must write it back as it was.
    EXPECT_EQ(text(e.ZorpGetStringW(cfg, 7014)), "yyyy-MM-dd");
    // Compared whole and not masked, so any bit besides 0x2 fails too.
    EXPECT_EQ(e.ZorpGetIntegerEZ(cfg, 4104), 0x2);
    EXPECT_EQ(e.ZorpGetIntegerEZ(cfg, 4100), 1);
    EXPECT_EQ(e.ZorpGetIntegerEZ(cfg, 4101), 3);
    EXPECT_EQ(e.ZorpGetFlag(cfg, 1004, 0x20000), 1);
    EXPECT_EQ(e.ZorpGetFlag(cfg, 1022, 0x1), 0);
    EXPECT_EQ(e.ZorpGetFlag(cfg, 1033, 0x20), 1);
    EXPECT_EQ(e.ZorpGetFlag(cfg, 1035, 0x20), 1);
    EXPECT_EQ(text(e.ZorpGetStringW(cfg, 7073)), "/tmp/mapping.cfg");

    // The dialog shows the values it was given; Cancel keeps them.
    QString host;
    whenModal([&](QDialog* dialog) {
        host = child<QLineEdit>(dialog, "proxyHost")->text();
        setLine(dialog, "proxyHost", "other.example");
        dialog->reject();
    });
    // The dialog showed the stored host, was given another and was rejected, so the configuration
    // must still hold the first.
    EXPECT_EQ(e.ZorpOpenValidatorOptions(0, cfg, 0), 2);
    EXPECT_EQ(host, "proxy.example");
    EXPECT_EQ(text(e.ZorpGetStringW(cfg, 7002)), "proxy.example");
}

// Every checker's IDs (HTML's from 10000 on, the SGML parser's from 50000 on)
// are listed and set; the texts turned off are listed and reported again.
TEST_F(EngineDialogs, ConfigurationEditorSetsMessageIds)
{
    // Starting state: one message ID turned off and two texts turned off, which the editor has to
    // list when it opens.
    ASSERT_EQ(e.ZorpSetInteger2(cfg, 13001, 10546, 0), 0);
    ASSERT_EQ(e.ZorpSetInteger4W(cfg, 21004, u"Font Obsolete", 0), 0);
    ASSERT_EQ(e.ZorpSetInteger4W(cfg, 21004, u"kept off", 0), 0);
    whenModal([](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Zorp Vantor Configuration Editor");
        auto* table = child<QTableWidget>(dialog, "messageIds");
        ASSERT_EQ(table->rowCount(), 1);
        // A row holds a spin box with the ID in column 0, a combo box with the type in column 1
        // and a checkable item for "reported" in column 2.
        EXPECT_EQ(static_cast<QSpinBox*>(table->cellWidget(0, 0))->value(), 10546);
        EXPECT_EQ(table->item(0, 2)->checkState(), Qt::Unchecked);
        table->item(0, 2)->setCheckState(Qt::Checked);
        child<QPushButton>(dialog, "addMessageId")->click();
        // The new row goes below the existing one, so it is row 1; it becomes ID 54321 with type
        // 2, not reported.
        static_cast<QSpinBox*>(table->cellWidget(1, 0))->setValue(54321);
        auto* type = static_cast<QComboBox*>(table->cellWidget(1, 1));
        type->setCurrentIndex(type->findData(2));
        table->item(1, 2)->setCheckState(Qt::Unchecked);
        auto* texts = child<QListWidget>(dialog, "disabledTexts");
        ASSERT_EQ(texts->count(), 2);
        // Set as "Font Obsolete" but listed in lower case: texts are kept without regard to case.
        EXPECT_EQ(texts->item(0)->text(), "font obsolete");
        texts->item(0)->setSelected(true);
        // Works on the selected entries, so one of the two texts goes and "kept off" stays.
        child<QPushButton>(dialog, "reportTextAgain")->click();
        EXPECT_EQ(texts->count(), 1);
        dialog->accept();
    });
    ASSERT_EQ(e.ZorpOpenConfigurationEditor(0, cfg, 0), 1);
    // Ticking the box turned 10546 on again. In these calls 13001 is whether an ID is reported and
    // 13000 its type.
    EXPECT_EQ(e.ZorpGetInteger2EZ(cfg, 13001, 10546), 1);
    EXPECT_EQ(e.ZorpGetInteger2EZ(cfg, 13000, 54321), 2);
    EXPECT_EQ(e.ZorpGetInteger2EZ(cfg, 13001, 54321), 0);
    EXPECT_EQ(e.ZorpGetInteger4EZW(cfg, 21004, u"font obsolete"), 1);
    // This text was not selected in the dialog, so it has to stay off.
    EXPECT_EQ(e.ZorpGetInteger4EZW(cfg, 21004, u"kept off"), 0);

    // Opened again (as the batch wizard does), it lists the ID; removing it
    // gives the ID back to the engine. Cancel changes nothing.
    int rows = -1;
    whenModal([&](QDialog* dialog) {
        auto* table = child<QTableWidget>(dialog, "messageIds");
        rows = table->rowCount();
        // The remove button takes the table's current row, so one has to be made current first.
        table->setCurrentCell(0, 2);
        child<QPushButton>(dialog, "removeMessageId")->click();
        dialog->accept();
    });
    ASSERT_EQ(e.ZorpOpenConfigurationEditor(0, cfg, 4), 1);
    // Only 54321 is listed: 10546 is reported again and has no type of its own, so it no longer
    // needs a row.
    EXPECT_EQ(rows, 1);
    // 5 stands for the checker's own type, so with the row gone neither a type nor an "off"
    // remains for this ID.
    EXPECT_EQ(e.ZorpGetInteger2EZ(cfg, 13000, 54321), 5);
    EXPECT_EQ(e.ZorpGetInteger2EZ(cfg, 13001, 54321), 1);
    whenModal([](QDialog* dialog) {
        // The first click comes with nothing selected and must remove nothing, or item(0) on the
        // next line would not exist. The second click does remove the text, but only within the
        // dialog.
        child<QPushButton>(dialog, "reportTextAgain")->click();
        child<QListWidget>(dialog, "disabledTexts")->item(0)->setSelected(true);
        child<QPushButton>(dialog, "reportTextAgain")->click();
        dialog->reject();
    });
    // Cancel answers 0 here, unlike the options dialog, which answers 2.
    ASSERT_EQ(e.ZorpOpenConfigurationEditor(0, cfg, 0), 0);
    EXPECT_EQ(e.ZorpGetInteger4EZW(cfg, 21004, u"kept off"), 0);
}

TEST_F(EngineDialogs, ConfigurationSavedAsAndLoadedFromAChosenFile)
{
    // The extra file is written only to learn the test's temporary folder. The target itself is
    // removed, so a leftover cannot pass for a saved configuration.
    const std::string path = std::filesystem::path(writeTempFile("chosen.keep", "")).parent_path() / "chosen.cfg";
    std::filesystem::remove(path);
    e.ZorpSetStringW(cfg, 7013, u"hh.mm");
    whenModal([&](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptSave);
        files->selectFile(QString::fromStdString(path));
        // QFileDialog makes accept() protected; through the QDialog base it can be called, and
        // being virtual it still runs the file dialog's version.
        static_cast<QDialog*>(files)->accept();
    });
    ASSERT_EQ(e.ZorpHTMLConfiguration(0, cfg, 16), 0);
    EXPECT_TRUE(std::filesystem::exists(path));
    // Saving under a new name also makes that file the configuration's own, which 7000 holds.
    EXPECT_EQ(text(e.ZorpGetStringW(cfg, 7000)), path);

    // Both values are changed away from what was saved, so the checks after loading can only pass
    // if the file was really read.
    e.ZorpSetStringW(cfg, 7013, u"HH:mm:ss");
    e.ZorpSetStringW(cfg, 7000, u"");
    whenModal([&](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        files->selectFile(QString::fromStdString(path));
        static_cast<QDialog*>(files)->accept();
    });
    ASSERT_EQ(e.ZorpHTMLConfiguration(0, cfg, 128), 0);
    EXPECT_EQ(text(e.ZorpGetStringW(cfg, 7013)), "hh.mm");
    EXPECT_EQ(text(e.ZorpGetStringW(cfg, 7000)), path);

    // Cancelled: nothing changes.
    whenModal([](QDialog* dialog) { dialog->reject(); });
    // Cancel answers 0 just as a finished load does, so the return value alone does not tell them
    // apart.
    EXPECT_EQ(e.ZorpHTMLConfiguration(0, cfg, 128), 0);
    EXPECT_EQ(text(e.ZorpGetStringW(cfg, 7000)), path);
}

// Chooses `path` in the next file dialog.
void chooseFile(const std::string& path, QFileDialog::AcceptMode mode)
{
    // Captured by value, because this function returns long before the dialog opens and the lambda
    // runs.
    whenModal([path, mode](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->acceptMode(), mode);
        files->selectFile(QString::fromStdString(path));
        static_cast<QDialog*>(files)->accept();
    });
}

std::string fileText(const std::string& path)
{
    // Read in binary, so line ends are compared as written; a file that cannot be opened gives an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The programs are the message-ID, message-text and numbered-flag settings;
// an import replaces them and leaves every other setting alone.
TEST_F(EngineDialogs, ProgramsExportedToAFileAndImportedFromIt)
{
    const std::string path = std::filesystem::path(writeTempFile("programs.keep", "")).parent_path() / "programs.cfg";
    std::filesystem::remove(path);
    // One setting of each exported kind, plus bit 0x8 of 1006, which is not one of them and must
    // stay out of the file.
    e.ZorpSetInteger2(cfg, 13000, 546, 2);
    e.ZorpSetInteger2(cfg, 13001, 600, 0);
    e.ZorpSetInteger4W(cfg, 21004, u"Some Text", 0);
    e.ZorpSetFlag(cfg, 1007, 12, 0);
    e.ZorpSetFlag(cfg, 1006, 0x8, 1);
    chooseFile(path, QFileDialog::AcceptSave);
    ASSERT_EQ(e.ZorpHTMLConfiguration(0, cfg, 0x8000), 0);
    // The lines come sorted by name, the text's name is in lower case, and nothing stands for the
    // 1006 bit.
    EXPECT_EQ(fileText(path), "flagon.12=0\nmsgon.600=0\nmsgtype.546=2\ntexton.some text=0\nversion=1\n");

    // Moves the settings away from the export: 546 back to the checker's type, 700 newly off, flag
    // 12 on and the 1006 bit cleared. The import then has to restore, remove or leave alone,
    // depending on the setting.
    e.ZorpSetInteger2(cfg, 13000, 546, 5);
    e.ZorpSetInteger2(cfg, 13001, 700, 0);
    e.ZorpSetFlag(cfg, 1007, 12, 1);
    e.ZorpSetFlag(cfg, 1006, 0x8, 0);
    chooseFile(path, QFileDialog::AcceptOpen);
    ASSERT_EQ(e.ZorpHTMLConfiguration(0, cfg, 0x10000), 0);
    // Type 2 can only have come from the file, since it was set to 5 just before the import.
    EXPECT_EQ(e.ZorpGetInteger2EZ(cfg, 13000, 546), 2);
    EXPECT_EQ(e.ZorpGetInteger2EZ(cfg, 13001, 600), 0);
    EXPECT_EQ(e.ZorpGetInteger2EZ(cfg, 13001, 700), 1);   // not in the file: on again
    EXPECT_EQ(e.ZorpGetInteger4EZW(cfg, 21004, u"some text"), 0);
    EXPECT_EQ(e.ZorpGetFlag(cfg, 1007, 12), 0);
    EXPECT_EQ(e.ZorpGetFlag(cfg, 1006, 0x8), 0);          // not a program

    // A file that is not a configuration changes nothing; a cancelled choice neither.
    const std::string bad = writeTempFile("notprograms.cfg", "<html>\n");
    chooseFile(bad, QFileDialog::AcceptOpen);
    // A file that cannot be taken as a configuration gives -1, while a cancelled choice gives 0;
    // 546 still being 2 shows that the failed import did not clear anything first.
    EXPECT_EQ(e.ZorpHTMLConfiguration(0, cfg, 0x10000), -1);
    EXPECT_EQ(e.ZorpGetInteger2EZ(cfg, 13000, 546), 2);
    whenModal([](QDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(e.ZorpHTMLConfiguration(0, cfg, 0x8000), 0);
}

// At exit the user saves the changes, drops them or stays; a save that fails
// is reported and keeps the program open.
TEST_F(EngineDialogs, UnsavedChangesAskedAboutAtExit)
{
    const std::string path = writeTempFile("atexit.cfg", "");
    e.ZorpSetStringW(cfg, 7000, u16(path).c_str());
    // Saved once to the file named in 7000, so that the changes asked about later are measured
    // against a known state.
    ASSERT_EQ(e.ZorpHTMLConfiguration(0, cfg, 1), 0);
    // The scripted answers hold for this one call and are removed again. The result is 1 when the
    // program must stay open and 0 when it may close.
    auto askWith = [&](const char* answers) {
        setenv("ZORP_TASKDIALOG_ANSWERS", answers, 1);
        int32_t answer = e.ZorpHTMLConfiguration(0, cfg, 256);
        unsetenv("ZORP_TASKDIALOG_ANSWERS");
        return answer;
    };
    // If a question were asked, the scripted Cancel would give 1, so the 0 proves that there was
    // none.
    EXPECT_EQ(askWith("2"), 0);   // nothing changed: no question

    // The options dialog confirmed without a change changes nothing.
    whenModal([](QDialog* dialog) { dialog->accept(); });
    ASSERT_EQ(e.ZorpOpenValidatorOptions(0, cfg, 0), 1);
    EXPECT_EQ(askWith("2"), 0);

    e.ZorpSetStringW(cfg, 7013, u"hh.mm");
    EXPECT_EQ(askWith("2"), 1);   // Cancel: stay
    // No leaves the change unsaved but still pending, which is why the next call asks again.
    EXPECT_EQ(askWith("7"), 0);   // No: close without saving
    EXPECT_EQ(fileText(path).find("hh.mm"), std::string::npos);
    EXPECT_EQ(askWith("6"), 0);   // Yes: saved
    EXPECT_NE(fileText(path).find("text.7013=hh.mm"), std::string::npos);
    // After the save nothing is pending, so the scripted Cancel is not used.
    EXPECT_EQ(askWith("2"), 0);

    // A folder cannot be written: the error box, and the exit is refused.
    e.ZorpSetStringW(cfg, 7000, u16(std::filesystem::path(path).parent_path().string()).c_str());
    e.ZorpSetStringW(cfg, 7013, u"HH:mm");
    // Two boxes in a row: 6 says Yes to saving, and 1 then closes the error box.
    EXPECT_EQ(askWith("6,1"), 1);
    // The failed save has not marked the change as saved, so the question comes again and Cancel
    // keeps the program open.
    EXPECT_EQ(askWith("2"), 1);
}

TEST_F(EngineDialogs, MessagesAnswerAsTheUserDid)
{
    struct Case {
        int32_t id;
        const char* answers;   // scripted task-dialog answers; "" = the default button
        int32_t expected;
    };
    // 34003 runs without a script and with both buttons: its default button gives the same 0 as
    // No, so only a clear Yes answers 1.
    const Case cases[] = {
        {34003, "", 0}, {34003, "6", 1}, {34003, "7", 0},   // HTML Tidy on a document that is not HTML
        {34001, "1", 0}, {34001, "100", 1},                   // About; 100 = Check for Updates
        {34000, "1", 1},                                      // message-ID quick help
    };
    for (const Case& c : cases) {
        // An empty string means no script at all, so the variable is removed instead of being set
        // to "".
        if (*c.answers) setenv("ZORP_TASKDIALOG_ANSWERS", c.answers, 1);
        else unsetenv("ZORP_TASKDIALOG_ANSWERS");
        // Only the About box, 34001, gets 1 as its last argument; the other messages get 0.
        EXPECT_EQ(e.ZorpDisplayMessage(0, c.id, c.id == 34001 ? 1 : 0), c.expected) << c.id << " " << c.answers;
        unsetenv("ZORP_TASKDIALOG_ANSWERS");
    }
    // An ID that is no message answers -1, which differs from both button results.
    EXPECT_EQ(e.ZorpDisplayMessage(0, 34002, 0), -1);
}

TEST_F(EngineDialogs, TheAboutBoxNamesTheProgramAndItsVersion)
{
    setenv("ZORP_TASKDIALOG_ANSWERS", "1", 1);
    // With scripted answers the dialog's text goes to stderr, so capturing that is how the test
    // reads what the box would have shown.
    testing::internal::CaptureStderr();
    EXPECT_EQ(e.ZorpDisplayMessage(0, 34001, 1), 0);
    const std::string logged = testing::internal::GetCapturedStderr();
    unsetenv("ZORP_TASKDIALOG_ANSWERS");
    EXPECT_NE(logged.find("About Zorp Vantor"), std::string::npos) << logged;
    // The box writes the version with four decimals, while the options dialog's title has 14.05.
    EXPECT_NE(logged.find("Zorp Vantor 14.0500"), std::string::npos) << logged;
    EXPECT_NE(logged.find("Validator engine 14.0500."), std::string::npos) << logged;
}

TEST_F(EngineDialogs, TidyDialogFromAWorkerThreadRunsWithTheProfileChosen)
{
    // Gives the test a data folder of its own, so that the list of profiles holds only what is
    // written here.
    FreshDataHome data;
    std::filesystem::create_directories(data.profiles());
    // The unnamed stream closes at the end of the statement, so the profile is complete on disk
    // before the engine looks for it. Its file name without ".cfg" is the name offered in the
    // dialog.
    std::ofstream(data.profiles() + "/Upper.cfg") << "// Upper-case tags\nuppercase-tags: yes\n";
    e.ZorpHTMLConfiguration(0, cfg, 0x200000);
    const std::vector<std::string> page = {"<!DOCTYPE html><html><head><title>T</title></head><body><p>one</body></html>"};

    // Widgets live on the main thread, so a job run on a worker has its dialog opened there. The
    // main thread therefore keeps an event loop turning while the worker waits inside runLines for
    // the answer.
    auto runOnWorker = [&](std::function<void(QDialog*)> answer) {
        whenModal(std::move(answer));
        int32_t result = -1;
        QEventLoop loop;
        std::thread worker([&] {
            result = runLines(cfg, 12, page);
            // Queued, so the quit is carried out by the loop itself: even if the worker finishes
            // before exec() starts, the request waits there instead of being lost.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
        // The join comes before result is read, so the worker's write to it is complete and
        // visible.
        worker.join();
        return result;
    };

    QStringList offered;
    int32_t result = runOnWorker([&](QDialog* dialog) {
        auto* profiles = child<QListWidget>(dialog, "tidyProfiles");
        for (int i = 0; i < profiles->count(); ++i) offered << profiles->item(i)->text();
        // "Default" is the current entry before any profile has been chosen; row 1 is then
        // "Upper".
        EXPECT_EQ(profiles->currentItem()->text(), "Default");
        profiles->setCurrentRow(1);
        dialog->accept();
    });
    EXPECT_EQ(offered, (QStringList{"Default", "Upper"}));
    ASSERT_GE(result, 0);
    // The upper-case tags show that the chosen profile was applied, and the unclosed paragraph of
    // the input has gained its end tag.
    EXPECT_EQ(outputOf(result), (std::vector<std::string>{"<!DOCTYPE html>", "<HTML>", "<HEAD>", "  <TITLE>T</TITLE>",
                                                          "</HEAD>", "<BODY>", "  <P>one</P>", "</BODY>", "</HTML>"}));
    e.ZorpFreeHandle(result, 0);
    // Confirming the dialog also stores the chosen profile's name in the configuration.
    EXPECT_EQ(text(e.ZorpGetStringW(cfg, 7092)), "Upper");

    // Cancelled: -20, and the current profile stays.
    result = runOnWorker([](QDialog* dialog) {
        // Picks "Default" before cancelling, so the last check would fail if the selection alone
        // were stored.
        child<QListWidget>(dialog, "tidyProfiles")->setCurrentRow(0);
        dialog->reject();
    });
    // Negative, so it is no result handle and there is nothing to free.
    EXPECT_EQ(result, -20);
    EXPECT_EQ(text(e.ZorpGetStringW(cfg, 7092)), "Upper");
}

TEST_F(EngineDialogs, SpellingOptionsChangeTheMainDictionaries)
{
    // Without a spell checker the dialog still opens, with nothing to change.
    whenModal([](QDialog* dialog) {
        // Depends on no spell-check service being registered yet, so it has to come before the two
        // ZorpSetPointer calls.
        EXPECT_FALSE(child<QListWidget>(dialog, "dictionaries")->isEnabled());
        dialog->accept();
    });
    EXPECT_EQ(e.ZorpSpellCheckW(31000), 1);

    // Filled before the callbacks are registered, so the dialog finds one dictionary to list.
    DictionaryService::names() = {u"en_US"};
    ASSERT_EQ(e.ZorpSetPointer(30002, reinterpret_cast<void*>(&DictionaryService::spell)), 0);
    ASSERT_EQ(e.ZorpSetPointer(30003, reinterpret_cast<void*>(&DictionaryService::name)), 0);
    QStringList listed;
    whenModal([&](QDialog* dialog) {
        auto* list = child<QListWidget>(dialog, "dictionaries");
        for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
        // The name is typed into the line edit first, because the add button takes it from there.
        setLine(dialog, "dictionaryName", "de_DE");
        child<QPushButton>(dialog, "addDictionary")->click();
        dialog->accept();
    });
    EXPECT_EQ(e.ZorpSpellCheckW(31000), 1);
    EXPECT_EQ(listed, QStringList{"en_US"});
    // The service now holds the old name followed by the new one, so confirming kept the order.
    EXPECT_EQ(DictionaryService::names(), (std::vector<std::u16string>{u"en_US", u"de_DE"}));

    // Cancel changes nothing.
    whenModal([](QDialog* dialog) {
        child<QListWidget>(dialog, "dictionaries")->setCurrentRow(0);
        child<QPushButton>(dialog, "removeDictionary")->click();
        dialog->reject();
    });
    // 0 for Cancel and 1 for OK, as the two calls above show.
    EXPECT_EQ(e.ZorpSpellCheckW(31000), 0);
    // The removal happened only in the dialog's list; the service still has both names.
    EXPECT_EQ(DictionaryService::names().size(), 2u);
    EXPECT_EQ(e.ZorpSpellCheckW(31001), -1);
    // The callbacks are taken back so that a later test starts without a spell checker, as the
    // first part of this one does.
    e.ZorpSetPointer(30002, nullptr);
    e.ZorpSetPointer(30003, nullptr);
}

TEST_F(EngineDialogs, HelpReachesTheUrlHandler)
{
    // Catches the URLs the engine would hand to the desktop, so it must exist before the first
    // help call.
    UrlRecorder browser;
    // The three calls differ in what they pass: a page name to be found in the Documentation
    // folder, a full URL to be opened unchanged, and a number that leads to the configuration
    // flags page.
    EXPECT_EQ(e.ZorpDisplayHelpW(0, 35002, u"getting_started.htm", 0), 1);
    EXPECT_EQ(e.ZorpDisplayHelpW(0, 35001, u"https://www.example.org/zorp/update?v=1", 0), 1);
    EXPECT_EQ(e.ZorpDisplayHelp(0, 35000, 12, 0), 1);
    ASSERT_EQ(browser.opened.size(), 3u);
    EXPECT_TRUE(browser.opened[0].isLocalFile());
    EXPECT_TRUE(browser.opened[0].toLocalFile().endsWith("/Documentation/getting_started.htm"));
    // The path must also name a real file, not just end in the right way.
    EXPECT_TRUE(std::filesystem::is_regular_file(browser.opened[0].toLocalFile().toStdString()));
    EXPECT_EQ(browser.opened[1], QUrl("https://www.example.org/zorp/update?v=1"));
    EXPECT_TRUE(browser.opened[2].toLocalFile().endsWith("/Documentation/configuration_flags.htm"));

    // A name that is no page of the folder opens nothing.
    for (const char16_t* page : {u"../zorpvalidator.cfg", u"/etc/passwd", u"no_such_page.htm", u""})
        EXPECT_EQ(e.ZorpDisplayHelpW(0, 35002, page, 0), -1);
    // Still the three from before, so none of the refused names reached the handler.
    EXPECT_EQ(browser.opened.size(), 3u);
}

TEST(EngineDialogsHelp, EveryTopicTheProgramNamesIsAPage)
{
    // The pages are looked for in the Documentation folder beside the library, straight from disk
    // and without calling the engine.
    const std::filesystem::path folder = std::filesystem::path(ZORP_ENGINE_DIALOGS_PATH).parent_path() / "Documentation";
    std::vector<std::string> topics = {"getting_started.htm", "tools.htm", "html_tidy_tool.htm",
                                       "selected_text_processing.htm", "integrated_web_browser.htm",
                                       "editor_results_window_links_tab.htm", "validate_a_url.htm",
                                       "draganddrop_defaulttool_dialog.htm", "editor_options.htm", "wizard_main.htm",
                                       "wizard_tips.htm", "wizard_options.htm", "wizard_target_list_options_tab.htm",
                                       "configuration_flags.htm"};
    // Only the changing part is listed: "html" becomes "editor_html_node.htm".
    for (const char* node : {"document_tabs", "file_associations", "file_options", "file_types", "fonts_and_colors",
                             "html", "ie", "line_highlighting", "link_checking", "miscellaneous", "other_editor",
                             "results_window", "spelling", "startup", "web_browser"})
        topics.push_back(std::string("editor_") + node + "_node.htm");
    for (const char* node : {"file_options", "include_reports", "limits", "link_report", "miscellaneous",
                             "report_format", "tool_to_use", "when_done", "when_running"})
        topics.push_back(std::string("wizard_options_") + node + "_node.htm");
    // Built in the same way but without the "_node" ending: "general" becomes
    // "wizard_target_properties_general.htm".
    for (const char* part : {"dialog", "general", "file_target", "folder_target", "url_target", "follow_links",
                             "limit_to_age"})
        topics.push_back(std::string("wizard_target_properties_") + part + ".htm");
    for (const std::string& topic : topics) {
        std::ifstream page(folder / topic);
        // The extra parentheses around the first argument keep this from being read as a function
        // declaration.
        std::string content((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
        // A page that cannot be opened reads as empty text, so this one check catches both a
        // missing file and one without a heading.
        EXPECT_NE(content.find("<h1>"), std::string::npos) << topic;
    }
}
