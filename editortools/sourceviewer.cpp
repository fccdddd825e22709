/*
 * Makes the program Firefox's external source viewer, and undoes that, by rewriting user.js in the
 * profiles that Firefox lists. Both directions follow one path: find the profile folders, read
 * user.js as lines, let the functions of sourceviewerlines.h transform them, and write the result
 * back. The file itself carries the state, since the earlier lines are kept in it under a mark,
 * and so a restore needs no other record. Profiles are handled independently, and a failure in one
 * does not stop the rest.
 */
#include "editortools/sourceviewer.h"

#include "app/jktdinfo.h"
#include "app/taskmessagebox.h"
#include "editortools/shellintegration.h"
#include "editortools/sourceviewerlines.h"
#include "foundation/safefilewrite.h"
#include "foundation_qt/qtext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string>

namespace {

// The folders of the browser's profiles as its profile list names them; only
// folders that exist.
QStringList profileFolders()
{
    const QString base = QDir::homePath() + QStringLiteral("/.mozilla/firefox");
    QFile list(base + QStringLiteral("/profiles.ini"));
    // A list that cannot be opened gives no folders, which both callers treat as "no profile
    // found".
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QStringList folders;
    for (const QString& folder : profilePathsOf(base, list.readAll()))
        if (QFileInfo(folder).isDir()) folders.append(folder);
    return folders;
}

QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // Text ending in a newline splits into one extra empty piece: "a\nb\n" gives "a", "b" and "".
    // Dropping it, while writeLines adds the final newline again, keeps repeated changes from
    // growing the file by blank lines.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// Writes the lines; no line at all removes the file.
bool writeLines(const QString& path, const QStringList& lines)
{
    if (lines.isEmpty()) return !QFileInfo::exists(path) || QFile::remove(path);
    std::string reason;
    // Ends the last line with a newline too, the counterpart of what readLines drops.
    return writeFileSafely(QFile::encodeName(path).toStdString(), (lines.join(u'\n') + u'\n').toStdString(), reason);
}

// Makes one profile's user.js start the program for "View Page Source".
bool makeProfileSourceViewer(const QString& profile, const QString& program, const char* argument)
{
    const QString path = profile + QStringLiteral("/user.js");
    // Can be repeated without piling up lines. A profile with an empty user.js gets three kept
    // lines and three own ones; a second run replaces the own lines and leaves the kept ones, so
    // there are still six.
    return writeLines(path, sourceViewerLines(readLines(path), program, argument));
}

void showRestoreFailure(QWidget* owner)
{
    TaskMessageBox(owner,
                   u"If there was a previously specified source viewer, then it could not be restored because it has "
                   u"already been restored or because it is unknown.",
                   u"Zorp: Restore Source Viewer Failed", 0x10010, u"The restore may have failed.");
}

// Puts one profile's kept lines back and removes the program's own. A profile
// without kept lines shows the failure box (unless quiet or already shown) and
// clears `reportAllowed`; a file that cannot be written clears `success`.
void RestoreSourceViewerKey(QWidget* owner, const QString& profile, bool quiet, bool& reportAllowed, bool& success)
{
    const QString path = profile + QStringLiteral("/user.js");
    const QStringList lines = readLines(path);
    // Without kept lines there is nothing to go back to, so the file is left untouched.
    if (!hasKeptLines(lines)) {
        if (!quiet && reportAllowed) showRestoreFailure(owner);
        // Shared by the profiles of one run: the first one without kept lines shows the box, later
        // ones stay silent, and the caller leaves out its closing report.
        reportAllowed = false;
        return;
    }
    // The flag is only ever cleared here, so it must start as true, and one failed write decides
    // the outcome for the whole run.
    if (!writeLines(path, restoredLines(lines))) success = false;
}

const char16_t* const RestartText =
    u"This change takes effect when Firefox is started again (it reads these preferences as it starts).";

}  // namespace

