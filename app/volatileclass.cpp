/*
 * Manages the run-time state from start to end: the temporary folder, the command queue and the
 * ordered release of objects that other parts hand over. The constructor makes the temporary
 * folder before building a path on it. The destructor runs whichever release functions were set,
 * then lets the documents go, and forgets the engine only after them. Commands from another thread
 * are passed to the user-interface thread before they touch the queue.
 */
#include "app/volatileclass.h"

#include "app/commandqueue.h"
#include "app/parserclass.h"
#include "app/prgclass.h"
#include "app/printtask.h"
#include "app/taskmessagebox.h"
#include "foundation/char16.h"
#include "foundation/pathjoin.h"
#include "batchwizard/batchwizardservices.h"
#include "mainwindow/mainwindowservices.h"
#include "platform/uithread/uithread.h"

#include <QObject>
#include <QPrinter>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// The system's temporary folder: $TMPDIR when set, else "/tmp"; without a
// trailing separator.
std::string systemTempFolder()
{
    const char* value = std::getenv("TMPDIR");
    // An empty variable counts as unset. Trailing slashes are then cut, so "/var/tmp//" becomes
    // "/var/tmp", while a lone "/" is kept.
    std::string folder = value && *value ? value : "/tmp";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace

volatileclass::volatileclass() : schemes(std::make_unique<ParserSchemeList>())
{
    makeTempFolder();
    browserPreviewBaseName = joinPath(tempFolder.view(), u"~zorp_WBSource");
}

volatileclass::~volatileclass()
{
    freeOwnedObjects();
    if (releaseViewRecords) releaseViewRecords(*this);
    if (releaseInserters) releaseInserters(*this);
    if (releaseHttpSlots) releaseHttpSlots(*this);
    // Empties the list first; the next step deletes the list itself. Both must precede
    // unloadEngine, because the documents hold engine results.
    deleteDocuments(DeleteOpenDocuments);
    if (documents && releaseDocuments) releaseDocuments(documents, true);
    documents = nullptr;
    unloadEngine();
    // Without this check the system's shared temporary folder would be deleted when it stands in
    // for a private one. The error code keeps a failed removal from throwing inside the
    // destructor.
    if (ownsTempFolder) {
        std::error_code ignored;
        std::filesystem::remove_all(toUtf8(tempFolder.view()), ignored);
    }
}

void volatileclass::deleteDocuments(int flags)
{
    if ((flags & DeleteOpenDocuments) && documents && releaseDocuments) releaseDocuments(documents, false);
}

void volatileclass::freeOwnedObjects()
{
    std::vector<QPointer<QObject>> objects;
    // Works on a swapped-out copy, so a destructor that adds to ownedObjects cannot disturb the
    // loop.
    objects.swap(ownedObjects);
    for (const QPointer<QObject>& object : objects) delete object.data();
}

void volatileclass::makeTempFolder()
{
    const std::string system = systemTempFolder();
    std::string pattern = system + "/zorp-XXXXXX";
    // mkdtemp replaces the X's in the buffer itself, so pattern holds the real folder name
    // afterwards.
    if (mkdtemp(pattern.data())) {
        tempFolder = StrStoreW(std::u16string_view(fromUtf8(pattern)));
        ownsTempFolder = true;
        return;
    }
    tempFolder = StrStoreW(std::u16string_view(fromUtf8(system)));
    StrStoreW instruction(u"The temporary folder \"");
    instruction.append(tempFolder);
    instruction.append(u"\" does not exist.");
    TaskMessageBox(nullptr, u"This may cause miscellaneous problems and should be fixed.",
                   u"Zorp: Temporary Folder Does Not Exist", 0x10010, instruction.getText());
}

void volatileclass::postCommand(const char16_t* text, int flags)
{
    if (!text || !*text) return;
    if (!isUiThread()) {
        // A batch run's thread: the queue belongs to the user-interface thread.
        std::u16string copy(text);
        // The text is copied because the caller's pointer may be gone when this runs; prg is
        // checked then for the same reason.
        postToUiThread([copy, flags] {
            if (prg && prg->runState) prg->runState->postCommand(copy.c_str(), flags);
        });
        return;
    }
    StringArrayStoreW* target = &commandQueue;
    if (isBatchWizardBusy()) {
        target = &batchWizardServices->heldCommands();
        // Commands already waiting move over first to keep their order: held [H], queue [A] and a
        // new B at the end give [H, A, B].
        target->appendAll(commandQueue);
        commandQueue.clearArray();
    }
    unsigned addFlags = StringArrayStoreW::NoMaximum;
    if (!(flags & QueueAtFront)) addFlags |= StringArrayStoreW::Append;
    if (flags & QueueWithoutDuplicate) addFlags |= StringArrayStoreW::RemoveEqual;
    target->addStringEx2(text, StringArrayStoreW::WideText, nullptr, addFlags);
    if (StrStoreW(text).equalsNoCase(u"-Quit") && mainWindowServices)
        mainWindowServices->ShowStatusText(u"Quit signal received.", MainWindowServices::StatusNavy);
}

void volatileclass::setDLLBad()
{
    // Must come before the post, or the quit command would be cleared too.
    commandQueue.clearArray();
    postCommand(u"-Quit", 0);
    stateFlags |= StartFailed;
}

void InitDataFolders()
{
    if (!prg || !prg->runState) return;
    GlobalConfigClass& folders = prg->folders;
    volatileclass& state = *prg->runState;
    state.documentationFolder = joinPath(folders.programFolder.view(), u"Documentation");
    state.programTemplatesFolder = joinPath(folders.programFolder.view(), u"NewTemplates");
    if (folders.perUserFolderAvailable) {
        state.userTemplatesFolder = joinPath(folders.perUserDataFolder.view(), u"NewTemplates");
    } else {
        state.userTemplatesFolder.clear();
        // perUserFolderAvailable stays false, so a second call takes this branch again with the
        // same result.
        folders.perUserDataFolder = folders.programFolder;
    }
}
