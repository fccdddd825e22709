// The main window's command structure: every item with its caption and key,
// one owner per key, the keys that no visible menu shows, every menu of the
// bar opening from its Alt key, and the editor views giving up the window's
// keys.
#include "mainwindowfixture.h"
#include "menutree_items.h"
#include "support/keyboard.h"

#include "mainwindow/menutable.h"
#include "mainwindow/menutree.h"

#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include <map>
#include <set>

namespace {

// A key as text; Shift+Tab and Backtab are one key.
std::string keyOf(const QKeySequence& key)
{
    return key.toString(QKeySequence::PortableText).replace(QStringLiteral("Backtab"), QStringLiteral("Tab")).toStdString();
}

QKeySequence sequence(const char* text)
{
    return QKeySequence::fromString(QString::fromLatin1(text ? text : ""), QKeySequence::PortableText);
}

std::string keyOf(const char* text)
{
    return keyOf(sequence(text));
}

class MenuTreeTest : public MainWindowFixture {
protected:
    MenuTreeTest()
    {
        makeWindow();
        idle(4);   // start-up finished
    }
    MenuTree& tree() { return *window->menuTree; }
    // The window shown and active, so that its keys reach their commands.
    void activate()
    {
        window->show();
        QApplication::setActiveWindow(window.get());
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
};

TEST_F(MenuTreeTest, EveryItemStandsWithItsCaptionAndKey)
{
    for (const ExpectedMenuItem& expected : expectedMenuItems) {
        SCOPED_TRACE(expected.name);
        const MenuRow* row = tree().row(expected.name);
        if (!row) {
            // The status bar's fields are the window's own.
            EXPECT_NE(window->statusBar()->findChild<QObject*>(QString::fromLatin1(expected.name)), nullptr);
            continue;
        }
        EXPECT_STREQ(row->caption, expected.caption);
        if (row->kind != MenuRowKind::Twin) EXPECT_EQ(keyOf(row->key), keyOf(expected.key));
        else if (*expected.key) EXPECT_EQ(keyOf(tree().action(expected.name)->shortcut()), keyOf(expected.key));
        const bool made = tree().action(expected.name) || tree().menu(expected.name) || tree().toolBar(expected.name);
        EXPECT_TRUE(made);
    }
    // An item of its own shows its row's caption and carries its key.
    for (std::span<const MenuRow> part : mainMenuTable()) {
        for (const MenuRow& row : part) {
            if (row.kind != MenuRowKind::Item || !row.name) continue;
            // Ctrl+B and Ctrl+I go by option to "strong" and "em".
            const QByteArray name(row.name);
            if (name == "TagsTextSTRONG" || name == "TagsTextEM" || name == "TagsBold" || name == "TagsItalic") continue;
            SCOPED_TRACE(row.name);
            QAction* item = tree().action(row.name);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->objectName(), QString::fromLatin1(row.name));
            EXPECT_TRUE(item->text().startsWith(QString::fromUtf8(row.caption)));
            if (!(row.flags & (MenuFlag::KeyShown | MenuFlag::ViewKey))) EXPECT_EQ(keyOf(item->shortcut()), keyOf(row.key));
        }
    }
}

TEST_F(MenuTreeTest, ItemsSitWhereTheyBelongAndTwinsShareTheirCommand)
{
    auto holds = [this](const char* menu, const char* item) {
        return tree().menu(menu)->actions().contains(tree().action(item));
    };
    EXPECT_TRUE(holds("Tools1", "ToolsBatchWizard"));
    EXPECT_TRUE(holds("DragAndDropMenu", "RevalidateLastDocument1"));
    EXPECT_FALSE(holds("ValidateMenu", "ToolsBatchWizard"));
    EXPECT_FALSE(holds("ValidateMenu", "RevalidateLastDocument1"));
    EXPECT_EQ(tree().action("ViewFullScreenBtn"), tree().action("ViewFullScreen"));
    EXPECT_EQ(tree().action("EditorPopupValidateWithWizard"), tree().action("ResultsPopupValidateWithWizard"));
    EXPECT_EQ(keyOf(tree().action("ResultsPopupValidateWithWizard")->shortcut()), keyOf("Shift+F6"));
    // Alt+F6 validates every open document; the validation log has no key.
    EXPECT_TRUE(tree().action("ViewLog")->shortcut().isEmpty());
    // The developer menu is hidden and disabled; a command still to come stands disabled.
    EXPECT_FALSE(tree().action("OrvoSubmenu")->isVisible());
    EXPECT_FALSE(tree().action("OrvoSubmenu")->isEnabled());
    EXPECT_FALSE(tree().action("SearchFind")->isEnabled());
    // The order of the menu bar, Tags and Drag and Drop shown or hidden by
    // option; the run-time items of the start follow, each after a separator.
    QStringList order;
    for (QAction* top : window->menuBar()->actions()) order << top->objectName();
    EXPECT_EQ(order, (QStringList{"MainFileSubmenu", "Edit1", "Search1", "MainViewSubmenu", "TagsMenu",
                                  "DragAndDropMenu", "Tools1", "ValidateMenu", "Options", "HelpAbout",
                                  "OrvoSubmenu", "", "GiveFeedbackItem", "", "DynamicHelpItem", "",
                                  "AskQuestionItem"}));
}

TEST_F(MenuTreeTest, NoTwoEnabledCommandsShareAKey)
{
    // The Validate drop-down's items carry keys too.
    window->RebuildMenus(0x20);
    // The window carries every key of its commands.
    std::map<QKeySequence, QString> owners;
    for (QAction* item : window->actions()) {
        if (item->shortcut().isEmpty() || !item->isEnabled()) continue;
        const auto [at, added] = owners.emplace(item->shortcut(), item->objectName());
        EXPECT_TRUE(added) << item->shortcut().toString().toStdString() << ": " << at->second.toStdString()
                           << " and " << item->objectName().toStdString();
    }
}

TEST_F(MenuTreeTest, KeysReachTheirCommandsWhateverMenusShow)
{
    activate();
    // F12 and F2 run their commands with the Drag and Drop menu hidden by option, and shown.
    for (bool shown : {false, true}) {
        tree().action("DragAndDropMenu")->setVisible(shown);
        for (const char* name : {"RevalidateLastDocument1", "ToolsBatchWizard"}) {
            QAction* item = tree().action(name);
            // Only the key is at stake here: the command itself stays out.
            QObject::disconnect(item, &QAction::triggered, nullptr, nullptr);
            item->setEnabled(true);
            QSignalSpy ran(item, &QAction::triggered);
            QTest::keySequence(window.get(), item->shortcut());
            EXPECT_EQ(ran.count(), 1) << name << " shown " << shown;
        }
    }
}

// Every menu of the bar opens from its Alt key on the shown window, with the
// focus in the editor as a user has it; where a command's key would take a
// menu's letter (Alt+W closes completely), the menu has another letter.
class MenuMnemonics : public MenuTreeTest {};

TEST_F(MenuMnemonics, EveryMenuOfTheBarOpensFromItsAltKey)
{
    activate();
    window->RebuildMenus(0x20);   // the Validate drop-down's keys too
    tree().action("ViewMenusDragAndDrop")->trigger();   // View > Menus > Drag and Drop shows its menu
    QWidget* editor = window->LMDEdit1;
    editor->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasFocus(); }));
    std::set<QKeySequence> commandKeys;
    for (QAction* item : window->actions()) commandKeys.insert(item->shortcut());
    struct Menu {
        const char* name;
        Qt::Key letter;
    };
    const Menu menus[] = {{"MainFileSubmenu", Qt::Key_F}, {"Edit1", Qt::Key_E},         {"Search1", Qt::Key_S},
                          {"MainViewSubmenu", Qt::Key_V}, {"TagsMenu", Qt::Key_A},      {"DragAndDropMenu", Qt::Key_G},
                          {"Tools1", Qt::Key_T},          {"ValidateMenu", Qt::Key_D},  {"Options", Qt::Key_O},
                          {"HelpAbout", Qt::Key_H}};
    std::set<QKeySequence> letters;
    for (QAction* top : window->menuBar()->actions())
        if (top->menu() && top->isVisible()) letters.insert(QKeySequence::mnemonic(top->text()));
    EXPECT_EQ(letters.size(), std::size(menus)) << "each shown menu has a letter of its own";
    for (const Menu& m : menus) {
        SCOPED_TRACE(m.name);
        const QKeySequence key(Qt::ALT | m.letter);
        QAction* top = tree().action(m.name);
        ASSERT_TRUE(top->isVisible());
        EXPECT_EQ(QKeySequence::mnemonic(top->text()), key);
        EXPECT_FALSE(commandKeys.count(key)) << "a command's key";
        QMenu* menu = tree().menu(m.name);
        keyboard::press(editor, m.letter, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
        keyboard::press(menu, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }));
        keyboard::press(window->menuBar(), Qt::Key_Escape);   // the bar lets go of the keyboard
        editor->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasFocus(); }));
    }
    // The command keeps its key: Alt+W closes completely.
    QAction* closeComplete = tree().action("FileCloseComplete");
    QObject::disconnect(closeComplete, &QAction::triggered, nullptr, nullptr);
    closeComplete->setEnabled(true);
    QSignalSpy ran(closeComplete, &QAction::triggered);
    keyboard::press(editor, Qt::Key_W, Qt::AltModifier);
    EXPECT_EQ(ran.count(), 1);
    EXPECT_FALSE(tree().menu("MainViewSubmenu")->isVisible());
}

TEST_F(MenuTreeTest, TheEditorViewsGiveUpTheWindowsKeys)
{
    for (QsciScintilla* view : {window->LMDEdit1, window->LMDEdit2}) {
        QsciCommandSet* commands = view->standardCommands();
        for (const QKeySequence& key : tree().windowKeys())
            EXPECT_EQ(commands->boundTo(key[0].toCombined()), nullptr) << key.toString().toStdString();
        // Tags keys the editor binds itself: its commands give way.
        for (const char* key : {"Ctrl+U", "Ctrl+D", "Ctrl+Shift+U", "Ctrl+Shift+L"})
            EXPECT_EQ(commands->boundTo(sequence(key)[0].toCombined()), nullptr) << key;
        // Undo is the window's command (it offers a tool's change when the view has nothing to undo).
        EXPECT_EQ(commands->boundTo(sequence("Ctrl+Z")[0].toCombined()), nullptr);
    }
}

} // namespace
