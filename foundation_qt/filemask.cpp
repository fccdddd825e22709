/*
 * Trims a mask before comparing it, so " *.* " also becomes "*".
 */
#include "foundation_qt/filemask.h"

QString QtFileMask(const QString& mask)
{
    const QString trimmed = mask.trimmed();
    return trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed;
}
