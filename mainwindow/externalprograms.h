#pragma once
// ExternalPrograms: handing the current document to programs outside the
// editor: the desktop's viewer for its type (through the engine), the
// external CSS editor and the external text editor. The two editors are
// found through the settings registry (the text editor's path is kept for
// the run once found) and started with an argument list, never through a
// shell. An unsaved or modified document is offered for saving first.

#include "foundation/strstorew.h"

#include <QObject>
#include <QString>
#include <QStringList>

class TZorpQEForm;
class fileinfoclass;

class ExternalPrograms : public QObject {
public:
    explicit ExternalPrograms(TZorpQEForm& window);

    // View with Browser/External Viewer.
    void ViewExternalBtnClick();
    // Validate Style Sheet with TopStyle.
    void ValidateStyleSheetwithTopStyle1Click();
    // Edit with UEStudio/UltraEdit.
    void EditWithUltraEditClick();
    // Offers to save the document before a program reads its file (unasked
    // with the automatic-saving option); nothing when it is saved already.
    void AskSaveBeforeExternal(QObject* sender, fileinfoclass* document, const char16_t* extraText);

    // The arguments the CSS editor gets: "/o:" and the path, then "/v" for an
    // HTML document; "/v" and the path for any other.
    static QStringList cssEditorArguments(const QString& path, bool html);

private:
    bool startProgram(const QString& program, const QStringList& arguments) const;
    static bool savedWithFile(const fileinfoclass* document);

    TZorpQEForm& w;
    StrStoreW externalEditorPath;   // found once, kept for the run
};
