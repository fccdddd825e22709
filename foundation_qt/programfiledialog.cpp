/*
 * Puts the program's filter text, filter numbers and file list over QFileDialog. setFilterText
 * builds the filters that filterIndex and setFilterIndex find by position, so it must come before
 * a filter is chosen. execute gathers the dialog's state into a request that may be answered
 * without a window; otherwise the dialog is shown. Both ways put the confirmed files into chosen.
 */
#include "foundation_qt/programfiledialog.h"

#include "foundation_qt/filemask.h"
#include "foundation_qt/qtext.h"
#include "platform/taskdialog/filedialoganswers.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// "Web Files (*.htm;*.html)" with "*.htm;*.html" becomes "Web Files (*.htm *.html)".
// A comma parts patterns too ("*.xml,*.xsd").
QString nameFilter(const QString& name, const QString& patterns)
{
    QString shown = name;
    const qsizetype open = shown.lastIndexOf(u'(');
    // Cuts at the last bracket only, so "Data (old) (*.dat)" keeps "Data (old)". A bracket at the
    // very start stays, since cutting there would leave no name.
    if (open > 0) shown = shown.left(open).trimmed();
    QStringList list;
    static const QRegularExpression separators(QStringLiteral("[;,]"));
    for (const QString& pattern : patterns.split(separators, Qt::SkipEmptyParts))
        list << QtFileMask(pattern);
    return shown + QStringLiteral(" (") + list.join(u' ') + u')';
}

std::u16string textOf(const QString& text)
{
    return std::u16string(viewOf(text));
}

}  // namespace

ProgramFileDialog::ProgramFileDialog(QWidget* parent, Mode mode) : QFileDialog(parent)
{
    setAcceptMode(mode == Save ? AcceptSave : AcceptOpen);
    setFileMode(mode == Save ? AnyFile : ExistingFile);
    setOption(DontConfirmOverwrite, true);   // the callers ask themselves
}

void ProgramFileDialog::setFilterText(const char16_t* text)
{
    const QStringList parts = toQString(std::u16string_view(text ? text : u"")).split(u'|');
    QStringList filters;
    // The bound passes over a last name without patterns: "A|*.a|B" gives one filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) filters << nameFilter(parts[i], parts[i + 1]);
    setNameFilters(filters);
}

int ProgramFileDialog::filterIndex() const
{
    const qsizetype at = nameFilters().indexOf(selectedNameFilter());
    // A selected filter that is not in the list counts as the first.
    return at < 0 ? 1 : static_cast<int>(at) + 1;
}

void ProgramFileDialog::setFilterIndex(int index)
{
    const QStringList filters = nameFilters();
    if (filters.isEmpty()) return;
    selectNameFilter(filters.value(index >= 1 && index <= filters.size() ? index - 1 : 0));
}

void ProgramFileDialog::setMultiSelect(bool on)
{
    // A save dialog keeps AnyFile, which lets the user type a name that does not exist yet.
    if (acceptMode() == AcceptOpen) setFileMode(on ? ExistingFiles : ExistingFile);
}

bool ProgramFileDialog::multiSelect() const
{
    return fileMode() == ExistingFiles;
}

std::u16string ProgramFileDialog::proposedName() const
{
    const QString first = selectedFiles().value(0);
    // Qt may list the current folder when no file is selected, and a folder is not a proposed
    // name.
    if (first.isEmpty() || QFileInfo(first).isDir()) return {};
    return textOf(first);
}

std::u16string ProgramFileDialog::fileName() const
{
    return proposedName();
}

bool ProgramFileDialog::execute()
{
    FileDialogRequest request;
    request.save = acceptMode() == AcceptSave;
    request.multiple = multiSelect();
    request.title = textOf(windowTitle());
    request.folder = textOf(directory().absolutePath());
    request.fileName = proposedName();
    for (const QString& filter : nameFilters()) request.filters.push_back(textOf(filter));
    request.filterIndex = filterIndex();
    // Emptied after the request is built and before either way of answering, so a cancelled dialog
    // leaves no files of an earlier choice.
    chosen.clear();
    if (std::optional<FileDialogAnswer> answer = answerFileDialogWithoutDialog(request)) {
        if (!answer->accepted || answer->files.empty()) return false;
        chosen = answer->files;
        if (answer->filterIndex > 0) setFilterIndex(answer->filterIndex);
        // Selects the first file in the dialog too, so that fileName can answer it as after a
        // shown dialog.
        selectFile(toQString(chosen.front()));
        return true;
    }
    if (exec() != Accepted) return false;
    for (const QString& file : selectedFiles()) chosen.push_back(textOf(file));
    return !chosen.empty();
}
