// The document commands of the File menu: their items, keys and handlers.
#include "mainwindow/zorpqeform.h"

#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "documents/fileinfoclass.h"
#include "documents/openedlist.h"
#include "mainwindow/addnewfiletabparmclass.h"
#include "mainwindow/menucommand.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QTreeWidget>

void TZorpQEForm::buildFileCommands()
{
    auto item = [this](const char* name, const char* caption, QKeySequence key, auto handler) {
        QAction* action = addMenuCommand(MainFileSubmenu, name, caption, key);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    FileNew = item("FileNew", "&New", QKeySequence(Qt::CTRL | Qt::Key_N), [this] { FileNewClick(); });
    FileOpen = item("FileOpen", "&Open...", QKeySequence(Qt::CTRL | Qt::Key_O), [this] { FileOpenClick(); });
    FileOpenWithEncoding = item("FileOpenWithEncoding", "Open with Encoding...", {}, [this] { FileOpenClick(); });
    FileOpenFromTheWeb = item("FileOpenFromTheWeb", "Open from the We&b...", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_O),
                              [this] { FileOpenFromTheWebClick(); });
    MainFileSubmenu->addSeparator();
    FileSave = item("FileSave", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S), [this] { FileSaveClick(); });
    FileSaveWithEncoding = item("FileSaveWithEncoding", "Save with Encoding...", {}, [this] { FileSaveClick(); });
    FileSaveAs = item("FileSaveAs", "Save &As...", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_S),
                      [this] { SaveTabAtIndex(nullptr, -1, nullptr, SaveAs); });
    FileSaveCopy = item("FileSaveCopy", "Save Cop&y/Backup...", {},
                        [this] { SaveTabAtIndex(nullptr, -1, nullptr, SaveCopyBackup); });
    FileSaveAll = item("FileSaveAll", "Sa&ve All", {}, [this] { SaveALLFiles(); });
    MainFileSubmenu->addSeparator();
    FileClose = item("FileClose", "&Close", QKeySequence(Qt::CTRL | Qt::Key_W), [this] { FileCloseClick(); });
    FileCloseAll = item("FileCloseAll", "C&lose All", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_W),
                        [this] { CloseALLFiles(0); });
    FileCloseComplete = item("FileCloseComplete", "Close Co&mplete", QKeySequence(Qt::ALT | Qt::Key_W),
                             [this] { FileCloseCompleteClick(); });
    MainFileSubmenu->addSeparator();
    FileReload = item("FileReload", "&Reload", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_R), [this] {
        if (prg && prg->runState && prg->runState->startupFinished)
            ReloadDocument(getCurrentFileInfo(), ReloadOffersCancel);
    });
    FileReloadAll = item("FileReloadAll", "R&eload All", {}, [this] { ReloadAllDocuments(0); });
    MainFileSubmenu->addSeparator();
    FileCopyPathToClipboard = item("FileCopyPathToClipboard", "Copy File Path to Clipboard", {},
                                   [this] { CopyPathToClipboard(getCurrentFileInfo()); });
    FileOpenFileLocation = item("FileOpenFileLocation", "Open File Location", {},
                                [this] { OpenFileLocation(getCurrentFileInfo()); });
    connect(MainFileSubmenu, &QMenu::aboutToShow, this, &TZorpQEForm::MainFileSubmenuPopup);
}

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
