// The context menu of the results lists and trees: how it is built, how it is
// prepared each time it opens, and the copying of messages to the clipboard.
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
#include "mainwindow/dropdownmenu.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>

namespace {

template <typename T>
T* named(T* object, const char* name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

QAction* item(QMenu* menu, const char* name, const char* caption, const char* hint = nullptr)
{
    QAction* action = named(menu->addAction(QString::fromUtf8(caption)), name);
    if (hint) action->setStatusTip(QString::fromUtf8(hint));
    return action;
}

QMenu* submenu(QMenu* parent, QMenu* menu, const char* name, const char* caption)
{
    named(menu, name)->setTitle(QString::fromUtf8(caption));
    parent->addMenu(menu);
    return menu;
}

// Ctrl+C in a results list or tree copies the selected message; the key
// never reaches the window's shortcuts.
class CopyKeyFilter : public QObject {
public:
    CopyKeyFilter(TZorpQEForm* form, QObject* parent) : QObject(parent), form(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->keyCombination() != QKeyCombination(Qt::ControlModifier, Qt::Key_C)) return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        form->ExportResults(watched, TZorpQEForm::ExportSelectedMessage);
        return true;
    }

private:
    TZorpQEForm* form;
};

// The items of other commands that the menu shows in its sections, by the
// names those commands give them (a submenu or an item); each stands before
// the next one of its section that is placed, else at its section's end.
struct SharedItem {
    const char* name;
    int section;   // 0 links, 1 window, 2 view
};
constexpr SharedItem sharedItems[] = {
    {"ResultsPopupLinks", 0}, {"HideResultsWindow", 1}, {"ResultsPopupOptions", 1},
    {"ResultsListRefresh", 2}, {"ResultsListClear", 2},
};
// The separators that end the sections (the view section ends the menu).
constexpr const char* sectionEnds[] = {"ResultsPopupWindowSection", "ResultsPopupViewSection", nullptr};

} // namespace

