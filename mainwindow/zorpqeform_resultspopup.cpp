// The context menu of the results lists and trees (its items are the menu
// table's): where it shows, how it is prepared each time it opens, and the
// copying of messages to the clipboard.
#include "mainwindow/zorpqeform.h"

#include "app/enginebinding.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "app/windowhelpers.h"
#include "documents/documentlist.h"
#include "documents/fileinfoclass.h"
#include "documents/msginfoclass.h"
#include "foundation/numberformat.h"
#include "foundation_qt/qtext.h"
#include "platform/editdoc/editdocument.h"
#include "mainwindow/menutree.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>

namespace {

// Ctrl+C in a results list or tree copies the selected message; the key
// never reaches the window's shortcuts.
class CopyKeyFilter : public QObject {
public:
    // The parent, the view being watched, owns the filter; the form pointer is only borrowed.
    CopyKeyFilter(TZorpQEForm* form, QObject* parent) : QObject(parent), form(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        // The whole combination must match, so Ctrl+Shift+C, for example, is left to others.
        if (key->keyCombination() != QKeyCombination(Qt::ControlModifier, Qt::Key_C)) return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // Qt sends ShortcutOverride before it looks for a matching shortcut. Accepting it
            // makes the key come back as an ordinary KeyPress, which is where the copying is done.
            event->accept();
            return true;
        }
        form->ExportResults(watched, TZorpQEForm::ExportSelectedMessage);
        return true;
    }

private:
    TZorpQEForm* form;
};

} // namespace

void TZorpQEForm::buildResultsPopupMenu()
{
    // The lists and trees share the menu, and copy their message with Ctrl+C.
    for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{
             ResultsListView, ResultsLineListView, LinksListView, ResultsTreeViewNew, AccessibilityTreeView,
             StyleMessagesTreeView}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        // For these scrolling views the point is relative to the viewport, so it is mapped from
        // there; mapping from the view would shift the menu by the frame and header.
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint& at) { ResultsPopupMenu->popup(view->viewport()->mapToGlobal(at)); });
        copyResultsOnCtrlC(view);
    }
}

void TZorpQEForm::copyResultsOnCtrlC(QWidget* view)
{
    // Parented to the view, so the filter is destroyed along with it.
    view->installEventFilter(new CopyKeyFilter(this, view));
}

// Strips separators from the top of the menu until another kind of item comes first. Without bit 1
// in flags it does nothing, and the result is 0 in every case.
int TZorpQEForm::RemoveLeadingSeparators(QMenu* menu, int flags)
{
    if (!menu || !(flags & 1)) return 0;
    while (!menu->actions().isEmpty() && menu->actions().first()->isSeparator()) {
        QAction* separator = menu->actions().first();
        menu->removeAction(separator);
        // Only a separator owned by the menu is deleted; one with another parent is just taken
        // out, as its owner or a member may still refer to it.
        if (separator->parent() == menu) delete separator;
    }
    return 0;
}

void TZorpQEForm::addResultsPopupLinkItems(const void* link)
{
    QMenu* menu = ResultsPopupMenu;
    // Every new item is inserted before this same action, so the items appear in the order of the
    // add() calls. In an empty menu it is null, and insertAction then appends.
    QAction* top = menu->actions().isEmpty() ? nullptr : menu->actions().first();
    auto add = [&](const char* caption, const char* hint) {
        auto* action = new QAction(QString::fromUtf8(caption), menu);
        action->setStatusTip(QString::fromUtf8(hint));
        // The item carries the bare record pointer without owning it. The const is cast away only
        // because the variant holds a void*.
        action->setData(QVariant::fromValue(const_cast<void*>(link)));
        menu->insertAction(top, action);
        // Recorded so that the next opening of the menu can delete it.
        resultsPopupLinkItems.push_back(action);
        return action;
    };
    QAction* openLink = add("Open Link in &Editor", "Open the link's target as a document in the editor.");
    connect(openLink, &QAction::triggered, this, [this, openLink] { OpenLinkItemClick(openLink); });
    QAction* browseLink = add("Open Link in &Browser", "Open the selected link in the integrated web browser.");
    browseLink->setIcon(menuTree->action("ViewWebBrowser")->icon());
    connect(browseLink, &QAction::triggered, this, [this, browseLink] { BrowseLinkItemClick(browseLink); });
    QAction* copyLink = add("Copy Li&nk to Clipboard", "Copy the absolute URL of the selected link to the clipboard.");
    connect(copyLink, &QAction::triggered, this, &TZorpQEForm::ResultsPopupCopyLinkToClipboardClick);
    // Not recorded in resultsPopupLinkItems: once the link items are deleted it stands first in
    // the menu, where RemoveLeadingSeparators removes and deletes it.
    auto* separator = new QAction(menu);
    separator->setSeparator(true);
    menu->insertAction(top, separator);
}

