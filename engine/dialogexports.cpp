// The exports that show the engine's dialogs and help, and the dialogs of
// configuration commands and jobs. Each hands its request to the dialogs
// library; no engine lock is held while a dialog is open.

#include "engine/dialogcalls.h"

#include "engine/configuration.h"
#include "engine/globalvalues.h"
#include "engine/guard.h"
#include "engine/handles.h"

#include <memory>
#include <mutex>

namespace {

// Of these numbers only 32 is handed straight on to runCommand here; the five for dialogs and
// reloading arrive from the caller and are sorted out by runConfigurationDialogCommand. 16 becomes
// 32 once the user has chosen a file.
constexpr int32_t save = 32;
constexpr int32_t saveAs = 16;
constexpr int32_t loadOther = 128;
constexpr int32_t askAtExit = 256;
constexpr int32_t exportPrograms = 0x8000;
constexpr int32_t importPrograms = 0x10000;
constexpr int32_t reloadMessageIds = 0x100000;
constexpr int32_t configurationFile = 7000;
// A dialog answer of 1 means "save" and is never passed on as such by askAboutUnsavedChanges, so a
// result of 1 from there always means that the exit is refused.
constexpr int32_t refuseExit = 1;

// Null for an unknown handle or one of another kind. The kind is tested first because
// static_pointer_cast checks nothing itself. The pointer returned shares ownership, so a caller
// that keeps it keeps the configuration alive while a dialog is open.
std::shared_ptr<Configuration> configurationOf(ZorpH handle)
{
    std::shared_ptr<EngineObject> object = Handles::find(handle);
    if (!object || object->kind() != HandleKind::Configuration) return nullptr;
    return std::static_pointer_cast<Configuration>(object);
}

// For dialogs that need no text: text, details and flags keep their defaults, and whatever the
// dialog leaves in the answer field is dropped with the request.
int32_t show(EngineDialog dialog, ZorpWindow owner, ZorpH configuration, int32_t argument)
{
    EngineDialogRequest request;
    request.dialog = dialog;
    request.owner = owner;
    request.configuration = configuration;
    request.argument = argument;
    return showEngineDialog(request);
}

int32_t onConfigurationDialog(EngineDialog dialog, ZorpWindow owner, ZorpH configuration, int32_t argument)
{
    return guarded(int32_t(-1), [&] {
        // The temporary pointer from the test lives until the end of the return statement, so the
        // configuration stays alive through the whole dialog. An invalid handle gives -1 and shows
        // nothing.
        return configurationOf(configuration) ? show(dialog, owner, configuration, argument) : -1;
    });
}

// Save as or load: the file chosen becomes the configuration file (7000), then
// is saved or loaded; on failure the previous file name comes back.
int32_t useConfigurationFile(Configuration& configuration, int32_t command, const std::u16string& file)
{
    // The caller holds the configuration's lock. The old name has to be copied before the setting
    // is overwritten, or there would be nothing to go back to.
    std::u16string previous = configuration.getText(configurationFile);
    configuration.setText(configurationFile, file.c_str());
    // Both commands work on the name just set: 16 runs as 32, 128 runs as 1.
    int32_t result = configuration.runCommand(command == saveAs ? save : 1);
    // Zero and positive results keep the new name; only a negative one restores the old.
    if (result < 0) configuration.setText(configurationFile, previous.c_str());
    return result;
}

// A cancelled choice changes nothing and answers 0.
int32_t runFileCommand(ZorpWindow owner, ZorpH handle, Configuration& configuration, int32_t command)
{
    EngineDialogRequest request;
    request.dialog = EngineDialog::ConfigurationFile;
    request.owner = owner;
    request.configuration = handle;
    request.argument = command;
    // The lock is taken only after this call, as the user may leave the dialog open for any length
    // of time.
    int32_t status = showEngineDialog(request);
    // DialogCancelled is -20 and so negative itself; tested after the next line, a cancelled
    // choice would come back as an error instead of 0.
    if (status == DialogCancelled) return 0;
    if (status < 0) return status;
    std::lock_guard guard(configuration.lock());
    switch (command) {
    case exportPrograms: return configuration.exportPrograms(request.answer);
    case importPrograms: return configuration.importPrograms(request.answer);
    // Takes 16 and 128. Any other number would run as a load, so the command must be one that
    // isConfigurationDialogCommand accepts.
    default: return useConfigurationFile(configuration, command, request.answer);
    }
}

// At exit: with unsaved changes the user chooses to save them (a failed save
// is reported and refuses the exit, so nothing is lost), to drop them, or to
// stay (refuses the exit). Without a window program the exit goes on (-10).
int32_t askAboutUnsavedChanges(ZorpWindow owner, ZorpH handle, Configuration& configuration)
{
    EngineDialogRequest request;
    request.dialog = EngineDialog::UnsavedConfiguration;
    request.owner = owner;
    request.configuration = handle;
    {
        std::lock_guard guard(configuration.lock());
        // Nothing to save: the exit goes on without a dialog. The file name is copied into the
        // request under the same lock, for use once the lock is released.
        if (!configuration.hasUnsavedChanges()) return 0;
        request.text = configuration.getText(configurationFile);
    }
    int32_t answer = showEngineDialog(request);
    if (answer == DialogCancelled) return refuseExit;
    // 0 (drop the changes) and errors such as -10 go back to the caller unchanged; only 1 leads on
    // to the save.
    if (answer != 1) return answer;
    int32_t saved = 0;
    {
        std::lock_guard guard(configuration.lock());
        saved = configuration.runCommand(save);
        // Read again because the lock was free while the question was open, so the file name may
        // have changed since; a failure report should name the file the save was tried with.
        request.text = configuration.getText(configurationFile);
    }
    if (saved >= 0) return 0;
    // The same request now reports the failed save. Its answer is ignored, since the exit is
    // refused whatever the user does.
    request.argument = 1;
    showEngineDialog(request);
    return refuseExit;
}

// The message-ID file read anew; the lines it left out, or a file that
// cannot be read (-1, the settings stay), are reported.
int32_t reloadMessageIdFile(ZorpWindow owner, ZorpH handle, Configuration& configuration)
{
    MessageIdFile::Read read;
    EngineDialogRequest request;
    request.dialog = EngineDialog::MessageIdFile;
    request.owner = owner;
    request.configuration = handle;
    MessageIdFile::Outcome outcome;
    {
        std::lock_guard guard(configuration.lock());
        outcome = configuration.reloadMessageIds(read);
        // The outcome and the file name are taken under one lock, so that the report names the
        // file that was read.
        request.text = configuration.messageIdFile();
    }
    if (outcome == MessageIdFile::Outcome::Unreadable) {
        request.argument = 1;
        showEngineDialog(request);
        return -1;
    }
    // The argument is still 0 here, which makes the dialog list the lines left out. With two such
    // lines the user sees both described, and the result is still 0, because the file itself was
    // read.
    if (read.problemCount > 0) {
        request.details = MessageIdFile::describe(read);
        showEngineDialog(request);
    }
    return 0;
}

} // namespace

