/*
 * Registers the program with the desktop as a validator and editor of web files, and takes that
 * registration away again. Adding asks first, checks both program paths, then turns the extension
 * table into a plan of MIME types and writes two desktop entries plus, when needed, a package of
 * own types. Failures are tracked as file bits and translated back into the file-type groups that
 * depended on them. A settings value remembers which folders and cache appeared while adding;
 * removing reads it after the files are deleted, tidies up and clears it. Settings access goes
 * through one shared registry object, which is reset before use and closed after it.
 */
#include "editortools/shellintegration.h"

#include "app/jktdinfo.h"
#include "app/prgclass.h"
#include "app/registrykeys.h"
#include "app/shellhooks.h"
#include "app/taskmessagebox.h"
#include "editortools/desktopentry.h"
#include "foundation/jkregistryexw.h"
#include "foundation/pathjoin.h"
#include "foundation/safefilewrite.h"
#include "foundation_qt/qtext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The verbs of an extension.
constexpr unsigned V = 1u << static_cast<int>(DesktopVerb::Validate);
// The verb bits equal the entry-file bits below, so a row's verb can serve directly as the file it
// needs.
constexpr unsigned E = 1u << static_cast<int>(DesktopVerb::Edit);

// The file-type groups, each named in its error message.
constexpr const char16_t* GroupNames[] = {u"htm/html", u"xht/xhtml", u"css", u"smi", u"wml", u"smil", u"rt",
                                          u"txt", u"asp", u"php", u"cfm", u"cfml", u"shtml", u"shtm"};
// Group numbers in the table index GroupNames, so a new group needs a name at the matching
// position; this count also sizes the per-group bits and decides when adding has failed
// completely.
constexpr int GroupCount = static_cast<int>(std::size(GroupNames));

// An extension of a group with its verbs, and the type class and description
// it gets when the MIME database does not know it.
struct ExtensionRow {
    int group;
    const char16_t* extension;
    unsigned verbs;
    const char16_t* defaultClass;
    const char16_t* description;
};

// Rows that share a group share one error message, and rows that share a class share one package
// type. For example .txt and .htaccess are both group 7 but would get two different types.
constexpr ExtensionRow Extensions[] = {
    {0, u".htm", V | E, u"htmlfile", u"Hypertext Document"},
    {0, u".html", V | E, u"htmlfile", u"Hypertext Document"},
    {1, u".xht", V | E, u"htmlfile", u"Hypertext Document"},
    {1, u".xhtml", V | E, u"htmlfile", u"Hypertext Document"},
    {2, u".css", V | E, u"cssfile", u"Cascading Style Sheet"},
    {3, u".smi", V | E, u"smilfile", u"SMIL Document"},
    {4, u".wml", V | E, u"wmlfile", u"WML Document"},
    {5, u".smil", V | E, u"smilfile", u"SMIL Document"},
    {6, u".rt", V | E, u"rtfile", u"RealText Clip"},
    {7, u".txt", E, u"txtfile", u"Text Document"},
    {7, u".htaccess", E, u"htaccessfile", u"Web Server Config File"},
    {8, u".asp", V | E, u"aspfile", u"Active Server Document"},
    {9, u".php4", V | E, u"phpfile", u"PHP Hypertext Processor Document"},
    {9, u".php3", V | E, u"phpfile", u"PHP Hypertext Processor Document"},
    {9, u".php", V | E, u"phpfile", u"PHP Hypertext Processor Document"},
    {10, u".cfm", E, u"cfmlfile", u"Cold Fusion Document"},
    {11, u".cfml", E, u"cfmlfile", u"Cold Fusion Document"},
    {12, u".shtml", V | E, u"shtmlfile", u"Server Parsed Hypertext Document"},
    {13, u".shtm", V | E, u"shtmlfile", u"Server Parsed Hypertext Document"},
};

// The files written, as bits: a group fails when a file it needs fails.
constexpr unsigned ValidateEntryFile = 1u << static_cast<int>(DesktopVerb::Validate);
constexpr unsigned EditEntryFile = 1u << static_cast<int>(DesktopVerb::Edit);
// Must stay clear of the two verb bits (1 and 2), because the three are combined in one mask: 7
// means that both entries and the package are needed.
constexpr unsigned PackageFile = 4;

