/*
 * Turns the rows of mainMenuTable() into actions, menus, toolbars and drop-down buttons, in two
 * passes. createRow makes the objects that stand on their own and files them by name, then
 * placeRow puts them into their parents and resolves what refers to another row. bindFields
 * finally copies the results into the window's fields. Afterwards the name maps answer lookups,
 * while the sets connected and disabledForGood decide whether setEnabled may switch an item on.
 * The same connected set feeds windowKeys and releaseWindowKeys, which take the window's shortcuts
 * away from an editor view.
 */
#include "mainwindow/menutree.h"

#include "mainwindow/dropdownmenu.h"
#include "mainwindow/editoricons.h"
#include "mainwindow/menucommand.h"
#include "mainwindow/menutable.h"
#include "mainwindow/zorpqeform.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>

#include <QActionGroup>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {

QString textOf(const char* text)
{
    // Null becomes an empty string, so optional columns of a row can be converted without a test
    // of their own.
    return text ? QString::fromUtf8(text) : QString();
}

// A caption as plain text: without its accelerator mark and trailing dots.
QString plainCaption(const char* caption)
{
    QString text = textOf(caption);
    // Doubled marks are parked as \x01 first, or removing the single ones would take them too:
    // "Save && &Close..." becomes "Save & Close".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    if (text.endsWith(QStringLiteral("..."))) text.chop(3);
    return text;
}

// A hint as the status line shows it: its quotes written as "&quot;" are quotes.
QString hintText(const char* hint)
{
    return textOf(hint).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
}

// The keys the editor views keep until the window's command for them is
// connected: their own binding does the same job meanwhile.
constexpr const char* editorKeysUntilConnected[] = {
    "Ctrl+Z", "Ctrl+Y", "Ctrl+X", "Ctrl+C", "Ctrl+V", "Ctrl+A", "Shift+Del", "Ctrl+Shift+Del", "Shift+Return",
};

bool editorKeepsKey(const QKeySequence& key)
{
    // Parsed sequences are compared, not their spelling, and the whole sequence must match: a
    // two-step key that merely starts with Ctrl+Z is not kept.
    for (const char* kept : editorKeysUntilConnected)
        if (QKeySequence::fromString(QString::fromLatin1(kept), QKeySequence::PortableText) == key) return true;
    return false;
}

} // namespace

// All rows are created before one is placed, so a row may name a menu or source that stands later
// in the table. The fields come last, because placing still adds entries to the maps (twins, named
// separators, a button's own menu).
MenuTree::MenuTree(TZorpQEForm& form) : window(form)
{
    const auto table = mainMenuTable();
    for (std::span<const MenuRow> part : table)
        for (const MenuRow& row : part) createRow(row);
    for (std::span<const MenuRow> part : table)
        for (const MenuRow& row : part) placeRow(row);
    bindFields();
}

// Deletes none of the widgets or actions: they have the window or a toolbar as parent. The
// connected lambdas reach the window through this object, so it must live as long as its items can
// be triggered.
MenuTree::~MenuTree() = default;

