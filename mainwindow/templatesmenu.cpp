/*
 * Fills the New from Template submenu and opens a new document from the item chosen. build()
 * empties the menu, passes the *.txt names of two folders to BuildTemplatesMenu and sets a bit in
 * the run state, so that later calls return at once until Refresh clears it. A template item
 * carries its folder and file name in its data, and TemplateItemClick works from those alone, so
 * the caption can be escaped freely. The menu tree is told of each command made here and must
 * forget it before it is deleted.
 */
#include "mainwindow/templatesmenu.h"

#include "app/controlhelpers.h"
#include "app/enginebinding.h"
#include "app/interfaceclass.h"
#include "app/tipform.h"
#include "app/jktdinfo.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "foundation/char16.h"
#include "foundation/pathjoin.h"
#include "foundation_qt/qtext.h"
#include "mainwindow/addnewfiletabparmclass.h"
#include "mainwindow/editoricons.h"
#include "mainwindow/menucommand.h"
#include "mainwindow/menutree.h"
#include "mainwindow/viewstate.h"
#include "mainwindow/zorpqeform.h"
#include "platform/registry/registrylocation.h"

#include <QMenu>

namespace {

// These tell which folder a template item came from; TemplateItemClick goes by the folder in the
// item's data instead.
constexpr int UserFolderTag = 1;
constexpr int ProgramFolderTag = 0;
// "TipFlags" bits of the two notes a template may bring.
constexpr uint32_t HtmlFiveRecommendationTip = 0x1000;
constexpr uint32_t HtmlFiveNoteTip = 0x800000;

} // namespace

TemplatesMenu::TemplatesMenu(TZorpQEForm& window, QMenu* templates) : w(window), menu(templates) {}

QString TemplatesMenu::folderOf(const QAction* item)
{
    // value() gives an empty string for a missing index, so an item without data, such as Refresh,
    // yields an empty folder.
    return item ? item->data().toStringList().value(0) : QString();
}

QString TemplatesMenu::fileNameOf(const QAction* item)
{
    return item ? item->data().toStringList().value(1) : QString();
}

QAction* TemplatesMenu::commandItem(const QString& caption, int image, const QString& hint,
                                    void (TemplatesMenu::*handler)())
{
    auto* item = new MenuCommand(caption, menu);
    item->setIcon(editorIcon(image));
    item->setStatusTip(hint);
    w.menuTree->markConnected(item);
    connect(item, &QAction::triggered, this, handler);
    menu->addAction(item);
    return item;
}

void TemplatesMenu::clear()
{
    // The tree forgets the items first, because QMenu::clear() deletes the actions the menu owns
    // and the pointers would then be stale.
    for (QAction* item : menu->actions()) w.menuTree->forget(item);
    menu->clear();
}

void TemplatesMenu::build()
{
    volatileclass& state = *prg->runState;
    // The bit lives in the shared run state, so every opening after the first costs only this
    // test.
    if (state.stateFlags & volatileclass::TemplatesMenuBuilt) return;
    // 1-2.
    clear();
    QAction* blank = new MenuCommand(QStringLiteral("Blank Document"), menu);
    // The picture and hint are borrowed from File New; when the tree has no such action, the item
    // does without them and still works.
    if (QAction* fileNew = w.menuTree->action("FileNew")) {
        blank->setIcon(fileNew->icon());
        blank->setStatusTip(fileNew->statusTip());
    }
    w.menuTree->markConnected(blank);
    connect(blank, &QAction::triggered, &w, [this] { w.FileNewClick(); });
    menu->addAction(blank);
    menu->addSeparator();
    // 3-4. The user's folder is made at its first use, for the user alone.
    if (!state.userTemplatesFolder.isEmpty())
        registry::makeParentFolders(toUtf8(state.userTemplatesFolder.view()) + "/");
    // The user's folder comes first, so its templates stand above the program's. The pairs hold
    // pointers to the state's strings, so no path is copied.
    for (const auto& [folder, tag] : {std::pair{&state.userTemplatesFolder, UserFolderTag},
                                      std::pair{&state.programTemplatesFolder, ProgramFolderTag}}) {
        if (folder->isEmpty()) continue;
        PointerArrayManagerT<StrStoreExW> names;
        const StrStoreW pattern = joinPath(folder->view(), u"*.txt");
        ListTemplateFiles(names, pattern.getText());
        BuildTemplatesMenu(names, *folder, tag);
        // A folder without names adds no separator, which would otherwise stand directly against
        // the one before it.
        if (names.getCount() > 0) menu->addSeparator();
    }
    // 5-6.
    commandItem(QStringLiteral("Refresh"), EditorImage::Refresh,
                QStringLiteral("Refresh new document templates to update for newly added templates."),
                &TemplatesMenu::RefreshTemplatesItemClick);
    commandItem(QStringLiteral("Quick Help"), EditorImage::Help,
                QStringLiteral("Help about editing and adding new document templates."),
                &TemplatesMenu::TemplateHelpItemClick);
    // Set last, once both folders are listed and the two commands added.
    state.stateFlags |= volatileclass::TemplatesMenuBuilt;
}