// Indexed by DesktopVerb, so the order has to follow the enum. Removing finds the files by these
// names alone; a changed name would leave earlier files behind.
constexpr const char* EntryFileNames[] = {"zorp-vantor-validate.desktop", "zorp-vantor-edit.desktop"};
constexpr const char* PackageFileName = "zorp-vantor.xml";
// Marks the types that come from our own package, so that a later run can tell them from types the
// system knows by itself.
const QString OwnTypePrefix = QStringLiteral("text/x-zorp-");

// What adding made that was not there before, so that removing takes it away
// again: kept in the settings value below.
constexpr const char16_t* CreatedValue = u"ShellIntegrationCreated";
constexpr unsigned ApplicationsFolderMade = 0x1;
constexpr unsigned DesktopCacheMade = 0x2;
constexpr unsigned MimeFolderMade = 0x4;
constexpr unsigned PackagesFolderMade = 0x8;

struct Folders {
    QString applications;
    QString desktopCache;
    QString mime;
    QString packages;

    // Computes paths only and creates nothing, so it can also be used just to name a folder in a
    // message.
    Folders()
    {
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        applications = data + QStringLiteral("/applications");
        desktopCache = applications + QStringLiteral("/mimeinfo.cache");
        mime = data + QStringLiteral("/mime");
        packages = mime + QStringLiteral("/packages");
    }
    QString entry(DesktopVerb verb) const
    {
        return applications + u'/' + QLatin1StringView(EntryFileNames[static_cast<int>(verb)]);
    }
    QString package() const { return packages + u'/' + QLatin1StringView(PackageFileName); }
};

// The two entries' file types and the package's types, as adding collects them.
struct DesktopPlan {
    QStringList mimeTypes[2];
    std::vector<MimePackageType> package;
};

// Adds one verb of one extension to the plan: the extension's file type joins
// the verb's entry; an extension the MIME database does not know gets a type
// of the package named after its class. Answers the files it needs.
unsigned AddShellVerb(DesktopPlan& plan, const QMimeDatabase& database, const ExtensionRow& row, DesktopVerb verb)
{
    // The verb's own entry is needed in either case; the package bit joins only when the extension
    // ends up with an own type.
    unsigned files = 1u << static_cast<int>(verb);
    const QString extension = QString::fromUtf16(row.extension);
    // The lookup goes by the name alone, such as "file.css", so no such file has to exist.
    const QMimeType known = database.mimeTypeForFile(QStringLiteral("file") + extension, QMimeDatabase::MatchExtension);
    QString type;
    // A type from an earlier add is in the database too and must count as unknown. Otherwise a
    // second add would find it known, leave the package empty, and writeDesktopFiles would delete
    // the package that defines it.
    if (known.isValid() && !known.isDefault() && !known.name().startsWith(OwnTypePrefix)) {
        type = known.name();
    } else {
        type = OwnTypePrefix + QString::fromUtf16(row.defaultClass);
        // Extensions of one class share a type: if .php4, .php3 and .php are all unknown, the
        // result is a single text/x-zorp-phpfile with three globs.
        auto own = std::find_if(plan.package.begin(), plan.package.end(),
                                [&type](const MimePackageType& t) { return t.name == type; });
        if (own == plan.package.end())
            own = plan.package.insert(plan.package.end(), MimePackageType{type, QString::fromUtf16(row.description), {}});
        const QString glob = u'*' + extension;
        // An extension with both verbs comes through here twice, once for each entry, but its glob
        // belongs in the package once.
        if (!own->globs.contains(glob)) own->globs.append(glob);
        files |= PackageFile;
    }
    QStringList& types = plan.mimeTypes[static_cast<int>(verb)];
    // Several extensions can resolve to one type, as .htm and .html do when both are unknown, and
    // the entry should list it once.
    if (!types.contains(type)) types.append(type);
    return files;
}

bool writeFile(const QString& path, const QString& text)
{
    // Creates the missing parent folders as well, which is why the caller has to note what was
    // missing before its first write.
    if (!QDir().mkpath(QFileInfo(path).path())) return false;
    std::string reason;
    return writeFileSafely(QFile::encodeName(path).toStdString(), text.toStdString(), reason);
}

// Removes one entry (or the package); a file already gone counts as removed.
bool RemoveShellVerb(const QString& path)
{
    return !QFileInfo::exists(path) || QFile::remove(path);
}

// Brings one of the desktop's databases up to date; without the tool the
// desktop reads the files itself, so a missing tool is no failure.
void runDatabaseTool(const QString& tool, const QString& folder)
{
    const QString program = QStandardPaths::findExecutable(tool);
    // The folder may just have been removed by tidyFolders; the tool is then not started.
    if (program.isEmpty() || !QFileInfo(folder).isDir()) return;
    QProcess process;
    process.start(program, {folder});
    // Waits at most 30 seconds so that a hanging tool cannot block the program for good. A process
    // still running then is killed when the QProcess is destroyed. The tool's exit code is not
    // looked at.
    process.waitForFinished(30000);
}

