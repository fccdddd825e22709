// Harness: the browser's profile list and a profile's preferences file as the
// source viewer commands read them. The input is profiles.ini, a NUL byte and
// user.js. The profile folders are read; the preferences are made twice (the
// second time changes nothing) and restored (none of the program's own lines
// stays, and the lines that were no preference lines come back in order).

#include "editortools/sourceviewerlines.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\0');
    const std::string_view ini = input.substr(0, cut);
    const std::string_view prefs = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);

    for (const QString& folder : profilePathsOf(QStringLiteral("/home/u/.mozilla/firefox"),
                                                QByteArray(ini.data(), static_cast<qsizetype>(ini.size()))))
        if (folder.isEmpty()) std::abort();

    const QStringList lines =
        QString::fromUtf8(prefs.data(), static_cast<qsizetype>(prefs.size())).split(u'\n');
    const QString program = QStringLiteral("/opt/zorp \"vantor\"/zorp");
    const QStringList made = sourceViewerLines(lines, program, "-o");
    if (!hasKeptLines(made) || sourceViewerLines(made, program, "-o") != made) std::abort();
    const QStringList restored = restoredLines(made);
    if (hasKeptLines(lines)) return 0;
    // Without kept lines before, what was no preference line is back in order.
    qsizetype at = 0;
    for (const QString& line : lines) {
        if (line.endsWith(QStringLiteral(" // set by Zorp Vantor")) || line.contains(QStringLiteral("view_source.editor.")))
            continue;
        while (at < restored.size() && restored[at] != line) ++at;
        if (at == restored.size()) std::abort();
        ++at;
    }
    for (const QString& line : restored)
        if (line.endsWith(QStringLiteral(" // set by Zorp Vantor"))) std::abort();
    return 0;
}
