#pragma once
// RecentLists: the recent-files and recent-folders lists of the interface
// settings and the menus that show them. The files' menu stands in two places
// (Open Recent File and the Open button's drop-down) and is rebuilt whenever
// the list changes; the two folder menus are built each time they open, from
// a copy sorted without case (the stored list keeps the newest first).
//
// File names compare with case: on this system "a.txt" and "A.txt" are two
// files, so they are two entries. An item's path rides in its data; the
// caption only shows it ("&" doubled).

#include <QObject>

class JkRegistryExW;
class QAction;
class QMenu;
class StringArrayStoreW;
class TZorpQEForm;

class RecentLists : public QObject {
public:
    static constexpr int MaxEntries = 15;

    explicit RecentLists(TZorpQEForm& window);

    // Both lists from the registry, then the files' menu.
    void load();
    // Both lists into the registry; keepOpen leaves the key open for the
    // caller's further writes. False when a list could not be written.
    bool save(bool keepOpen);

    // The file at the top of the files' list (its code page kept with it when
    // positive), its folder at the top of the folders' list. The byte order
    // mark is not kept.
    void AddToRecentFiles(const char16_t* path, int codePage, bool preamble);
    // 1, or 0 when an item could not be made.
    int BuildRecentFilesMenu();
    void BuildRecentFoldersMenu();
    void BuildSaveToRecentFolderMenu();

    void RecentFileItemClick(QAction* item);
    void RecentFolderItemClick(QAction* item);
    void SaveToRecentFolderItemClick(QAction* item);
    void ClearRecentFilesClick();
    void ClearRecentFoldersClick();

    // The open-failure question's "&Remove from List": whether the name is
    // on the files' list, and its removal (the menu follows).
    bool isRecentFile(const char16_t* name) const;
    void removeRecentFile(const char16_t* name);

private:
    // The run-time items of a menu go; the first `keep` items stay.
    void clearMenu(QMenu* menu, int keep);
    QAction* addItem(QMenu* menu, const QString& caption, const QString& hint, int image);
    void buildFolderMenu(QMenu* menu, const char16_t* hintStart, void (RecentLists::*handler)(QAction*));
    void addClearItems(QMenu* menu, const char* hint, void (RecentLists::*handler)());
    bool askToClear(const char16_t* text);
    StringArrayStoreW& files() const;
    StringArrayStoreW& folders() const;

    TZorpQEForm& w;
};
