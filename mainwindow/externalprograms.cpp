/*
 * Opens the current document in outside programs. A command resolves its program, has an unsaved
 * document saved or offered for saving, and tests savedWithFile again before handing over the
 * path, because the save step reports no result. The two editor commands prove the program
 * runnable before they bother the user about saving. The automatic-saving bit in the editor
 * options is shared by the save questions, and the text editor's path is remembered between
 * clicks.
 */
#include "mainwindow/externalprograms.h"

#include "app/enginebinding.h"
#include "app/jktdinfo.h"
#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "app/registrykeys.h"
#include "app/taskmessagebox.h"
#include "app/volatileclass.h"
#include "documents/fileinfoclass.h"
#include "foundation/jkregistryexw.h"
#include "foundation_qt/qtext.h"
#include "mainwindow/zorpqeform.h"
#include "platform/editdoc/editdocument.h"
#include "platform/taskdialog/taskdialogrequest.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <optional>
#include <string>

namespace {

// Editor option: save before an external program reads the file, unasked.
constexpr uint32_t SaveBeforeExternal = 0x800;
// Engine help flag: the program the desktop assigns to the file's type.
constexpr int32_t DesktopProgram = 16;

// The footers of the two "not found" boxes name the outside editors' sites;
// their links open in the desktop's browser.
constexpr const char16_t* TopStyleFooter = u"TopStyle is a style sheet editor available from <a "
                                           u"href=\"https://www.topstyle4.com/\">its maker's web site</a>.";
constexpr const char16_t* UltraEditFooter = u"UltraEdit and UEStudio are available from <a "
                                            u"href=\"https://www.ultraedit.com/\">their maker's web site</a>.";
constexpr int FooterLinks = 2;

// Ends in a backslash so that a program's file name can be appended directly. Windows keeps the
// program's full path in the default value of such a key, which is why these look-ups pass a null
// value name.
constexpr const char16_t* AppPathsKey = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

// Tests each pointer before following it, so a click that arrives early in startup yields false.
// The commands call this before they touch prg->editorOptions.
bool startupFinished()
{
    return prg && prg->runState && prg->runState->startupFinished;
}

// The first non-empty of the values (name, key) of the root; empty when none.
StrStoreW lookUp(std::initializer_list<std::pair<const char16_t*, std::u16string>> places, registry::Root root)
{
    // List order is priority. A value that exists but is empty is passed over like a missing one,
    // so a blank entry does not hide a later usable one.
    for (const auto& [name, key] : places) {
        const std::optional<std::u16string> value = getRegistryString(name, nullptr, root, key.c_str(), false);
        if (value && !value->empty()) return StrStoreW(std::u16string_view(*value));
    }
    return StrStoreW();
}

std::u16string appPath(const char16_t* program)
{
    return std::u16string(AppPathsKey) + program;
}

// A program that can be started: a bare name found on the search path, or
// an executable file.
bool isRunnable(const StrStoreW& program)
{
    // A name without "/" is resolved through the search path; one with "/" must exist exactly
    // where it says.
    const QString path = toQString(program.view());
    if (!path.contains(u'/')) return !QStandardPaths::findExecutable(path).isEmpty();
    // Directories commonly carry the execute permission too, so isFile is needed to turn them
    // away.
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

bool hasExtension(const StrStoreW& path)
{
    // The suffix is what follows the last dot: "page.html" gives "html", while "README" and
    // "page." both give nothing.
    return !QFileInfo(toQString(path.view())).suffix().isEmpty();
}

} // namespace

ExternalPrograms::ExternalPrograms(TZorpQEForm& window) : w(window) {}

bool ExternalPrograms::savedWithFile(const fileinfoclass* document)
{
    // A null document counts as not saved, so true also promises callers a non-null pointer. A
    // document without an edit document has nothing to modify and needs only its file.
    return document && document->hasFile && !(document->editDocument && document->editDocument->isModified());
}

bool ExternalPrograms::startProgram(const QString& program, const QStringList& arguments) const
{
    // True means only that the process was launched; how it fares afterwards is not known here.
    // The program keeps running if the editor closes.
    return QProcess::startDetached(program, arguments);
}

QStringList ExternalPrograms::cssEditorArguments(const QString& path, bool html)
{
    return html ? QStringList{QStringLiteral("/o:") + path, QStringLiteral("/v")}
                : QStringList{QStringLiteral("/v"), path};
}

// Asks about saving itself instead of through AskSaveBeforeExternal, since its question has a
// check box and is skipped for a file without an extension. If the document is still unsaved at
// the end, or the engine's help function is not loaded, the command ends silently.
void ExternalPrograms::ViewExternalBtnClick()
{
    // 1.
    fileinfoclass* document = w.getCurrentFileInfo();
    if (!startupFinished() || !document) return;
    // A reference, so setting the bit below changes the editor option itself.
    uint32_t& options = prg->editorOptions->optionFlags;
    // Evaluated afresh at each use because a save can change the path. A document with no file yet
    // does not count as lacking an extension, so it still gets the save question.
    auto lacksExtension = [document] { return document->hasFile && !hasExtension(document->path); };
    // 2-3.
    if (!savedWithFile(document)) {
        if (options & SaveBeforeExternal) {
            w.FileSaveClick();
        } else if (!lacksExtension()) {
            // A modified file named "notes" skips this question: the extension message in step 4
            // would end the command whatever the answer.
            StrStoreW text;
            document->getCaption(text, 1);
            text.append(u" must be saved before viewing.\n\nDo you want to save this document now?");
            JkTDInfo info;
            info.flags |= JkTDInfo::SaveButtons | JkTDInfo::NoCancel;
            info.verificationText = std::make_unique<StrStoreW>(u"Enable automatic saving and don't ask again");
            const int answer = TaskMessageBox(&w, text.getText(), u"Zorp: Save Document Now?", 0x20,
                                              u"Save document now?", &info);
            // The check box counts whichever button closes the box, so declining with it ticked
            // still makes later calls save unasked.
            if (info.results & JkTDInfo::VerificationResult) options |= SaveBeforeExternal;
            if (answer == TaskButton::FirstCustom) w.FileSaveClick();
        }
    }
    // 4. Decided after the save, which may have named the file.
    if (lacksExtension()) {
        w.ShowMessageDialog(u"This file must have a file extension before Windows knows how to view it with an "
                            u"external viewer.",
                            u"Zorp: File Extension Required", MainWindowServices::MessageInformation,
                            u"A file extension is required.", nullptr);
        return;
    }
    // 5.
    if (savedWithFile(document) && zorpDll.ZorpDisplayHelpW)
        zorpDll.ZorpDisplayHelpW(0, 35001, document->path.getText(), DesktopProgram);
}

// Returns nothing about the outcome: the user may decline or the save may not complete, so callers
// must test savedWithFile afterwards. FileSaveClick takes no document, so pass the window's
// current one. prg is used untested, which requires startupFinished to have been checked.
void ExternalPrograms::AskSaveBeforeExternal(QObject*, fileinfoclass* document, const char16_t* extraText)
{
    if (!document || savedWithFile(document)) return;
    if (prg->editorOptions->optionFlags & SaveBeforeExternal) {
        w.FileSaveClick();
        return;
    }
    StrStoreW text;
    document->getCaption(text, 1);
    text.append(u" must be saved");
    // The extra text brings its own leading space and no full stop: " before editing in UltraEdit"
    // gives "must be saved before editing in UltraEdit." Null leaves "must be saved."
    if (extraText) text.append(extraText);
    text.append(u".\n\nDo you want to save this document now?");
    JkTDInfo info;
    info.flags |= JkTDInfo::SaveButtons;
    info.setFooterInfo(u"Automatic saving can be enabled in the Editor Options so that this question is not asked.");
    if (TaskMessageBox(&w, text.getText(), u"Zorp: Save Document Now?", 0x20, u"Save document now?", &info)
        == TaskButton::FirstCustom)
        w.FileSaveClick();
}

// Looks the program up on every click, unlike the text editor, so a newly installed copy is found
// at once.
void ExternalPrograms::ValidateStyleSheetwithTopStyle1Click()
{
    if (!startupFinished()) return;
    // 1.
    const StrStoreW program = lookUp({{nullptr, appPath(u"TopStyle.exe")},
                                      {u"CurrentRazVersion", u"SOFTWARE\\Bradbury\\TopStyle"},
                                      {nullptr, appPath(u"TopStyle2.exe")}},
                                     registry::Root::LocalMachine);
    // 2.
    if (program.isEmpty()) {
        JkTDInfo info;
        info.setFooterInfo(TopStyleFooter, FooterLinks);
        w.ShowMessageDialog(u"This feature requires TopStyle Raz 2.0 or greater. A compatible version of TopStyle was "
                            u"not found on this system.",
                            u"Zorp: TopStyle Not Found", MainWindowServices::MessageInformation,
                            u"Can't find a compatible version of TopStyle.", &info);
        return;
    }
    // 3. A program that cannot start fails before the document is saved for it.
    auto failed = [this] {
        // Shared by both failures: a program that is not runnable and a launch that is refused.
        w.ShowMessageDialog(u"An error occurred validating this document with TopStyle.",
                            u"Zorp: Could Not Validate Document", MainWindowServices::MessageError,
                            u"Can't check document.", nullptr);
    };
    if (!isRunnable(program)) {
        failed();
        return;
    }
    // May be null when no document is open. Both calls below accept null, and the command then
    // ends without a message.
    fileinfoclass* document = w.getCurrentFileInfo();
    AskSaveBeforeExternal(nullptr, document, u" before validating in TopStyle");
    // Declining to save is the user's choice, so it ends quietly instead of reporting an error.
    if (!savedWithFile(document)) return;
    const QStringList arguments =
        cssEditorArguments(toQString(document->path.view()), document->fileType == fileinfoclass::TypeHtml);
    if (!startProgram(toQString(program.view()), arguments)) failed();
}

void ExternalPrograms::EditWithUltraEditClick()
{
    if (!startupFinished()) return;
    // 1.
    if (externalEditorPath.isEmpty()) {
        // The user's own setting wins over the machine-wide entries, and among those UEStudio is
        // tried before UltraEdit. Nothing is stored when all are empty, so the next click searches
        // again.
        externalEditorPath = lookUp({{u"UltraEditPath", OptionsRegistryKey}}, registry::Root::CurrentUser);
        if (externalEditorPath.isEmpty())
            externalEditorPath = lookUp({{nullptr, appPath(u"uestudio.exe")}, {nullptr, appPath(u"UEDIT32.exe")}},
                                        registry::Root::LocalMachine);
    }
    // 2.
    if (externalEditorPath.isEmpty()) {
        JkTDInfo info;
        info.setFooterInfo(UltraEditFooter, FooterLinks);
        w.ShowMessageDialog(u"This feature requires UltraEdit or UEStudio. Neither were found on this system.\n\n"
                            u"UltraEdit is a text, HEX, HTML, and programmer's editor with integrated support for "
                            u"Zorp. UEStudio includes all the features of UltraEdit plus more.",
                            u"Zorp: UltraEdit/UEStudio Not Found", MainWindowServices::MessageInformation,
                            u"A required program was not found.", &info);
        return;
    }
    // 3. A program that cannot start fails before the document is saved for
    // it, and is looked up afresh next time.
    std::u16string text = u"An error occurred opening this document with \"";
    // The path is copied into the message before it can be cleared below; otherwise the box would
    // show empty quotes.
    text += externalEditorPath.view();
    text += u"\".";
    if (!isRunnable(externalEditorPath)) {
        // Forgetting the path lets a corrected setting take effect without a restart. Control then
        // falls through to the error box.
        externalEditorPath.clear();
    } else {
        fileinfoclass* document = w.getCurrentFileInfo();
        AskSaveBeforeExternal(nullptr, document, u" before editing in UltraEdit");
        // The order matters: an unsaved document returns before anything is started, and the path
        // is read only once the document is known to be non-null. A failed launch alone goes on to
        // the message.
        if (!savedWithFile(document) ||
            startProgram(toQString(externalEditorPath.view()), {toQString(document->path.view())}))
            return;
    }
    w.ShowMessageDialog(text.c_str(), u"Zorp: Could Not Open With UltraEdit/UEStudio",
                        MainWindowServices::MessageError, u"Can't open document.", nullptr);
}