// First pass: makes what the row can have without looking at others. Twins, separators and
// drop-downs with a source leave here without an action and get theirs in placeRow.
void MenuTree::createRow(const MenuRow& row)
{
    // Only the row's address is kept, so the table's storage must outlive this object. With a
    // repeated name the later row wins.
    if (row.name) rows[textOf(row.name)] = &row;
    const QString name = textOf(row.name);
    auto command = [&](QObject* parent) {
        auto* action = new MenuCommand(textOf(row.caption), parent);
        action->setObjectName(name);
        return action;
    };
    QAction* made = nullptr;
    switch (row.kind) {
    case MenuRowKind::TopMenu:
    case MenuRowKind::Menu:
    case MenuRowKind::Popup: {
        auto* menu = new DropDownMenu(&window);
        menu->setObjectName(name);
        menu->setTitle(textOf(row.caption));
        menus[name] = menu;
        made = menu->menuAction();
        made->setObjectName(name);
        if (row.handler && (row.flags & MenuFlag::Clickable)) {
            // A submenu whose item runs a command of its own when clicked.
            DropDownMenu::makeClickable(made);
            connected.insert(made);
            QObject::connect(made, &QAction::triggered, &window,
                             [this, handler = row.handler, made] { handler(window, made); });
        } else if (row.handler) {
            // Runs each time the menu is about to open, so the handler can still change its items.
            // Such a menu isn't entered in connected; setEnabled lets it through because its item
            // has a menu.
            QObject::connect(menu, &QMenu::aboutToShow, &window,
                             [this, handler = row.handler, made] { handler(window, made); });
        }
        break;
    }
    case MenuRowKind::ToolBar: {
        auto* bar = new QToolBar(textOf(row.caption), &window);
        bar->setObjectName(name);
        toolBars[name] = bar;
        return;
    }
    case MenuRowKind::Item:
    case MenuRowKind::Link:
    case MenuRowKind::WindowItem: made = command(&window); break;
    case MenuRowKind::DropDown:
        // With a source the button shares that row's action, looked up in placeRow; without one it
        // needs a command of its own.
        if (!row.source) made = command(&window);
        break;
    case MenuRowKind::Twin:
    case MenuRowKind::Separator: return;
    }
    if (!made) return;
    actions[name] = made;
    const bool isMenu = row.kind == MenuRowKind::TopMenu || row.kind == MenuRowKind::Menu || row.kind == MenuRowKind::Popup;
    made->setStatusTip(row.hint ? hintText(row.hint) : plainCaption(row.caption));
    // Image and tag count from 0, so a negative value means the row has none.
    if (row.image >= 0) made->setIcon(editorIcon(row.image));
    if (row.tag >= 0) made->setData(row.tag);
    if (row.flags & MenuFlag::Checkable) made->setCheckable(true);
    // A hidden toolbar button stays off its bar instead: Qt disables a hidden
    // action, and the button's command still runs from elsewhere.
    const bool onToolBar = row.parent && toolBars.count(textOf(row.parent));
    // toolBars fills during this same pass, so a toolbar's row must come before the rows of its
    // buttons for the test above to find it.
    if ((row.flags & MenuFlag::Hidden) && !onToolBar) made->setVisible(false);
    if (row.key) {
        const QKeySequence key = QKeySequence::fromString(textOf(row.key), QKeySequence::PortableText);
        if (row.flags & (MenuFlag::KeyShown | MenuFlag::ViewKey)) {
            // Shown beside the caption, never grabbed.
            if (!isMenu) made->setText(made->text() + u'\t' + key.toString(QKeySequence::NativeText));
        } else {
            made->setShortcut(key);
            // The window carries every key, so that it works while its menu
            // is hidden or is a context menu.
            window.addAction(made);
        }
    }
    // It sits in no menu or bar, so the window itself must carry it, even when the row gives no
    // key.
    if (row.kind == MenuRowKind::WindowItem) window.addAction(made);
    if (!isMenu && row.handler) {
        connected.insert(made);
        QObject::connect(made, &QAction::triggered, &window, [this, handler = row.handler, made] { handler(window, made); });
    }
    if (row.flags & MenuFlag::Disabled) disabledForGood.insert(made);
    // An item that shows another menu's items opens them without a command of its own.
    const bool opensMenu = isMenu || (row.kind == MenuRowKind::Link && row.shows);
    // An item without a handler starts disabled, as a click would do nothing. Menus and links with
    // a shown menu are exempt, since opening is their job.
    if ((row.flags & MenuFlag::Disabled) || (!opensMenu && !row.handler)) made->setEnabled(false);
}

// Finds the menu that a parent name stands for, or null, upon which placeRow tries a toolbar. For
// a drop-down button the first child makes the menu and files it under the button's name, so later
// children find it at once. The button's row must therefore be placed before its children.
QMenu* MenuTree::containerMenu(const char* name)
{
    const QString key = textOf(name);
    if (auto found = menus.find(key); found != menus.end()) return found->second;
    // A drop-down button's own menu, made for its first item.
    auto button = buttons.find(key);
    if (button == buttons.end()) return nullptr;
    auto* menu = new DropDownMenu(&window);
    menu->setObjectName(key + QStringLiteral("Menu"));
    menus[key] = menu;
    button->second->setMenu(menu);
    // The arrow opens the menu while the rest of the button still runs its default action.
    button->second->setPopupMode(QToolButton::MenuButtonPopup);
    return menu;
}

