/*
 * Builds a TaskDialogRequest from the classic message box arguments and an optional JkTDInfo
 * record, shows it through showTaskDialog and writes results back into the record. TaskMessageBox
 * is the main way in: it passes a record with an input type on to TaskInputMessageBox and falls
 * back to PlainMessageBox when there is no QApplication. The order of its helpers matters:
 * addButtonSets changes flags and the default button that applyRecord and applyTypeAndTexts read,
 * and escapeButton needs the finished button lists. The record is altered on the way, as its
 * "once" texts are used up.
 */
#include "app/taskmessagebox.h"

#include "platform/taskdialog/taskdialog.h"
#include "platform/uithread/uithread.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace {

std::u16string text16(const char16_t* text)
{
    return text ? std::u16string(text) : std::u16string();
}

// A value's text: a string as it stands, a number in decimal; nothing for other values.
std::u16string text16(VariableStore& value)
{
    const StrStoreW* text = value.getStringValue();
    return text ? std::u16string(text->view()) : std::u16string();
}

bool contains(const std::vector<int>& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The common buttons of the task box, in the order the box shows them.
std::vector<int> taskButtons(unsigned type, unsigned flags)
{
    bool ok = false, yes = false, no = false, retry = false, cancel = false;
    // Only the low four bits choose the set: 0x10024 gives 4, so Yes and No.
    switch (type & 0xF) {
    case 0: ok = true; break;
    case 1: ok = cancel = true; break;
    case 2: case 5: case 6: cancel = retry = true; break;
    case 3: yes = no = cancel = true; break;
    case 4: yes = no = true; break;
    default: break;
    }
    // The record's flags come after the type, so they can take away the OK that type 0 or 1 set.
    // Type 0 with both flags leaves just Cancel.
    if (flags & JkTDInfo::AddCancel) cancel = true;
    if (flags & JkTDInfo::RemoveOk) ok = false;
    // escapeButton compares this list as a whole, so Yes has to stay in front of No.
    std::vector<int> ids;
    if (ok) ids.push_back(TaskButton::Ok);
    if (yes) ids.push_back(TaskButton::Yes);
    if (no) ids.push_back(TaskButton::No);
    if (retry) ids.push_back(TaskButton::Retry);
    if (cancel) ids.push_back(TaskButton::Cancel);
    return ids;
}

// The buttons of the plain box, as the classic message box shows them.
std::vector<int> plainButtons(unsigned type)
{
    using namespace TaskButton;
    switch (type & 0xF) {
    case 1: return {Ok, Cancel};
    case 2: return {Abort, Retry, Ignore};
    case 3: return {Yes, No, Cancel};
    case 4: return {Yes, No};
    case 5: return {Retry, Cancel};
    case 6: return {Cancel, TryAgain, Continue};
    // Type 0 comes here too, and so does an unknown set, so the box has at least one button.
    default: return {Ok};
    }
}

TaskIcon typeIcon(unsigned type)
{
    switch (type & 0xF0) {
    case 0x10: return TaskIcon::Error;
    case 0x20: return TaskIcon::Question;
    case 0x30: return TaskIcon::Warning;
    case 0x40: return TaskIcon::Information;
    default: return TaskIcon::None;
    }
}

// The record's button sets: they add custom buttons and change the record's
// flags and default button.
void addButtonSets(TaskDialogRequest& request, JkTDInfo& info)
{
    if (info.flags & JkTDInfo::SaveButtons) {
        // These go in before the record's own custom buttons, which applyRecord appends. Save is
        // therefore 100, Don't Save 101 and the first button of the record 102.
        request.customButtons.insert(request.customButtons.end(), {u"&Save", u"Do&n't Save"});
        info.defaultButton = 0;
    } else if (info.flags & JkTDInfo::ReloadButtons) {
        request.customButtons.insert(request.customButtons.end(), {u"&Reload", u"Do&n't Reload"});
        if (info.flags & JkTDInfo::ReloadAll) request.customButtons.push_back(u"Reload &All");
        info.defaultButton = TaskButton::FirstCustom;
    } else {
        return;
    }
    // OK gives way to the custom buttons, and Cancel joins them unless NoCancel is set. The
    // changed flags stay in the caller's record.
    info.flags |= JkTDInfo::RemoveOk;
    if (!(info.flags & JkTDInfo::NoCancel)) info.flags |= JkTDInfo::AddCancel;
}

// Custom buttons, default button, footer and expanded text of the record; the
// "once" texts are emptied.
void applyRecord(TaskDialogRequest& request, JkTDInfo& info)
{
    // A null entry adds no button, so answers count the buttons that were added, not the positions
    // in the record's array.
    if (info.customButtons)
        for (unsigned i = 0; i < info.customButtons->getCount(); ++i)
            if (const StringArrayStoreObject* caption = info.customButtons->getPointer(i))
                request.customButtons.emplace_back(caption->view());
    if (info.defaultButton >= 0) request.defaultButton = info.defaultButton;
    if (!info.footerText.isEmpty()) {
        request.footer = text16(info.footerText);
        request.footerIcon = static_cast<TaskIcon>(info.footerIcon);
        if (info.flags & JkTDInfo::FooterOnce) {
            // The request already has its copy, so emptying the record affects only later boxes.
            // The flag goes too, and a footer set afterwards stays.
            info.footerText.setType(VariableStore::TypeUndefined);
            info.flags &= ~JkTDInfo::FooterOnce;
        }
    }
    if (!info.expandedText.isEmpty()) {
        request.expandedText = text16(info.expandedText);
        request.collapsedCaption = info.collapsedCaption.isEmpty() ? u"More..." : text16(info.collapsedCaption);
        request.expandedCaption = info.expandedCaption.isEmpty() ? u"Less..." : text16(info.expandedCaption);
        if (info.flags & JkTDInfo::ExpandedTextOnce) {
            info.expandedText.setType(VariableStore::TypeUndefined);
            info.flags &= ~JkTDInfo::ExpandedTextOnce;
        }
    }
}

// Buttons, icon, title, instruction and content, common to both task boxes.
void applyTypeAndTexts(TaskDialogRequest& request, const char16_t* text, const char16_t* caption, unsigned type,
                       const char16_t* instruction, JkTDInfo* info)
{
    request.commonButtons = taskButtons(type, info ? info->flags : 0);
    request.icon = typeIcon(type);
    request.title = text16(caption);
    // The record's instruction comes before the argument, and the caption stands in when neither
    // is given.
    if (info && !info->instruction.isEmpty()) {
        // Copied before clear() below, since the view looks into the record's text.
        request.instruction = std::u16string(info->instruction.view());
        if (info->flags & JkTDInfo::InstructionOnce) {
            info->instruction.clear();
            info->flags &= ~JkTDInfo::InstructionOnce;
        }
    } else {
        request.instruction = text16(instruction ? instruction : caption);
    }
    request.content = text16(text);
}

// Escape and the close box answer Cancel when the buttons are exactly OK,
// exactly Yes and No, or include Cancel.
int escapeButton(const TaskDialogRequest& request)
{
    const std::vector<int>& common = request.commonButtons;
    const bool onlyCommon = request.customButtons.empty();
    // With custom buttons, only a Cancel among the common ones allows it. For type 0 the save set
    // leaves just Cancel and the result is 2; with NoCancel nothing common is left and the result
    // is 0.
    const bool allowed = contains(common, TaskButton::Cancel) ||
                         (onlyCommon && common == std::vector<int>{TaskButton::Ok}) ||
                         (onlyCommon && common == std::vector<int>{TaskButton::Yes, TaskButton::No});
    // Cancel is answered even where no Cancel button shows, so a box with only OK can return 2.
    return allowed ? TaskButton::Cancel : 0;
}

// The window is the user-interface thread's, also when another thread asked for the box.
void focusParent(QWidget* parentWindow)
{
    if (!parentWindow) return;
    runOnUiThread([parentWindow] {
        parentWindow->activateWindow();
        parentWindow->setFocus();
    });
}

bool taskDialogCanBeMade()
{
    // The cast gives null with no application object and also with one that is not a QApplication,
    // which widgets need.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

QWidget* GetMessageBoxParent(QWidget* owner, JkTDInfo* info)
{
    // The record's window is taken as it stands, so with useParentWindow set and no window the
    // parent is null, whatever the owner.
    if (info && info->useParentWindow) return info->parentWindow;
    return owner ? owner->window() : nullptr;
}

void TaskMessageBoxVerifyClick(JkTDInfo* info, bool checked)
{
    // TaskMessageBox passes its click callback also without a record, so null must be accepted.
    if (!info) return;
    if (checked)
        info->results |= JkTDInfo::VerificationResult;
    else
        info->results &= ~JkTDInfo::VerificationResult;
}

int TaskMessageBox(QWidget* owner, const char16_t* text, const char16_t* caption, unsigned type,
                   const char16_t* instruction, JkTDInfo* info)
{
    if (info && info->inputType != JkTDInfo::InputNone)
        return TaskInputMessageBox(owner, text, caption, type, instruction, info);
    QWidget* parentWindow = GetMessageBoxParent(owner, info);
    if (!taskDialogCanBeMade()) {
        PlainMessageBox(nullptr, u"Failed to create TAdvTaskDialog object.", u"Zorp: Error", 0x10010, nullptr, nullptr);
        return PlainMessageBox(parentWindow, text, caption, type, instruction, info);
    }

    TaskDialogRequest request;
    bool verificationShown = false;
    if (info) {
        addButtonSets(request, *info);
        applyRecord(request, *info);
        if (info->verificationText && !info->verificationText->isEmpty()) {
            request.verificationText = std::u16string(info->verificationText->view());
            verificationShown = true;
        }
        request.linksActive = info->flags & JkTDInfo::LinksActive;
        request.marquee = info->flags & JkTDInfo::Marquee;
        request.commandLinks = info->flags & JkTDInfo::CommandLinks;
        request.verificationChecked = info->flags & JkTDInfo::VerificationChecked;
        // Sets the result bit from the starting state, so that it is right even when the box is
        // never clicked.
        TaskMessageBoxVerifyClick(info, request.verificationChecked);
    }
    applyTypeAndTexts(request, text, caption, type, instruction, info);
    request.escapeButton = escapeButton(request);

    // The box is shown over the owner's window when there is one, even if the record names another
    // parent, which gets the focus afterwards. The callback writes to the record, so the record
    // must live until the call returns.
    const TaskDialogAnswer answer = showTaskDialog(request, owner ? owner->window() : parentWindow,
                                                   [info](bool checked) { TaskMessageBoxVerifyClick(info, checked); });
    if (verificationShown) {
        // The final state goes into the starting flag as well, so the next box with this record
        // starts as this one ended.
        if (answer.verificationChecked)
            info->flags |= JkTDInfo::VerificationChecked;
        else
            info->flags &= ~JkTDInfo::VerificationChecked;
        TaskMessageBoxVerifyClick(info, answer.verificationChecked);
    }
    focusParent(parentWindow);
    return answer.button;
}

int TaskInputMessageBox(QWidget* owner, const char16_t* text, const char16_t* caption, unsigned type,
                        const char16_t* instruction, JkTDInfo* info)
{
    if (!info) return TaskMessageBox(owner, text, caption, type, instruction, nullptr);
    QWidget* parentWindow = GetMessageBoxParent(owner, info);
    TaskDialogRequest request;
    applyRecord(request, *info);
    applyTypeAndTexts(request, text, caption, type, instruction, info);
    request.inputType = static_cast<TaskInputType>(info->inputType);
    request.inputText = text16(info->inputText);

    const TaskDialogAnswer answer = showTaskDialog(request, owner ? owner->window() : parentWindow);
    const std::u16string edited = answer.inputText;
    info->inputText.setString(edited.c_str());
    focusParent(parentWindow);
    return answer.button;
}

int PlainMessageBox(QWidget* parentWindow, const char16_t* text, const char16_t* caption, unsigned type,
                    const char16_t* instruction, JkTDInfo* info)
{
    TaskDialogRequest request;
    request.plain = true;
    request.title = text16(caption);
    request.content = text16(text);
    if (info && !info->footerText.isEmpty()) {
        request.content += u"\n\n";
        if (info->footerIcon == JkTDInfo::FooterWarningIcon) request.content += u"WARNING! ";
        if (info->footerIcon == JkTDInfo::FooterErrorIcon) request.content += u"ERROR! ";
        request.content += text16(info->footerText);
    }
    request.icon = typeIcon(type);
    request.commonButtons = plainButtons(type);
    // Bits 8 and 9 give the default button's position: 0x124 is Yes and No with position 1, so No.
    // A position past the last button leaves the request's default alone.
    const std::size_t defaultIndex = (type >> 8) & 0x3;
    if (defaultIndex < request.commonButtons.size()) request.defaultButton = request.commonButtons[defaultIndex];
    // Unlike in the task boxes, a lone OK is answered as OK on Escape. Sets with neither, such as
    // Yes and No, get no escape button here.
    if (contains(request.commonButtons, TaskButton::Cancel))
        request.escapeButton = TaskButton::Cancel;
    else if (request.commonButtons == std::vector<int>{TaskButton::Ok})
        request.escapeButton = TaskButton::Ok;
    return showTaskDialog(request, parentWindow).button;
}

int showTaskMessage(QWidget* owner, std::unique_ptr<StrStoreW> text, const char16_t* caption, unsigned type,
                    const char16_t* instruction, JkTDInfo* info)
{
    // The text must last while the box is open; the parameter owns it until the return.
    return TaskMessageBox(owner, text ? text->getText() : nullptr, caption, type, instruction, info);
}

void AddUnsavedChangesFooter(JkTDInfo* info, int n)
{
    if (info && n == 1) info->setFooterWarning(u"Changes will be lost if not saved.");
}

bool AppendExceptionText(const Exception& exception, StrStoreW& text, JkTDInfo* info)
{
    const std::u16string& message = exception.message();
    if (message.empty()) return true;
    text.append(u"\n\nError: ");
    text.append(message.c_str(), static_cast<int>(message.size()));
    // The whole message has to match, apart from case. The printer failure answers false even
    // without a record to take the footer.
    if (!StrStoreW(std::u16string_view(message)).equalsNoCase(u"Invalid (or not set) default system printer"))
        return true;
    if (info)
        info->setFooterInfo(u"Please make sure that at least one printer has been added (installed) and that a "
                            u"default printer has been set.");
    return false;
}
