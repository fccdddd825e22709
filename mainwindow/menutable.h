#pragma once
// The main window's command structure as one table: the menu bar with its
// menus, the toolbars, the popup menus and the commands that only keys reach.
// Each row names its item, the item holding it, its caption ("&" marks the
// accelerator), its key, its command, hint and image. The window's menu tree
// (MenuTree) is built from it, and the tests walk it.
//
// One command is one action: a toolbar button or popup item that runs the
// same command as a menu item shows that item's action (a twin row), so a key
// has one owner. A row without a command stands disabled until the issue that
// brings its command connects it; until then its key stays with the editor
// views.

#include <QtGlobal>

#include <cstdint>
#include <span>
#include <vector>

class QAction;
class QMenu;
class TZorpQEForm;

// What a row makes.
enum class MenuRowKind : uint8_t {
    TopMenu,     // a menu of the menu bar
    Menu,        // a submenu of its parent (a menu, popup or drop-down button)
    Popup,       // a context menu of its own
    ToolBar,     // a toolbar (caption: its title)
    Item,        // a command of its parent; in a toolbar, a button
    DropDown,    // a toolbar button with a menu: the command of `source` (or its own) and
                 // the menu `shows` (or the rows whose parent it is)
    Twin,        // the action of `source` shown in the parent too
    Link,        // an item of its own that shows the menu `shows` as its submenu
    Separator,
    WindowItem,  // a command of the window itself, in no menu: keys that no menu shows
};

// A row's command: the click of an item, or for a menu what it does when it opens.
using MenuHandler = void (*)(TZorpQEForm& window, QAction* item);

namespace MenuFlag {
inline constexpr unsigned Hidden = 0x1;
inline constexpr unsigned Disabled = 0x2;    // disabled for good
inline constexpr unsigned Checkable = 0x4;
inline constexpr unsigned Radio = 0x8;       // exclusive (none checked allowed) with its radio neighbours
inline constexpr unsigned KeyShown = 0x10;   // the key is another command's: shown, never grabbed
inline constexpr unsigned ViewKey = 0x20;    // the editor views handle the key themselves
inline constexpr unsigned Clickable = 0x40;  // a submenu item that runs its own command when clicked
inline constexpr unsigned Default = 0x80;    // shown as its menu's default item
} // namespace MenuFlag

struct MenuRow {
    MenuRowKind kind = MenuRowKind::Item;
    const char* name = nullptr;      // the component name (objectName)
    const char* parent = nullptr;    // the menu, popup, toolbar or drop-down button holding it
    const char* caption = nullptr;
    const char* key = nullptr;       // portable key text ("Ctrl+Shift+O"), or null
    MenuHandler handler = nullptr;
    const char* hint = nullptr;      // tool and status tip; null: taken from the caption
    int image = -1;                  // EditorImage index
    unsigned flags = 0;
    const char* source = nullptr;    // Twin, DropDown: the row whose action is shown
    const char* shows = nullptr;     // Link, DropDown: the menu shown
    int tag = -1;                    // the item's tag (its data), when it has one
    QAction* TZorpQEForm::*actionField = nullptr;   // the window's field that holds the action
    QMenu* TZorpQEForm::*menuField = nullptr;       // the window's field that holds the menu

    constexpr MenuRow withKey(const char* k) const { MenuRow r = *this; r.key = k; return r; }
    constexpr MenuRow withHint(const char* h) const { MenuRow r = *this; r.hint = h; return r; }
    constexpr MenuRow withImage(int i) const { MenuRow r = *this; r.image = i; return r; }
    constexpr MenuRow withFlags(unsigned f) const { MenuRow r = *this; r.flags |= f; return r; }
    constexpr MenuRow field(QAction* TZorpQEForm::*f) const { MenuRow r = *this; r.actionField = f; return r; }
    constexpr MenuRow field(QMenu* TZorpQEForm::*f) const { MenuRow r = *this; r.menuField = f; return r; }
    constexpr MenuRow showing(const char* menu) const { MenuRow r = *this; r.shows = menu; return r; }
    constexpr MenuRow withTag(int t) const { MenuRow r = *this; r.tag = t; return r; }
};

namespace menurows {

constexpr MenuRow topMenu(const char* name, const char* caption, MenuHandler popup = nullptr)
{
    return {MenuRowKind::TopMenu, name, nullptr, caption, nullptr, popup};
}
constexpr MenuRow menu(const char* name, const char* parent, const char* caption, MenuHandler popup = nullptr)
{
    return {MenuRowKind::Menu, name, parent, caption, nullptr, popup};
}
constexpr MenuRow popup(const char* name, MenuHandler popupHandler = nullptr)
{
    return {MenuRowKind::Popup, name, nullptr, nullptr, nullptr, popupHandler};
}
constexpr MenuRow toolBar(const char* name, const char* title)
{
    return {MenuRowKind::ToolBar, name, nullptr, title};
}
constexpr MenuRow item(const char* name, const char* parent, const char* caption, MenuHandler handler = nullptr)
{
    return {MenuRowKind::Item, name, parent, caption, nullptr, handler};
}
constexpr MenuRow dropDown(const char* name, const char* parent, const char* caption, MenuHandler handler = nullptr)
{
    return {MenuRowKind::DropDown, name, parent, caption, nullptr, handler};
}
// A drop-down button that runs the command of another row.
constexpr MenuRow dropDownOf(const char* name, const char* parent, const char* caption, const char* source)
{
    MenuRow r{MenuRowKind::DropDown, name, parent, caption};
    r.source = source;
    return r;
}
constexpr MenuRow twin(const char* name, const char* parent, const char* caption, const char* source)
{
    MenuRow r{MenuRowKind::Twin, name, parent, caption};
    r.source = source;
    return r;
}
constexpr MenuRow link(const char* name, const char* parent, const char* caption, const char* shows,
                       MenuHandler handler = nullptr)
{
    MenuRow r{MenuRowKind::Link, name, parent, caption, nullptr, handler};
    r.shows = shows;
    return r;
}
constexpr MenuRow separator(const char* parent, const char* name = nullptr)
{
    return {MenuRowKind::Separator, name, parent};
}
constexpr MenuRow windowItem(const char* name, const char* caption, const char* key, MenuHandler handler = nullptr)
{
    return {MenuRowKind::WindowItem, name, nullptr, caption, key, handler};
}

} // namespace menurows

// The window's command structure, in the order the tree is built: menus
// before the rows they hold, the rows of a menu in their order.
std::vector<std::span<const MenuRow>> mainMenuTable();

// The parts of the table, one per area.
std::span<const MenuRow> menuBarRows();          // File, Edit, Search, View
std::span<const MenuRow> tagsMenuRows();
std::span<const MenuRow> menuBarToolsRows();     // Drag and Drop, Tools, Validate, Options, Help, developer
std::span<const MenuRow> toolBarRows();
std::span<const MenuRow> popupRows();
std::span<const MenuRow> resultsPopupRows();