void TZorpQEForm::ResultsPopupMenuPopup()
{
    // 1-2.
    UpdateLinkCheckButtons();
    fileinfoclass* current = getCurrentFileInfo();
    if (currentEditView) {
        // With no edit view the two validation items keep the state they had.
        const bool blank = isDocumentBlank(EditDocument::ofView(currentEditView));
        menuTree->setEnabled(ResultsPopupValidateHTML, !blank);
        menuTree->setEnabled(ResultsPopupValidateWithWizard, !blank);
    }
    // 3-4.
    ResultsPopupMessageOptions->menuAction()->setVisible(false);
    ResultsPopupMessageOptionsSeparatorItem->setVisible(false);
    // Deleting an action also takes it out of the menu. This must come before the separators are
    // stripped, since the link items stand above theirs.
    for (QAction* action : resultsPopupLinkItems) delete action;
    resultsPopupLinkItems.clear();
    RemoveLeadingSeparators(ResultsPopupMenu, 1);
    // 5.
    const bool hasResult = current && current->resultHandle >= 0;
    menuTree->setEnabled(ResultsListClear, hasResult);
    ResultsPopupCopyToClipboard->menuAction()->setEnabled(hasResult);
    const bool hasLinks = current && current->getInteger(4) > 0;
    ResultsPopupExportLinksAll->setEnabled(hasLinks);
    ResultsPopupExportLinksBad->setEnabled(hasLinks);
    // 6.
    if (activeResultsPage() == ResultsPage::Links) {
        const QModelIndexList rows =
            LinksListView->selectionModel() ? LinksListView->selectionModel()->selectedRows() : QModelIndexList{};
        if (!rows.isEmpty()) {
            // A link without an address of its own ("[...]") offers nothing further.
            const int row = rows.first().row();
            const QString absolute = LinksListView->rows()->text(row, 2);
            // Returning here also skips the message steps below, which is harmless because the
            // message options were hidden above and stay hidden on this page.
            if (absolute.isEmpty() || (absolute.startsWith(u'[') && absolute.endsWith(u']'))) return;
            addResultsPopupLinkItems(LinksListView->rows()->row(row).record);
        }
    } else {
        ResultsPopupMessageOptions->menuAction()->setVisible(true);
        ResultsPopupMessageOptionsSeparatorItem->setVisible(true);
    }
    // 7-8.
    const msginfoclass* message = getSelectedMessage();
    ResultsPopupMessageOptions->menuAction()->setEnabled(message != nullptr);
    const int id = message ? message->messageId : -1;
    QString hint;
    // The engine is asked only for a positive ID. With no message selected the ID is -1, which
    // leads to the last of the three hints.
    if (id > 0 && zorpDll.ZorpGetIntegerEZ(prg->runState->getConfigHandle(), 4008) == 1)
        hint = QStringLiteral("This message's ID is ") + toQString(formatInt(id)) + u'.';
    else if (id > 0)
        hint = QStringLiteral("There is a problem with the message ID configuration so some options are not available.");
    else
        hint = QStringLiteral("This message does not have a message ID so some options are not available.");
    ResultsPopupMessageOptions->menuAction()->setStatusTip(hint);
    // 9.
    RemoveLeadingSeparators(ResultsPopupMenu, 1);
}

// The flags are tested in a fixed order: links, then the selected message, then all messages; the
// first match decides. The object argument is not used. Returns -1 when there is no current
// document.
int TZorpQEForm::ExportResults(QObject*, int flags)
{
    fileinfoclass* current = getCurrentFileInfo();
    if (!current) return -1;
    if (flags & ExportLinksText) return ExportLinks(flags);
    if (flags & ExportSelectedMessage) {
        // Leaves before the focus is moved to the editor, so the keyboard stays in the list and
        // Ctrl+C can be used on the next message.
        current->exportMessages(1 | 8);
        return 0;
    }
    if (!(flags & ExportMessagesAsText)) return 0;
    // ExportAsXml is a modifier and has effect only together with ExportMessagesAsText: the two
    // give 1 | 2 = 3, text alone gives 1.
    current->exportMessages((flags & ExportAsXml) ? 1 | 2 : 1);
    SafeSetFocus(currentEditView);
    return 0;
}

void TZorpQEForm::ResultsPopupCopyToClipboardClick()
{
    ExportResults(sender(), ExportMessagesAsText);
}

void TZorpQEForm::ResultsPopupCopyToClipboardInXMLClick()
{
    ExportResults(sender(), ExportMessagesAsText | ExportAsXml);
}

void TZorpQEForm::ResultsPopupCopySelectedToClipboardInTextClick()
{
    ExportResults(sender(), ExportSelectedMessage);
}
