#include "foundation_qt/filedialog.h"

#include <QFileDialog>

void setupFileDialog(QObject* dialog, const char16_t* path)
{
    auto* fileDialog = dynamic_cast<QFileDialog*>(dialog);
    if (!fileDialog) return;
    const QString text = QString::fromUtf16(path ? path : u"");
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : slash == 0 ? QStringLiteral("/") : text.left(slash);
    fileDialog->setDirectory(folder);
    fileDialog->selectFile(text.mid(slash + 1));
}
