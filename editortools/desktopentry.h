#pragma once
// The texts of the desktop integration's files: the desktop entries of the two
// actions (desktop entry format 1.4) and the shared-mime-info package
// naming the file types the MIME database does not know.

#include <QString>
#include <QStringList>

#include <vector>

// One argument of an Exec value: in double quotes, with the characters the
// quoting rules reserve ("  `  $  \) escaped and "%" doubled, then the string
// escapes of the file applied (a backslash doubled, line ends as \n and \r).
QString desktopExecArgument(const QString& argument);

// The two actions every entry offers, in order: validate ("-v") and edit ("-o").
enum class DesktopVerb { Validate = 0, Edit = 1 };

// A desktop entry opening files of `mimeTypes` with the action `verb` of the
// program `program`; both actions are listed as desktop actions as well. The
// entry stays out of the application menus.
QString desktopEntryText(DesktopVerb verb, const QString& program, const QStringList& mimeTypes);

// One file type of the package: its type name, description and glob patterns.
struct MimePackageType {
    QString name;
    QString description;
    QStringList globs;
};
QString mimePackageText(const std::vector<MimePackageType>& types);
