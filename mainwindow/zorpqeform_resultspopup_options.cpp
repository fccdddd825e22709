// The Message Options submenu of the results popup: the message's type
// override, disabling it by message ID or by its exact text, the numbered
// configuration flags that govern it, and the engine's option pages and help
// about them. Every setting lives in the editor's engine configuration and
// takes effect at the next validation.
#include "mainwindow/zorpqeform.h"

#include "app/enginebinding.h"
#include "app/enginewrappers.h"
#include "app/jktdinfo.h"
#include "app/prgclass.h"
#include "app/taskmessagebox.h"
#include "app/volatileclass.h"
#include "app/windowhelpers.h"
#include "documents/fileinfoclass.h"
#include "documents/msginfoclass.h"
#include "foundation/numberformat.h"
#include "foundation_qt/qtext.h"
#include "mainwindow/dropdownmenu.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <string>

namespace {

// Configuration ids.
constexpr int32_t NumberedFlag = 1007;
constexpr int32_t FlagDescription = 11004;
constexpr int32_t TypeOverride = 13000;
constexpr int32_t MessageIdEnabled = 13001;
constexpr int32_t ExactTextEnabled = 21004;
// Also the last place in the popup's type list, where an override of n belongs to the item at
// index n - 1.
constexpr int TypeDefault = 5;

int32_t configuration()
{
    // Fetched anew at each use rather than kept, so every call works on the handle valid at that
    // time.
    return prg->runState->getConfigHandle();
}

// The text that disables a message by its exact text.
const StrStoreW& textToMatch(const msginfoclass& message)
{
    // A reference into the message itself, so it must not be kept longer than the message lives.
    // The displayed text serves when there is no separate match text.
    return message.matchText ? *message.matchText : message.text;
}

QVariant tagOf(const msginfoclass* message)
{
    // The variant holds a plain pointer and does not keep the message alive. Handlers go through
    // taggedMessage before they use it.
    return QVariant::fromValue(static_cast<void*>(const_cast<msginfoclass*>(message)));
}

} // namespace

