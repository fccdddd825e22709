// The desktop integration: the two desktop entries and the MIME package
// written into a temporary XDG_DATA_HOME, with the questions and reports; the
// "-x" and "-6" commands; and the "-o" and "-v" actions opening (and
// validating) files in the window.
#include "mainwindowfixture.h"

#include "app/enginefolders.h"
#include "app/programfixture.h"

#include "app/commandqueue.h"
#include "app/registrykeys.h"
#include "app/shellhooks.h"
#include "app/startup.h"
#include "documents/fileinfoclass.h"
#include "editortools/desktopentry.h"
#include "editortools/shellintegration.h"
#include "foundation/char16.h"
#include "foundation/jkregistryexw.h"
#include "platform/taskdialog/taskdialogrequest.h"

#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Paths are relative, so two snapshots of a folder can be compared directly. Subfolders are listed
// as well as files, so an empty folder left behind shows up as a difference.
std::set<std::string> listing(const std::string& folder)
{
    std::set<std::string> names;
    // The iterator would throw on a missing folder. Returning the empty set makes a missing folder
    // equal to an empty one.
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(entry.path(), folder).string());
    return names;
}

// A file that cannot be opened gives an empty string, so a missing entry shows up as a failed
// comparison in the caller.
QString readText(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Returns the value from the first matching line. Desktop entries put their main group first, so
// the Exec or Name of a later action group is not picked up. The "=" belongs to the match, which
// keeps "Name" from matching "Name[de]=".
QString lineOf(const QString& text, const QString& key)
{
    for (const QString& line : text.split(u'\n'))
        if (line.startsWith(key + u'=')) return line.mid(key.size() + 1);
    return {};
}

// desktop-file-validate's verdict: empty when the entry is valid.
QString validationErrors(const std::string& path)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // A missing tool yields a message instead of an empty string, so the test fails rather than
    // passing unchecked.
    if (tool.isEmpty()) return QStringLiteral("desktop-file-validate is missing (package desktop-file-utils)");
    QProcess process;
    // Any output counts as an error below, so hints, which do not make an entry invalid, are
    // switched off.
    process.start(tool, {QStringLiteral("--no-hints"), QString::fromStdString(path)});
    process.waitForFinished(30000);
    const QString output = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    // Both the exit code and the output decide: a warning printed with exit code 0 is still
    // returned as an error.
    return process.exitCode() == 0 && output.trimmed().isEmpty() ? QString() : output;
}

// Gives every test a program folder with an executable in it and a home folder of its own, so
// nothing touches the real user's files.
class ShellIntegration : public ProgramFixture {
protected:
    ShellIntegration()
    {
        // "-x" restores the source viewer in the browser profiles of the home folder.
        if (const char* old = std::getenv("HOME")) oldHome = old;
        // HOME is redirected before makeProgram(), so code that looks it up from then on finds the
        // temporary folder. setenv copies the value, so the local string may go away.
        const std::string home = configHome.folder() + "/home";
        fs::create_directories(home);
        setenv("HOME", home.c_str(), 1);
        makeProgram();
        InstallShellIntegrationHooks();
        useProgramFolder(configHome.folder() + "/program");
    }
    // Runs before the base fixture's destructor, so the hooks are cleared first. A HOME that was
    // unset before the test is unset again rather than left empty, which is why oldHome is
    // optional.
    ~ShellIntegration() override
    {
        shellIntegrationHooks = {};
        if (oldHome) setenv("HOME", oldHome->c_str(), 1);
        else unsetenv("HOME");
    }

    // A program folder holding an executable "zorp".
    void useProgramFolder(const std::string& folder)
    {
        // May be called again by a test to move the program; programFile then follows, so expected
        // paths are built from the current folder.
        fs::create_directories(folder);
        programFile = folder + "/zorp";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its permissions are changed.
        std::ofstream(programFile) << "#!/bin/sh\n";
        fs::permissions(programFile, fs::perms::owner_all);
        setProgramFolder(folder);
    }
    // Writes one value under the program's key through the registry object the program itself
    // uses, and closes it again for the next user. A failed ASSERT_TRUE leaves only this function,
    // not the calling test.
    void setProgramValue(const char16_t* name, const char16_t* value)
    {
        JkRegistryExW& registry = *prg->folders.registry;
        registry.reset(false);
        registry.setRootKey(registry::Root::CurrentUser);
        ASSERT_TRUE(registry.openKey(ProgramRegistryKey, true));
        registry.writeString(name, value);
        registry.close();
    }
    std::string entry(const char* verb) const { return dataHome + "/applications/zorp-vantor-" + verb + ".desktop"; }
    // Lists the titles of all boxes recorded since the test began or last cleared boxes.shown, in
    // the order they appeared.
    std::vector<std::u16string> captions() const
    {
        std::vector<std::u16string> shown;
        for (const TaskDialogRequest& r : boxes.shown) shown.push_back(r.title);
        return shown;
    }

