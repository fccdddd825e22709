#include "editortools/sourceviewer.h"

#include "app/jktdinfo.h"
#include "app/taskmessagebox.h"
#include "editortools/shellintegration.h"
#include "foundation_qt/qtext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <string>

namespace {

// The preferences, in the order they are written.
constexpr const char* Preferences[] = {"view_source.editor.external", "view_source.editor.path",
                                       "view_source.editor.args"};
// Their values when nobody set them: a kept line of a preference that had none
// sets it back to this, since the browser keeps the value of a line removed.
constexpr const char* Defaults[] = {"false", "\"\"", "\"\""};

// A line kept from before the first change, and the mark of the program's own lines.
const QString KeptMark = QStringLiteral("// ZorpOldDefaultValue: ");
const QString OwnMark = QStringLiteral(" // set by Zorp Vantor");

// The preference a line of user.js sets, or -1.
int preferenceOfLine(const QString& line)
{
    static const QRegularExpression setting(
        QStringLiteral(R"(^\s*user_pref\s*\(\s*["']view_source\.editor\.(external|path|args)["'])"));
    const QRegularExpressionMatch match = setting.match(line);
    if (!match.hasMatch()) return -1;
    const QString name = match.captured(1);
    return name == u"external" ? 0 : name == u"path" ? 1 : 2;
}

QString prefLine(int preference, const QString& value)
{
    return QStringLiteral("user_pref(\"%1\", %2);").arg(QLatin1StringView(Preferences[preference]), value);
}

// A text as a string of the preferences file.
QString prefString(const QString& text)
{
    QString quoted(u'"');
    for (const QChar c : text) {
        if (c == u'\\' || c == u'"') {
            quoted += u'\\';
            quoted += c;
        } else if (c == u'\n') {
            quoted += QStringLiteral("\\n");
        } else if (c == u'\r') {
            quoted += QStringLiteral("\\r");
        } else {
            quoted += c;
        }
    }
    return quoted + u'"';
}

// The folders of the browser's profiles as its profile list names them; only
// folders that exist.
QStringList profileFolders()
{
    const QString base = QDir::homePath() + QStringLiteral("/.mozilla/firefox");
    QFile list(base + QStringLiteral("/profiles.ini"));
    QStringList folders;
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) return folders;
    bool inProfile = false, relative = true;
    QString path;
    auto take = [&] {
        if (inProfile && !path.isEmpty()) {
            const QString folder = QDir::cleanPath(relative ? base + u'/' + path : path);
            if (QFileInfo(folder).isDir() && !folders.contains(folder)) folders.append(folder);
        }
        path.clear();
        relative = true;
    };
    for (const QString& raw : QString::fromUtf8(list.readAll()).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[')) {
            take();
            inProfile = line.startsWith(QStringLiteral("[Profile"));
        } else if (line.startsWith(QStringLiteral("Path="))) {
            path = line.mid(5);
        } else if (line.startsWith(QStringLiteral("IsRelative="))) {
            relative = line.mid(11) != u"0";
        }
    }
    take();
    return folders;
}

QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// Writes the lines; no line at all removes the file.
bool writeLines(const QString& path, const QStringList& lines)
{
    if (lines.isEmpty()) return !QFileInfo::exists(path) || QFile::remove(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write((lines.join(u'\n') + u'\n').toUtf8());
    return file.commit();
}

bool hasKeptLines(const QStringList& lines)
{
    for (const QString& line : lines)
        if (line.startsWith(KeptMark)) return true;
    return false;
}

// Makes one profile's user.js start the program for "View Page Source": the
// lines that set the preferences are kept the first time (a preference with
// none keeps a line setting it back), and the program's own lines replace any
// it wrote before.
bool makeProfileSourceViewer(const QString& profile, const QString& program, const char* argument)
{
    const QString path = profile + QStringLiteral("/user.js");
    const QStringList lines = readLines(path);
    const bool kept = hasKeptLines(lines);
    QStringList out, keptLines[3];
    for (const QString& line : lines) {
        if (line.endsWith(OwnMark)) continue;
        const int preference = preferenceOfLine(line);
        if (!kept && preference >= 0)
            keptLines[preference].append(line);
        else
            out.append(line);
    }
    if (!kept) {
        for (int preference = 0; preference < 3; ++preference) {
            if (keptLines[preference].isEmpty())
                keptLines[preference].append(prefLine(preference, QLatin1StringView(Defaults[preference])));
            for (const QString& line : keptLines[preference]) out.append(KeptMark + line);
        }
    }
    out.append(prefLine(0, QStringLiteral("true")) + OwnMark);
    out.append(prefLine(1, prefString(program)) + OwnMark);
    out.append(prefLine(2, prefString(QLatin1StringView(argument))) + OwnMark);
    return writeLines(path, out);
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
    if (!hasKeptLines(lines)) {
        if (!quiet && reportAllowed) showRestoreFailure(owner);
        reportAllowed = false;
        return;
    }
    QStringList out;
    for (const QString& line : lines) {
        if (line.endsWith(OwnMark)) continue;
        out.append(line.startsWith(KeptMark) ? line.mid(KeptMark.size()) : line);
    }
    if (!writeLines(path, out)) success = false;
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
    if (answer == 2) return;
    const bool editor = answer == 100;

    StrStoreW name, program;
    if (!GetPathFromRegistry(owner, name, program, editor ? u"EditorEXE" : u"ValidatorEXE", 0)) return;
    const QStringList profiles = profileFolders();
    bool success = !profiles.isEmpty();
    for (const QString& profile : profiles)
        success = makeProfileSourceViewer(profile, toQString(program), editor ? "-o" : "-v") && success;

    if (success) {
        TaskMessageBox(owner, RestartText, u"Zorp", 0x10040, u"A browser restart may be needed.");
        return;
    }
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
    if (quiet || !reportAllowed) return 1;
    if (success)
        TaskMessageBox(owner, RestartText, u"Zorp: Source Viewer Restored", 0x10040, u"A browser restart may be needed.");
    else
        TaskMessageBox(owner, u"A problem occurred making the needed changes: the preferences file user.js of a "
                              u"Firefox profile could not be written.",
                       u"Zorp: Restore Source Viewer Failed", 0x10010, u"The restore failed.");
    return 1;
}
