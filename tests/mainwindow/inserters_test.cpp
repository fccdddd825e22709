// The inserter toolbars: the item click inserting into the focused view, and
// the life of the toolbars (show, retry, error box, reload, close, All and
// None) with their registry values.
#include "mainwindowfixture.h"
#include "tests/support/registryvalues.h"

#include "app/registrykeys.h"
#include "app/registrysettings.h"
#include "documents/fileinfoclass.h"
#include "editortools/inserterset.h"
#include "mainwindow/addnewfiletabparmclass.h"
#include "mainwindow/inserterbars.h"
#include "mainwindow/menucommand.h"
#include "mainwindow/menutree.h"
#include "platform/editdoc/editdocument.h"
#include "platform/registry/registryvalue.h"
#include "support/caretmarks.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QToolBar>

namespace {

// Put before a case's text to make the document XHTML. It ends with a line break, so the case's
// own text starts on the second line.
constexpr char16_t XhtmlStart[] = u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"x\">\n";

// Writes small configuration files, shows toolbars through their bits and finds bars and items by
// name. The window is not made here, because some tests must change settings or folders before it
// exists.
class Inserters : public MainWindowFixture {
protected:
    Inserters() { settings().textInserterFlags = 0; }
    // keyboardModifiersNow is shared by the whole program. Without this a faked Shift key would
    // carry over into later tests.
    ~Inserters() override { keyboardModifiersNow = previousModifiers; }

    // The result of the search is dereferenced at once, so the id must belong to an inserter in
    // the list.
    inserterclass& inserter(uint32_t id) { return *findInserterById(GetInserterList(state()), static_cast<int32_t>(id)); }
    // The HTML inserter reads this file.
    void writeConfig(const char* tags, uint32_t id = 0x1)
    {
        // The id becomes part of the file name, so id 1 gives cfg1.txt and two inserters do not
        // overwrite each other's file.
        const QString path = QString::fromStdString(dataHome) + QStringLiteral("/cfg%1.txt").arg(id);
        QDir().mkpath(QString::fromStdString(dataHome));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("<zorptaginserterconfiguration>\n");
        file.write(tags);
        file.write("</zorptaginserterconfiguration>\n");
        // This only records the path. A bar picks up the new content when it is shown for the
        // first time or reloaded, so call this before show() or the reload command.
        inserter(id).configFile = path.toStdU16String();
    }
    // The bits replace the whole flag value, so bars not named in them are switched off rather
    // than left as they were.
    void show(uint32_t bits)
    {
        settings().textInserterFlags = bits;
        window->updateAllInserters(InserterBars::ShowByBits);
    }
    // Looks up by object name and gives null as long as the bar has not been made.
    QToolBar* bar(const char* name) { return window->findChild<QToolBar*>(QString::fromLatin1(name)); }
    // The caption must match the whole action text, including a leading bullet or ampersand. The
    // result is null if either the bar or the item is absent, which the reload test uses to show
    // that an item has gone.
    QAction* item(const char* caption, const char* barName = "TagInserterMenuSPX")
    {
        QToolBar* toolbar = bar(barName);
        if (!toolbar) return nullptr;
        // findChildren searches at every depth, so items in nested menus are found too.
        for (QMenu* menu : toolbar->findChildren<QMenu*>())
            for (QAction* action : menu->actions())
                if (action->text() == QString::fromUtf8(caption)) return action;
        return nullptr;
    }
    fileinfoclass* openDocument()
    {
        fileinfoclass* record = nullptr;
        AddNewFileTabParmClass blank;
        blank.documentOut = &record;
        EXPECT_EQ(window->AddNewFileTab(&blank), 0);
        // An item click inserts into the focused view, so the editor must have the focus before an
        // item is triggered.
        window->LMDEdit1->setFocus();
        window->LMDEdit1->setAutoIndent(true);
        return record;
    }

