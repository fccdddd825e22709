/*
 * Fills one shared menu with an entry for each named validation mode, followed by a fixed set of
 * commands and options. rebuild() is the entry point: it deletes the old mode entries, asks
 * modeReader for the current list, inserts fresh ones before the first separator, and on its first
 * run appends the fixed part. That separator is the only border between the two parts. A mode
 * entry carries its index as its data, and that number drives its shortcut and its check mark.
 */
#include "mainwindow/validatedropdown.h"

#include "app/enginebinding.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "documents/enginejobs.h"
#include "documents/fileinfoclass.h"
#include "mainwindow/editoricons.h"
#include "mainwindow/externalprograms.h"
#include "mainwindow/menucommand.h"
#include "mainwindow/menutree.h"
#include "mainwindow/viewoptions.h"
#include "mainwindow/zorpqeform.h"

#include <QActionGroup>
#include <QMenu>

namespace {

// Engine values of the editor's configuration.
constexpr int32_t ModeCount = 4005;
constexpr int32_t OfferedModes = 4006;   // bit 0x1: "Link check only"
constexpr int32_t ModeNames = 11000;

// Modes 1 to 8 get Alt+2 to Alt+9, mode 9 Alt+0, later modes none.
QKeySequence modeKey(int mode)
{
    // Mode 0 gives Qt::Key_1, so it gets Alt+1, and mode 3 gets Alt+4. The addition relies on the
    // digit keys having consecutive codes in Qt.
    if (mode >= 0 && mode <= 8) return QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_1 + mode));
    if (mode == 9) return QKeySequence(Qt::ALT | Qt::Key_0);
    return {};
}

} // namespace

std::function<ValidationModes()> ValidateDropDown::modeReader = &ValidateDropDown::engineModes;

ValidationModes ValidateDropDown::engineModes()
{
    ValidationModes modes;
    // The defaults stand when the engine is not loaded: a count of 1 and no link check, so the
    // drop-down then lists only "Full".
    if (!prg || !prg->runState || !prg->runState->engineModule) return modes;
    const int32_t configuration = prg->runState->getConfigHandle();
    modes.count = zorpDll.ZorpGetIntegerEZ(configuration, ModeCount);
    for (int32_t i = 0; i < modes.count; ++i) {
        const char16_t* name = zorpDll.ZorpGetString2W(configuration, ModeNames, i);
        // An index without a name still takes its place in the list, because rebuild() looks names
        // up by mode index.
        modes.names.emplace_back(name ? name : u"");
    }
    modes.linkCheckOnly = (zorpDll.ZorpGetIntegerEZ(configuration, OfferedModes) & 0x1) != 0;
    return modes;
}

ValidateDropDown::ValidateDropDown(TZorpQEForm& window, QMenu* dropDown) : w(window), menu(dropDown) {}

// Inserts the entry in front of `before`; on the first refresh that is null, and Qt then appends
// it. The click passes the item itself, so the receiver can read its tag.
QAction* ValidateDropDown::modeItem(const QString& caption, int tag, QAction* before)
{
    auto* item = new MenuCommand(caption, menu);
    item->setData(tag);
    w.menuTree->setKey(item, modeKey(tag));
    w.menuTree->markConnected(item);
    connect(item, &QAction::triggered, &w, [this, item] { w.ValidateModeItemClick(item); });
    menu->insertAction(before, item);
    return item;
}

// The menu must serve nothing else: whatever stands before its first separator is deleted here.
void ValidateDropDown::rebuild()
{
    // 1. The mode items go; the fixed part from its first separator stays.
    const QList<QAction*> items = menu->actions();
    QAction* firstSeparator = nullptr;
    for (QAction* item : items) {
        if (item->isSeparator()) {
            firstSeparator = item;
            break;
        }
        // The menu tree is told while the pointer is still valid. Deleting an action also takes it
        // out of the menu, but `items` is a copy.
        w.menuTree->forget(item);
        delete item;
    }
    delete modes;
    modes = new QActionGroup(menu);
    // 2.
    const ValidationModes list = modeReader();
    QAction* full = modeItem(QStringLiteral("Full"), 0, firstSeparator);
    full->setStatusTip(QStringLiteral("Validate showing all validation messages (normal validation)."));
    menu->setDefaultAction(full);
    std::vector<QAction*> listed{full};
    // Index 0 is already there as "Full", whatever the engine calls it. With a count of 4 and the
    // names "", "A", "" and "B", the entries carry the tags 0, 1 and 3 and the keys Alt+1, Alt+2
    // and Alt+4: a skipped name does not shift the later ones.
    for (int32_t i = 1; i < list.count; ++i) {
        const std::u16string name = static_cast<std::size_t>(i) < list.names.size() ? list.names[i] : std::u16string();
        if (name.empty()) continue;
        listed.push_back(modeItem(QString::fromStdU16String(name), i, firstSeparator));
    }
    if (list.linkCheckOnly) {
        QAction* links = modeItem(QStringLiteral("&Link check only"), ValidateLinksOnly, firstSeparator);
        links->setIcon(editorIcon(EditorImage::LinkCheckOnly));
        w.menuTree->setKey(links, QKeySequence(Qt::ALT | Qt::Key_L));
    }
    // 3. "Link check only" is no mode a document keeps: never checked.
    fileinfoclass* document = w.getCurrentFileInfo();
    const int current = document ? document->getInfo(4) : -1;
    for (QAction* item : listed) {
        item->setCheckable(true);
        modes->addAction(item);
        const int tag = item->data().toInt();
        // Both no document (-1) and mode 0 check "Full". The group is exclusive, so at most one
        // entry is checked, and a mode that is not listed checks none.
        item->setChecked(tag == 0 ? (current == 0 || current == -1) : tag == current);
    }
    // 4-5.
    if (!topStyleItem) BuildValidateMenu();
    // Must follow BuildValidateMenu(), which makes this item; until the first refresh the pointer
    // is null.
    validateAllMessageItem->setChecked(ViewOption::ValidateAllResultsMessage.isOn(*prg->interfaceSettings));
}