void TZorpQEForm::buildResultsPopupMenu()
{
    ResultsPopupMenu = named(new DropDownMenu(this), "ResultsPopupMenu");
    QMenu* menu = ResultsPopupMenu;

    ResultsPopupMessageOptions =
        submenu(menu, new DropDownMenu(menu), "ResultsPopupMessageOptions", "&Message Options");
    QMenu* options = ResultsPopupMessageOptions;
    ResultsPopupChangeMessageTypeToSubmenu =
        submenu(options, new QMenu(options), "ResultsPopupChangeMessageTypeToSubmenu", "Change &Message Type to");
    QMenu* types = ResultsPopupChangeMessageTypeToSubmenu;
    ResultsPopupChangeToError = item(types, "ResultsPopupChangeToError", "&Error");
    ResultsPopupChangeToWarning = item(types, "ResultsPopupChangeToWarning", "&Warning");
    ResultsPopupChangeToMessage = item(types, "ResultsPopupChangeToMessage", "&Message");
    ResultsPopupChangeToComment = item(types, "ResultsPopupChangeToComment", "&Comment");
    types->addSeparator();
    ResultsPopupChangeToDefault = item(types, "ResultsPopupChangeToDefault", "&Default",
                                       "Remove the message type override and change it back to the default.");
    auto* typeGroup = new QActionGroup(types);
    typeGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* type : {ResultsPopupChangeToError, ResultsPopupChangeToWarning, ResultsPopupChangeToMessage,
                          ResultsPopupChangeToComment, ResultsPopupChangeToDefault}) {
        type->setCheckable(true);
        typeGroup->addAction(type);
        connect(type, &QAction::triggered, this, [this, type] { ResultsPopupChangeToErrorClick(type); });
    }
    options->addSeparator();
    ResultsPopupDisableMessageUsingID = item(options, "ResultsPopupDisableMessageUsingID",
                                             "&Disable using Message ID", "Disable all messages with this message ID.");
    ResultsPopupDisableMessageUsingExactMatch =
        item(options, "ResultsPopupDisableMessageUsingExactMatch", "Disable using E&xact Text Match",
             "Disable messages with this exact text (case insensitive).");
    for (QAction* disable : {ResultsPopupDisableMessageUsingID, ResultsPopupDisableMessageUsingExactMatch})
        disable->setCheckable(true);
    connect(ResultsPopupDisableMessageUsingID, &QAction::triggered, this,
            [this] { ResultsPopupDisableMessageUsingIDClick(ResultsPopupDisableMessageUsingID); });
    connect(ResultsPopupDisableMessageUsingExactMatch, &QAction::triggered, this,
            [this] { ResultsPopupDisableMessageUsingExactMatchClick(ResultsPopupDisableMessageUsingExactMatch); });
    options->addSeparator();
    ResultsPopupFlagOptions = item(options, "ResultsPopupFlagOptions", "&Flag Options",
                                   "Open the Flags page in the Validator Engine Options.");
    ResultsPopupMessageIDOptions = item(options, "ResultsPopupMessageIDOptions", "Message ID &Options",
                                        "Open the Message ID page in the Validator Engine Options.");
    options->addSeparator();
    ResultsPopupQuickHelp = item(options, "ResultsPopupQuickHelp", "&Quick Help",
                                 "Help with these options. Explains the message ID feature.");
    connect(ResultsPopupFlagOptions, &QAction::triggered, this, &TZorpQEForm::ResultsPopupFlagOptionsClick);
    connect(ResultsPopupMessageIDOptions, &QAction::triggered, this, &TZorpQEForm::ResultsPopupMessageIDOptionsClick);
    connect(ResultsPopupQuickHelp, &QAction::triggered, this, &TZorpQEForm::ResultsPopupQuickHelpClick);
    connect(options, &QMenu::aboutToShow, this, &TZorpQEForm::ResultsPopupMessageOptionsPopup);

    ResultsPopupMessageOptionsSeparatorItem = named(menu->addSeparator(), "ResultsPopupMessageOptionsSeparatorItem");
    // "&Validate" shows the items of the Validate menu, as that menu has them when it opens.
    ResultsPopupValidateHTML = submenu(menu, new QMenu(menu), "ResultsPopupValidateHTML", "&Validate");
    named(ResultsPopupValidateHTML->menuAction(), "ResultsPopupValidateHTML");
    connect(ResultsPopupValidateHTML, &QMenu::aboutToShow, this, [this] {
        RebuildValidateModeItems();
        ResultsPopupValidateHTML->clear();
        ResultsPopupValidateHTML->addActions(ValidateMenu->actions());
    });
    // The window's Shift+F6 is the Validate menu's; a second action of that key would silence both.
    ResultsPopupValidateWithWizard = item(menu, "ResultsPopupValidateWithWizard", "Validate with Wi&zard");
    connect(ResultsPopupValidateWithWizard, &QAction::triggered, this,
            [this] { ValidateWithBatchWizard(ResultsPopupValidateWithWizard, WizardCurrentDocument); });
    menu->addSeparator();
    ResultsPopupCopyToClipboard =
        submenu(menu, new QMenu(menu), "ResultsPopupCopyToClipboard", "Copy Messages to Clipboard");
    QMenu* copy = ResultsPopupCopyToClipboard;
    ResultsPopupCopyToClipboardInText = item(copy, "ResultsPopupCopyToClipboardInText", "In &Text Format");
    ResultsPopupCopyToClipboardInXML = item(copy, "ResultsPopupCopyToClipboardInXML", "In &XML Format");
    copy->addSeparator();
    ResultsPopupCopySelectedToClipboardInText =
        item(copy, "ResultsPopupCopySelectedToClipboardInText", "&Selected Message Only");
    DropDownMenu::makeClickable(copy->menuAction());
    connect(copy->menuAction(), &QAction::triggered, this, &TZorpQEForm::ResultsPopupCopyToClipboardClick);
    connect(ResultsPopupCopyToClipboardInText, &QAction::triggered, this,
            &TZorpQEForm::ResultsPopupCopyToClipboardClick);
    connect(ResultsPopupCopyToClipboardInXML, &QAction::triggered, this,
            &TZorpQEForm::ResultsPopupCopyToClipboardInXMLClick);
    connect(ResultsPopupCopySelectedToClipboardInText, &QAction::triggered, this,
            &TZorpQEForm::ResultsPopupCopySelectedToClipboardInTextClick);
    // Links, window and view sections: shared items.
    menu->addSeparator();
    named(menu->addSeparator(), "ResultsPopupWindowSection");
    named(menu->addSeparator(), "ResultsPopupViewSection");
    connect(menu, &QMenu::aboutToShow, this, &TZorpQEForm::ResultsPopupMenuPopup);

    // The lists and trees share the menu, and copy their message with Ctrl+C.
    for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{
             ResultsListView, ResultsLineListView, LinksListView, ResultsTreeViewNew, AccessibilityTreeView,
             StyleMessagesTreeView}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint& at) { ResultsPopupMenu->popup(view->viewport()->mapToGlobal(at)); });
        copyResultsOnCtrlC(view);
    }
    placeSharedResultsPopupItems();
}

