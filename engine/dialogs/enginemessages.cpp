#include "engine/dialogs/enginemessages.h"

#include "foundation_qt/qtext.h"
#include "platform/taskdialog/taskdialog.h"

#include <string>

namespace {

constexpr int checkForUpdates = TaskButton::FirstCustom;

int32_t messageIdHelp(QWidget* owner)
{
    TaskDialogRequest request;
    request.title = u"Message IDs";
    request.instruction = u"Every validator message has a number, its message ID.";
    request.content = u"Right-click a message to turn its ID off, so that the message is no longer reported, or "
                      u"to give it another type (error, warning, comment or message). The settings are kept in "
                      u"the validator engine's configuration; the configuration editor lists every changed ID.";
    request.icon = TaskIcon::Information;
    request.commonButtons = {TaskButton::Ok};
    request.escapeButton = TaskButton::Ok;
    showTaskDialog(request, owner);
    return 1;
}

int32_t about(const QString& version, QWidget* owner)
{
    TaskDialogRequest request;
    request.title = u"About the Validator Engine";
    request.instruction = u"Zorp Vantor validator engine " + std::u16string(viewOf(version));
    request.content = u"Checks HTML, XHTML, XML, CSS, JavaScript and PHP documents, checks links and spelling, "
                      u"and runs the document tools.";
    request.icon = TaskIcon::Information;
    request.customButtons = {u"Check for &Updates"};
    request.commonButtons = {TaskButton::Ok};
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
    request.defaultButton = TaskButton::No;
    request.escapeButton = TaskButton::No;
    return showTaskDialog(request, owner).button == TaskButton::Yes ? 1 : 0;
}

} // namespace

int32_t showEngineMessage(int32_t id, const QString& version, QWidget* owner)
{
    switch (id) {
    case 34000: return messageIdHelp(owner);
    case 34001: return about(version, owner);
    case 34003: return tidyQuestion(owner);
    default: return -1;
    }
}