// Rebuilds the submenu for the selected message at each opening: old flag items go, new ones are
// put on top, and the fixed items get their data, checks and enabled states.
void TZorpQEForm::ResultsPopupMessageOptionsPopup()
{
    QAction* submenuItem = ResultsPopupMessageOptions->menuAction();
    // 1.
    const msginfoclass* message = getSelectedMessage();
    if (!message) {
        submenuItem->setEnabled(false);
        return;
    }
    // 2-3.
    for (QAction* flagItem : messageOptionsFlagItems) {
        // A flag item is its menu's own menuAction, destroyed with the menu, so deleting both
        // would free it twice. The separator has no menu and is deleted directly.
        if (QMenu* menu = flagItem->menu()) delete menu;
        else delete flagItem;
    }
    messageOptionsFlagItems.clear();
    submenuItem->setEnabled(true);
    submenuItem->setVisible(true);
    // 4. Flag a's item, flag b's item, one separator, then the fixed items.
    if (message->firstFlagNumber > 0 || message->secondFlagNumber > 0) {
        // Everything is inserted at the top, so the order is built backwards: separator, second
        // flag, first flag. With flags 12 and 40 the menu reads 12, 40, separator, fixed items.
        auto* separator = new QAction(ResultsPopupMessageOptions);
        separator->setSeparator(true);
        ResultsPopupMessageOptions->insertAction(ResultsPopupMessageOptions->actions().value(0), separator);
        messageOptionsFlagItems.push_back(separator);
    }
    // A number of 0 or less adds nothing, so a message with one flag gets one item.
    BuildMessageOptionsMenu(message->secondFlagNumber);
    BuildMessageOptionsMenu(message->firstFlagNumber);
    // 5.
    const int32_t cfg = configuration();
    ResultsPopupDisableMessageUsingExactMatch->setData(tagOf(message));
    ResultsPopupDisableMessageUsingID->setData(tagOf(message));
    // The engine stores "enabled" while the item says "disable", so a stored 0 shows as a check
    // mark.
    ResultsPopupDisableMessageUsingExactMatch->setChecked(
        zorpDll.ZorpGetInteger4EZW(cfg, ExactTextEnabled, textToMatch(*message).getText()) == 0);
    ResultsPopupDisableMessageUsingExactMatch->setEnabled(message->canBeDisabled);
    // 6.
    const int id = message->messageId;
    QAction* const types[] = {ResultsPopupChangeToError, ResultsPopupChangeToWarning, ResultsPopupChangeToComment,
                              ResultsPopupChangeToMessage, ResultsPopupChangeToDefault};   // by type - 1
    // Without an ID there is nothing to key an override or an ID switch on. The exact-text item,
    // set up above, remains usable.
    if (id <= 0) {
        ResultsPopupChangeMessageTypeToSubmenu->menuAction()->setEnabled(false);
        ResultsPopupDisableMessageUsingID->setEnabled(false);
        ResultsPopupDisableMessageUsingID->setChecked(false);
        return;
    }
    ResultsPopupChangeMessageTypeToSubmenu->menuAction()->setEnabled(true);
    ResultsPopupDisableMessageUsingID->setEnabled(message->canBeDisabled);
    // These items carry the bare ID, not the message pointer, so their handler needs no check that
    // the message still exists.
    for (QAction* type : types) type->setData(id);
    ResultsPopupDisableMessageUsingID->setChecked(zorpDll.ZorpGetInteger2EZ(cfg, MessageIdEnabled, id) == 0);
    const int type = zorpDll.ZorpGetInteger2EZ(cfg, TypeOverride, id);
    // A stored 2 checks types[1], Change to Warning, and 5 checks Change to Default; a value
    // outside 1 to 5 leaves all five unchecked.
    for (int i = 0; i < 5; ++i) types[i]->setChecked(type == i + 1);
}

// Puts one flag's item, with its small help submenu, at the top of the message options. The
// caption names the action on offer, the opposite of the present state.
void TZorpQEForm::BuildMessageOptionsMenu(int flagNumber)
{
    if (flagNumber <= 0) return;
    const bool enabled = GetFlag(configuration(), NumberedFlag, static_cast<uint32_t>(flagNumber)) != 0;
    const std::u16string n = formatInt(flagNumber);
    // Owned by the options submenu, but normally deleted earlier, at that submenu's next opening.
    auto* flagMenu = new QMenu(ResultsPopupMessageOptions);
    flagMenu->setTitle(toQString(enabled ? u"Disable Flag " + n + u" (currently enabled)"
                                         : u"Enable Flag " + n + u" (currently disabled)"));
    QAction* flagItem = flagMenu->menuAction();
    flagItem->setStatusTip(
        QStringLiteral("This flag normally (but not always) affects whether this message is displayed or not."));
    flagItem->setData(flagNumber);
    // An item with a submenu ordinarily just opens it when clicked; the handlers connected below
    // depend on the item being triggered as well.
    DropDownMenu::makeClickable(flagItem);
    // The handler is chosen from the state at building time. switchFlag reads the flag again
    // before it changes anything.
    if (enabled) connect(flagItem, &QAction::triggered, this, [this, flagItem] { DisableFlagItemClick(flagItem); });
    else connect(flagItem, &QAction::triggered, this, [this, flagItem] { EnableFlagItemClick(flagItem); });
    QAction* help = flagMenu->addAction(QStringLiteral("What Does this Flag do?"));
    help->setData(flagNumber);
    connect(help, &QAction::triggered, this, [this, help] { FlagHelpItemClick(help); });
    // value(0) gives null for an empty menu, where actions().first() would be invalid;
    // insertAction then appends.
    ResultsPopupMessageOptions->insertAction(ResultsPopupMessageOptions->actions().value(0), flagItem);
    messageOptionsFlagItems.push_back(flagItem);
}

