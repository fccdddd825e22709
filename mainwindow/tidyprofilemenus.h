#pragma once
// TidyProfileMenus: the Tools menu's "Select Current Profile" submenu and its
// twins in the Pretty Print button's drop-down: one radio item per HTML Tidy
// profile of the engine, then "Reload Profiles". The items are made afresh
// only when the engine's list differs from the names read last (or after
// Reload Profiles); the check marks follow the engine's current profile at
// every opening. The drop-down's own items stay.

#include <QObject>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class TZorpQEForm;

class TidyProfileMenus : public QObject {
public:
    // The profile twins go into the drop-down before `buttonSeparator`.
    TidyProfileMenus(TZorpQEForm& window, QMenu* submenu, QMenu* buttonMenu, QAction* buttonSeparator);

    // Either menu opens: the items follow the engine's list, then the checks.
    void ToolsTidyProfilesSubmenuPopup();
    void UpdateTidyProfileChecks();
    // A profile item: its data is the profile's index among the names.
    void TidyProfileItemClick(QAction* item);
    void ReloadTidyProfilesClick();

    // The profile names as last read from the engine; null until a menu first
    // opens and again after Reload Profiles.
    std::unique_ptr<std::vector<std::u16string>> tidyProfileNames;

private:
    bool sameAsEngine() const;
    void rebuild();
    QAction* addItem(QMenu* menu, QAction* before, const QString& caption, const QString& hint);

    TZorpQEForm& w;
    QMenu* submenu;
    QMenu* buttonMenu;
    QAction* buttonSeparator;
    std::vector<QAction*> buttonItems;   // the drop-down's items made here
};