bool hasFiles(const QString& folder, const QString& pattern)
{
    // Hidden files count as well, so a folder is not taken for unused while one of them matches.
    return !QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden).isEmpty();
}

// Opens the program's settings key on the registry object that prg owns. A caller that gets a
// pointer must close it but not delete it; null means that there are no settings to use, and the
// object is then already closed.
JkRegistryExW* programKey()
{
    if (!prg || !prg->folders.registry) return nullptr;
    JkRegistryExW* registry = prg->folders.registry.get();
    registry->reset(false);
    registry->setRootKey(registry::Root::CurrentUser);
    if (registry->openKey(ProgramRegistryKey, true)) return registry;
    registry->close();
    return nullptr;
}

unsigned readCreated()
{
    // Stays 0 when the key cannot be opened, so tidyFolders then takes nothing for ours and leaves
    // folders and cache in place.
    unsigned created = 0;
    if (JkRegistryExW* registry = programKey()) {
        registry->readInteger(CreatedValue, created);
        registry->close();
    }
    return created;
}

void writeCreated(unsigned created)
{
    if (JkRegistryExW* registry = programKey()) {
        // Nothing to remember removes the value instead of storing a zero, so no trace stays in
        // the settings after a removal.
        if (created)
            registry->writeInteger(CreatedValue, static_cast<int>(created));
        else
            registry->deleteValue(CreatedValue);
        registry->close();
    }
}

// Taken before and after writing; a bit set before and clear after stands for something that
// adding made. With only the applications folder present the first result is 0xE; if just the
// cache is still missing afterwards (0x2), 0xC is recorded, the two MIME folders.
unsigned missingPaths(const Folders& folders)
{
    unsigned missing = 0;
    if (!QFileInfo::exists(folders.applications)) missing |= ApplicationsFolderMade;
    if (!QFileInfo::exists(folders.desktopCache)) missing |= DesktopCacheMade;
    if (!QFileInfo::exists(folders.mime)) missing |= MimeFolderMade;
    if (!QFileInfo::exists(folders.packages)) missing |= PackagesFolderMade;
    return missing;
}

std::u16string folderFooter(const Folders& folders)
{
    return u"The desktop entries are written to \"" + std::u16string(viewOf(folders.applications)) +
           u"\"; this folder must be writable so that the changes can be made.";
}

// Writes the entries and the package and reports each failed group; answers
// the number of failed groups.
int writeDesktopFiles(QWidget* owner, const QString& program)
{
    const Folders folders;
    const QMimeDatabase database;
    DesktopPlan plan;
    // For each group, the union of the files its extensions need. The css group gets 3 when its
    // type is known and 7 when it needs a package type; the cfm group has no Validate verb and
    // gets 2 or 6.
    unsigned groupFiles[GroupCount] = {};
    for (const ExtensionRow& row : Extensions) {
        for (const DesktopVerb verb : {DesktopVerb::Validate, DesktopVerb::Edit})
            if (row.verbs & (1u << static_cast<int>(verb))) groupFiles[row.group] |= AddShellVerb(plan, database, row, verb);
    }

    // Has to come before the first writeFile, which creates the folders and would hide that they
    // were missing.
    const unsigned missingBefore = missingPaths(folders);
    unsigned failed = 0;
    // When no own type is needed, a package left by an earlier add is removed. If that fails no
    // group is reported, since none depends on the package; only the MIME database update is
    // skipped.
    if (plan.package.empty()) {
        if (!RemoveShellVerb(folders.package())) failed |= PackageFile;
    } else if (!writeFile(folders.package(), mimePackageText(plan.package))) {
        failed |= PackageFile;
    }
    for (const DesktopVerb verb : {DesktopVerb::Validate, DesktopVerb::Edit}) {
        if (!writeFile(folders.entry(verb), desktopEntryText(verb, program, plan.mimeTypes[static_cast<int>(verb)])))
            failed |= 1u << static_cast<int>(verb);
    }

    int failures = 0;
    for (int group = 0; group < GroupCount; ++group) {
        // A group fails when any file it needs failed. If only the Edit entry fails, all 14 groups
        // are reported, because each has the Edit verb; if only the Validate entry fails, it is
        // 11, without txt, cfm and cfml.
        if (!(groupFiles[group] & failed)) continue;
        ++failures;
        const std::u16string text =
            std::u16string(u"An error occurred attempting to add the associations for ") + GroupNames[group] + u" files.";
        JkTDInfo info;
        info.setFooterInfo(folderFooter(folders).c_str());
        TaskMessageBox(owner, text.c_str(), u"Zorp: Error", 0x10010, u"Error adding file associations.", &info);
    }

    if (!(failed & PackageFile)) runDatabaseTool(QStringLiteral("update-mime-database"), folders.mime);
    runDatabaseTool(QStringLiteral("update-desktop-database"), folders.applications);
    // Measured after the tools have run, so that a desktop cache they created is counted as made
    // by adding.
    const unsigned made = missingBefore & ~missingPaths(folders);
    // Earlier bits are kept: a second add finds the folders in place and yields 0 here, which on
    // its own would wipe out the record of the first.
    writeCreated(readCreated() | made);
    return failures;
}

