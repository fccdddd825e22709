// The saved layout of the window's bars and panels: each dock host's own
// state, and a map of the panels (their host, area, floating place and
// visibility), since a host's state knows only the panels it holds. Both
// are binary values under the interface key.
#include "mainwindow/zorpqeform.h"

#include "app/registrykeys.h"
#include "mainwindow/browserplacement.h"
#include "mainwindow/docklayout.h"
#include "mainwindow/inserterbars.h"
#include "mainwindow/viewstate.h"
#include "platform/registry/registrykey.h"
#include "platform/registry/registryvalue.h"

#include <QByteArray>
#include <QDataStream>
#include <QDockWidget>
#include <QIODevice>

#include <string>

namespace {

constexpr int LayoutVersion = TZorpQEForm::InterfaceLayoutVersion;
constexpr quint32 PanelMapMagic = 0x5a4c5950;   // "ZLYP"
constexpr const char16_t* PanelMapValue = u"InterfaceLayoutPanels";

std::u16string stateValueName(const QMainWindow* host)
{
    return u"InterfaceLayout" + host->objectName().toStdU16String();
}

struct PanelPlace {
    QString panel;
    QString host;
    qint32 area = 0;
    bool floating = false;
    bool visible = false;
    QByteArray geometry;
};

// The browser panel docked in a page of the editor stands in the map as well,
// with the page's dock as its host (no dock host of the window takes it).
QByteArray writePanelMap(const DockLayout& layout, const QWidget* browserPage)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    const std::vector<QDockWidget*> panels = layout.panels();
    out << PanelMapMagic << qint32(LayoutVersion) << qint32(panels.size() + (browserPage ? 1 : 0));
    for (QDockWidget* panel : panels) {
        const QMainWindow* host = layout.hostOf(panel);
        out << panel->objectName() << host->objectName() << qint32(host->dockWidgetArea(panel)) << panel->isFloating()
            << !panel->isHidden() << panel->saveGeometry();
    }
    if (browserPage)
        out << QStringLiteral("WebBrowserPanelSPX") << browserPage->objectName() << qint32(0) << false << true
            << QByteArray();
    return bytes;
}

// False for a map of another form or version, or a damaged one.
bool readPanelMap(const QByteArray& bytes, std::vector<PanelPlace>& places)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    qint32 version = 0;
    qint32 count = 0;
    in >> magic >> version >> count;
    if (in.status() != QDataStream::Ok || magic != PanelMapMagic || version != LayoutVersion || count < 0
        || count > 1000)
        return false;
    for (qint32 i = 0; i < count; ++i) {
        PanelPlace place;
        in >> place.panel >> place.host >> place.area >> place.floating >> place.visible >> place.geometry;
        if (in.status() != QDataStream::Ok) return false;
        places.push_back(std::move(place));
    }
    return true;
}

bool readBinary(const registry::Key& key, std::u16string_view name, QByteArray& out)
{
    registry::Value value;
    if (key.getValue(name, value) != registry::Status::Ok || value.type != registry::TypeBinary) return false;
    out = QByteArray(reinterpret_cast<const char*>(value.data.data()), static_cast<qsizetype>(value.data.size()));
    return true;
}

} // namespace

int TZorpQEForm::SaveInterfaceLayout(int)
{
    registry::Key key;
    if (registry::Key::open(registry::Root::CurrentUser, InterfaceRegistryKey, true, registry::Access::ReadWrite, key)
        != registry::Status::Ok)
        return -1;
    for (QMainWindow* host : dockLayout->hosts()) {
        const QByteArray state = host->saveState(LayoutVersion);
        key.setValue(stateValueName(host),
                     registry::makeBinary(state.constData(), static_cast<std::size_t>(state.size())));
    }
    const QByteArray map = writePanelMap(*dockLayout, browserPlacement->pageDock());
    key.setValue(PanelMapValue, registry::makeBinary(map.constData(), static_cast<std::size_t>(map.size())));
    return 0;
}

int TZorpQEForm::LoadInterfaceLayout(int flags)
{
    // Every bar can be placed while the docks are unlocked.
    if (RebuildMenus(Rebuild::DockLock | Rebuild::UnlockDocks) == 2) return 2;
    int result = 1;
    registry::Key key;
    QByteArray map;
    std::vector<PanelPlace> places;
    std::vector<std::pair<QMainWindow*, QByteArray>> states;
    bool complete = registry::Key::open(registry::Root::CurrentUser, InterfaceRegistryKey, false,
                                        registry::Access::ReadOnly, key) == registry::Status::Ok
                    && readBinary(key, PanelMapValue, map) && readPanelMap(map, places);
    for (QMainWindow* host : dockLayout->hosts()) {
        QByteArray state;
        complete = complete && readBinary(key, stateValueName(host), state);
        states.emplace_back(host, state);
    }
    // Inserter toolbars are made later, each taking its place from the window's state.
    for (const auto& [host, state] : states)
        if (host == this && inserterBars) inserterBars->setLoadedLayout(state);
    if (complete) {
        dockLayout->restoring = true;
        // Each known panel goes to its host and area first (where the rules
        // let it); then each host takes its own state.
        std::vector<std::pair<QDockWidget*, const PanelPlace*>> placed;
        for (const PanelPlace& place : places) {
            if (place.panel == WebBrowserPanelSPX->objectName()
                && (place.host == browserPlacement->BrowserDock->objectName()
                    || place.host == browserPlacement->PreviewDock->objectName()))
                browserPlacement->inPageAtExit = true;
            auto* panel = findChild<QDockWidget*>(place.panel);
            QMainWindow* host = nullptr;
            for (QMainWindow* candidate : dockLayout->hosts())
                if (candidate->objectName() == place.host) host = candidate;
            if (!panel || !host || !dockLayout->hostOf(panel)) continue;
            const auto area = static_cast<Qt::DockWidgetArea>(place.area);
            if (dockLayout->hostOf(panel) != host || host->dockWidgetArea(panel) != area)
                if (!dockLayout->place(panel, host, area)) continue;
            placed.emplace_back(panel, &place);
        }
        for (const auto& [host, state] : states) host->restoreState(state, LayoutVersion);
        for (const auto& [panel, place] : placed) {
            panel->setFloating(place->floating);
            if (place->floating) panel->restoreGeometry(place->geometry);
            panel->setVisible(place->visible);
            if (place->visible) dockLayout->keepSize(panel);
        }
        dockLayout->restoring = false;
        dockLayout->applyRules();
        result = 0;
    }
    if (!(flags & LayoutKeepUnlocked)) RebuildMenus(Rebuild::DockLock);
    return result;
}

void TZorpQEForm::AllowDragClick()
{
    dockLayout->allowDrag(true);
}

void TZorpQEForm::DisallowDragClick()
{
    dockLayout->allowDrag(false);
}
