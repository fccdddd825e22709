// The window's side of the integrated browser: its pages and the preview
// that follows selections and saves.
#include "mainwindow/zorpqeform.h"

#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "documents/editorlinkstore.h"
#include "documents/fileinfoclass.h"
#include "foundation_qt/qtext.h"
#include "mainwindow/browserpanel.h"
#include "mainwindow/browserplacement.h"
#include "mainwindow/viewoptions.h"

#include <QAction>

// Connects the window to its integrated browser by handing page questions and the view command to
// browserPlacement, and addresses and previews to browserPanel. IsBrowserShowing needs both
// objects and is one of the conditions refreshPreviewOf checks before it loads anything. Without a
// placement object the editor page counts as the active one.
int TZorpQEForm::activeMainPage()
{
    return browserPlacement ? browserPlacement->activeMainPage() : MainPage::Editor;
}

void TZorpQEForm::showRememberedEditorPage()
{
    if (browserPlacement) browserPlacement->showRememberedEditorPage();
}

void TZorpQEForm::ViewWebBrowserClick()
{
    browserPlacement->ViewWebBrowserClick();
}

bool TZorpQEForm::IsBrowserShowing() const
{
    return browserPanel && browserPlacement && browserPanel->IsBrowserShowing();
}

void TZorpQEForm::BrowseLinkItemClick(QAction* item)
{
    // The action carries its link location as a raw pointer in a void*, so the location has to
    // outlive the menu item.
    const auto* location = item ? static_cast<const EditorLinkStore_Loc*>(item->data().value<void*>()) : nullptr;
    if (!location || !location->main) return;
    browserPanel->browseAddress(toQString(location->main->absoluteUrl.view()));
}

void TZorpQEForm::refreshPreviewOf(fileinfoclass* document)
{
    if (!browserPanel) return;
    const interfaceclass& s = *prg->interfaceSettings;
    BrowserPanel& browser = *browserPanel;
    // A document that is already previewed is skipped, so selecting it again does not reload the
    // page.
    if (ViewOption::Browser.isOn(s) && ViewOption::BrowserPreviewMode.isOn(s) && browser.browser()
        && document != browser.previewedDocument && IsBrowserShowing()
        && browser.CanPreview(document, CanPreviewFlag::Extension | CanPreviewFlag::HasText))
        browser.PreviewInBrowser(nullptr, 0x8F);
}
