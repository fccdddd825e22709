/*
 * Turns the inserters of the run-time state into toolbars and carries out their menu items. The
 * settings' bit word decides which inserters show: update reads an inserter's bit, loads its items
 * and builds its toolbar when a set bit meets no toolbar, or hides what is there. A click travels
 * from the menu bar through itemClick, which either hands a command to command or shapes the
 * item's text and passes it to the window. A reload destroys and shows again, so the remembered
 * repeat item must be forgotten before the old toolbar goes.
 */
#include "mainwindow/inserterbars.h"

#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "documents/fileinfoclass.h"
#include "editortools/insertionengine.h"
#include "editortools/inserterset.h"
#include "foundation/errorstorew.h"
#include "foundation_qt/focushelpers.h"
#include "mainwindow/addnewfiletabparmclass.h"
#include "mainwindow/docklayout.h"
#include "mainwindow/menucommand.h"
#include "mainwindow/menutree.h"
#include "mainwindow/zorpqeform.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

namespace {

// Ties a toolbar to its inserter by id. A valid value also tells inserter toolbars from the
// window's other toolbars in addToInsertersRow.
constexpr char InserterIdProperty[] = "zorpInserterId";

QString qs(const std::u16string& text) { return QString::fromStdU16String(text); }

bool shuttingDown() { return !prg || !prg->runState || prg->runState->closing || QCoreApplication::closingDown(); }

// A reference, so that clearing a bit changes the settings themselves. The program object and its
// interface settings must exist.
uint32_t& inserterBits() { return prg->interfaceSettings->textInserterFlags; }

InserterList* inserters() { return prg && prg->runState ? GetInserterList(*prg->runState) : nullptr; }

// The main window's action whose picture an image number stands for.
const char* stockImageAction(int32_t image)
{
    switch (image) {
    case 1: return "FileExit";
    case 2: return "FileNewFromTemplate";
    case 3: return "FileReload";
    case 21: return "ViewEditorSubmenu";
    case 41: return "TagsComment";
    }
    // A number without a case gives null, and the menu item then gets an empty icon.
    return nullptr;
}

// The default file of the per-user data folder is copied there from the
// program folder when it is missing; a file there is never overwritten.
void provideDefaultFile(const inserterclass& inserter)
{
    const QString path = qs(inserter.configFile);
    // Only a path that ends in the default file's name is provided for; an inserter set to a file
    // of another name is left as it is.
    if (QFileInfo(path).fileName() != qs(inserter.defaultFile) || QFileInfo::exists(path)) return;
    QFile source(QDir(QString::fromUtf16(prg->folders.programFolder.getText())).filePath(qs(inserter.defaultFile)));
    if (!source.open(QIODevice::ReadOnly)) return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile target(path);
    // NewOnly makes the open fail when the file has appeared since the test above, which keeps the
    // promise never to overwrite.
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return;
    // A target left behind by a failed write would count as existing at the next load and would no
    // longer be replaced by the default.
    if (target.write(source.readAll()) < 0) target.remove();
}

void replaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to, bool& replaced)
{
    // The search goes on behind the inserted text. In "\r|\r|\r" the pattern "\r|\r" is therefore
    // replaced once, giving "\rx|\r|\r": the middle "\r" is used up by the first match.
    for (std::size_t at = 0; (at = text.find(from, at)) != std::u16string::npos; at += to.size()) {
        text.replace(at, from.size(), to);
        replaced = true;
    }
}

// The last ">" of the text becomes " />"; false when it has none.
bool selfClose(std::u16string& text)
{
    const std::size_t at = text.rfind(u'>');
    if (at == std::u16string::npos) return false;
    text.replace(at, 1, u" />");
    return true;
}

} // namespace

InserterBars::InserterBars(TZorpQEForm& window) : window(window) {}

InserterBars::~InserterBars() = default;

bool InserterBars::load(inserterclass& inserter)
{
    provideDefaultFile(inserter);
    ErrorStoreW error;
    const int result = inserterclass::loadConfiguration(inserter.items, inserter.configFile.c_str(), error);
    if (result == inserterclass::Loaded) return true;
    // Before the engine configuration exists the failure is silent and the
    // next show tries again.
    if (prg->runState->configHandle < 0 || !(inserterBits() & static_cast<uint32_t>(inserter.id))) return false;
    // The bit is cleared before the message shows. A later show then takes the hide path in update
    // instead of loading, failing and reporting again.
    inserterBits() &= ~static_cast<uint32_t>(inserter.id);
    StrStoreW errorText;
    if (error.hasError) error.getErrorText(errorText);
    reportLoadFailure(inserter, std::u16string(errorText.view()));
    return false;
}