// Takes away what adding made when nothing else uses it (the desktop cache,
// the folders), then brings the databases that stay up to date.
void tidyFolders(const Folders& folders)
{
    const unsigned made = readCreated();
    // Any desktop entry that remains, whoever wrote it, means the folder and its cache are still
    // in use.
    if (!hasFiles(folders.applications, QStringLiteral("*.desktop"))) {
        // The cache goes first because rmdir removes only an empty folder. If something else lies
        // in there, rmdir fails and the folder stays.
        if (made & DesktopCacheMade) QFile::remove(folders.desktopCache);
        if (made & ApplicationsFolderMade) QDir().rmdir(folders.applications);
    }
    // Only a cache that still exists is refreshed; running the tool without one would create a new
    // file during a removal.
    if (QFileInfo::exists(folders.desktopCache))
        runDatabaseTool(QStringLiteral("update-desktop-database"), folders.applications);
    // Another program's package keeps both MIME folders. Otherwise the whole tree goes if adding
    // made it, and if adding made just the packages folder, only that one, when empty.
    if (!hasFiles(folders.packages, QStringLiteral("*.xml"))) {
        // A folder adding made holds nothing but the database made from the package.
        if (made & MimeFolderMade)
            QDir(folders.mime).removeRecursively();
        else if (made & PackagesFolderMade)
            QDir().rmdir(folders.packages);
    }
    runDatabaseTool(QStringLiteral("update-mime-database"), folders.mime);
    // Clears the record even if a folder stayed because others use it; from then on that folder no
    // longer counts as ours.
    writeCreated(0);
}

// Asks with the remark that this can be done later and leaves out the final report; with an owner,
// missing program paths are still reported.
void offerToAdd(QWidget* owner)
{
    AddFileAssociations(owner, true, false);
}

void removeQuietly(QWidget* owner)
{
    RemoveFileAssociations(owner, false);
    RestoreSourceViewer(owner, true);
}

}  // namespace

// In mode 0 the name falls back to "zorp" when the settings hold no value or an empty one; in
// other modes the settings are not read. Both output parameters are filled even when the result is
// false, as the error box shows the path that was tried.
bool GetPathFromRegistry(QWidget* owner, StrStoreW& value, StrStoreW& path, const char16_t* valueName, int mode)
{
    value = StrStoreW(mode == 0 ? u"zorp" : valueName);
    if (mode == 0 && prg && prg->folders.registry) {
        JkRegistryExW& registry = *prg->folders.registry;
        registry.reset(true);
        registry.setRootKey(registry::Root::CurrentUser);
        StrStoreW stored;
        if (registry.openKeyReadOnly(ProgramRegistryKey) && registry.readString(valueName, stored) && stored.length)
            value = stored;
        // The object is shared with programKey, so it is closed whether or not the key opened.
        registry.close();
    }
    path = joinPath(prg ? prg->folders.programFolder.view() : std::u16string_view(), value.view());
    const QFileInfo file(toQString(path));
    if (value.length && file.isFile() && file.isExecutable()) return true;
    const std::u16string text = u"GetPathFromRegistry() failed. The registry is missing expected entries, or the "
                                u"program file they name is not an executable file:\n\n" +
                                std::u16string(path.view()) + u"\n\nPlease try reinstalling Zorp.";
    TaskMessageBox(owner, text.c_str(), u"Zorp: GetPathFromRegistry() Failed", 0x10010, u"Failed!");
    return false;
}