    std::string programFile;
    std::optional<std::string> oldHome;
};

}  // namespace

TEST_F(ShellIntegration, NoWritesNothing)
{
    // A snapshot is compared instead of expecting an empty folder, so anything already there does
    // not matter.
    const auto before = listing(dataHome);
    boxes.answers.push_back({TaskButton::No, false, {}});
    EXPECT_TRUE(AddFileAssociations(nullptr, false, true));
    EXPECT_EQ(listing(dataHome), before);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().instruction, u"Add file associations?");
    EXPECT_EQ(boxes.last().content.find(u"do it later"), std::u16string::npos) << "only the offer says so";
}

TEST_F(ShellIntegration, YesWritesValidEntriesAndAPackageOfUnknownTypes)
{
    // The types the MIME database knows before the package exists.
    const QMimeDatabase database;
    // Which extensions are known depends on the system's MIME database, so the expected set is
    // worked out here and not written down.
    std::set<QString> unknown;
    for (const char* extension : {".htm", ".html", ".xht", ".xhtml", ".css", ".smi", ".wml", ".smil", ".rt", ".txt",
                                  ".htaccess", ".asp", ".php4", ".php3", ".php", ".cfm", ".cfml", ".shtml", ".shtm"}) {
        // MatchExtension looks at the name alone, so "f.htm" need not exist.
        const QMimeType type =
            database.mimeTypeForFile(QStringLiteral("f") + QLatin1StringView(extension), QMimeDatabase::MatchExtension);
        // The default type means that nothing matched. Types with the text/x-zorp- prefix count as
        // unknown too, so a package already installed on the system does not change the expected
        // set.
        if (type.isDefault() || type.name().startsWith(QStringLiteral("text/x-zorp-")))
            unknown.insert(u'*' + QLatin1StringView(extension));
    }

    boxes.answers.push_back({TaskButton::Yes, false, {}});
    EXPECT_TRUE(AddFileAssociations(nullptr, false, true));
    EXPECT_EQ(captions(), (std::vector<std::u16string>{u"Zorp: Add Associations To The Desktop?", u"Zorp: Success"}));
    EXPECT_EQ(boxes.last().content.find(u"NOTE"), std::u16string::npos);

    const QString validate = readText(entry("validate")), edit = readText(entry("edit"));
    // Plain quotes are enough while the path has no character that needs escaping;
    // ExecValuesAreEscaped covers the others.
    const QString quotedProgram = u'"' + QString::fromStdString(programFile) + u'"';
    EXPECT_EQ(lineOf(validate, QStringLiteral("Exec")), quotedProgram + QStringLiteral(" -v %f"));
    EXPECT_EQ(lineOf(edit, QStringLiteral("Exec")), quotedProgram + QStringLiteral(" -o %f"));
    EXPECT_EQ(lineOf(validate, QStringLiteral("Name")), QStringLiteral("Validate with Zorp Vantor"));
    EXPECT_EQ(lineOf(edit, QStringLiteral("Actions")), QStringLiteral("validate;edit;"));
    // Text files get the Edit action only.
    const QStringList validateTypes = lineOf(validate, QStringLiteral("MimeType")).split(u';', Qt::SkipEmptyParts);
    // The lists are separated by semicolons, and skipping empty parts drops the piece after a
    // closing one.
    const QStringList editTypes = lineOf(edit, QStringLiteral("MimeType")).split(u';', Qt::SkipEmptyParts);
    EXPECT_TRUE(validateTypes.contains(u"text/html"));
    EXPECT_TRUE(editTypes.contains(u"text/html"));
    EXPECT_TRUE(editTypes.contains(u"text/plain"));
    EXPECT_FALSE(validateTypes.contains(u"text/plain"));
    EXPECT_EQ(validationErrors(entry("validate")), QString());
    EXPECT_EQ(validationErrors(entry("edit")), QString());

    // The package holds exactly the extensions the database did not know.
    const QString package = readText(dataHome + "/mime/packages/zorp-vantor.xml");
    std::set<QString> globs;
    // The first part is the text before the first pattern, so mid(1) drops it. Each other part
    // starts with a glob and is cut at its closing quote: *.rt" becomes *.rt.
    for (const QString& part : package.split(QStringLiteral("pattern=\""), Qt::SkipEmptyParts).mid(1))
        globs.insert(part.section(u'"', 0, 0));
    EXPECT_EQ(globs, unknown);
    // The user's default applications stay untouched.
    EXPECT_FALSE(fs::exists(dataHome + "/applications/mimeapps.list"));
}