void InserterBars::reportLoadFailure(const inserterclass& inserter, const std::u16string& error)
{
    std::u16string text = u"Failed to load inserter configuration file \"" + inserter.configFile +
                          u"\".\n\nMake sure that the file exists and that it is in the correct format.";
    if (!error.empty()) text += u"\n\nError(s): " + error;
    window.ShowMessageDialog(text.c_str(), u"Zorp: Failed to Load Inserter Configuration",
                             MainWindowServices::MessageError | MainWindowServices::NoStatusText,
                             u"Error loading inserter configuration file.", nullptr);
    window.UpdateViewButtons();
}

QToolBar* InserterBars::buildToolbar(inserterclass& inserter)
{
    auto* bar = new QToolBar(qs(inserter.caption), &window);
    // Qt's saved window states know a toolbar by its object name, and placesOfDestroyed uses it as
    // key, so it must be set before placeToolbar runs.
    bar->setObjectName(qs(inserter.toolbarName));
    bar->setProperty(InserterIdProperty, inserter.id);
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    bar->setFloatable(true);
    auto* menus = new QMenuBar(bar);
    // A native menu bar would leave the toolbar for the desktop's own menu area on platforms that
    // have one.
    menus->setNativeMenuBar(false);
    bar->addWidget(menus);
    // A toolbar has no close button of its own.
    QAction* close = bar->addAction(QApplication::style()->standardIcon(QStyle::SP_TitleBarCloseButton),
                                    QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("InserterClose"));
    close->setToolTip(QStringLiteral("Close the ") + qs(inserter.caption));
    // The handler keeps the id, and command looks the inserter up again when the button is
    // clicked.
    const int32_t id = inserter.id;
    QObject::connect(close, &QAction::triggered, bar, [this, id] { command(id, Close); });
    ticlass::ConstructMenu2(menus, inserter.items.get(), [this](int32_t image) {
        const char* name = stockImageAction(image);
        QAction* action = name ? window.menuTree->action(name) : nullptr;
        return action ? action->icon() : QIcon();
    });
    // A menu bar also reports the actions triggered in its menus, so one connection serves them
    // all.
    QObject::connect(menus, &QMenuBar::triggered, bar, [this](QAction* item) { itemClick(item); });
    // The search takes in nested menus, but only those that exist already: it has to follow
    // ConstructMenu2.
    for (QMenu* menu : menus->findChildren<QMenu*>()) {
        QObject::connect(menu, &QMenu::hovered, bar, [this, bar](QAction* item) { itemSelect(bar, item); });
        QObject::connect(menu, &QMenu::aboutToHide, bar, [this, bar] { itemSelect(bar, nullptr); });
    }
    // A floating inserter hides while the application is inactive; the
    // activation shows it again by its bit.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, bar, [bar](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive && bar->isFloating()) bar->hide();
    });
    placeToolbar(bar);
    // The docking rules give the new bar its areas, as they gave the others.
    if (window.dockLayout) window.dockLayout->applyRules();
    return bar;
}

// The inserters share a row of their own below the window's toolbars: the
// first one docked at the top starts it.
void InserterBars::addToInsertersRow(QToolBar* bar)
{
    bool rowStarted = false;
    // A toolbar without a name is one that update has destroyed and that still waits for its
    // deletion; it must not count as the start of the row.
    for (QToolBar* other : window.findChildren<QToolBar*>())
        if (other != bar && other->property(InserterIdProperty).isValid() && !other->objectName().isEmpty()
            && !other->isFloating() && window.toolBarArea(other) == Qt::TopToolBarArea)
            rowStarted = true;
    if (!rowStarted) window.addToolBarBreak(Qt::TopToolBarArea);
    window.addToolBar(Qt::TopToolBarArea, bar);
}

