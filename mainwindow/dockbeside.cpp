#include "mainwindow/dockbeside.h"

#include <QDockWidget>
#include <QMainWindow>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// The children of a panel that wait for it to show, and to go again.
const QString WhenShown = QStringLiteral("dockSizeWhenShown");
const QString WhenGone = QStringLiteral("dockSizeWhenGone");

bool sideways(Qt::DockWidgetArea area)
{
    return area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
}

// The panels shown docked in the area, in their order along it.
std::vector<QDockWidget*> shownIn(QMainWindow* host, Qt::DockWidgetArea area, const QDockWidget* except)
{
    std::vector<QDockWidget*> shown;
    for (QDockWidget* panel : host->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
        if (panel != except && !panel->isHidden() && !panel->isFloating() && host->dockWidgetArea(panel) == area)
            shown.push_back(panel);
    std::sort(shown.begin(), shown.end(), [area](const QDockWidget* a, const QDockWidget* b) {
        return sideways(area) ? a->y() < b->y() : a->x() < b->x();
    });
    return shown;
}

// Runs once, the next time the panel shows (or, not `shown`, hides or moves);
// a later wait of the same name takes its place.
template <typename Run>
void once(QDockWidget* panel, const QString& name, bool shown, Run run)
{
    delete panel->findChild<QObject*>(name, Qt::FindDirectChildrenOnly);
    auto* waiting = new QObject(panel);
    waiting->setObjectName(name);
    auto fire = [panel, waiting, run] {
        QObject::disconnect(panel, nullptr, waiting, nullptr);
        waiting->deleteLater();
        run();
    };
    QObject::connect(panel, &QDockWidget::visibilityChanged, waiting, [fire, shown](bool visible) {
        if (visible == shown) fire();
    });
    if (!shown) {
        QObject::connect(panel, &QDockWidget::dockLocationChanged, waiting, fire);
        QObject::connect(panel, &QDockWidget::topLevelChanged, waiting, fire);
    }
}

} // namespace

void DockBesideEditor(QMainWindow* host, QDockWidget* panel, Qt::DockWidgetArea area, int size)
{
    const Qt::Orientation across = sideways(area) ? Qt::Horizontal : Qt::Vertical;
    const Qt::Orientation along = sideways(area) ? Qt::Vertical : Qt::Horizontal;
    auto extent = [across](const QWidget* widget) { return across == Qt::Horizontal ? widget->width() : widget->height(); };
    // The panels on the same axis, one for each area: what they may give.
    const std::array<Qt::DockWidgetArea, 2> areas =
        sideways(area) ? std::array{area, area == Qt::LeftDockWidgetArea ? Qt::RightDockWidgetArea : Qt::LeftDockWidgetArea}
                       : std::array{area, area == Qt::TopDockWidgetArea ? Qt::BottomDockWidgetArea : Qt::TopDockWidgetArea};
    QList<QDockWidget*> docks{panel};
    QList<int> sizes{size};
    QList<QDockWidget*> givers;
    QList<int> before;
    int needed = size;
    for (Qt::DockWidgetArea side : areas) {
        const std::vector<QDockWidget*> shown = shownIn(host, side, panel);
        if (shown.empty()) continue;
        QDockWidget* giver = shown.front();
        const QSize least = giver->minimumSizeHint();
        const int given =
            std::clamp(extent(giver) - std::max(LeastPanelSize, across == Qt::Horizontal ? least.width() : least.height()),
                       0, needed);
        needed -= given;
        docks.append(giver);
        sizes.append(extent(giver) - given);
        givers.append(giver);
        before.append(extent(giver));
    }
    const std::vector<QDockWidget*> beside = shownIn(host, area, panel);
    panel->setFloating(false);
    host->addDockWidget(area, panel, across);
    // On the right and at the bottom the panel is added at the far side: the
    // panels shown there move beyond it, keeping their order.
    if (area == Qt::RightDockWidgetArea || area == Qt::BottomDockWidgetArea) {
        QDockWidget* previous = panel;
        for (QDockWidget* other : beside) {
            if (!host->tabifiedDockWidgets(other).isEmpty()) continue;
            host->splitDockWidget(previous, other, previous == panel ? across : along);
            previous = other;
        }
    }
    auto place = [host, panel, docks, sizes, givers, before, across] {
        host->resizeDocks(docks, sizes, across);
        // The panels that gave room get it back when this one goes.
        if (givers.isEmpty()) return;
        once(panel, WhenGone, false, [host, givers, before, across] {
            QList<QDockWidget*> back;
            QList<int> widths;
            for (qsizetype i = 0; i < givers.size(); ++i) {
                if (givers[i]->isHidden() || givers[i]->isFloating()) continue;
                back.append(givers[i]);
                widths.append(before[i]);
            }
            host->resizeDocks(back, widths, across);
        });
    };
    // A hidden panel takes its size when it shows: a dock keeps no size for
    // a panel out of sight.
    if (panel->isVisible()) place();
    else once(panel, WhenShown, true, place);
}