void TZorpQEForm::copyResultsOnCtrlC(QWidget* view)
{
    view->installEventFilter(new CopyKeyFilter(this, view));
}

void TZorpQEForm::placeSharedResultsPopupItems()
{
    constexpr int count = static_cast<int>(std::size(sharedItems));
    auto find = [this](const SharedItem& shared) -> QAction* {
        const QString name = QString::fromLatin1(shared.name);
        if (QMenu* menu = findChild<QMenu*>(name)) return menu->menuAction();
        return findChild<QAction*>(name);
    };
    auto placed = [this](QAction* action) { return action && ResultsPopupMenu->actions().contains(action); };
    for (int i = 0; i < count; ++i) {
        QAction* action = find(sharedItems[i]);
        if (!action || placed(action)) continue;
        const int section = sharedItems[i].section;
        QAction* before = nullptr;
        for (int j = i + 1; j < count && !before && sharedItems[j].section == section; ++j)
            if (QAction* next = find(sharedItems[j]); placed(next)) before = next;
        if (!before && sectionEnds[section])
            before = ResultsPopupMenu->findChild<QAction*>(QString::fromLatin1(sectionEnds[section]));
        ResultsPopupMenu->insertAction(before, action);
    }
}

int TZorpQEForm::RemoveLeadingSeparators(QMenu* menu, int flags)
{
    if (!menu || !(flags & 1)) return 0;
    while (!menu->actions().isEmpty() && menu->actions().first()->isSeparator()) {
        QAction* separator = menu->actions().first();
        menu->removeAction(separator);
        if (separator->parent() == menu) delete separator;
    }
    return 0;
}

void TZorpQEForm::addResultsPopupLinkItems(const void* link)
{
    QMenu* menu = ResultsPopupMenu;
    QAction* top = menu->actions().isEmpty() ? nullptr : menu->actions().first();
    auto add = [&](const char* caption, const char* hint) {
        auto* action = new QAction(QString::fromUtf8(caption), menu);
        action->setStatusTip(QString::fromUtf8(hint));
        action->setData(QVariant::fromValue(const_cast<void*>(link)));
        menu->insertAction(top, action);
        resultsPopupLinkItems.push_back(action);
        return action;
    };
    QAction* copyLink = add("Copy Li&nk to Clipboard", "Copy the absolute URL of the selected link to the clipboard.");
    connect(copyLink, &QAction::triggered, this, &TZorpQEForm::ResultsPopupCopyLinkToClipboardClick);
    auto* separator = new QAction(menu);
    separator->setSeparator(true);
    menu->insertAction(top, separator);
}

void TZorpQEForm::ResultsPopupMenuPopup()
{
    placeSharedResultsPopupItems();
    // 1-2.
    UpdateLinkCheckButtons();
    fileinfoclass* current = getCurrentFileInfo();
    if (currentEditView) {
        const bool blank = isDocumentBlank(EditDocument::ofView(currentEditView));
        ResultsPopupValidateHTML->menuAction()->setEnabled(!blank);
        ResultsPopupValidateWithWizard->setEnabled(!blank);
    }
    // 3-4.
    ResultsPopupMessageOptions->menuAction()->setVisible(false);
    ResultsPopupMessageOptionsSeparatorItem->setVisible(false);
    for (QAction* action : resultsPopupLinkItems) delete action;
    resultsPopupLinkItems.clear();
    RemoveLeadingSeparators(ResultsPopupMenu, 1);
    // 5.
    const bool hasResult = current && current->resultHandle >= 0;
    if (QAction* clear = findChild<QAction*>(QStringLiteral("ResultsListClear"))) clear->setEnabled(hasResult);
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

int TZorpQEForm::ExportResults(QObject*, int flags)
{
    fileinfoclass* current = getCurrentFileInfo();
    if (!current) return -1;
    if (flags & ExportLinksText) return ExportLinks(flags);
    if (flags & ExportSelectedMessage) {
        current->exportMessages(1 | 8);
        return 0;
    }
    if (!(flags & ExportMessagesAsText)) return 0;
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
