/*
 * Keeps the lists of recently used files and folders and turns them into menus. Both lists live in
 * the interface settings, are read from and written to the registry here, and grow when a file is
 * added, its folder going into the second list. Menu items carry their path as data, and the click
 * handlers take it from there to open, or save to, the place. Changes to the file list rebuild its
 * two menus at once, while the folder menus are built only by their own two methods.
 */
#include "mainwindow/recentlists.h"

#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "foundation/jkregistryexw.h"
#include "foundation/stringarraystorew.h"
#include "foundation_qt/qtext.h"
#include "mainwindow/addnewfiletabparmclass.h"
#include "mainwindow/editoricons.h"
#include "mainwindow/menucommand.h"
#include "mainwindow/menutree.h"
#include "mainwindow/zorpqeform.h"
#include "app/taskmessagebox.h"
#include "platform/taskdialog/taskdialogrequest.h"

#include <QMenu>

namespace {

constexpr const char16_t* RecentFilesRegistryKey = u"Software\\Morvane\\Zorp v4\\Editor\\Reopen";
constexpr const char16_t* RecentFoldersRegistryKey = u"Software\\Morvane\\Zorp v4\\Editor\\ReopenFolders";
// The list's newest entry first; paths differing in case are different files.
constexpr unsigned AddFlags = StringArrayStoreW::RemoveEqual | StringArrayStoreW::CaseSensitive;
// The Open button's drop-down keeps its link to the folders' menu and a separator.
constexpr int OpenButtonOwnItems = 2;

// Qt takes a single "&" in a caption as the mark of a shortcut key, so it is doubled: "R&D.txt"
// becomes "R&&D.txt" and shows as written.
QString menuCaption(const QString& text)
{
    QString caption = text;
    caption.replace(u'&', QStringLiteral("&&"));
    return caption;
}

// Reads the item's data, not its caption, in which "&" is doubled. A null item gives an empty
// path.
QString pathOf(const QAction* item)
{
    return item ? item->data().toString() : QString();
}

} // namespace

RecentLists::RecentLists(TZorpQEForm& window) : w(window) {}

StringArrayStoreW& RecentLists::files() const
{
    return prg->interfaceSettings->recentFiles;
}

StringArrayStoreW& RecentLists::folders() const
{
    return prg->interfaceSettings->recentFolders;
}

// Without a registry the lists stay as they are, but the menus are still built from them.
void RecentLists::load()
{
    JkRegistryExW* registry = prg->folders.registry.get();
    if (registry) {
        files().loadFromRegistry(registry, registry::Root::CurrentUser, RecentFilesRegistryKey, MaxEntries, 0);
        folders().loadFromRegistry(registry, registry::Root::CurrentUser, RecentFoldersRegistryKey, MaxEntries, 0);
    }
    BuildRecentFilesMenu();
}

bool RecentLists::save(bool keepOpen)
{
    JkRegistryExW* registry = prg->folders.registry.get();
    if (!registry) return false;
    const unsigned flags = keepOpen ? 2u : 0u;
    const bool filesSaved =
        files().saveToRegistry(registry, registry::Root::CurrentUser, RecentFilesRegistryKey, MaxEntries, flags);
    // Saved even when the file list failed, so one failure doesn't cost both lists; the result is
    // true only if both succeeded.
    const bool foldersSaved =
        folders().saveToRegistry(registry, registry::Root::CurrentUser, RecentFoldersRegistryKey, MaxEntries, flags);
    return filesSaved && foldersSaved;
}

// Adds the file, rebuilds its menus, then adds the folder the file lies in. A null or empty path
// changes nothing.
void RecentLists::AddToRecentFiles(const char16_t* path, int codePage, bool)
{
    if (!path || !*path) return;
    int index = -1;
    // The code page goes into integer slot 0 of the entry, where RecentFileItemClick reads it
    // back. A code page of 0 or less is not stored.
    if (files().addStringEx2(path, StringArrayStoreW::WideText, &index, AddFlags) == 1 && index >= 0 && codePage > 0)
        files().setIntAt(static_cast<unsigned>(index), 0, codePage);
    BuildRecentFilesMenu();
    StrStoreW folder(path);
    // Cuts the file name off the path; when nothing is left there is no folder to remember.
    folder.removeLastPathComponent(1);
    if (!folder.isEmpty()) folders().addStringEx2(&folder, StringArrayStoreW::StoreText, nullptr, AddFlags);
}