void MakeSourceViewer(QWidget* owner, int flag)
{
    std::u16string text =
        u"Select 'Open in Editor' to open the source in Zorp's editor. Select 'Validate' to open the source in Zorp's "
        u"editor and validate it.";
    if (flag == 0)
        text += u"\n\nIf you decide not to do this now, then it can be done later by selecting 'Make Source Viewer' "
                u"in the Editor Options ('Options->Editor Options').";
    JkTDInfo info;
    info.addButton(u"Open in &Editor");
    info.addButton(u"&Validate");
    info.flags |= JkTDInfo::AddCancel | JkTDInfo::RemoveOk;
    info.setFooterInfo(u"The preferences of every Firefox profile (its file user.js) will be changed unless "
                       u"cancelled. These changes can be undone by choosing 'Restore Source Viewer' in the Editor "
                       u"Options.");
    const int answer = TaskMessageBox(owner, text.c_str(), u"Zorp: What Would You Like Zorp to Do?", 0x10020,
                                      u"What would you like Zorp to do when choosing 'View Page Source' in Firefox?",
                                      &info);
    // Cancel leaves before a path is looked up or a profile touched.
    if (answer == 2) return;
    // 100 is the editor button; any other answer that gets this far means validating. The choice
    // decides both the program that is looked up and its argument, "-o" or "-v".
    const bool editor = answer == 100;

    StrStoreW name, program;
    // Checked before any profile is changed, so that Firefox is not pointed at a program that
    // cannot be started. GetPathFromRegistry has already shown the error.
    if (!GetPathFromRegistry(owner, name, program, editor ? u"EditorEXE" : u"ValidatorEXE", 0)) return;
    const QStringList profiles = profileFolders();
    // With no profile the loop below does nothing, and a plain true would report a success that
    // never happened.
    bool success = !profiles.isEmpty();
    // The call stands left of && so that the remaining profiles are still changed after one has
    // failed.
    for (const QString& profile : profiles)
        success = makeProfileSourceViewer(profile, toQString(program), editor ? "-o" : "-v") && success;

    if (success) {
        TaskMessageBox(owner, RestartText, u"Zorp", 0x10040, u"A browser restart may be needed.");
        return;
    }
    // Success can be missing for two reasons only: there was no profile, or at least one file
    // could not be written.
    const std::u16string problem =
        profiles.isEmpty() ? u"A problem occurred making the needed changes: no Firefox profile was found in \"" +
                                 std::u16string(viewOf(QDir::homePath())) + u"/.mozilla/firefox/profiles.ini\"."
                           : u"A problem occurred making the needed changes: the preferences file user.js of a "
                             u"Firefox profile could not be written.";
    TaskMessageBox(owner, problem.c_str(), u"Zorp: Problem", 0x10010, u"A problem occurred.");
}

int RestoreSourceViewer(QWidget* owner, bool quiet)
{
    if (!quiet) {
        JkTDInfo info;
        info.setFooterInfo(u"This changes the preferences file user.js of every Firefox profile.");
        // Any answer but Yes (6) ends here with 1, because 0 is reserved for "no profile".
        if (TaskMessageBox(owner, u"Would you like to restore the source viewer in Firefox?",
                           u"Zorp: Restore Source Viewer in Firefox?", 0x10024, u"Restore source viewer?", &info) != 6)
            return 1;
    }
    const QStringList profiles = profileFolders();
    if (profiles.isEmpty()) {
        if (!quiet) showRestoreFailure(owner);
        return 0;
    }
    bool reportAllowed = true, success = true;
    for (const QString& profile : profiles) RestoreSourceViewerKey(owner, profile, quiet, reportAllowed, success);
    // Once the failure box has been shown there is no second report, even if other profiles were
    // restored. The result is 1 here and below, also after a failed write: it says that profiles
    // were found, not that they were restored.
    if (quiet || !reportAllowed) return 1;
    if (success)
        TaskMessageBox(owner, RestartText, u"Zorp: Source Viewer Restored", 0x10040, u"A browser restart may be needed.");
    else
        TaskMessageBox(owner, u"A problem occurred making the needed changes: the preferences file user.js of a "
                              u"Firefox profile could not be written.",
                       u"Zorp: Restore Source Viewer Failed", 0x10010, u"The restore failed.");
    return 1;
}
