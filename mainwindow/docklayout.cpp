/*
 * Applies the docking rules to the live window. applyRules sets the allowed areas and hands new
 * panels to watch; from then on show events and dock signals lead to giveDefaultSize, which asks
 * the rules again with the sizes of that moment. The set sized holds the panels whose first show
 * needs no further sizing, and restoring suspends automatic sizing. Panels added to a host later
 * are unknown here until applyRules runs again.
 */
#include "mainwindow/docklayout.h"

#include "mainwindow/menutree.h"
#include "mainwindow/zorpqeform.h"

#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace {

constexpr Qt::DockWidgetArea Areas[] = {Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea, Qt::LeftDockWidgetArea,
                                        Qt::RightDockWidgetArea};

// The view points into storage, so storage must outlive it, and a second call with the same
// storage ends the first view.
std::string_view nameOf(const QObject* bar, QByteArray& storage)
{
    storage = bar->objectName().toLatin1();
    return {storage.constData(), static_cast<std::size_t>(storage.size())};
}

} // namespace

// The editor host, the results host and ResultsPanel must exist by now, since applyRules reads
// their sizes while it asks the rules.
DockLayout::DockLayout(TZorpQEForm& window) : w(window)
{
    applyRules();
    w.installEventFilter(this);
}

std::vector<QMainWindow*> DockLayout::hosts() const
{
    return {&w, w.EditorDockHost, w.ResultsDockHost};
}

// The search goes down through the whole window, so it also meets dock widgets nested elsewhere;
// the hostOf test leaves those out.
std::vector<QDockWidget*> DockLayout::panels() const
{
    std::vector<QDockWidget*> all;
    for (QDockWidget* panel : w.findChildren<QDockWidget*>())
        if (hostOf(panel)) all.push_back(panel);
    return all;
}

// Goes by the parent, not by the layout, so a floating panel still has its host.
QMainWindow* DockLayout::hostOf(const QDockWidget* panel) const
{
    for (QMainWindow* host : hosts())
        if (panel->parentWidget() == host) return host;
    return nullptr;
}

// On false, dock is left unset; callers must test the result before they read it.
bool DockLayout::dockOf(const QMainWindow* host, Qt::DockWidgetArea area, Dock& dock) const
{
    if (host == &w) {
        if (area != Qt::TopDockWidgetArea) return false;
        dock = Dock::EditorMenuBarDock;
        return true;
    }
    if (host == w.EditorDockHost) {
        switch (area) {
        case Qt::TopDockWidgetArea: dock = Dock::EditorTopDock; return true;
        case Qt::BottomDockWidgetArea: dock = Dock::EditorBottomDock; return true;
        case Qt::LeftDockWidgetArea: dock = Dock::EditorLeftDock; return true;
        case Qt::RightDockWidgetArea: dock = Dock::EditorRightDock; return true;
        default: return false;
        }
    }
    if (host == w.ResultsDockHost) {
        if (area == Qt::LeftDockWidgetArea) dock = Dock::ResultWindowLeftDock;
        else if (area == Qt::RightDockWidgetArea) dock = Dock::ResultWindowRightDock;
        else return false;
        return true;
    }
    return false;
}

// Measured afresh on each call, so a default size follows the window as it is now.
DockAreaSizes DockLayout::sizes() const
{
    DockAreaSizes sizes;
    sizes.windowHeight = w.contentsRect().height();
    sizes.editorAreaWidth = w.EditorDockHost->contentsRect().width();
    sizes.editorAreaHeight = w.EditorDockHost->contentsRect().height();
    sizes.resultsWidth = w.ResultsPanel->contentsRect().width();
    return sizes;
}

Qt::DockWidgetAreas DockLayout::allowedAreas(const QDockWidget* panel, const QMainWindow* host) const
{
    QByteArray storage;
    const std::string_view name = nameOf(panel, storage);
    Qt::DockWidgetAreas allowed;
    for (Qt::DockWidgetArea area : Areas) {
        Dock dock;
        // The sizes are passed because requestDock wants them; acceptance doesn't depend on them.
        if (dockOf(host, area, dock) && requestDock(dock, name, true, sizes()).accepts) allowed |= area;
    }
    return allowed;
}

void DockLayout::applyRules()
{
    for (QDockWidget* panel : panels()) {
        panel->setAllowedAreas(allowedAreas(panel, hostOf(panel)));
        // applyRules may run repeatedly. Without this test a panel would be connected twice and
        // sized twice for one docking.
        if (std::find(watched.begin(), watched.end(), panel) == watched.end()) watch(panel);
    }
    // The toolbars: the window's take the top dock, the editor host's its toolbar dock.
    QByteArray storage;
    // Toolbars with another parent than these two hosts keep the areas they have.
    for (QToolBar* bar : w.findChildren<QToolBar*>()) {
        const std::string_view name = nameOf(bar, storage);
        if (bar->parentWidget() == &w)
            bar->setAllowedAreas(requestDock(Dock::EditorMenuBarDock, name, false, sizes()).accepts
                                     ? Qt::TopToolBarArea
                                     : Qt::NoToolBarArea);
        else if (bar->parentWidget() == w.EditorDockHost)
            bar->setAllowedAreas(requestDock(Dock::EditorToolbarDock, name, false, sizes()).accepts
                                     ? Qt::LeftToolBarArea
                                     : Qt::NoToolBarArea);
    }
}

