// The Validate drop-down: its mode items made afresh from the engine's modes
// with their keys and check mark, its fixed part made once, and one menu shown
// by the toolbar button, the Validate menu and both context menus.
#include "mainwindowfixture.h"

#include "documents/fileinfoclass.h"
#include "mainwindow/menutree.h"
#include "mainwindow/validatedropdown.h"
#include "mainwindow/viewoptions.h"
#include "mainwindow/viewstate.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include <string>
#include <vector>

namespace {

struct Item {
    QString caption;
    int tag;
    QString key;
    bool checked;
    bool operator==(const Item&) const = default;
};

void PrintTo(const Item& item, std::ostream* out)
{
    *out << item.caption.toStdString() << " " << item.tag << " " << item.key.toStdString() << (item.checked ? " *" : "");
}

class ValidateMenu : public MainWindowFixture {
protected:
    ValidateMenu()
    {
        // Beginner mode would give documents the engine's "errors and warnings" mode.
        ViewOption::BeginnerMode.set(settings(), false);
        makeWindow();
        idle(4);   // start-up finished
        previousReader = ValidateDropDown::modeReader;
        ValidateDropDown::modeReader = [this] { return modes; };
    }
    ~ValidateMenu() override { ValidateDropDown::modeReader = previousReader; }

    // The mode items after a refresh: up to the first separator.
    std::vector<Item> modeItems()
    {
        window->RebuildMenus(Rebuild::ValidateMenu);
        std::vector<Item> items;
        for (QAction* item : window->ValidateMenu->actions()) {
            if (item->isSeparator()) break;
            items.push_back({item->text(), item->data().toInt(), item->shortcut().toString(), item->isChecked()});
        }
        return items;
    }
    ValidateDropDown& dropDown() { return *window->validateDropDown; }

    ValidationModes modes;
    std::function<ValidationModes()> previousReader;
};

TEST_F(ValidateMenu, OneModeGivesOnlyFull)
{
    modes = {1, {u""}, false};
    EXPECT_EQ(modeItems(), (std::vector<Item>{{"Full", 0, "Alt+1", true}}));
    EXPECT_EQ(window->ValidateMenu->defaultAction()->text(), QStringLiteral("Full"));
    modes.linkCheckOnly = true;
    EXPECT_EQ(modeItems(), (std::vector<Item>{{"Full", 0, "Alt+1", true}, {"&Link check only", -2, "Alt+L", false}}));
}

TEST_F(ValidateMenu, ModesKeepTheirIndexAsTagAndKey)
{
    // An empty name leaves a gap; the tenth mode has no key.
    modes = {11, {u"", u"One", u""}, false};
    for (int i = 3; i <= 10; ++i) modes.names.push_back(u"M" + std::u16string(1, u'0' + i % 10));
    const std::vector<Item> items = modeItems();
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items[0], (Item{"Full", 0, "Alt+1", true}));
    EXPECT_EQ(items[1], (Item{"One", 1, "Alt+2", false}));
    EXPECT_EQ(items[2], (Item{"M3", 3, "Alt+4", false}));
    EXPECT_EQ(items[8], (Item{"M9", 9, "Alt+0", false}));
    EXPECT_EQ(items[9], (Item{"M0", 10, "", false}));
}

TEST_F(ValidateMenu, TheCurrentDocumentsModeIsChecked)
{
    modes = {4, {u"", u"A", u"B", u"C"}, true};
    fileinfoclass* current = window->getCurrentFileInfo();
    ASSERT_NE(current, nullptr);
    const struct {
        int mode;
        int checkedTag;
    } cases[] = {{0, 0}, {-1, 0}, {2, 2}, {3, 3}};
    for (const auto& c : cases) {
        current->configurationOverride = c.mode;
        for (const Item& item : modeItems()) EXPECT_EQ(item.checked, item.tag == c.checkedTag) << c.mode << " " << item.tag;
    }
    // Without a current document "Full" is checked.
    window->currentEditView = nullptr;
    const std::vector<Item> items = modeItems();
    EXPECT_TRUE(items.front().checked);
}

TEST_F(ValidateMenu, TheFixedPartIsMadeOnce)
{
    modes = {3, {u"", u"A", u"B"}, false};
    modeItems();
    QAction* topStyle = dropDown().topStyleItem;
    ASSERT_NE(topStyle, nullptr);
    const qsizetype count = window->ValidateMenu->actions().size();
    modes.names.pop_back();
    modes.count = 2;
    modeItems();
    EXPECT_EQ(dropDown().topStyleItem, topStyle);
    EXPECT_EQ(window->ValidateMenu->actions().size(), count - 1);
    EXPECT_TRUE(topStyle->isEnabled());

    const struct {
        QAction* item;
        const char* caption;
        const char* key;
    } fixed[] = {{dropDown().validateCurrentItem, "Validate &Current Document", "F6"},
                 {dropDown().validateAllItem, "Validate &All Open Documents", "Alt+F6"},
                 {dropDown().validateWithWizardItem, "Validate with Batch &Wizard", "Shift+F2"},
                 {dropDown().validateAllWithWizardItem, "Validate All with Batch Wi&zard", "Alt+F2"}};
    for (const auto& f : fixed) {
        EXPECT_EQ(f.item->text(), QString::fromUtf8(f.caption));
        EXPECT_EQ(f.item->shortcut(), QKeySequence::fromString(QString::fromLatin1(f.key)));
    }
    // The option of the 'validate all' message, checked at the next refresh.
    QAction* message = dropDown().validateAllMessageItem;
    const bool before = ViewOption::ValidateAllResultsMessage.isOn(settings());
    message->trigger();
    EXPECT_NE(ViewOption::ValidateAllResultsMessage.isOn(settings()), before);
    modeItems();
    EXPECT_EQ(message->isChecked(), !before);
    // The validator engine options of the Options menu.
    QAction* options = window->ValidateMenu->actions().last();
    EXPECT_EQ(options->text(), QStringLiteral("&Validator Engine Options"));
    EXPECT_EQ(options->menu(), window->menuTree->menu("OptionsValidatorEngineOptions"));
}

TEST_F(ValidateMenu, OneMenuShowsInTheButtonAndBothPopups)
{
    QMenu* menu = window->ValidateMenu;
    EXPECT_EQ(window->menuTree->toolButton("ValidateBigBtn")->menu(), menu);
    EXPECT_EQ(window->menuTree->action("EditorPopupValidate")->menu(), menu);
    EXPECT_EQ(window->menuTree->action("ResultsPopupValidateHTML")->menu(), menu);
    EXPECT_EQ(window->menuTree->action("ValidateMenu")->menu(), menu);
    // Opening it lists the modes afresh.
    modes = {2, {u"", u"Fresh"}, false};
    emit menu->aboutToShow();
    EXPECT_EQ(menu->actions().value(1)->text(), QStringLiteral("Fresh"));
}

} // namespace
