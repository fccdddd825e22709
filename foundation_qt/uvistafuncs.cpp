#include "foundation_qt/uvistafuncs.h"

#include <QFontDatabase>
#include <QWidget>

bool CheckOSVerForFonts = true;

namespace {

bool fontsApply()
{
    return IsWindowsVista() || !CheckOSVerForFonts;
}

// Changes the font to the family, grown by the points, when it is not that
// family already (compared without case) and the family is installed.
bool changeFont(QFont& font, const QString& family, int points)
{
    if (!fontsApply() || font.family().compare(family, Qt::CaseInsensitive) == 0) return false;
    if (!QFontDatabase::families().contains(family, Qt::CaseInsensitive)) return false;
    font.setFamily(family);
    if (font.pointSize() > 0) font.setPointSize(font.pointSize() + points);
    return true;
}

}  // namespace

bool IsWindowsVista()
{
    return true;
}

void SetVistaTreeView(QWidget*) {}

void SetVistaFonts(QWidget* form)
{
    if (!form) return;
    QFont font = form->font();
    if (changeFont(font, QStringLiteral("Segoe UI"), 1)) form->setFont(font);
}

void SetVistaContentFonts(QFont& font)
{
    changeFont(font, QStringLiteral("Calibri"), 2);
}

void SetDesktopIconFonts(QFont& font)
{
    font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}

bool CompositingEnabled()
{
    return false;
}
