/*
 * Keeps two menus of radio items, one item per engine profile, in step with the engine. Opening a
 * menu compares the engine's names with tidyProfileNames, rebuilds both menus when they differ,
 * and then sets the check marks. The items hold indexes into tidyProfileNames, so names and items
 * have to change together, as rebuild() does. A click hands the chosen name to the engine, and
 * Reload drops the names so that the next opening builds afresh.
 */
#include "mainwindow/tidyprofilemenus.h"

#include "app/enginebinding.h"
#include "app/enginewrappers.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "foundation_qt/qtext.h"
#include "mainwindow/menutree.h"
#include "mainwindow/zorpqeform.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace {

// Engine ids: the profile names and hints by index, the current profile, the reload command.
constexpr int32_t ProfileName = 11002;
constexpr int32_t ProfileHint = 11003;
constexpr int32_t CurrentProfile = 7092;
constexpr int32_t ReloadProfiles = 0x200000;

// Gives -1 as the handle while there is no run state, so callers need no test of their own.
int32_t configuration()
{
    return prg && prg->runState ? prg->runState->getConfigHandle() : -1;
}

// Null means that the engine function is not bound or has no text at this index; the walks over
// the profiles take it as the end of the list.
const char16_t* indexedText(int32_t id, int32_t index)
{
    return zorpDll.ZorpGetString2W ? zorpDll.ZorpGetString2W(configuration(), id, index) : nullptr;
}

// A name shows as it is: "&" marks no accelerator.
QString captionOf(const std::u16string& name)
{
    return toQString(name).replace(u'&', QStringLiteral("&&"));
}

QActionGroup* radioGroup(QMenu* menu)
{
    auto* group = new QActionGroup(menu);
    // At most one item is checked, and none is allowed too, as when the engine's current name
    // matches no profile.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    return group;
}

}  // namespace

TidyProfileMenus::TidyProfileMenus(TZorpQEForm& window, QMenu* sub, QMenu* button, QAction* separator)
    : w(window), submenu(sub), buttonMenu(button), buttonSeparator(separator)
{
    // The groups are not kept in members: they are children of their menus, rebuild() finds them
    // there, and clearing a menu's actions leaves them alive.
    radioGroup(submenu);
    radioGroup(buttonMenu);
}

void TidyProfileMenus::ToolsTidyProfilesSubmenuPopup()
{
    // Made for the first opening (so Reload Profiles shows even without profiles), then on a change.
    if (!tidyProfileNames) {
        tidyProfileNames = std::make_unique<std::vector<std::u16string>>();
        rebuild();
    } else if (!sameAsEngine()) {
        rebuild();
    }
    UpdateTidyProfileChecks();
}

// Walks both lists in step and one place past the end, so a difference in length counts too. With
// names A, B cached and A, B, C in the engine, index 2 has only an engine name and the answer is
// false. Needs tidyProfileNames to be set; hints are not compared.
bool TidyProfileMenus::sameAsEngine() const
{
    for (int32_t i = 0;; ++i) {
        const bool cached = static_cast<std::size_t>(i) < tidyProfileNames->size();
        const char16_t* engine = indexedText(ProfileName, i);
        if (!cached && !engine) return true;
        if (!cached || !engine || (*tidyProfileNames)[i] != engine) return false;
    }
}

// A null `before` makes Qt append the item, which is how the submenu is filled; the drop-down
// passes its separator.
QAction* TidyProfileMenus::addItem(QMenu* menu, QAction* before, const QString& caption, const QString& hint)
{
    auto* item = new QAction(caption, menu);
    item->setStatusTip(hint);
    menu->insertAction(before, item);
    w.menuTree->markConnected(item);
    return item;
}

