// The document commands of the File menu (the items are the menu table's).
#include "mainwindow/zorpqeform.h"

#include "documents/fileinfoclass.h"
#include "mainwindow/addnewfiletabparmclass.h"

#include <QAction>

void TZorpQEForm::FileNewClick()
{
    AddNewFileTabParmClass parm;
    AddNewFileTab(&parm);
}

void TZorpQEForm::FileOpenClick()
{
    OpenFiles(sender(), nullptr, nullptr, -1, 0);
}

void TZorpQEForm::FileSaveClick()
{
    SaveTabAtIndex(nullptr, -1, nullptr, sender() == FileSaveWithEncoding ? SaveWithEncoding : 0);
}

void TZorpQEForm::MainFileSubmenuPopup()
{
    fileinfoclass* document = getCurrentFileInfo();
    FileOpenFileLocation->setEnabled(document && !document->path.isEmpty()
                                     && !document->isUnsavedWebDocument());
}