TEST_F(ShellIntegration, ExecValuesAreEscaped)
{
    struct Case {
        QString argument, escaped;
    };
    // Two layers of escaping apply. Inside the quotes a quote, backtick, dollar sign or backslash
    // gets a backslash, then the desktop file's string rules double every backslash. So a quote
    // ends up behind two backslashes, and a single backslash becomes four. A percent sign is
    // doubled because it would otherwise start a field code such as %f.
    for (const Case& c : {Case{QStringLiteral("/a b/zorp"), QStringLiteral(R"("/a b/zorp")")},
                          Case{QStringLiteral(R"(/a"b)"), QStringLiteral(R"("/a\\"b")")},
                          Case{QStringLiteral("/$HOME/`x`"), QStringLiteral(R"("/\\$HOME/\\`x\\`")")},
                          Case{QStringLiteral(R"(/a\b)"), QStringLiteral(R"("/a\\\\b")")},
                          Case{QStringLiteral("/100%"), QStringLiteral(R"("/100%%")")}})
        EXPECT_EQ(desktopExecArgument(c.argument), c.escaped) << c.argument.toStdString();

    // A program folder with a blank and a quote gives entries the desktop accepts.
    useProgramFolder(configHome.folder() + "/my \"programs\"");
    boxes.answers.push_back({TaskButton::Yes, false, {}});
    EXPECT_TRUE(AddFileAssociations(nullptr, false, false));
    // The expected value uses desktopExecArgument, which the table above has just checked; the
    // validator then judges the result independently.
    EXPECT_EQ(lineOf(readText(entry("edit")), QStringLiteral("Exec")),
              desktopExecArgument(QString::fromStdString(programFile)) + QStringLiteral(" -o %f"));
    EXPECT_EQ(validationErrors(entry("validate")), QString());
    EXPECT_EQ(validationErrors(entry("edit")), QString());
}

TEST_F(ShellIntegration, UnwritableFolderFailsEveryGroup)
{
    const std::string applications = dataHome + "/applications";
    if (geteuid() == 0) {
        // Permissions do not stop the superuser: a file stands where the folder belongs.
        fs::create_directories(dataHome);
        std::ofstream(applications) << "";
    } else {
        fs::create_directories(applications);
        // Without the write permission the folder can be read and entered, but no file can be
        // created in it.
        fs::permissions(applications, fs::perms::owner_read | fs::perms::owner_exec);
    }
    boxes.answers.push_back({TaskButton::Yes, false, {}});
    EXPECT_FALSE(AddFileAssociations(nullptr, false, true));
    // Restored before the first ASSERT, which could leave the test and the folder locked.
    fs::permissions(applications, fs::perms::owner_all);
    // The question, one error for each of the fourteen groups, the final error.
    ASSERT_EQ(boxes.shown.size(), 16u);
    EXPECT_EQ(boxes.shown[1].content, u"An error occurred attempting to add the associations for htm/html files.");
    EXPECT_EQ(boxes.shown[14].content, u"An error occurred attempting to add the associations for shtm files.");
    EXPECT_EQ(boxes.last().instruction, u"Error adding file associations.");
    EXPECT_NE(boxes.last().content.find(u"could not be added"), std::u16string::npos);
}

TEST_F(ShellIntegration, MissingProgramStopsAddingButNotRemoving)
{
    setProgramValue(u"ValidatorEXE", u"zorp-gone");
    const auto before = listing(dataHome);
    boxes.answers.push_back({TaskButton::Yes, false, {}});
    EXPECT_FALSE(AddFileAssociations(nullptr, false, false));
    // The missing program is noticed after the question but before anything is written.
    EXPECT_EQ(listing(dataHome), before);
    EXPECT_EQ(captions(), (std::vector<std::u16string>{u"Zorp: Add Associations To The Desktop?",
                                                       u"Zorp: GetPathFromRegistry() Failed"}));
    EXPECT_NE(boxes.last().content.find(fromUtf8(configHome.folder() + "/program/zorp-gone")), std::u16string::npos);

    // The validator is made valid again so that there are entries to remove; then the editor's
    // value is broken instead.
    setProgramValue(u"ValidatorEXE", u"zorp");
    boxes.answers.push_back({TaskButton::Yes, false, {}});
    ASSERT_TRUE(AddFileAssociations(nullptr, false, false));
    setProgramValue(u"EditorEXE", u"zorp-gone");
    boxes.shown.clear();
    // The failed lookup makes the result false, yet both entries are deleted all the same.
    EXPECT_FALSE(RemoveFileAssociations(nullptr, true));
    EXPECT_FALSE(fs::exists(entry("validate")));
    EXPECT_FALSE(fs::exists(entry("edit")));
    EXPECT_EQ(captions(), (std::vector<std::u16string>{u"Zorp: GetPathFromRegistry() Failed", u"Zorp: Status"}));
}