    // Initialised when the fixture is built, before a test can put its own function in place.
    std::function<Qt::KeyboardModifiers()> previousModifiers = keyboardModifiersNow;
};

TEST_F(Inserters, ItemClickTable)
{
    makeWindow();
    idle(4);
    // The doubled backslashes reach the file as the codes \r, \t and \b, and | marks where the
    // caret goes. For "ul" that reads: opening tag, new line, one indent, caret, new line, one
    // indent back, closing tag. Angle brackets and quotes are written as entities because they
    // stand inside attributes.
    writeConfig("<tag menu=\"M\" caption=\"ul\" inserttext=\"&lt;ul&gt;\\r\\t|\\r\\b&lt;/ul&gt;\"/>\n"
                "<tag menu=\"M\" caption=\"lines\" inserttext=\"|\" prependeachline=\"&lt;li&gt;\""
                " appendeachline=\"&lt;/li&gt;\"/>\n"
                "<tag menu=\"M\" caption=\"p\" inserttext=\"&lt;p&gt;|&lt;/p&gt;\" shiftprependtext=\"&lt;hr&gt;\"/>\n"
                "<tag menu=\"M\" caption=\"br\" inserttext=\"&lt;br&gt;\" flags=\"64\"/>\n"
                "<tag menu=\"M\" caption=\"img\" inserttext=\"&lt;img src=&quot;|&quot;&gt;\" flags=\"64\"/>\n"
                "<tag menu=\"M\" caption=\"utf8\" inserttext=\"x\" flags=\"256\"/>\n");
    // The configuration must be on disk by now, since showing the bar reads it.
    show(0x1);
    fileinfoclass* record = openDocument();
    // In before and after, ^ is the caret and ~ the other end of a selection.
    struct Case {
        const char* what;
        const char* item;
        bool xhtml, shift;
        const char16_t* before;
        const char* after;
    };
    // In the per-line row the selection " a ", an empty line and "b" becomes "<li>a</li>", an
    // empty line and "<li>b</li>": blanks around a line are dropped and an empty line gets no
    // tags. In the XHTML rows "br" and "img" end in " />", even where the closing part comes after
    // the caret.
    const Case cases[] = {
        // The tab command indents as the view does: one blank by default.
        {"ul: the caret on the indented middle line", "ul", false, false, u"^", "<ul>\n ^\n</ul>"},
        {"ul around a selection", "ul", false, false, u"~item^", "<ul>\n ~item^\n</ul>"},
        {"per-line wrap", "lines", false, false, u"~ a \n\nb^", "<li>a</li>\n\n<li>b</li>^"},
        {"Shift prepends", "\u2022 p", false, true, u"^", "<hr><p>^</p>"},
        {"no Shift", "\u2022 p", false, false, u"^", "<p>^</p>"},
        {"br in HTML", "br", false, false, u"^", "<br>^"},
        {"br in XHTML", "br", true, false, u"^", "<br />^"},
        {"end text closed in XHTML", "img", true, false, u"^", "<img src=\"^\" />"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u16string prefix = c.xhtml ? XhtmlStart : u"";
        // The whole text is replaced for each row, so no row depends on the one before.
        setMarkedText(*window->LMDEdit1, prefix + c.before);
        // The item click asks this function for the modifiers, which lets a row hold Shift down
        // without a real keyboard.
        keyboardModifiersNow = [shift = c.shift] { return shift ? Qt::ShiftModifier : Qt::NoModifier; };
        QAction* action = item(c.item);
        ASSERT_NE(action, nullptr);
        action->trigger();
        const std::string shown = markedText(*window->LMDEdit1);
        // The prefix is UTF-16 but the shown text is UTF-8, so its length is measured after
        // conversion before it is cut off.
        EXPECT_EQ(shown.substr(QString::fromStdU16String(prefix).toUtf8().size()), c.after);
    }
    // The file calls this item "p". The bullet in its caption marks an item that has a text for
    // Shift, and the status tip spells that text out.
    EXPECT_EQ(item("\u2022 p")->statusTip(), "p (SHIFT prepends \"<hr>\")");
    setMarkedText(*window->LMDEdit1, u"^");
    item("utf8")->trigger();
    EXPECT_EQ(record->editDocument->codePage(), 65001);

    // Repeat Last runs the item again.
    EXPECT_EQ(window->repeatLastKind, TZorpQEForm::RepeatInserterItem);
    window->menuTree->action("TagsRepeatLast")->trigger();
    // The first x came from the click on "utf8" and the second from the repeat.
    EXPECT_EQ(markedText(*window->LMDEdit1), "xx^");
}

TEST_F(Inserters, LoadFailureIsSilentBeforeTheEngineConfigurationThenReportedOnce)
{
    // Bit and path are set before the window is made, so the first attempt to load falls into
    // start-up.
    settings().textInserterFlags = 0x1;
    inserter(0x1).configFile = u"/nonexistent/cfg.txt";
    makeWindow();
    EXPECT_TRUE(boxes.shown.empty()) << "silent before the engine configuration exists";
    EXPECT_EQ(settings().textInserterFlags & 0x1, 0x1u) << "tried again later";
    idle(4);
    // Asking for the handle brings the engine configuration into being. From here on a failed load
    // is shown instead of being put off.
    state().getConfigHandle();
    idle(2);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().title, u"Zorp: Failed to Load Inserter Configuration");
    // rfind with position 0 can match only at the start, so this checks how the message begins and
    // leaves the rest open.
    EXPECT_EQ(boxes.last().content.rfind(u"Failed to load inserter configuration file \"/nonexistent/cfg.txt\".", 0),
              0u);
    // The bit is cleared along with the report. The two further passes below then bring no second
    // box.
    EXPECT_EQ(settings().textInserterFlags & 0x1, 0u);
    idle(2);
    EXPECT_EQ(boxes.shown.size(), 1u) << "once";
}

TEST_F(Inserters, ReloadRebuildsAndForgetsRepeatLastCloseClearsTheBit)
{
    makeWindow();
    idle(4);
    writeConfig("<tag menu=\"M\" caption=\"a\" inserttext=\"a\"/>\n");
    show(0x1);
    openDocument();
    QToolBar* first = bar("TagInserterMenuSPX");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(window->toolBarArea(first), Qt::TopToolBarArea);
    // Hovering puts the item's hint in the bar's title, and triggering the item puts the bar's own
    // name back.
    item("a")->hover();
    EXPECT_EQ(first->windowTitle(), "a") << "the hovered item's hint";
    item("a")->trigger();
    EXPECT_EQ(first->windowTitle(), "HTML Inserter");
    EXPECT_NE(window->repeatLastSender, nullptr);

    writeConfig("<tag menu=\"M\" caption=\"b\" inserttext=\"b\"/>\n");
    window->menuTree->action("OptionsTagInserterReload")->trigger();
    // The remembered sender is an action of the old bar. It has to be forgotten on a reload, or
    // Repeat Last would use an action that no longer exists.
    EXPECT_EQ(window->repeatLastSender, nullptr) << "the item is gone";
    EXPECT_EQ(item("a"), nullptr);
    ASSERT_NE(item("b"), nullptr);
    EXPECT_NE(bar("TagInserterMenuSPX"), first);
    // A reload leaves the bar switched on. Only the close action below clears the bit, and it
    // hides the bar without removing it, so the lookup still finds it.
    EXPECT_EQ(settings().textInserterFlags, 0x1u);

    bar("TagInserterMenuSPX")->findChild<QAction*>("InserterClose")->trigger();
    EXPECT_EQ(settings().textInserterFlags, 0u);
    EXPECT_FALSE(bar("TagInserterMenuSPX")->isVisible());
}

TEST_F(Inserters, ShownInsertersShareARowOfTheirOwnAndHintsReadPlainly)
{
    // The folder must be set before the default files are asked for, because that is where they
    // are placed.
    prg->folders.perUserDataFolder = StrStoreW(QString::fromStdString(dataHome + "/user").toStdU16String());
    makeWindow();
    idle(4);
    window->updateAllInserters(InserterBars::DefaultFiles);
    window->menuTree->action("ViewInsertersAll")->trigger();
    // The first starts the row below the window's toolbars; the others join it.
    EXPECT_TRUE(window->toolBarBreak(bar("TagInserterMenuSPX")));
    // A break before one of these would start another row, so its absence means they follow the
    // first bar.
    for (const char* name : {"CSSInserterMenuSPX", "UserInserterMenuSPX", "JavaScriptInserterMenuSPX",
                             "PHPInserterMenuSPX"}) {
        EXPECT_FALSE(window->toolBarBreak(bar(name))) << name;
        EXPECT_EQ(window->toolBarArea(bar(name)), Qt::TopToolBarArea) << name;
    }
    // Status tips: a single ampersand, quotes as quotes.
    EXPECT_EQ(item("&div")->statusTip(), "&div");
    EXPECT_EQ(window->menuTree->action("TagsListsMENU")->statusTip(),
              "Deprecated in HTML 4.01. Consider using a \"ul\" list instead.");
}

TEST_F(Inserters, AllAndNoneWithTheDefaultFilesOtherBarsStayPut)
{
    // The program folder's default files are copied to the per-user folder.
    prg->folders.perUserDataFolder = StrStoreW(QString::fromStdString(dataHome + "/user").toStdU16String());
    makeWindow();
    idle(4);
    window->updateAllInserters(InserterBars::DefaultFiles);
    QToolBar* other = window->menuTree->toolBar("EditorToolbarSPX");
    ASSERT_NE(other, nullptr);
    // This bar is moved away from its usual area so that a change of layout by the inserters would
    // show.
    window->addToolBar(Qt::BottomToolBarArea, other);
    window->menuTree->action("ViewInsertersAll")->trigger();
    for (const char* name : {"TagInserterMenuSPX", "CSSInserterMenuSPX", "UserInserterMenuSPX",
                             "JavaScriptInserterMenuSPX", "PHPInserterMenuSPX"}) {
        ASSERT_NE(bar(name), nullptr) << name;
        EXPECT_TRUE(bar(name)->isVisible()) << name;
    }
    EXPECT_TRUE(QFile::exists(QString::fromStdString(dataHome + "/user/taginsertercfg.txt")));
    EXPECT_EQ(window->toolBarArea(other), Qt::BottomToolBarArea);
    // The check marks are brought up to date when the menu opens, so this call has to come before
    // reading one.
    window->ViewInsertersPopup();
    EXPECT_TRUE(window->menuTree->action("ViewPHPInserter")->isChecked());
    window->menuTree->action("ViewInsertersNone")->trigger();
    // Only the inserter bits are compared, so other bits in the same value do not matter.
    EXPECT_EQ(settings().textInserterFlags & AllInserterBits, 0u);
    EXPECT_FALSE(bar("CSSInserterMenuSPX")->isVisible());
}

TEST_F(Inserters, ToolbarMadeAfterTheLayoutLoadedTakesItsSavedPlace)
{
    makeWindow();
    idle(4);
    writeConfig("<tag menu=\"M\" caption=\"a\" inserttext=\"a\"/>\n");
    show(0x1);
    // addToolBar moves a bar that the window already has instead of adding it twice.
    auto moveBar = [this](QToolBar* toolbar, Qt::ToolBarArea area) {
        window->addToolBar(area, toolbar);
        toolbar->show();
    };
    moveBar(bar("TagInserterMenuSPX"), Qt::LeftToolBarArea);
    // The layout is saved with the bar on the left, while the window still exists. The second
    // window below reads it.
    ASSERT_EQ(window->SaveInterfaceLayout(0), 0);
    window.reset();

    // With no bit set, the second window loads its layout while the inserter bar does not exist.
    // The bar made afterwards must then find its saved place by itself.
    settings().textInserterFlags = 0;
    makeWindow();
    idle(4);
    ASSERT_EQ(bar("TagInserterMenuSPX"), nullptr);
    QToolBar* other = window->menuTree->toolBar("EditorToolbarSPX");
    // Moved after the layout was loaded. If the new bar's place were restored by applying the
    // whole saved layout again, this bar would jump back.
    moveBar(other, Qt::BottomToolBarArea);
    writeConfig("<tag menu=\"M\" caption=\"a\" inserttext=\"a\"/>\n");
    show(0x1);
    ASSERT_NE(bar("TagInserterMenuSPX"), nullptr);
    EXPECT_EQ(window->toolBarArea(bar("TagInserterMenuSPX")), Qt::LeftToolBarArea);
    EXPECT_EQ(window->toolBarArea(other), Qt::BottomToolBarArea) << "the other bars stay where they were moved";

    // Rebuilt by a reload, a bar comes back where it stood.
    moveBar(bar("TagInserterMenuSPX"), Qt::RightToolBarArea);
    window->menuTree->action("OptionsTagInserterReload")->trigger();
    EXPECT_EQ(window->toolBarArea(bar("TagInserterMenuSPX")), Qt::RightToolBarArea);
    EXPECT_EQ(window->toolBarArea(other), Qt::BottomToolBarArea);
}

TEST_F(Inserters, ConfigurationFileValueIsWrittenBackEmptyAndNeverSaved)
{
    ASSERT_TRUE(LoadSettings());
    EXPECT_EQ(registry::stringOf(storedValue(OptionsRegistryKey, u"TagInserterConfigFileV140")), u"");
    EXPECT_EQ(inserter(0x1).configFile, std::u16string(prg->folders.perUserDataFolder.view()) + u"/taginsertercfg.txt");
    // The changed path stays in memory only: after saving, the stored value is still empty. The
    // value 321 for the other inserter shows that the save did write inserter settings.
    inserter(0x1).configFile = u"/elsewhere.txt";
    inserter(0x2).top = 321;
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(registry::stringOf(storedValue(OptionsRegistryKey, u"TagInserterConfigFileV140")), u"");
    EXPECT_EQ(registry::dwordOf(storedValue(InterfaceRegistryKey, u"CSSInserterTop")), 321u);
}

} // namespace
