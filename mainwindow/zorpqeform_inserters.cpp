// The window's inserter commands: the View and Options items, the item click
// and the commands, through the inserter toolbars.
#include "mainwindow/zorpqeform.h"

#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "editortools/inserterclass.h"
#include "foundation_qt/focushelpers.h"
#include "mainwindow/inserterbars.h"
#include "mainwindow/menutree.h"

#include <QAction>

#include <string_view>

namespace {

// The View items and the Options submenus, with the inserter (its bit) each stands for.
struct InserterItem {
    const char* view;
    const char* options;
    uint32_t id;
};

constexpr InserterItem inserterItems[] = {
    {"ViewTagInserter", "OptionsTagInserter", 0x1},
    {"ViewCSSInserter", "OptionsCSSInserter", 0x2},
    {"ViewJavaScriptInserter", "OptionsJavaScriptInserter", 0x4000},
    {"ViewPHPInserter", "OptionsPHPInserter", 0x1000},
    {"ViewUserInserter", "OptionsUserInserter", 0x2000},
};

// The reference goes to the setting itself, so the handlers' ^=, |= and &= change it directly with
// no write-back. prg and its settings are not checked here and must exist first.
uint32_t& inserterBits() { return prg->interfaceSettings->textInserterFlags; }

// The inserter of an Options item ("OptionsCSSInserterEdit": 0x2), or 0.
uint32_t optionsInserter(const QAction* item)
{
    const std::string name = item ? item->objectName().toStdString() : std::string();
    // Matches by prefix because an item's name goes on after the submenu's name:
    // "OptionsPHPInserterReload" starts with "OptionsPHPInserter" and gives 0x1000. No options
    // name in the table is a prefix of another, so the table's order does not matter.
    for (const InserterItem& entry : inserterItems)
        if (std::string_view(name).starts_with(entry.options)) return entry.id;
    return 0;
}

} // namespace

void TZorpQEForm::updateAllInserters(int flags)
{
    // Without the bars this does nothing, so the View handlers can still change the bits; a later
    // idle pass shows them.
    if (inserterBars) inserterBars->updateAll(flags);
}

void TZorpQEForm::InserterItemClick(QAction* item)
{
    if (inserterBars) inserterBars->itemClick(item);
}

int TZorpQEForm::InserterCommand(int32_t id, int flags)
{
    const int result = inserterBars ? inserterBars->command(id, flags) : 0;
    // The focus returns to the window on Close even when there are no bars and the result is 0.
    if (flags & InserterBars::Close) safeSetFocus(this);
    return result;
}

void TZorpQEForm::ViewInserterClick(QAction* item)
{
    // XOR flips one inserter: with bits 0x3, "ViewCSSInserter" leaves 0x1, and a second click
    // restores 0x3. A null or unlisted item changes no bit.
    for (const InserterItem& entry : inserterItems)
        if (item && item->objectName() == QLatin1String(entry.view)) inserterBits() ^= entry.id;
    updateAllInserters(InserterBars::ShowByBits);
    safeSetFocus(this);
}

void TZorpQEForm::ViewInsertersAllClick()
{
    inserterBits() |= AllInserterBits;
    updateAllInserters(InserterBars::ShowByBits);
    safeSetFocus(this);
}

void TZorpQEForm::ViewInsertersNoneClick()
{
    // Clears only the inserters' own bits; whatever else the flags hold is kept.
    inserterBits() &= ~AllInserterBits;
    updateAllInserters(InserterBars::ShowByBits);
    safeSetFocus(this);
}

void TZorpQEForm::ViewInsertersPopup()
{
    // The check marks are taken from the bits each time, so they also follow changes made by the
    // All and None commands.
    for (const InserterItem& entry : inserterItems)
        if (QAction* item = menuTree->action(entry.view)) item->setChecked(inserterBits() & entry.id);
}

void TZorpQEForm::OptionsInserterEditClick(QAction* item)
{
    InserterCommand(static_cast<int32_t>(optionsInserter(item)), InserterBars::Edit);
}

void TZorpQEForm::OptionsInserterReloadClick(QAction* item)
{
    InserterCommand(static_cast<int32_t>(optionsInserter(item)), InserterBars::Reload);
}