void TidyProfileMenus::rebuild()
{
    std::vector<std::u16string>& names = *tidyProfileNames;
    names.clear();
    for (int32_t i = 0; const char16_t* name = indexedText(ProfileName, i); ++i) names.emplace_back(name);

    // The drop-down also holds items made elsewhere, so only the recorded ones are deleted.
    // Deleting a QAction also takes it out of its menu.
    for (QAction* item : buttonItems) {
        w.menuTree->forget(item);
        delete item;
    }
    buttonItems.clear();
    // The submenu holds nothing but items made here and can be emptied whole.
    for (QAction* item : submenu->actions()) w.menuTree->forget(item);
    submenu->clear();

    auto* submenuGroup = submenu->findChild<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly);
    auto* buttonGroup = buttonMenu->findChild<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly);
    for (std::size_t k = 0; k < names.size(); ++k) {
        const char16_t* hint = indexedText(ProfileHint, static_cast<int32_t>(k));
        const QString hintText =
            QStringLiteral("Profile hint: ") + (hint && *hint ? toQString(std::u16string_view(hint)) : QStringLiteral("(not available)"));
        // Each profile gives two items with the same index, first in the submenu, then in the
        // drop-down.
        for (const bool twin : {false, true}) {
            QAction* item = addItem(twin ? buttonMenu : submenu, twin ? buttonSeparator : nullptr,
                                    captionOf(names[k]), hintText);
            item->setCheckable(true);
            item->setData(static_cast<int>(k));
            (twin ? buttonGroup : submenuGroup)->addAction(item);
            connect(item, &QAction::triggered, this, [this, item] { TidyProfileItemClick(item); });
            // An item left out of this list would survive the next rebuild and show up twice.
            if (twin) buttonItems.push_back(item);
        }
    }
    submenu->addSeparator();
    buttonItems.push_back(buttonMenu->insertSeparator(buttonSeparator));
    const QIcon reloadImage = w.menuTree->action("FileReload") ? w.menuTree->action("FileReload")->icon() : QIcon();
    for (const bool twin : {false, true}) {
        QAction* item = addItem(twin ? buttonMenu : submenu, twin ? buttonSeparator : nullptr,
                                QStringLiteral("Reload Profiles"),
                                QStringLiteral("Reload the Pretty Print/Fix HTML Tool profiles."));
        item->setIcon(reloadImage);
        connect(item, &QAction::triggered, this, [this] { ReloadTidyProfilesClick(); });
        if (twin) buttonItems.push_back(item);
    }
}

void TidyProfileMenus::UpdateTidyProfileChecks()
{
    if (!tidyProfileNames) return;
    const char16_t* current = zorpDll.ZorpGetStringW ? zorpDll.ZorpGetStringW(configuration(), CurrentProfile) : nullptr;
    const std::u16string_view name = current ? current : u"";
    for (QMenu* menu : {submenu, buttonMenu}) {
        for (QAction* item : menu->actions()) {
            // Passes over separators, Reload Profiles and the drop-down's foreign items: only a
            // checkable item whose group is a child of this menu is a profile.
            if (!item->isCheckable() || !item->actionGroup() || item->actionGroup()->parent() != menu) continue;
            // A negative index becomes a huge unsigned value and fails the range test below.
            const std::size_t k = static_cast<std::size_t>(item->data().toInt());
            item->setChecked(k < tidyProfileNames->size() && (*tidyProfileNames)[k] == name);
        }
    }
}

// Clicking the checked item makes Qt uncheck it, but the same name is set again and the next
// opening restores the mark. Between a reload and the next opening there are no names, and clicks
// do nothing.
void TidyProfileMenus::TidyProfileItemClick(QAction* item)
{
    if (!item || !tidyProfileNames) return;
    const int k = item->data().toInt();
    const bool listed = k >= 0 && static_cast<std::size_t>(k) < tidyProfileNames->size();
    SetStringW(configuration(), CurrentProfile, listed ? (*tidyProfileNames)[k].c_str() : nullptr);
}

void TidyProfileMenus::ReloadTidyProfilesClick()
{
    if (zorpDll.ZorpHTMLConfiguration) zorpDll.ZorpHTMLConfiguration(engineOwner(&w), configuration(), ReloadProfiles);
    // Only the names go now. The items stay until the next opening, so the one just clicked is not
    // deleted during its own signal.
    tidyProfileNames.reset();
}