bool AddFileAssociations(QWidget* owner, bool offer, bool report)
{
    std::u16string question =
        u"Would you like to add associations and actions to the desktop so that you can right-click on an HTML "
        u"document and edit it or validate it with Zorp Vantor?\n\n";
    if (offer)
        question += u"If you decide not to do this now, you can do it later by selecting 'Add File Associations' in "
                    u"the Editor Options ('Options->Editor Options').\n\n";
    question += u"Answering 'Yes' is recommended.";
    JkTDInfo questionInfo;
    questionInfo.setFooterInfo(u"Both actions will be offered in the 'Open With' lists of file managers. The default "
                               u"applications are not changed.");
    // The answer 7 is No. Declining is not a failure, so the result is true although nothing was
    // written.
    if (TaskMessageBox(owner, question.c_str(), u"Zorp: Add Associations To The Desktop?", 0x10024,
                       u"Add file associations?", &questionInfo) == 7)
        return true;

    StrStoreW validatorName, validatorPath, editorName, editorPath;
    // The second lookup runs only if the first succeeded, so the user sees one error box rather
    // than two.
    const bool found = GetPathFromRegistry(owner, validatorName, validatorPath, u"ValidatorEXE", 0) &&
                       GetPathFromRegistry(owner, editorName, editorPath, u"EditorEXE", 0);
    const int groupsRun = found ? GroupCount : 0;
    const int failures = found ? writeDesktopFiles(owner, toQString(validatorPath)) : 0;
    // Success means that at least one group worked: 13 failures of 14 still count as added, 14 do
    // not. Without the program paths it is 0 < 0, which is false.
    const bool added = failures < groupsRun;

    if (report || (!found && owner)) {
        JkTDInfo info;
        if (!added) {
            info.setFooterInfo(folderFooter(Folders()).c_str());
            TaskMessageBox(owner,
                           u"The Zorp file associations could not be added successfully to the desktop.\n\nIn some "
                           u"cases, reinstalling Zorp may correct the problem.",
                           u"Zorp: Error", 0x10010, u"Error adding file associations.", &info);
        } else {
            std::u16string text = u"The Zorp file associations were successfully added to the desktop.";
            // A partial success is still shown as a success, with the number of failed groups
            // added; each of them has already had its own box.
            if (failures) {
                text += u"\n\nNOTE: " + std::u16string(viewOf(QString::number(failures))) + u" error";
                if (failures != 1) text += u's';
                text += u" occurred so not all associations may have been added successfully.";
            }
            info.setFooterInfo(u"You may need to restart the file manager to see the new actions.");
            TaskMessageBox(owner, text.c_str(), u"Zorp: Success", 0x10040, u"Success!", &info);
        }
    }
    return added;
}

bool RemoveFileAssociations(QWidget* owner, bool report)
{
    StrStoreW validatorName, validatorPath, editorName, editorPath;
    // Missing program paths make the result false but do not stop the removal, so the files go
    // even when the program itself is no longer in place.
    bool removed = GetPathFromRegistry(owner, validatorName, validatorPath, u"ValidatorEXE", 0) &&
                   GetPathFromRegistry(owner, editorName, editorPath, u"EditorEXE", 0);
    const Folders folders;
    // The removal stands left of && so that it runs whatever came before; the other way round, one
    // failure would leave the remaining files in place.
    removed = RemoveShellVerb(folders.entry(DesktopVerb::Validate)) && removed;
    removed = RemoveShellVerb(folders.entry(DesktopVerb::Edit)) && removed;
    removed = RemoveShellVerb(folders.package()) && removed;
    // Must follow the three removals, since our own entry or package would otherwise count as a
    // sign that the folders are in use.
    tidyFolders(folders);

    if (report) {
        if (removed) {
            TaskMessageBox(owner, u"The Zorp Vantor file associations were successfully removed from the desktop.",
                           u"Zorp: Success", 0x10040, u"Success!");
        } else {
            const std::u16string text =
                u"Not all Zorp Vantor file associations were successfully removed from the desktop.\n\nSome or all "
                u"file associations may have already been removed, or the folder \"" +
                std::u16string(viewOf(folders.applications)) + u"\" may not be writable so that the changes can be made.";
            TaskMessageBox(owner, text.c_str(), u"Zorp: Status", 0x10040, u"Not all associations removed.");
        }
    }
    return removed;
}

// Connects the start-up code to this code through function pointers; until it has run, the hooks
// do not lead here.
void InstallShellIntegrationHooks()
{
    shellIntegrationHooks.removeQuietly = removeQuietly;
    shellIntegrationHooks.offerToAdd = offerToAdd;
}
