// The main window's desktop integration handlers.
#include "mainwindow/zorpqeform.h"

#include "editortools/shellintegration.h"
#include "editortools/sourceviewer.h"

// Handlers that pass the menu commands for file associations and the source viewer straight to the
// shell integration functions, with this window as the first argument.
void TZorpQEForm::OptionsAddAssociationsClick()
{
    AddFileAssociations(this, false, true);
}

void TZorpQEForm::OptionsRemoveAssociationsClick()
{
    RemoveFileAssociations(this, true);
}

void TZorpQEForm::SettingsMakeSourceViewerClick()
{
    MakeSourceViewer(this, 1);
}

void TZorpQEForm::RestoreSourceViewerinInternetExplorer1Click()
{
    RestoreSourceViewer(this, false);
}