void InserterBars::placeToolbar(QToolBar* bar)
{
    // The state kept when this toolbar was last destroyed is newer than the loaded layout and wins
    // over it.
    const auto destroyed = placesOfDestroyed.find(bar->objectName());
    const QByteArray saved = destroyed != placesOfDestroyed.end() ? destroyed->second : loadedLayout;
    if (saved.isEmpty()) {
        addToInsertersRow(bar);
        return;
    }
    // The saved state places the new bar; the state of now, which does not
    // know it, then puts every other bar and panel back where it stands.
    const QByteArray now = window.saveState(TZorpQEForm::InterfaceLayoutVersion);
    // The bar joins the window after the present state was taken, so that state holds no place for
    // it. If the saved state is refused, for instance for its version, this row place stands.
    addToInsertersRow(bar);
    if (window.dockLayout) window.dockLayout->restoring = true;
    if (window.restoreState(saved, TZorpQEForm::InterfaceLayoutVersion))
        window.restoreState(now, TZorpQEForm::InterfaceLayoutVersion);
    if (window.dockLayout) window.dockLayout->restoring = false;
}

// The steps run in the order show, destroy, hide. Show with a clear bit turns into a hide: flags
// 0x1 become 0x11, nothing is loaded or built, and an existing toolbar is hidden at the end.
void InserterBars::update(inserterclass& inserter, int flags)
{
    if (flags & Show) {
        if (!(inserterBits() & static_cast<uint32_t>(inserter.id))) {
            flags |= Hide;
        } else {
            if (!inserter.toolbar) {
                QApplication::setOverrideCursor(Qt::WaitCursor);
                const bool loaded = load(inserter);
                QApplication::restoreOverrideCursor();
                if (!loaded) return;
                inserter.toolbar = buildToolbar(inserter);
            }
            inserter.toolbar->show();
        }
    }
    if ((flags & Destroy) && inserter.toolbar) {
        // An item of the toolbar may be running this (its reload command):
        // the toolbar goes once that is done, out of the window at once.
        const uint32_t bits = inserterBits();
        QToolBar* old = inserter.toolbar;
        // Cleared before the toolbar leaves the window, so that a following Show builds a new one
        // instead of showing the one about to be deleted.
        inserter.toolbar = nullptr;
        // Taken while the toolbar still stands in the window under its name; after the removal its
        // place would be lost.
        placesOfDestroyed[old->objectName()] = window.saveState(TZorpQEForm::InterfaceLayoutVersion);
        old->hide();
        window.removeToolBar(old);
        // The old object lives on until the event loop deletes it, while a reload builds its
        // successor at once under the same name. Without a name it cannot be mistaken for the new
        // one.
        old->setObjectName(QString());
        old->deleteLater();
        // Whatever the hiding and removal did to the bits is undone, so the Show of a reload still
        // finds the inserter switched on.
        inserterBits() = bits;
    }
    if ((flags & Hide) && inserter.toolbar) inserter.toolbar->hide();
}

void InserterBars::updateAll(int flags)
{
    InserterList* list = inserters();
    if (!list) return;
    if (flags & DefaultFiles) {
        const StrStoreW& folder = prg->folders.perUserDataFolder.isEmpty() ? prg->folders.programFolder
                                                                           : prg->folders.perUserDataFolder;
        setDefaultInserterFiles(*list, std::u16string(folder.view()));
    }
    // Flags 0x9 set the default files and stop here, with no toolbar touched; 0x8 alone does
    // nothing.
    if (flags & OnlyDefaultFiles) return;
    for (const auto& inserter : *list) {
        if (flags & ShowByBits) update(*inserter, Show | (flags & NoLayoutRefresh));
        if (flags & HideAll) update(*inserter, Hide);
    }
}

void InserterBars::destroyToolbars()
{
    // Destroy keeps the bits, so settings saved afterwards still tell which inserters were
    // showing.
    if (InserterList* list = inserters())
        for (const auto& inserter : *list) update(*inserter, Destroy);
}

inserterclass* InserterBars::inserterOfItem(const QAction* item) const
{
    InserterList* list = inserters();
    if (!list || !item) return nullptr;
    for (const auto& inserter : *list) {
        const QToolBar* bar = inserter->toolbar;
        // An item of a hidden inserter finds no owner here, so itemClick does nothing when such an
        // item is repeated.
        if (!bar || bar->isHidden()) continue;
        // Menus are windows of their own: their parents lead to the toolbar.
        for (const QObject* shown : item->associatedObjects())
            for (const QObject* owner = shown; owner; owner = owner->parent())
                if (owner == bar) return inserter.get();
    }
    return nullptr;
}

void InserterBars::itemSelect(QToolBar* bar, QAction* item)
{
    if (shuttingDown() || !bar) return;
    const ticlass* entry = ticlass::fromAction(item);
    const QVariant id = bar->property(InserterIdProperty);
    inserterclass* inserter = findInserterById(inserters(), id.toInt());
    if (!inserter) return;
    bar->setWindowTitle(entry ? qs(entry->hint) : qs(inserter->caption));
}