void DockLayout::watch(QDockWidget* panel)
{
    watched.push_back(panel);
    panel->installEventFilter(this);
    connect(panel, &QDockWidget::dockLocationChanged, this,
            [this, panel] { panelDocked(panel); });
    // The panel is already partly destroyed when this runs, so its pointer serves as a key and is
    // not followed. Left in sized, it could make a new panel at the same address look sized
    // already.
    connect(panel, &QObject::destroyed, this, [this, panel] {
        watched.erase(std::remove(watched.begin(), watched.end(), panel), watched.end());
        sized.erase(panel);
    });
}

bool DockLayout::eventFilter(QObject* object, QEvent* event)
{
    // The filter observes and never swallows: the event goes on to the base class on each path.
    if (event->type() != QEvent::Show || restoring) return QObject::eventFilter(object, event);
    // The size waits until the window has laid out the panel beside the others.
    auto later = [this](QDockWidget* panel) {
        // A zero timer runs once control is back in the event loop. The panel may be deleted
        // before that, hence the QPointer.
        QTimer::singleShot(0, this, [this, panel = QPointer<QDockWidget>(panel)] {
            if (panel) sizeOnFirstShow(panel);
        });
    };
    // Panels shown before the window did get their turn now: isHidden is false for them although
    // they weren't visible yet.
    if (object == &w) {
        for (QDockWidget* panel : watched)
            if (!sized.count(panel) && !panel->isHidden()) later(panel);
    } else if (auto* panel = qobject_cast<QDockWidget*>(object); panel && !sized.count(panel)) {
        later(panel);
    }
    return QObject::eventFilter(object, event);
}

void DockLayout::keepSize(QDockWidget* panel)
{
    sized.insert(panel);
}

void DockLayout::sizeOnFirstShow(QDockWidget* panel)
{
    // Checked again because things may have changed since the timer was set. A panel that isn't
    // visible stays unmarked, so its next show tries again.
    if (restoring || sized.count(panel) || !w.isVisible() || !panel->isVisible()) return;
    // A floating panel is marked too, but gets no size; if it is docked later, panelDocked gives
    // it one.
    sized.insert(panel);
    if (!panel->isFloating()) giveDefaultSize(panel);
}

void DockLayout::panelDocked(QDockWidget* panel)
{
    // Unlike the first show, this doesn't consult sized: each docking gives the default size anew.
    // Marking the panel keeps a pending first show from sizing it a second time.
    if (restoring || !w.isVisible() || panel->isFloating()) return;
    sized.insert(panel);
    giveDefaultSize(panel);
}

void DockLayout::giveDefaultSize(QDockWidget* panel)
{
    QMainWindow* host = hostOf(panel);
    if (!host) return;
    const Qt::DockWidgetArea area = host->dockWidgetArea(panel);
    Dock dock;
    if (!dockOf(host, area, dock)) return;
    QByteArray storage;
    const DockAnswer answer = requestDock(dock, nameOf(panel, storage), true, sizes());
    // A negative size means a refusal or no default; the panel then keeps what the layout gave it.
    if (answer.dockedSize < 0) return;
    const bool across = area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
    // Top and bottom panels are sized in height, left and right ones in width: on the left of an
    // editor host 1000 wide, a panel that isn't the browser asks for 250.
    host->resizeDocks({panel}, {answer.dockedSize}, across ? Qt::Vertical : Qt::Horizontal);
}

// Both tests come before the first change, so a refused panel stays where it was.
bool DockLayout::place(QDockWidget* panel, QMainWindow* host, Qt::DockWidgetArea area)
{
    Dock dock;
    if (!dockOf(host, area, dock)) return false;
    QByteArray storage;
    if (!requestDock(dock, nameOf(panel, storage), true, sizes()).accepts) return false;
    QMainWindow* from = hostOf(panel);
    // Read before the removal, since removeDockWidget hides the panel; setVisible below puts the
    // state back.
    const bool shown = !panel->isHidden();
    // Within the same host no removal is needed, as addDockWidget moves the panel.
    if (from && from != host) from->removeDockWidget(panel);
    panel->setAllowedAreas(allowedAreas(panel, host));
    host->addDockWidget(area, panel);
    panel->setVisible(shown);
    return true;
}

void DockLayout::allowDrag(bool allow)
{
    for (QToolBar* bar : w.findChildren<QToolBar*>())
        if (bar->parentWidget() == &w) bar->setMovable(allow);
}
