// Building an inserter's menus from its items.
#include "editortools/ticlass.h"

#include "foundation/exception.h"

#include <QIcon>
#include <QMenu>
#include <QMenuBar>

namespace {

// tagAction() writes and fromAction() reads under this name, so both must use the same one.
constexpr char ItemProperty[] = "zorpInserterItem";

QString qs(std::u16string_view text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

void tagAction(QAction* action, const ticlass& item)
{
    // Stores a bare pointer without ownership: the items must outlive the actions. The const is
    // cast away because fromAction() hands out a changeable item.
    action->setProperty(ItemProperty, QVariant::fromValue(static_cast<void*>(const_cast<ticlass*>(&item))));
}

QMenu* topMenu(QMenuBar* bar, const std::u16string& caption)
{
    const QString text = qs(caption);
    // The match is exact, including case; the first menu with this text wins.
    for (QAction* action : bar->actions())
        if (action->menu() && action->text() == text) return action->menu();
    return bar->addMenu(text);
}

bool sameNoCase(std::u16string_view a, std::u16string_view b) { return qs(a).compare(qs(b), Qt::CaseInsensitive) == 0; }

// The hint in the status line: the ampersands that the menu hint doubles
// are single there.
QString statusTipOf(const ticlass& item)
{
    return qs(item.getMenuHint()).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

} // namespace

ticlass* ticlass::fromAction(const QObject* action)
{
    // An action that was never tagged has no such property, and the invalid QVariant yields null.
    return action ? static_cast<ticlass*>(action->property(ItemProperty).value<void*>()) : nullptr;
}

QMenu* ticlass::findOrAddSubmenu(QMenu* menu, std::u16string_view path, const ticlass& item)
{
    const std::u16string_view separator = (item.flags & SpaceBefore) ? u"-->>" : u"->";
    bool first = true;
    while (menu && !path.empty()) {
        // Each round cuts one level off the path, so the loop ends; without a separator the whole
        // rest is the last level.
        const std::size_t at = path.find(separator);
        const std::u16string_view level = path.substr(0, at);
        path = at == std::u16string_view::npos ? std::u16string_view() : path.substr(at + separator.size());
        // Only an empty first level is skipped, so "->A->B" leads to the same submenu as "A->B".
        if (level.empty() && first) {
            first = false;
            continue;
        }
        first = false;
        QMenu* found = nullptr;
        for (QAction* action : menu->actions())
            if (action->menu() && action->text() == qs(level)) {
                found = action->menu();
                break;
            }
        menu = found ? found : menu->addMenu(qs(level));
    }
    return menu;
}

void ticlass::ConstructMenu2(QMenuBar* bar, const std::vector<std::unique_ptr<ticlass>>* items,
                             const ImageSource& images)
{
    // Both checks come before clear(), so a failed call leaves the bar's menus as they were.
    if (!items) throw Exception(u"ticlass::ConstructMenu2(): array is NULL");
    if (!bar) throw Exception(u"ticlass::ConstructMenu2(): toolbar is NULL");
    bar->clear();
    const ticlass* previous = nullptr;
    QMenu* target = nullptr;
    for (const auto& owned : *items) {
        const ticlass& item = *owned;
        const std::u16string path = item.submenu.value_or(u"");
        // Consecutive items with the same menu and non-empty path share the target without a new
        // lookup. This comparison ignores case while the lookup does not: "tools" directly after
        // "Tools" with the same path joins its submenu, but elsewhere in the list gets a menu of
        // its own.
        const bool reuse = previous && target && sameNoCase(item.menu, previous->menu) && !path.empty() &&
                           sameNoCase(path, previous->submenu.value_or(u""));
        if (!reuse) target = findOrAddSubmenu(topMenu(bar, item.menu), path, item);
        previous = &item;
        // Image 0 means no picture. An empty images function is skipped, since calling it would
        // throw.
        const QIcon icon = images && item.image ? images(item.image) : QIcon();
        if (item.flags & Separator) {
            target->addSeparator();
        } else if (!item.caption.empty()) {
            QAction* action = target->addAction(qs(item.getMenuCaption()));
            action->setStatusTip(statusTipOf(item));
            action->setToolTip(action->statusTip());
            if (!icon.isNull()) action->setIcon(icon);
            tagAction(action, item);
        } else {
            // An item without a caption adds no entry: its hint and icon go to the action that
            // opens the target menu. With the path "A->B" that is the entry B inside A. After
            // applyDefaults() this happens only when the insert text left nothing for a caption
            // either.
            QAction* submenu = target->menuAction();
            if (!item.hint.empty()) {
                submenu->setStatusTip(statusTipOf(item));
                tagAction(submenu, item);
            }
            if (!icon.isNull()) submenu->setIcon(icon);
        }
    }
}
