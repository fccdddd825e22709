#pragma once
// InserterBars: the main window's inserter toolbars. Each inserter of the
// run-time state shows as a toolbar holding a menu bar (its menus open on
// hover), built from its configuration file at its first show, kept while
// hidden and rebuilt by a reload. The bits of "TextInserterFlags" say which
// show; showing follows them at every idle pass and activation.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QToolBar;
class TZorpQEForm;
class inserterclass;

class InserterBars {
public:
    // Flags of updateAll.
    static constexpr int DefaultFiles = 0x1;
    static constexpr int ShowByBits = 0x2;
    static constexpr int OnlyDefaultFiles = 0x8;
    static constexpr int HideAll = 0x10;
    static constexpr int NoLayoutRefresh = 0x20;
    // Flags of update.
    static constexpr int Show = 0x1;          // show (built when needed) or hide by the bit
    static constexpr int Destroy = 0x4;       // the toolbar goes; the bits stay
    static constexpr int Hide = 0x10;
    // Flags of command.
    static constexpr int Edit = 0x1;
    static constexpr int Reload = 0x2;
    static constexpr int Close = 0x10;

    explicit InserterBars(TZorpQEForm& window);
    ~InserterBars();
    InserterBars(const InserterBars&) = delete;
    InserterBars& operator=(const InserterBars&) = delete;

    void updateAll(int flags);
    void update(inserterclass& inserter, int flags);
    // Always 0.
    int command(int32_t id, int flags);
    // An item of an inserter's menus (also run by Repeat Last).
    void itemClick(QAction* sender);
    // The hovered item's hint shows as its toolbar's title; null gives the caption back.
    void itemSelect(QToolBar* bar, QAction* item);
    // The toolbars go (the exit sequence, before the settings are saved).
    void destroyToolbars();
    // The inserter whose visible toolbar holds the item, or null.
    inserterclass* inserterOfItem(const QAction* item) const;
    // The window's saved state as the layout was loaded: a toolbar made later
    // takes its place from it.
    void setLoadedLayout(const QByteArray& windowState) { loadedLayout = windowState; }

private:
    QToolBar* buildToolbar(inserterclass& inserter);
    void placeToolbar(QToolBar* bar);
    void addToInsertersRow(QToolBar* bar);
    bool load(inserterclass& inserter);
    void reportLoadFailure(const inserterclass& inserter, const std::u16string& error);

    TZorpQEForm& window;
    QByteArray loadedLayout;
    // The window's state as a toolbar went, by the toolbar's name: rebuilt,
    // it comes back there.
    std::map<QString, QByteArray> placesOfDestroyed;
};
