#include "editortools/sourceviewerlines.h"

#include <QDir>
#include <QRegularExpression>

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

// A line the program wrote last time; a kept line stays kept whatever it ends with.
bool isOwnLine(const QString& line)
{
    return line.endsWith(OwnMark) && !line.startsWith(KeptMark);
}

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

} // namespace

QStringList profilePathsOf(const QString& base, const QByteArray& profilesIni)
{
    QStringList folders;
    bool inProfile = false, relative = true;
    QString path;
    auto take = [&] {
        if (inProfile && !path.isEmpty()) {
            const QString folder = QDir::cleanPath(relative ? base + u'/' + path : path);
            if (!folders.contains(folder)) folders.append(folder);
        }
        path.clear();
        relative = true;
    };
    for (const QString& raw : QString::fromUtf8(profilesIni).split(u'\n')) {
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

bool hasKeptLines(const QStringList& lines)
{
    for (const QString& line : lines)
        if (line.startsWith(KeptMark)) return true;
    return false;
}

QStringList sourceViewerLines(const QStringList& lines, const QString& program, const char* argument)
{
    const bool kept = hasKeptLines(lines);
    QStringList out, keptLines[3];
    for (const QString& line : lines) {
        if (isOwnLine(line)) continue;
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
    return out;
}

QStringList restoredLines(const QStringList& lines)
{
    QStringList out;
    for (const QString& line : lines) {
        if (isOwnLine(line)) continue;
        out.append(line.startsWith(KeptMark) ? line.mid(KeptMark.size()) : line);
    }
    return out;
}