// Plain save (32) is not among them, as it asks the user nothing. A command added here also needs
// its branch in runConfigurationDialogCommand, where whatever is not 256 or 0x100000 goes to the
// file dialog.
bool isConfigurationDialogCommand(int32_t command)
{
    return command == saveAs || command == loadOther || command == askAtExit || command == exportPrograms ||
           command == importPrograms || command == reloadMessageIds;
}

int32_t runConfigurationDialogCommand(ZorpWindow owner, ZorpH handle, int32_t command)
{
    // This pointer owns a share of the configuration until the command ends; the helpers get only
    // a reference and rely on it.
    std::shared_ptr<Configuration> configuration = configurationOf(handle);
    if (!configuration) return -1;
    if (command == askAtExit) return askAboutUnsavedChanges(owner, handle, *configuration);
    if (command == reloadMessageIds) return reloadMessageIdFile(owner, handle, *configuration);
    return runFileCommand(owner, handle, *configuration, command);
}

// The dialog sets the chosen profile itself through the engine calls, so only its result is passed
// on.
int32_t chooseTidyProfile(ZorpWindow owner, ZorpH configuration)
{
    return show(EngineDialog::Tidy, owner, configuration, 0);
}

extern "C" {

int32_t ZorpDisplayMessage(ZorpWindow owner, int32_t id, int32_t value)
{
    // Other IDs are refused before a request is built, so the dialogs library is not loaded for
    // them.
    if (id != 34000 && id != 34001 && id != 34003) return -1;
    return guarded(int32_t(-1), [&] {
        EngineDialogRequest request;
        request.dialog = EngineDialog::Message;
        request.owner = owner;
        request.argument = id;
        request.flags = value;
        // Without a text for 17000 the pointer is null and the request's text stays empty; a null
        // pointer must not be assigned to a string.
        if (const char16_t* version = GlobalValues::getText(17000)) request.text = version;
        return showEngineDialog(request);
    });
}

int32_t ZorpDisplayHelpW(ZorpWindow owner, int32_t id, const char16_t* text, int32_t flags)
{
    // The null test has to come before the look at the first character. A null or empty text gives
    // -1, as there would be no address or page to open.
    if ((id != 35001 && id != 35002) || !text || !*text) return -1;
    return guarded(int32_t(-1), [&] {
        EngineDialogRequest request;
        request.dialog = EngineDialog::Help;
        request.owner = owner;
        request.argument = id;
        request.flags = flags;
        request.text = text;
        return showEngineDialog(request);
    });
}

int32_t ZorpDisplayHelp(ZorpWindow owner, int32_t id, int32_t number, int32_t)
{
    // The ID is only checked and not passed on: the dialog gets the flag number as its argument,
    // and 0 is accepted. The last parameter is ignored.
    if (id != 35000 || number < 0) return -1;
    return guarded(int32_t(-1), [&] { return show(EngineDialog::HelpOnFlag, owner, -1, number); });
}

int32_t ZorpOpenConfigurationEditor(ZorpWindow owner, ZorpH configuration, int32_t mode)
{
    return onConfigurationDialog(EngineDialog::ConfigurationEditor, owner, configuration, mode);
}

int32_t ZorpOpenValidatorOptions(ZorpWindow owner, ZorpH configuration, int32_t page)
{
    return onConfigurationDialog(EngineDialog::Options, owner, configuration, page);
}

int32_t ZorpSpellCheckW(int32_t id)
{
    if (id != 31000) return -1;
    // No owner window and no configuration: 0 and -1 stand for none.
    return guarded(int32_t(-1), [&] { return show(EngineDialog::Spelling, 0, -1, 0); });
}

} // extern "C"
