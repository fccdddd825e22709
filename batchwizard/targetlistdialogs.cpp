// Opening and saving target lists through the open and save dialogs: the main
// window's shared dialogs when there is a main window, else dialogs of the
// wizard's own.
#include "batchwizard/targetlistfile.h"

#include "app/prgclass.h"
#include "app/taskmessagebox.h"
#include "batchwizard/batchwizardservices.h"
#include "batchwizard/batchwizclass.h"
#include "foundation/char16.h"
#include "foundation/errorstorew.h"
#include "foundation_qt/filedialog.h"
#include "foundation_qt/programfiledialog.h"
#include "foundation_qt/qtext.h"
#include "mainwindow/mainwindowservices.h"

#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr char16_t Filter[] = u"Zorp Batch Wizard Target List (*.lst)|*.lst|All Files (*.*)|*.*";
constexpr char16_t CannotOpenCaption[] = u"Zorp: Cannot Open Target List";

QWidget* wizardWindow()
{
    return batchWizardServices ? batchWizardServices->widget() : nullptr;
}

// Points into the program's options, so setting the string through it changes the remembered
// folder; null while there are no options.
StrStoreW* lastOpenFolder()
{
    return prg && prg->batchWizardOptions ? &prg->batchWizardOptions->lastOpenFolder : nullptr;
}

// The overload with an error code reports failure without throwing; a check that fails, for
// example in a folder that may not be searched, counts as no file.
bool fileExists(const std::u16string& name)
{
    std::error_code ignored;
    return std::filesystem::exists(toUtf8(name), ignored);
}

std::u16string quotedName(std::u16string_view name)
{
    return u"\"" + std::u16string(name) + u"\"";
}

// The dialog of a list command, set up for target lists: the main window's
// shared dialog, whose filters, title, folder and options are put back
// afterwards, or a dialog of its own.
class ListFileDialog {
public:
    // The shared dialog's settings are read before one is changed, since the destructor puts back
    // exactly these. That dialog is borrowed and not deleted here, while a dialog made here lives
    // in own and needs nothing put back.
    ListFileDialog(ProgramFileDialog::Mode mode, const char16_t* title, const StrStoreW& path)
    {
        ProgramFileDialog* shared =
            mainWindowServices ? mainWindowServices->sharedFileDialog(mode == ProgramFileDialog::Save) : nullptr;
        if (shared) {
            lent = shared;
            filters = shared->nameFilters();
            selectedFilter = shared->selectedNameFilter();
            previousTitle = shared->windowTitle();
            folder = shared->directory().absolutePath();
            suffix = shared->defaultSuffix();
            multiSelect = shared->multiSelect();
        } else {
            own = std::make_unique<ProgramFileDialog>(wizardWindow(), mode);
        }
        ProgramFileDialog& d = dialog();
        // The dialog must add no extension itself: withListExtension does that afterwards, with
        // its own rule for files that exist.
        d.setDefaultSuffix(QString());
        // Off because ask returns one name only; a shared dialog may have been left with it on.
        d.setMultiSelect(false);
        d.setFilterText(Filter);
        d.setFilterIndex(1);
        d.setWindowTitle(toQString(std::u16string_view(title)));
        if (!path.isEmpty()) {
            setupFileDialog(&d, path.getText());
        } else {
            setupFileDialog(&d, nullptr);
            if (const StrStoreW* start = lastOpenFolder()) d.setDirectory(toQString(*start));
        }
    }
    ~ListFileDialog()
    {
        if (!lent) return;
        // The filters go back before the selected one, because selectNameFilter picks from the
        // list in place.
        lent->setNameFilters(filters);
        lent->selectNameFilter(selectedFilter);
        lent->setWindowTitle(previousTitle);
        lent->setDirectory(folder);
        lent->setDefaultSuffix(suffix);
        lent->setMultiSelect(multiSelect);
    }
    ListFileDialog(const ListFileDialog&) = delete;
    ListFileDialog& operator=(const ListFileDialog&) = delete;

    // The name chosen; empty when cancelled or no name was given.
    std::u16string ask()
    {
        ProgramFileDialog& d = dialog();
        if (!d.execute() || d.files().empty()) return {};
        return d.files().front();
    }

private:
    ProgramFileDialog& dialog() { return lent ? *lent : *own; }

    ProgramFileDialog* lent = nullptr;
    std::unique_ptr<ProgramFileDialog> own;
    QStringList filters;
    QString selectedFilter;
    QString previousTitle;
    QString folder;
    QString suffix;
    bool multiSelect = false;
};