// Second pass: rows are appended in table order, which thus is the order seen on screen. A row
// without a known parent is placed nowhere but can still be found by name.
void MenuTree::placeRow(const MenuRow& row)
{
    const QString name = textOf(row.name);
    QMenu* parentMenu = row.parent ? containerMenu(row.parent) : nullptr;
    QToolBar* parentBar = nullptr;
    if (row.parent && !parentMenu) parentBar = toolBar(row.parent);
    auto place = [&](QAction* action) {
        if (parentMenu) parentMenu->addAction(action);
        else if (parentBar) parentBar->addAction(action);
    };
    switch (row.kind) {
    case MenuRowKind::TopMenu: window.menuBar()->addAction(actions[name]); break;
    case MenuRowKind::Menu:
    case MenuRowKind::Item:
        if (!(parentBar && (row.flags & MenuFlag::Hidden))) place(actions[name]);
        break;
    case MenuRowKind::Popup:
    case MenuRowKind::ToolBar:
    case MenuRowKind::WindowItem: break;
    case MenuRowKind::Separator: {
        QAction* separator = parentMenu ? parentMenu->addSeparator() : parentBar ? parentBar->addSeparator() : nullptr;
        // Only a named separator is recorded, so that action() can find it later.
        if (separator && row.name) {
            separator->setObjectName(name);
            actions[name] = separator;
        }
        break;
    }
    case MenuRowKind::Twin: {
        // A source that is itself a twin is found only if it was placed earlier. With no source
        // found the row is dropped and action() gives null for its name.
        QAction* shared = action(row.source);
        if (!shared) break;
        actions[name] = shared;
        // Both places show one QAction, so its enabled and checked state, and this tool tip, hold
        // for both.
        place(shared);
        // A button's caption is its tool tip.
        if (parentBar) shared->setToolTip(textOf(row.caption));
        break;
    }
    case MenuRowKind::Link: {
        QAction* item = actions[name];
        QMenu* shown = menu(row.shows);
        // The shown menu takes this item as its own for a while; its fields
        // and the tree name it by its own item, so nothing reads it back.
        if (shown) item->setMenu(shown);
        if (row.flags & MenuFlag::Clickable) DropDownMenu::makeClickable(item);
        place(item);
        break;
    }
    case MenuRowKind::DropDown: {
        QAction* command = row.source ? action(row.source) : actions[name];
        // The button exists only on a toolbar; under another parent the row makes none.
        if (!command || !parentBar) break;
        if (row.source) {
            actions[name] = command;
            command->setToolTip(textOf(row.caption));
        }
        auto* button = new QToolButton(parentBar);
        button->setObjectName(name);
        button->setDefaultAction(command);
        button->setAutoRaise(true);
        buttons[name] = button;
        parentBar->addWidget(button);
        if (row.shows) {
            if (QMenu* shown = menu(row.shows)) {
                button->setMenu(shown);
                button->setPopupMode(QToolButton::MenuButtonPopup);
            }
        }
        break;
    }
    }
    // Popups are left out: their own item is placed nowhere by this pass.
    if (row.kind == MenuRowKind::TopMenu || row.kind == MenuRowKind::Menu) {
        // A menu's item opens it wherever it shows; its state belongs to the item.
        if (QAction* item = actions[name]) {
            if (row.flags & MenuFlag::Hidden) item->setVisible(false);
            if (row.flags & MenuFlag::Disabled) {
                item->setEnabled(false);
                disabledForGood.insert(item);
            }
        }
    }
    // Radio items of one menu exclude each other (none checked is allowed).
    if ((row.flags & MenuFlag::Radio) && parentMenu) {
        // The group is a direct child of the menu: the first radio row makes it and later ones
        // join it, so each menu has at most one from here.
        auto* group = parentMenu->findChild<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly);
        if (!group) {
            group = new QActionGroup(parentMenu);
            group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
        }
        group->addAction(actions[name]);
    }
}