namespace {

// The texts of switching a numbered flag off (disable) or on.
struct FlagSwitch {
    // The number goes between this text and alreadyTextEnd, as in "Tag name program flag 12 is
    // already enabled."
    const char16_t* alreadyText;   // + N + alreadyTextEnd
    const char16_t* alreadyTextEnd;
    const char16_t* alreadyCaption;
    const char16_t* alreadyInstruction;
    const char16_t* verb;          // "disable" / "enable"
    const char16_t* Verb;
    const char16_t* questionCaption;
    const char16_t* doneVerb;      // "disabled" / "enabled"
    const char16_t* doneCaption;
};

// The initialisers are positional and all nine fields have the same type, so a swapped pair would
// compile and show up only as wrong wording.
constexpr FlagSwitch disableSwitch{u"Tag name program flag ", u" has already been disabled.",
                                   u"Zorp: Flag Already Disabled", u"This flag has already been disabled.",
                                   u"disable", u"Disable", u"Zorp: Disable Flag?", u"disabled",
                                   u"Zorp: Flag Disabled"};
constexpr FlagSwitch enableSwitch{u"Tag name program flag ", u" is already enabled.", u"Zorp: Flag Already Enabled",
                                  u"This flag is already enabled.", u"enable", u"Enable", u"Zorp: Enable Flag?",
                                  u"enabled", u"Zorp: Flag Enabled"};

} // namespace

// Switches configuration flag N (the item's data) to on, after the question.
static void switchFlag(TZorpQEForm& form, QAction* item, bool on)
{
    if (!item) return;
    const FlagSwitch& s = on ? enableSwitch : disableSwitch;
    // The number comes from the item's data, set when the submenu was built.
    const int flag = item->data().toInt();
    const std::u16string n = formatInt(flag);
    const int32_t cfg = configuration();
    // 1. Nothing to switch.
    if ((GetFlag(cfg, NumberedFlag, static_cast<uint32_t>(flag)) != 0) == on) {
        // The flag may already be in the wanted state, for instance if it was changed elsewhere
        // after the menu was built. The user is told so, and nothing is written.
        form.ShowMessageDialog((s.alreadyText + n + s.alreadyTextEnd).c_str(), s.alreadyCaption,
                               MainWindowServices::MessageInformation, s.alreadyInstruction, nullptr);
        return;
    }
    // 2.
    const char16_t* described = zorpDll.ZorpGetString2W(cfg, FlagDescription, flag);
    // The engine's text is copied at once, so later engine calls cannot affect it. A null or empty
    // description is replaced by a placeholder.
    const std::u16string description = described && *described ? described : u"(not available)";
    const std::u16string question = u"Are you sure that you want to " + std::u16string(s.verb) +
                                    u" tag name program flag " + n +
                                    u"? This will affect all messages and functionality tied to this flag.\n\n"
                                    u"Flag description: " + description + u"\n\n" + s.Verb + u" this flag?";
    const std::u16string instruction = s.Verb + (u" flag " + n + u"?");
    JkTDInfo info;
    info.setFooterInfo(u"For specific information about each flag and what it does, please see the documentation. "
                       u"If you disable this flag, then you can reenable it later in the Validator Engine Options.");
    // 3.
    if (TaskMessageBox(&form, question.c_str(), s.questionCaption, 0x10024, instruction.c_str(), &info) == 6) {
        // Written only after the answer 6; any other answer leaves the configuration as it was and
        // goes straight to the focus step.
        SetFlag(cfg, NumberedFlag, static_cast<uint32_t>(flag), on ? 1 : 0);
        const std::u16string done = u"Flag " + n + u" has been " + s.doneVerb + u".";
        // The results on screen still reflect the old setting, so the user is offered a new
        // validation; declining it does not undo the change.
        const std::u16string offer =
            done + u" The change will take effect at the next validation.\n\nDo you want to revalidate this document now?";
        if (form.ShowMessageDialog(offer.c_str(), s.doneCaption, MainWindowServices::MessageQuestion, done.c_str(),
                                   nullptr) == 6)
            form.ToolsValidateClick();
    }
    // 4.
    SafeSetFocus(form.currentEditView);
}

