#pragma once
// ShellPanels: the two file-browser panels "Shell 1" and "Shell 2". Each
// dock holds a folder tree over a filter box and a details list of the tree's
// folder. The tree and the list (views on file-system models) are made the
// first time their panel is visible after the window was built, so a hidden
// panel costs nothing; from then on they live as long as the window.
//
// A filter is "description (masks)": the masks between the first "(" and the
// closing ")" (";" between them) hide the files they do not match; folders
// always show. A double click opens the selected files as documents and
// enters a selected folder instead of opening it.

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

class QComboBox;
class QDockWidget;
class QFileSystemModel;
class QModelIndex;
class QSplitter;
class QTreeView;
class QWidget;
class StrStoreExW;
class StrStoreW;
class TZorpQEForm;
class interfaceclass;

class ShellPanels : public QObject {
public:
    // The dock panels exist already; their contents are made here (the trees
    // and lists wait for CreateShellPanels).
    explicit ShellPanels(TZorpQEForm& window);

    // The masks of a filter text as Qt reads them ("*.*" is every file), or
    // none when it has no "(" or its masks do not end with ")".
    static std::optional<QStringList> filterMasks(const QString& text);

    // The controls of each visible panel that has none yet.
    void CreateShellPanels();
    // Both filter boxes get the filter list, once per window; without flag
    // 0x1 the list is read again from the registry first.
    void LoadShellFileFilters(int flags);
    // Flag 0x1: panel 1's folder tree (null until made); else null.
    QTreeView* getShellTree(int flags) const;
    // The folder a tree shows, empty for none.
    static QString selectedFolder(const QTreeView* tree);

    // The trees and lists of the panels made so far refresh themselves when
    // a folder changes while the option says so.
    void applyRefreshOption();
    void ViewRefreshShellWindowsClick();
    void ShellListNewFolderClick();
    // The first X button with the focus in a panel: its tree goes up a
    // folder. True when it did.
    bool goUpOneFolder();
    // The exit's part: the lists' columns and the trees' folders into the settings.
    void storeSettings();

    // Panel 0 ("Shell 1") and panel 1 ("Shell 2").
    struct Panel {
        QDockWidget* dock = nullptr;
        const char16_t* caption = nullptr;
        StrStoreW interfaceclass::*folderSetting = nullptr;
        int32_t interfaceclass::*filterSetting = nullptr;
        StrStoreExW interfaceclass::*columnSetting = nullptr;
        int32_t interfaceclass::*treeHeightSetting = nullptr;
        QSplitter* splitter = nullptr;
        QWidget* treePlace = nullptr;
        QWidget* listPlace = nullptr;
        QComboBox* filterBox = nullptr;
        QTreeView* tree = nullptr;
        QTreeView* list = nullptr;
        QFileSystemModel* treeModel = nullptr;
        QFileSystemModel* listModel = nullptr;
        QStringList masks;
    };
    Panel& panel(int which) { return panels[static_cast<std::size_t>(which)]; }

    // The handlers each panel's controls are bound to.
    void ShellListFileFilterComboChange(Panel& p);
    void ShellListDblClickOpen(Panel& p);
    void ShellTreeChange(Panel& p);

private:
    void buildPanel(Panel& p, const char* treeName, const char* listName, const char* comboName);
    void CreateShellPanel(Panel& p);
    // New models under the views, showing the folder.
    void attachModels(Panel& p, const QString& folder);
    void showFolder(Panel& p, const QString& folder);
    void storeTreeHeight(Panel& p);
    bool listHasFocus(const Panel& p) const;

    TZorpQEForm& w;
    std::array<Panel, 2> panels;
    bool filtersLoaded = false;
};