// A name that isn't found writes null into the field, so code using it must allow for that.
void MenuTree::bindFields()
{
    for (std::span<const MenuRow> part : mainMenuTable()) {
        for (const MenuRow& row : part) {
            if (row.actionField) window.*row.actionField = action(row.name);
            if (row.menuField) window.*row.menuField = menu(row.name);
        }
    }
}

QAction* MenuTree::action(const char* name) const
{
    // Uses find, as indexing would add an empty entry for each unknown name.
    auto found = actions.find(textOf(name));
    return found == actions.end() ? nullptr : found->second;
}

QMenu* MenuTree::menu(const char* name) const
{
    auto found = menus.find(textOf(name));
    return found == menus.end() ? nullptr : found->second;
}

QToolBar* MenuTree::toolBar(const char* name) const
{
    auto found = toolBars.find(textOf(name));
    return found == toolBars.end() ? nullptr : found->second;
}

QToolButton* MenuTree::toolButton(const char* name) const
{
    auto found = buttons.find(textOf(name));
    return found == buttons.end() ? nullptr : found->second;
}

const MenuRow* MenuTree::row(const char* name) const
{
    auto found = rows.find(textOf(name));
    return found == rows.end() ? nullptr : found->second;
}

bool MenuTree::isConnected(const QAction* item) const
{
    return connected.count(item) > 0;
}

void MenuTree::markConnected(QAction* item)
{
    connected.insert(item);
}

// Call it before the item is deleted: the sets hold bare addresses, and a new action at the same
// address would inherit the old one's standing.
void MenuTree::forget(QAction* item)
{
    connected.erase(item);
    disabledForGood.erase(item);
}

void MenuTree::setEnabled(QAction* item, bool enabled) const
{
    if (!item) return;
    const bool isMenuItem = item->menu() != nullptr;
    // Asking to enable a row without handler or menu ends up disabling it; a request to disable
    // passes unchanged. Being disabled for good outweighs both a command and a menu.
    if (enabled && (disabledForGood.count(item) || (!isMenuItem && !isConnected(item)))) enabled = false;
    item->setEnabled(enabled);
}

void MenuTree::setKey(QAction* item, const QKeySequence& key) const
{
    if (!item) return;
    item->setShortcut(key);
    if (!key.isEmpty()) window.addAction(item);
}

void MenuTree::setEnabled(const char* name, bool enabled) const
{
    setEnabled(action(name), enabled);
}

// Worked out afresh at each call. If two actions share Ctrl+Z and one is connected, the key is
// listed, since the test is made per action.
QList<QKeySequence> MenuTree::windowKeys() const
{
    QList<QKeySequence> keys;
    for (const QAction* item : window.findChildren<QAction*>()) {
        const QKeySequence key = item->shortcut();
        if (key.isEmpty() || keys.contains(key)) continue;
        if (!isConnected(item) && editorKeepsKey(key)) continue;
        keys.append(key);
    }
    return keys;
}

void MenuTree::releaseWindowKeys(QsciScintilla* view) const
{
    if (!view) return;
    QsciCommandSet* commands = view->standardCommands();
    for (const QKeySequence& key : windowKeys()) {
        // Only the first step of a key is compared, because a Scintilla binding is a single
        // combination.
        const int combined = key[0].toCombined();
        // Several editor commands may hold the same key, so it is looked up again after each one
        // is cleared. The break prevents an endless loop should the found command have the key in
        // neither slot.
        while (QsciCommand* bound = commands->boundTo(combined)) {
            const bool primary = bound->key() == combined;
            const bool alternate = bound->alternateKey() == combined;
            if (!primary && !alternate) break;
            if (primary) bound->setKey(0);
            if (alternate) bound->setAlternateKey(0);
        }
    }
}
