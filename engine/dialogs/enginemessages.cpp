/*
 * Builds the engine's message boxes as task-dialog requests and turns the button pressed into a
 * number for the caller. showEngineMessage() selects among the numbered boxes, while the
 * configuration and message-ID-file boxes have functions of their own. Boxes that only inform go
 * through notice(), which ignores the button, so their callers return a fixed number.
 */
#include "engine/dialogs/enginemessages.h"

#include "engine/dialogcalls.h"
#include "foundation_qt/qtext.h"
#include "platform/taskdialog/taskdialog.h"

#include <string>

namespace {

// Stands for the first entry of `customButtons`. about() depends on its update button being that
// entry; a button placed before it would be taken for the update check.
constexpr int checkForUpdates = TaskButton::FirstCustom;

// A box with an OK button only.
void notice(std::u16string title, std::u16string instruction, std::u16string content, TaskIcon icon, QWidget* owner)
{
    TaskDialogRequest request;
    request.title = std::move(title);
    request.instruction = std::move(instruction);
    request.content = std::move(content);
    request.icon = icon;
    request.commonButtons = {TaskButton::Ok};
    // Escape counts as OK, the only button there is.
    request.escapeButton = TaskButton::Ok;
    showTaskDialog(request, owner);
}

int32_t messageIdHelp(QWidget* owner)
{
    notice(u"Message IDs", u"Every validator message has a number, its message ID.",
           u"Right-click a message to turn its ID off, so that the message is no longer reported, or "
           u"to give it another type (error, warning, comment or message), or to turn off every message "
           u"with its exact text. The message-ID settings are kept in the message-ID file (Edit "
           u"Configuration Files > Message ID); the configuration editor lists every changed ID and every "
           u"text turned off, and turns them on again.",
           TaskIcon::Information, owner);
    return 1;
}

int32_t about(const QString& version, QWidget* owner)
{
    TaskDialogRequest request;
    const std::u16string number(viewOf(version));
    request.title = u"About Zorp Vantor";
    request.instruction = u"Zorp Vantor " + number;
    request.content = u"An editor for web documents with its own validator engine, which checks HTML, XHTML, XML, "
                      u"CSS, JavaScript and PHP documents, checks links and spelling, and runs the document tools."
                      u"\n\nValidator engine " + number + u".";
    request.icon = TaskIcon::Information;
    request.customButtons = {u"Check for &Updates"};
    request.commonButtons = {TaskButton::Ok};
    // Enter and Escape both mean OK, so only pressing the update button itself answers 1.
    request.defaultButton = TaskButton::Ok;
    request.escapeButton = TaskButton::Ok;
    return showTaskDialog(request, owner).button == checkForUpdates ? 1 : 0;
}

int32_t tidyQuestion(QWidget* owner)
{
    TaskDialogRequest request;
    request.title = u"HTML Tidy";
    request.instruction = u"This document does not look like HTML.";
    request.content = u"HTML Tidy may change it in ways that do not suit its type. Run HTML Tidy on it anyway?";
    request.icon = TaskIcon::Question;
    request.commonButtons = {TaskButton::Yes, TaskButton::No};
    // No is the answer to both Enter and Escape, so Tidy runs only after a deliberate Yes.
    request.defaultButton = TaskButton::No;
    request.escapeButton = TaskButton::No;
    return showTaskDialog(request, owner).button == TaskButton::Yes ? 1 : 0;
}

std::u16string fileText(const QString& file)
{
    return file.isEmpty() ? std::u16string(u"the validator configuration file") : std::u16string(viewOf(file));
}

} // namespace

int32_t askToSaveConfiguration(const QString& file, QWidget* owner)
{
    TaskDialogRequest request;
    request.title = u"Validator Configuration";
    request.instruction = u"Save the changes to the validator engine's configuration?";
    request.content = u"The configuration has changed since it was loaded or saved. Save the changes to " +
                      fileText(file) + u" before Zorp closes?";
    request.icon = TaskIcon::Question;
    request.commonButtons = {TaskButton::Yes, TaskButton::No, TaskButton::Cancel};
    request.defaultButton = TaskButton::Yes;
    // Escape must not count as No, which would let the exit go on without saving.
    request.escapeButton = TaskButton::Cancel;
    switch (showTaskDialog(request, owner).button) {
    case TaskButton::Yes: return 1;
    case TaskButton::No: return 0;
    // Cancel comes here, and so does an answer that is neither Yes nor No; in doubt the exit stops
    // and the changes are kept.
    default: return DialogCancelled;
    }
}

int32_t reportConfigurationNotSaved(const QString& file, QWidget* owner)
{
    // One box serves both cases, with and without a file name, because fileText() fills the gap.
    notice(u"Validator Configuration", u"The configuration could not be saved.",
           u"Writing " + fileText(file) +
               u" failed, so Zorp stays open. Save the configuration under another name, or close Zorp "
               u"again and choose not to save the changes.",
           TaskIcon::Error, owner);
    return 0;
}

int32_t reportMessageIdFile(const QString& file, const QString& details, bool unreadable, QWidget* owner)
{
    const std::u16string name(viewOf(file));
    // An unreadable file is an error and `details` is not shown; otherwise the box is a warning
    // that lists `details` below a blank line.
    if (unreadable) {
        notice(u"Message ID Configuration", u"The message-ID file could not be read.",
               u"Reading " + name + u" failed; the message-ID settings stay as they were.", TaskIcon::Error, owner);
    } else {
        notice(u"Message ID Configuration", u"Lines of the message-ID file were left out.",
               u"These lines of " + name + u" are no settings; the others are used:\n\n" +
                   std::u16string(viewOf(details)),
               TaskIcon::Warning, owner);
    }
    return 0;
}

// `version` matters only to the About box. An unknown number shows nothing and answers -1, which
// differs from the 0 and 1 of the boxes.
int32_t showEngineMessage(int32_t id, const QString& version, QWidget* owner)
{
    switch (id) {
    case 34000: return messageIdHelp(owner);
    case 34001: return about(version, owner);
    case 34003: return tidyQuestion(owner);
    default: return -1;
    }
}