void InserterBars::itemClick(QAction* sender)
{
    const ticlass* item = ticlass::fromAction(sender);
    if (shuttingDown() || !inserters() || !item) return;
    inserterclass* inserter = inserterOfItem(sender);
    if (!inserter) return;
    // Hovering has left the item's hint as the title; the click puts the caption back.
    inserter->toolbar->setWindowTitle(qs(inserter->caption));
    // Remembered before the kind of item is known, so closing and editing can be repeated too;
    // only a reload takes it back, because its action goes with the toolbar.
    window.rememberForRepeat(sender, TZorpQEForm::RepeatInserterItem);
    if (item->flags & ticlass::Separator) return;
    const int32_t id = inserter->id;
    if (item->flags & ticlass::ClosesInserter) {
        // Closing inserts nothing: the selection stays.
        command(id, Close);
        return;
    }
    if (item->command == ticlass::EditCommand) {
        command(id, Edit);
        return;
    }
    if (item->command == ticlass::ReloadCommand) {
        window.forgetInserterItemForRepeat();
        command(id, Reload);   // the item is gone now
        return;
    }
    // Any other positive command number ends here; the items that go on insert text.
    if (item->command > 0) return;

    std::u16string text = item->insertText;
    if (item->shiftText && (keyboardModifiersNow() & Qt::ShiftModifier)) text = *item->shiftText + text;
    QsciScintilla* view = window.GetActiveEditView();
    if (!view || text.empty()) return;   // an empty item never replaces a selection
    if (item->flags & ticlass::Utf8CodePage)
        if (fileinfoclass* current = window.getCurrentFileInfo()) current->setCodePage(65001, true);
    // Only these three flags pass to the window unchanged; the others are evaluated in this
    // method.
    int flags = item->flags & (ticlass::NewLine | ticlass::KeepCase | ticlass::SpaceBefore);
    // Without a selection an "x" stands in for it: "a\t|\r\bb" becomes "a\tx|\r\bb", which splits
    // into "a\tx" and "\r\bb". The second pattern is tried only when the first is not found.
    if (!view->hasSelectedText()) {
        bool placeholder = false;
        replaceAll(text, u"\t|\r\b", u"\tx|\r\b", placeholder);
        if (!placeholder) replaceAll(text, u"\r|\r", u"\rx|\r", placeholder);
        if (placeholder) flags |= InsertFlag::Unindent;
    }
    const bool xhtml = window.IsCurrentDocumentXhtml(1);
    if (xhtml && (item->flags & ticlass::KeepCaseInXhtml)) flags |= InsertFlag::KeepCase;
    const bool selfClosing = xhtml && (item->flags & ticlass::SelfClosingInXhtml);
    // The first "|" parts the text before the selection from the text after it; a later one stays
    // in the end part as plain text.
    const std::size_t split = text.find(u'|');
    if (split == std::u16string::npos) {
        if (selfClosing) selfClose(text);
        window.InsertText(text.c_str(), nullptr, flags, nullptr);
        return;
    }
    std::u16string start = text.substr(0, split), end = text.substr(split + 1);
    // The closing belongs to the last ">" of the whole text, so the end part is tried first and
    // the start only when the end has none.
    if (selfClosing && !selfClose(end)) selfClose(start);
    window.InsertText(start.c_str(), end.c_str(), flags, item);
}

int InserterBars::command(int32_t id, int flags)
{
    inserterclass* inserter = shuttingDown() ? nullptr : findInserterById(inserters(), id);
    if (!inserter) return 0;
    if (flags & Edit) {
        AddNewFileTabParmClass parameters;
        parameters.name = inserter->configFile.c_str();
        window.AddNewFileTab(&parameters);
    }
    if (flags & Reload) {
        // This must come before Destroy, since the remembered action belongs to the toolbar that
        // goes.
        if (inserter->toolbar) window.forgetInserterItemForRepeat();
        update(*inserter, Destroy);
        // With the bit clear this builds nothing; the changed file is then read at the next show
        // with the bit set.
        update(*inserter, Show);
    }
    if (flags & Close) {
        // If the bit stayed set, the next show by bits would bring the toolbar back.
        inserterBits() &= ~static_cast<uint32_t>(id);
        update(*inserter, Hide);
        window.UpdateViewButtons();
    }
    return 0;
}