void TZorpQEForm::DisableFlagItemClick(QAction* item)
{
    switchFlag(*this, item, false);
}

void TZorpQEForm::EnableFlagItemClick(QAction* item)
{
    switchFlag(*this, item, true);
}

void TZorpQEForm::FlagHelpItemClick(QAction* item)
{
    if (item) zorpDll.ZorpDisplayHelp(engineOwner(this), 35000, item->data().toInt(), 0);
}

void TZorpQEForm::ResultsPopupChangeToErrorClick(QAction* item)
{
    if (!item) return;
    // Change to Default matches none of the comparisons below and keeps this value, as would any
    // unknown item.
    int type = TypeDefault;
    if (item == ResultsPopupChangeToError) type = msginfoclass::TypeError;
    else if (item == ResultsPopupChangeToWarning) type = msginfoclass::TypeWarning;
    else if (item == ResultsPopupChangeToMessage) type = msginfoclass::TypeMessage;
    else if (item == ResultsPopupChangeToComment) type = msginfoclass::TypeComment;
    const int id = item->data().toInt();
    // Data that is missing or not a number converts to 0, so an item the popup never prepared sets
    // nothing.
    if (id > 0) zorpDll.ZorpSetInteger2(configuration(), TypeOverride, id, type);
}

namespace {

// The message an item carries, while it is still one of the current document's.
const msginfoclass* taggedMessage(QAction* item, fileinfoclass* current)
{
    const auto* message = item ? static_cast<const msginfoclass*>(item->data().value<void*>()) : nullptr;
    // The pointer is only looked up here, not followed: the messages may have been replaced, or
    // another document made current, since the menu was filled. Null makes the callers do nothing.
    return current && isMessageInStore(current->messages.get(), message) ? message : nullptr;
}

} // namespace

void TZorpQEForm::ResultsPopupDisableMessageUsingIDClick(QAction* item)
{
    // The item toggled as it was clicked: checked before means disabled now enabled again.
    const int enabled = item && !item->isChecked() ? 1 : 0;
    // This switch is stored by ID and so concerns every message with that ID, unlike the
    // exact-text switch below.
    if (const msginfoclass* message = taggedMessage(item, getCurrentFileInfo()))
        zorpDll.ZorpSetInteger2(configuration(), MessageIdEnabled, message->messageId, enabled);
}

void TZorpQEForm::ResultsPopupDisableMessageUsingExactMatchClick(QAction* item)
{
    // Inverted as for the ID: clicking an unchecked item leaves it checked, which gives 0 and
    // disables the text; clicking again gives 1.
    const int enabled = item && !item->isChecked() ? 1 : 0;
    // Uses the same textToMatch as the popup's query, so the check mark shown next time is read
    // under the key written here.
    if (const msginfoclass* message = taggedMessage(item, getCurrentFileInfo()))
        zorpDll.ZorpSetInteger4W(configuration(), ExactTextEnabled, textToMatch(*message).getText(), enabled);
}

void TZorpQEForm::ResultsPopupQuickHelpClick()
{
    zorpDll.ZorpDisplayMessage(engineOwner(this), 34000, 0);
}

void TZorpQEForm::ResultsPopupMessageIDOptionsClick()
{
    // Does nothing until startup has finished, since the options dialog works on the engine's
    // configuration.
    if (prg->runState->startupFinished) ShowValidatorEngineOptions(this, 64);
}

void TZorpQEForm::ResultsPopupFlagOptionsClick()
{
    if (prg->runState->startupFinished)
        ShowValidatorEngineOptions(this, activeResultsPage() == ResultsPage::Styles ? 512 : 256);
}