bool RecentLists::isRecentFile(const char16_t* name) const
{
    return name && files().indexOfString(name, 1 | 4) >= 0;
}

void RecentLists::removeRecentFile(const char16_t* name)
{
    const int index = name ? files().indexOfString(name, 1 | 4) : -1;
    // A null or unknown name ends here, without rebuilding the menus.
    if (index < 0) return;
    files().deleteAt(static_cast<unsigned>(index));
    BuildRecentFilesMenu();
}

// Removes the items after the first `keep`. It walks a copy of the action list, so removing from
// the menu doesn't disturb the loop.
void RecentLists::clearMenu(QMenu* menu, int keep)
{
    if (!menu) return;
    const QList<QAction*> items = menu->actions();
    for (int i = static_cast<int>(items.size()) - 1; i >= keep; --i) {
        w.menuTree->forget(items[i]);
        menu->removeAction(items[i]);
        // removeAction only detaches. Items created with this menu as parent are deleted as well;
        // an action owned elsewhere is left to its owner.
        if (items[i]->parent() == menu) delete items[i];
    }
}

// The menu becomes the item's parent, which is what lets clearMenu delete it later. A negative
// image means no icon.
QAction* RecentLists::addItem(QMenu* menu, const QString& caption, const QString& hint, int image)
{
    auto* item = new MenuCommand(menuCaption(caption), menu);
    item->setStatusTip(hint);
    if (image >= 0) item->setIcon(editorIcon(image));
    w.menuTree->markConnected(item);
    menu->addAction(item);
    return item;
}

void RecentLists::addClearItems(QMenu* menu, const char* hint, void (RecentLists::*handler)())
{
    menu->addSeparator();
    // The handler passed in also decides the caption, so the two can't disagree.
    const bool files = handler == &RecentLists::ClearRecentFilesClick;
    QAction* clear = addItem(menu, QString(), QString::fromUtf8(hint), EditorImage::Clear);
    // The command's own caption: its "&" is meant.
    clear->setText(files ? QStringLiteral("Clear Recent Files List") : QStringLiteral("Clear Recent Folders List"));
    connect(clear, &QAction::triggered, this, handler);
}

// Fills both the submenu and the Open button's menu from the same list. Three recent files give
// five new items in each, counting the separator and the clear command; the button's menu then has
// seven with its own two. Returns 0 if either menu is missing, though the other is still filled.
int RecentLists::BuildRecentFilesMenu()
{
    QMenu* recent = w.menuTree->menu("FileRecentFiles");
    QMenu* button = w.menuTree->menu("FileOpenBtn");
    int result = 1;
    for (const auto& [menu, keep] : {std::pair{recent, 0}, std::pair{button, OpenButtonOwnItems}}) {
        if (!menu) {
            result = 0;
            continue;
        }
        clearMenu(menu, keep);
        int added = 0;
        for (unsigned i = 0; i < files().getCount() && i < MaxEntries; ++i) {
            const StringArrayStoreObject* entry = files().getPointer(i);
            if (!entry) continue;
            const QString path = toQString(entry->view());
            QAction* item = addItem(menu, path, QStringLiteral("Open \"") + path + QStringLiteral("\"."), -1);
            // The unchanged path, for the click handler to look up in the list.
            item->setData(path);
            connect(item, &QAction::triggered, this, [this, item] { RecentFileItemClick(item); });
            ++added;
        }
        // An empty list gets neither separator nor clear command.
        if (added > 0) addClearItems(menu, "Clear all entries in the recent files list.", &RecentLists::ClearRecentFilesClick);
    }
    return result;
}

