#include "foundation_qt/filedialog.h"

#include "foundation/pathprocessorw.h"
#include "foundation/strstorew.h"

#include <QFileDialog>

namespace {

QString qtext(const StrStoreW& text)
{
    return QString::fromUtf16(text.getText(), text.length);
}

}  // namespace

void setupFileDialog(QObject* dialog, const char16_t* path)
{
    auto* fileDialog = dynamic_cast<QFileDialog*>(dialog);
    if (!fileDialog) return;
    StrStoreW name;
    StrStoreW folder(path ? path : u"");
    if (PathProcessorW::getFileNamePart(name, folder.getText(), false)) {
        folder.removeLastPathComponent(1);
        if (folder.isEmpty()) folder.setString(u"/");   // a file in the root folder
    } else {
        folder.clear();
    }
    fileDialog->setDirectory(qtext(folder));
    fileDialog->selectFile(qtext(name));
}
