#pragma once
// The text rules of the browser's source viewer settings, apart from the
// files: the profile folders a profiles.ini names, and the lines of a
// profile's user.js as the program makes and restores them.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The folders of the [Profile...] sections' Path values, relative ones below
// `base` (the folder of profiles.ini), cleaned, each once, in order.
QStringList profilePathsOf(const QString& base, const QByteArray& profilesIni);

// True when the lines keep the preferences that stood before the first change.
bool hasKeptLines(const QStringList& lines);

// The lines with the program as the external source editor (`argument` is
// its command word): the lines that set the preferences before are kept the
// first time (a preference with none keeps a line setting it back), and the
// program's own lines replace any it wrote before.
QStringList sourceViewerLines(const QStringList& lines, const QString& program, const char* argument);

// The lines with the kept preferences put back and the program's own removed.
QStringList restoredLines(const QStringList& lines);