// Shared by the two folder menus, which differ in hint text and click handler. It sorts a copy
// without regard to case, so the stored list keeps its own order, newest first.
void RecentLists::buildFolderMenu(QMenu* menu, const char16_t* hintStart, void (RecentLists::*handler)(QAction*))
{
    if (!menu) return;
    StringArrayStoreW sorted;
    sorted.maxCount = folders().maxCount;
    sorted.copyFrom(folders(), &StringArrayStoreObject::clone);
    sorted.compact(1);
    sorted.sortArray(&StringArrayStoreW::compareNoCase);
    clearMenu(menu, 0);
    int added = 0;
    for (unsigned i = 0; i < sorted.getCount() && i < MaxEntries; ++i) {
        const StringArrayStoreObject* entry = sorted.getPointer(i);
        if (!entry) continue;
        const QString folder = toQString(entry->view());
        // hintStart ends with an opening quote, closed here: Open from folder "/home/a".
        QAction* item = addItem(menu, folder, toQString(std::u16string_view(hintStart)) + folder + QStringLiteral("\"."), -1);
        item->setData(folder);
        // The handler is a pointer to a member taking the item, so a lambda supplies the item that
        // triggered() doesn't pass.
        connect(item, &QAction::triggered, this, [this, item, handler] { (this->*handler)(item); });
        ++added;
    }
    if (added > 0)
        addClearItems(menu, "Clear all entries in the recent folders list.", &RecentLists::ClearRecentFoldersClick);
}

void RecentLists::BuildRecentFoldersMenu()
{
    buildFolderMenu(w.menuTree->menu("FileOpenFromRecentFolder"), u"Open from folder \"",
                    &RecentLists::RecentFolderItemClick);
}

void RecentLists::BuildSaveToRecentFolderMenu()
{
    buildFolderMenu(w.menuTree->menu("FileSaveAsToRecentFolder"), u"Save to folder \"",
                    &RecentLists::SaveToRecentFolderItemClick);
}

// Looks the path up again instead of trusting an index from when the menu was built; a path no
// longer in the list does nothing.
void RecentLists::RecentFileItemClick(QAction* item)
{
    const QString path = pathOf(item);
    const std::u16string name(viewOf(path));
    const int index = path.isEmpty() ? -1 : files().indexOfString(name.c_str(), 1 | 4);
    if (index < 0) return;
    const int slot = files().getIntAt(static_cast<unsigned>(index), 0);
    // A stored code page such as 1252 is passed on as it is; 0 or less becomes -1, so no code page
    // is named.
    const int encoding = slot > 0 ? slot : -1;
    // With Shift the file goes through OpenFiles with the encoding flag; otherwise it is opened
    // straight into a tab.
    if (shiftHeldBeyondCommandKey()) {
        w.OpenFiles(item, nullptr, name.c_str(), encoding,
                    TZorpQEForm::OpenWithEncoding | TZorpQEForm::OpenFromRecentList);
        return;
    }
    AddNewFileTabParmClass parm;
    parm.name = name.c_str();
    parm.encoding = encoding;
    // This flag is set only on the direct route.
    parm.flags = AddNewFileTabParmClass::OfferRemoveFromList;
    w.AddNewFileTab(&parm);
}

void RecentLists::RecentFolderItemClick(QAction* item)
{
    // The text is copied within this statement, because the QString that pathOf returns is gone at
    // its end.
    const std::u16string folder(viewOf(pathOf(item)));
    w.OpenFiles(item, folder.c_str(), nullptr, -1, 0);
}

void RecentLists::SaveToRecentFolderItemClick(QAction* item)
{
    const std::u16string folder(viewOf(pathOf(item)));
    w.SaveTabAtIndex(nullptr, -1, folder.c_str(), TZorpQEForm::SaveAs);
}

// Any answer but Yes counts as a refusal and is told on the status line. Both clear commands ask
// here before they touch a list.
bool RecentLists::askToClear(const char16_t* text)
{
    if (TaskMessageBox(&w, text, u"Zorp: Clear List?", 0x10024, u"Are you sure?", nullptr) == TaskButton::Yes)
        return true;
    w.ShowStatusText(u"Clear cancelled.", MainWindowServices::StatusGreen);
    return false;
}

void RecentLists::ClearRecentFilesClick()
{
    if (!askToClear(u"Are you sure you want to clear the recent files list?")) return;
    files().clearArray();
    // The menus are rebuilt from the emptied list, which also takes away the clear command. The
    // registry is written by save(), not here.
    BuildRecentFilesMenu();
    w.ShowStatusText(u"Recent files list cleared.", MainWindowServices::StatusGreen);
}

void RecentLists::ClearRecentFoldersClick()
{
    if (!askToClear(u"Are you sure you want to clear the recent folder list?")) return;
    // No menu is rebuilt here; the two folder menus read the list afresh the next time they are
    // built.
    folders().clearArray();
    w.ShowStatusText(u"Recent folder list cleared.", MainWindowServices::StatusGreen);
}