// The names come without their extension, which is added again for the data and the hint. "Cats &
// Dogs" gets the caption "Cats && Dogs" and the file name "Cats & Dogs.txt". The items follow the
// order of the list, as nothing is sorted here.
void TemplatesMenu::BuildTemplatesMenu(const PointerArrayManagerT<StrStoreExW>& list, const StrStoreW& folder, int tag)
{
    const QAction* templates = w.menuTree->action("FileNewFromTemplate");
    for (unsigned i = 0; i < list.getUsedRange(); ++i) {
        const StrStoreExW* name = list.getPointer(i);
        // The used range can hold empty slots, so a null entry is passed over and does not end the
        // list.
        if (!name) continue;
        const QString text = toQString(name->view());
        if (text.endsWith(u'-')) {
            menu->addSeparator();
            continue;
        }
        QString caption = text;
        // Qt takes a single "&" in a caption as the mark of an accelerator key and would not show
        // it.
        caption.replace(u'&', QStringLiteral("&&"));
        auto* item = new MenuCommand(caption, menu);
        item->setData(QStringList{toQString(folder.view()), text + QStringLiteral(".txt")});
        item->setProperty(TagProperty, tag);
        if (templates) item->setIcon(templates->icon());
        item->setStatusTip(QStringLiteral("New document using \"") + text + QStringLiteral(".txt\" as a template."));
        w.menuTree->markConnected(item);
        // The connection ends when the item is deleted, so the captured pointer is valid whenever
        // the handler runs.
        connect(item, &QAction::triggered, this, [this, item] { TemplateItemClick(item); });
        menu->addAction(item);
    }
}

void TemplatesMenu::RefreshTemplatesItemClick()
{
    // The bit must go before the rebuild, or build() would return at once and keep the old items.
    prg->runState->stateFlags &= ~volatileclass::TemplatesMenuBuilt;
    w.RebuildMenus(Rebuild::Templates);
    w.ShowMessageDialog(u"New document templates refreshed.", nullptr, MainWindowServices::NoBox, nullptr, nullptr);
}

void TemplatesMenu::TemplateHelpItemClick()
{
    const volatileclass& state = *prg->runState;
    std::u16string text = u"New current-user document templates are stored in the \"";
    text += state.userTemplatesFolder.view();
    text += u"\" folder. New all-user document templates are stored in the \"";
    text += state.programTemplatesFolder.view();
    text += u"\" folder. The existing templates may be edited or new ones may be created by creating new *.txt files "
            u"in the appropriate folder.\n\nNote that when the template menu is created, current-user templates appear "
            u"before all-user templates and the template filenames are alphabetized.\n\nEnding the template filename "
            u"with a '-' causes it to be a separator. Example: \"MyNewTemplate-.txt\". The actual filenames ending in "
            u"'-' will not appear in the template menu because they will only result in a new separator. The filename "
            u"before the '-' is used to determine where the separator will go because it is alphabetized with the "
            u"other filenames.";
    JkTDInfo info;
    info.setFooterInfo(u"If a new template is added, then Zorp must be restarted or the Refresh menu option chosen so "
                       u"that the new template becomes available.");
    w.ShowMessageDialog(text.c_str(), u"Zorp: New Document Template Help",
                        MainWindowServices::MessageInformation | MainWindowServices::NoStatusText,
                        u"Information about adding and editing templates.", &info);
}

// Picks a note by the template's name, then opens the file as a new tab. The comparison ignores
// case but needs the space: "xhtml 1 strict.txt" takes the first branch, "XHTML 5 page.txt" can
// take the second because it contains "HTML 5", and "HTML5.txt" matches neither.
void TemplatesMenu::TemplateItemClick(QAction* item)
{
    // Both are copied out before a tip is shown, so nothing below needs the item again.
    const QString folder = folderOf(item), fileName = fileNameOf(item);
    if (fileName.isEmpty()) return;
    // The template's name, as the item shows it before its "&" are doubled.
    const QString name = fileName.chopped(4);
    interfaceclass& settings = *prg->interfaceSettings;
    if (name.contains(QStringLiteral("XHTML 1"), Qt::CaseInsensitive)
        || name.contains(QStringLiteral("HTML 4"), Qt::CaseInsensitive)) {
        // The tip's bit is not tested here; ShowTip gets the address of the flags together with
        // the bit.
        ShowTip(nullptr,
                u"We recommend that new documents use HTML5, but be careful when using the parts of HTML5 that are "
                u"not yet stable and well-supported.\n\nThis should improve document structure and compatibility.",
                &settings.tipFlags, 0, HtmlFiveRecommendationTip);
    } else if (name.contains(QStringLiteral("HTML 5"), Qt::CaseInsensitive) && (settings.tipFlags & HtmlFiveNoteTip)
               && zorpDll.ZorpGetString3W) {
        // The engine may have no text for this note; then the tip is skipped and the document
        // opens all the same.
        const char16_t* note = zorpDll.ZorpGetString3W(17013);
        if (note && *note) ShowTip(nullptr, note, &settings.tipFlags, 0, HtmlFiveNoteTip);
    }
    const std::u16string path(viewOf(folder + u'/' + fileName));
    AddNewFileTabParmClass parm;
    // parm holds only a pointer into path, so path must live until AddNewFileTab has returned.
    parm.name = path.c_str();
    using Parm = AddNewFileTabParmClass;
    parm.flags = Parm::UntitledCopy | Parm::NoFileTypeQuestion | Parm::NoValidation | Parm::NotRecent
                 | Parm::CopyCountsAsSaved;
    w.AddNewFileTab(&parm);
}
