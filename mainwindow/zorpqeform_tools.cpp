// The Tools menu's engine tools: the tools on the current document, Convert
// Text File Format on a chosen file, the tools' options and help, and the
// menu's enabling.
#include "mainwindow/zorpqeform.h"

#include "app/enginebinding.h"
#include "app/enginewrappers.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "app/toolsclass.h"
#include "app/volatileclass.h"
#include "documents/documentlist.h"
#include "documents/enginejobs.h"
#include "foundation_qt/filedialog.h"
#include "foundation_qt/programfiledialog.h"
#include "foundation_qt/qtext.h"
#include "mainwindow/menutree.h"
#include "mainwindow/validatedropdown.h"
#include "mainwindow/spellcheckview.h"
#include "platform/editdoc/editdocument.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>

namespace {

constexpr int32_t ToolsOptionsPage = 8;

// The tools that change the document's text: they need text that may change.
constexpr const char* documentToolItems[] = {"ToolsTidy",      "ToolsTidyNoDialog", "ToolsLowercase", "ToolsUppercase",
                                             "ToolsStrip",     "ToolsTemplate",     "ToolsQuote"};

}  // namespace

void TZorpQEForm::runDocumentTool(int32_t kind)
{
    RunToolOnDocument(this, kind, ToolTakeOutput);
    UpdateCaption(nullptr, nullptr);
}

void TZorpQEForm::ToolsLowercaseClick()
{
    runDocumentTool(JobKind::LowercaseTags);
}

void TZorpQEForm::ToolsUppercaseClick()
{
    runDocumentTool(JobKind::UppercaseTags);
}

void TZorpQEForm::ToolsStripClick()
{
    runDocumentTool(JobKind::RemoveTags);
}

void TZorpQEForm::ToolsTemplateClick()
{
    runDocumentTool(JobKind::Template);
}

void TZorpQEForm::ToolsQuoteClick()
{
    runDocumentTool(JobKind::QuoteAttributeValues);
}

void TZorpQEForm::ToolsTidyClick(QAction* sender)
{
    if (!prg->runState->startupFinished) return;
    // The menu item and the drop-down's twin share one action.
    runDocumentTool(sender && sender == menuTree->action("ToolsTidyNoDialog") ? JobKind::Tidy : JobKind::TidyWithDialog);
}

void TZorpQEForm::ToolsConvertClick()
{
    if (!prg->runState->startupFinished) return;
    interfaceclass& settings = *prg->interfaceSettings;
    toolsclass& tools = *prg->toolSettings;
    // The dialog is shared: what is set for this choice alone is put back afterwards.
    const QString previousSuffix = openDialog->defaultSuffix();
    const bool wasMultiSelect = openDialog->multiSelect();
    openDialog->setDefaultSuffix(toQString(prg->editorOptions->defaultExtension));
    openDialog->setFilterText(settings.dialogFilter.getText());
    openDialog->setFilterIndex(fileDialogFilterIndex);
    openDialog->setWindowTitle(QStringLiteral("Select File to Convert"));
    setupFileDialog(openDialog, tools.lastToolFile.getText());
    if (tools.lastToolFile.isEmpty()) openDialog->setDirectory(toQString(dialogStartFolder(StrStoreW())));
    openDialog->setMultiSelect(false);
    const bool chosen = openDialog->execute();
    openDialog->setMultiSelect(wasMultiSelect);
    openDialog->setDefaultSuffix(previousSuffix);
    if (!chosen || openDialog->files().empty()) return;
    prg->runState->dragDropFile = StrStoreW(std::u16string_view(openDialog->files().front()));
    fileDialogFilterIndex = openDialog->filterIndex();
    RunToolOnDocument(this, JobKind::ConvertFileFormat, ToolOnDragDropFile);
}

void TZorpQEForm::ToolsToolsOptionsClick()
{
    if (prg->runState->startupFinished) ShowValidatorEngineOptions(this, ToolsOptionsPage);
}

void TZorpQEForm::TidyHelpBtnClick()
{
    if (zorpDll.ZorpDisplayHelpW) zorpDll.ZorpDisplayHelpW(engineOwner(this), 35002, u"html_tidy_tool.htm", 0);
}

void TZorpQEForm::Tools1Popup()
{
    if (isShuttingDown()) return;
    menuTree->setEnabled("ToolsSpellCheck", CanSpellCheckView(*this, nullptr, SpellTestChosenView, nullptr));
    auto* view = qobject_cast<QsciScintilla*>(focusWidget());
    if (!view) view = currentEditView;
    if (!view) return;
    const EditDocument* document = EditDocument::ofView(view);
    const bool blank = isDocumentBlank(document);
    const bool readOnly = view->isReadOnly() || (document && document->isReadOnly());
    menuTree->setEnabled("EditWithUltraEdit", !blank);
    for (QAction* item : {validateDropDown->validateWithWizardItem, validateDropDown->topStyleItem})
        if (item) menuTree->setEnabled(item, !blank);
    for (const char* name : documentToolItems) menuTree->setEnabled(name, !blank && !readOnly);
}