// Appends to the menu, so the order of the calls is the order on screen. A null key or hint and a
// negative image number leave that property unset. The key text is read in Qt's portable form,
// which does not depend on the language.
QAction* ValidateDropDown::fixedItem(const char* name, const char* caption, const char* key, int image,
                                     const char* hint)
{
    auto* item = new MenuCommand(QString::fromUtf8(caption), menu);
    item->setObjectName(QString::fromLatin1(name));
    if (key) w.menuTree->setKey(item, QKeySequence::fromString(QString::fromLatin1(key), QKeySequence::PortableText));
    if (image >= 0) item->setIcon(editorIcon(image));
    if (hint) item->setStatusTip(QString::fromUtf8(hint));
    menu->addAction(item);
    return item;
}

void ValidateDropDown::BuildValidateMenu()
{
    // Handlers get the window and the clicked item as arguments. The calls go through this object,
    // which must therefore outlive the items.
    auto connectTo = [this](QAction* item, auto handler) {
        w.menuTree->markConnected(item);
        connect(item, &QAction::triggered, &w, [this, item, handler] { handler(w, item); });
    };
    menu->addSeparator();
    validateCurrentItem = fixedItem("validateCurrentItem", "Validate &Current Document", "F6", EditorImage::Validate,
                                    "Validate (check syntax) current document.");
    connectTo(validateCurrentItem, [](TZorpQEForm& window, QAction*) { window.ToolsValidateClick(); });
    validateAllItem = fixedItem("ValidateAll", "Validate &All Open Documents", "Alt+F6", EditorImage::None,
                                "Validate (check syntax) all open documents.");
    connectTo(validateAllItem, [](TZorpQEForm& window, QAction*) { window.ToolsValidateAllClick(); });
    validateWithWizardItem =
        fixedItem("validateWithWizardItem", "Validate with Batch &Wizard", "Shift+F2", EditorImage::Wizard,
                  "Validate (check syntax) the current document using the Batch Wizard. (Shift+F6)");
    connectTo(validateWithWizardItem, [](TZorpQEForm& window, QAction* item) {
        window.ValidateWithBatchWizard(item, TZorpQEForm::WizardCurrentDocument);
    });
    validateAllWithWizardItem =
        fixedItem("validateAllWithWizardItem", "Validate All with Batch Wi&zard", "Alt+F2", EditorImage::None,
                  "Validate (check syntax) all open documents using the Batch Wizard.");
    connectTo(validateAllWithWizardItem, [](TZorpQEForm& window, QAction* item) {
        window.ValidateWithBatchWizard(item, TZorpQEForm::WizardAllDocuments);
    });
    menu->addSeparator();
    topStyleItem = fixedItem("topStyleItem", "Validate Style Sheet with TopStyle", nullptr, EditorImage::TopStyle,
                             "Validate the style sheet with the TopStyle style sheet editor (requires TopStyle).");
    connectTo(topStyleItem,
              [](TZorpQEForm& window, QAction*) { window.externalPrograms->ValidateStyleSheetwithTopStyle1Click(); });
    menu->addSeparator();
    validateAllMessageItem =
        fixedItem("validateAllMessageItem", "Display 'Validate All' Results Message", nullptr, EditorImage::None,
                  "Displays a message dialog with the results of a 'validate all' operation.");
    validateAllMessageItem->setCheckable(true);
    connectTo(validateAllMessageItem, [](TZorpQEForm& window, QAction*) { window.ValidateMenuOptionClick(); });
    // The Options menu's validator engine options, shown here too.
    if (QAction* options = w.menuTree->action("OptionsValidatorEngineOptions")) {
        // Text, icon and hint are copied once, when the menu is built, while the submenu is the
        // very one the Options menu uses, so its entries are shared.
        auto* copy = new QAction(options->text(), menu);
        copy->setObjectName(QStringLiteral("ValidateMenuValidatorEngineOptions"));
        copy->setIcon(options->icon());
        copy->setStatusTip(options->statusTip());
        copy->setMenu(w.menuTree->menu("OptionsValidatorEngineOptions"));
        menu->addAction(copy);
    }
}

void ValidateDropDown::ValidateMenuOptionClick()
{
    interfaceclass& settings = *prg->interfaceSettings;
    ViewOption::ValidateAllResultsMessage.set(settings, !ViewOption::ValidateAllResultsMessage.isOn(settings));
}
