#pragma once
// DockLayout: the main window's dock hosts kept to the docking rules. The
// window itself holds the menu bar and the top toolbars (EditorMenuBarDock);
// the editor host (EditorsAndWBPanel) rings the editor pages with its four
// areas and its left toolbar area; the results host rings the results pages
// with its left and right areas. Each bar may be dragged among the areas of
// its own host that take it, and may float; a panel gets its default docked
// size when it first shows docked and when the user docks it. Owned by the
// window.

#include "mainwindow/dockingrules.h"

#include <QObject>

#include <set>
#include <vector>

class QDockWidget;
class QMainWindow;
class QToolBar;
class TZorpQEForm;

class DockLayout : public QObject {
public:
    explicit DockLayout(TZorpQEForm& window);

    // The window, the editor host and the results host.
    std::vector<QMainWindow*> hosts() const;
    // Every dockable panel of the hosts, docked or floating.
    std::vector<QDockWidget*> panels() const;
    // The host a panel belongs to, or null.
    QMainWindow* hostOf(const QDockWidget* panel) const;
    // The dock that an area of a host stands for; false when there is none.
    bool dockOf(const QMainWindow* host, Qt::DockWidgetArea area, Dock& dock) const;
    DockAreaSizes sizes() const;
    // The areas of its host whose docks take the panel.
    Qt::DockWidgetAreas allowedAreas(const QDockWidget* panel, const QMainWindow* host) const;
    // Every bar and panel allowed the areas the rules give it; a panel that
    // is new to the hosts is watched from now on.
    void applyRules();
    // Places the panel in the area of the host, when the dock there takes it.
    bool place(QDockWidget* panel, QMainWindow* host, Qt::DockWidgetArea area);
    // Allow Drag and Disallow Drag: the top dock's toolbars movable or not.
    void allowDrag(bool allow);
    // While a layout is restored, panels get no default size.
    bool restoring = false;
    // The panel keeps the size it has (a restored layout's): its first show
    // gives it no default size.
    void keepSize(QDockWidget* panel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QDockWidget* panel);
    void panelDocked(QDockWidget* panel);
    void giveDefaultSize(QDockWidget* panel);
    // The first show of a panel, once the window shows and has laid it out.
    void sizeOnFirstShow(QDockWidget* panel);

    TZorpQEForm& w;
    std::vector<QDockWidget*> watched;
    std::set<const QDockWidget*> sized;
};