TEST_F(ShellIntegration, RemovalRestoresTheFolders)
{
    const auto before = listing(dataHome);
    // Adding twice shows that a second run over existing entries succeeds and leaves nothing that
    // one removal cannot take away.
    for (int round = 0; round < 2; ++round) {
        boxes.answers.push_back({TaskButton::Yes, false, {}});
        ASSERT_TRUE(AddFileAssociations(nullptr, false, false));
    }
    ASSERT_TRUE(fs::exists(entry("edit")));
    boxes.shown.clear();
    EXPECT_TRUE(RemoveFileAssociations(nullptr, true));
    // The listing includes folders, so those created by adding must be gone as well as the files.
    EXPECT_EQ(listing(dataHome), before);
    EXPECT_EQ(captions(), std::vector<std::u16string>{u"Zorp: Success"});
    // Nothing to remove is no failure.
    EXPECT_TRUE(RemoveFileAssociations(nullptr, false));
}

TEST_F(ShellIntegration, CommandsMinusXAndMinus6)
{
    const auto before = listing(dataHome);
    boxes.answers.push_back({TaskButton::Yes, false, {}});
    ASSERT_TRUE(AddFileAssociations(nullptr, false, false));
    boxes.shown.clear();
    // "-x" on the command line: everything goes, nothing asks, the program ends.
    EXPECT_EQ(RunCommandLineOperation(nullptr, u"-x"), 0);
    // The boxes were cleared after adding, so an empty list proves that the removal asked and
    // reported nothing.
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(listing(dataHome), before);

    // "-6" from the queue asks with the offer's remark; No writes nothing.
    boxes.answers.push_back({TaskButton::No, false, {}});
    // Posting only queues the command; the question appears when ProcessCommandQueue() runs it.
    prg->runState->postCommand(u"-6", 0);
    ProcessCommandQueue();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.last().content.find(u"If you decide not to do this now"), std::u16string::npos);
    EXPECT_EQ(listing(dataHome), before);
}

namespace {

// These tests need a real window to open documents in, so they build on the window fixture instead
// of ShellIntegration.
class ShellIntegrationActions : public MainWindowFixture {
protected:
    ShellIntegrationActions()
    {
        // Cleared before the window is made. With validation on open, the "-o" case could not be
        // told from "-v".
        settings().flags2V45 &= ~0x2u;   // no validation on open
        makeWindow();
        idle(4);
        // Comes after idle(), so a form made while the window settles is removed too. Deleting a
        // null pointer does nothing.
        delete tipForm;
        folder = configHome.folder() + "/pages";
        fs::create_directories(folder);
    }
    std::string folder;
};

}  // namespace

TEST_F(ShellIntegrationActions, MinusOOpensAndMinusVValidates)
{
    struct Case {
        const char* word;
        const char* name;
        bool validated;
    };
    // Both names contain a blank, so each command works only if the quoted path is read as one
    // argument.
    for (const Case& c : {Case{"-o", "edit me.html", false}, Case{"-v", "check me.html", true}}) {
        SCOPED_TRACE(c.word);
        const std::string page = folder + "/" + c.name;
        std::ofstream(page) << "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body></body></html>\n";
        state().postCommand(fromUtf8(std::string(c.word) + " \"" + page + "\"").c_str(), 0);
        ProcessCommandQueue();
        fileinfoclass* document = window->getCurrentFileInfo();
        ASSERT_NE(document, nullptr);
        StrStoreW name;
        document->getName(name, 0x2);
        EXPECT_EQ(name.view(), fromUtf8(page));
        // The two cases differ here: the value is 1 after "-v" and must not be 1 after "-o".
        EXPECT_EQ(document->getInfo(3) == 1, c.validated);
    }
}