// With AskWhenNoPath alone, a path of "a.lst" brings no dialog and an empty one does. With neither
// flag an empty path goes on unasked, and the callers end there: opening returns 1, writing -1.
bool mustAsk(int flags, const StrStoreW& path)
{
    return (flags & TargetListFile::AlwaysAsk) || ((flags & TargetListFile::AskWhenNoPath) && path.isEmpty());
}

// The name with "lst" added when it has no extension; with existing, not
// when a file of the name without it exists.
std::u16string withListExtension(const std::u16string& name, bool existing)
{
    return std::u16string(StrStoreW::addDefaultExtension(name.c_str(), u"lst", existing ? 1 : 0).view());
}

void showError(const std::u16string& text, const char16_t* caption, const char16_t* instruction)
{
    TaskMessageBox(wizardWindow(), text.c_str(), caption, 0x10010, instruction);
}

// " Error(s): " and the error's text, when there is an error.
std::u16string errorsOf(const ErrorStoreW& errors)
{
    if (!errors.hasError) return {};
    StrStoreW text;
    errors.appendErrorText(text);
    return u" Error(s): " + std::u16string(text.view());
}

// The part before the last slash: "/lists/a.lst" gives "/lists". For "/a.lst" the slash is at 0
// and one character is kept, so the result is "/" and not empty. A name without a slash gives an
// empty text.
std::u16string folderOf(const std::u16string& name)
{
    const std::size_t slash = name.rfind(u'/');
    if (slash == std::u16string::npos) return {};
    return name.substr(0, slash == 0 ? 1 : slash);
}

} // namespace

int openTargetListDialog(BatchTargetList& list, StrStoreW& path, TargetListModel* view, int flags)
{
    std::u16string name(path.view());
    // The ListFileDialog is a temporary, gone at the end of this statement, so a shared dialog has
    // its old settings back before a message box opens.
    if (mustAsk(flags, path)) name = ListFileDialog(ProgramFileDialog::Open, u"Select Target List to Open", path).ask();
    if (name.empty()) return 1;
    // Must come before the check below: a typed "a" becomes "a.lst" unless a file "a" exists, and
    // the name tested must be the one read.
    name = withListExtension(name, true);
    // Tested before reading so that a wrong name leaves the current list and path alone; once
    // readTargetList has failed, both are emptied.
    if (!fileExists(name)) {
        showError(u"Cannot open the file " + quotedName(name) + u".\n\nThe file may not exist.", CannotOpenCaption,
                  u"Can't open file.");
        return 1;
    }

    ErrorStoreW errors;
    const int result = readTargetList(list, name.c_str(), view, &errors);
    if (result < 0) {
        showError(u"An error occurred trying to open the target list " + quotedName(name)
                      + u".\n\nThe file may no longer exist, may not be a target list, or may be in a format for a "
                        u"newer version."
                      + errorsOf(errors),
                  CannotOpenCaption, u"Can't open the target list.");
        clearTargetList(list, view);
        path.clear();
    } else {
        path.setString(name.c_str());
        if (StrStoreW* folder = lastOpenFolder()) folder->setString(folderOf(name).c_str());
    }
    // Comes after the clearing above, so that a list emptied by a failed read also counts as
    // unchanged.
    setListUnchanged(list, true);
    return result;
}

int writeTargetList(BatchTargetList& list, StrStoreW& path, int flags)
{
    if (mustAsk(flags, path)) {
        const std::u16string chosen = ListFileDialog(ProgramFileDialog::Save, u"Save Target List As", path).ask();
        if (chosen.empty()) return 1;
        // With false, "lst" is added even when a file without it exists; the question below must
        // name the file that will be written.
        const std::u16string name = withListExtension(chosen, false);
        // Linux file names differ by case: another letter case is another file.
        if (fileExists(name) && path.view() != name) {
            const std::u16string question = u"File " + quotedName(name) + u" already exists. Overwrite?";
            if (TaskMessageBox(wizardWindow(), question.c_str(), u"Zorp: File Already Exists", 0x10024,
                               u"File already exists.")
                != 6)
                return 1;
        }
        // Reached only once the overwrite question is settled, so cancelling leaves the old path
        // in place.
        path.setString(name.c_str());
    }
    if (path.isEmpty()) return -1;
    ErrorStoreW errors;
    if (writeTargetListNodes(list, path.getText(), &errors) < 0) {
        showError(u"An error occurred trying to save the target list " + quotedName(path.view()) + u"." + errorsOf(errors),
                  u"Zorp: Cannot Save Target List", u"Can't save the target list.");
        return -2;
    }
    return 0;
}
