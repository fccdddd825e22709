/*
 * Splits a path into its folder and its file name and presets a QFileDialog with both.
 */
#include "foundation_qt/filedialog.h"

#include "foundation/pathprocessorw.h"
#include "foundation/strstorew.h"

#include "foundation_qt/qtext.h"

#include <QFileDialog>

void setupFileDialog(QObject* dialog, const char16_t* path)
{
    auto* fileDialog = dynamic_cast<QFileDialog*>(dialog);
    // The cast gives null for any other kind of object as well as for a null dialog.
    if (!fileDialog) return;
    StrStoreW name;
    StrStoreW folder(path ? path : u"");
    if (PathProcessorW::getFileNamePart(name, folder.getText(), false)) {
        folder.removeLastPathComponent(1);
        if (folder.isEmpty()) folder.setString(u"/");   // a file in the root folder
    } else {
        // Without a file name the folder is dropped too.
        folder.clear();
    }
    fileDialog->setDirectory(toQString(folder));
    fileDialog->selectFile(toQString(name));
}
