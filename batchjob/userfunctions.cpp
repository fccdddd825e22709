// Calling the user functions file at the events of a run, and the decisions
// the events read back.
#include "batchjob/batchwizardjobclass.h"

#include "batchwizard/batchwiztargetclass.h"

#include <mutex>

namespace {

// Indexed by CachedEvent, so the order here must follow that enumeration.
constexpr const char16_t* CachedEventNames[] = {u"onTargetCanAdd",    u"onLinkCanLinkCheck", u"onTargetExpandFolder",
                                                u"onTargetProcessed", u"onCookieReceived",   u"onCookieSending"};

} // namespace

const char16_t* BatchWizardJobClass::eventName(CachedEvent event)
{
    return CachedEventNames[event];
}

int BatchWizardJobClass::eventIndex(CachedEvent event)
{
    // -2 means not looked up yet, -1 that there is no such function, and 0 or more is its index. A
    // miss is cached too, so the search is made once per event.
    int& index = eventIndexCache[event];
    if (index == -2)
        index = functionsLoaded && interpreter.program ? interpreter.program->findFunction(CachedEventNames[event], 0)
                                                       : -1;
    return index;
}

bool BatchWizardJobClass::callUserFunction(const char16_t* name, int index, BatchWizTargetClass* target,
                                           unsigned flags)
{
    // For callers that do not hold the lock. The events below take it themselves and use the
    // unlocked form, so that their variables and the call stay together.
    std::lock_guard lock(interpreterLock);
    return callUserFunctionUnlocked(name, index, target, flags);
}

bool BatchWizardJobClass::callUserFunctionUnlocked(const char16_t* name, int index, BatchWizTargetClass* target,
                                                   unsigned flags)
{
    // False means no usable answer, either because no functions are loaded or because the call
    // failed; the events then keep their own decision.
    if (!functionsLoaded) return false;
    userFunctionError.clear();
    if (!(flags & KeepCurrentTarget)) currentTarget = target;
    // The copy of _JOB.linkcheck the window reads follows every call, also
    // one that an exception ends.
    struct RefreshCopy {
        BatchWizardJobClass& job;
        ~RefreshCopy() { job.refreshLinkCheckCopy(); }
    } refresh{*this};
    interpreter.processUserFunction(userFunctionResult, userFunctionError, name, index,
                                    (flags & LogCall) | InterpreterW::MissingIsNoError | InterpreterW::KeepErrorStore);
    if (userFunctionError.code == 0) return true;
    reportUserFunctionError(name, nullptr);
    return false;
}

void BatchWizardJobClass::reportUserFunctionError(const char16_t* name, const ErrorStoreW* store)
{
    StrStoreW line(u"An error occurred in the ");
    line.append(name);
    line.append(u"() user function: ");
    (store ? *store : userFunctionError).appendErrorText(line);
    addProgressMessage(1, line.getText(), ProgressFlags::Error);
}

bool BatchWizardJobClass::matchesPatternLists(const StrStoreW& text, const StringArrayStoreW& only,
                                              const StringArrayStoreW& exclude) const
{
    // An empty list of wanted patterns lets everything in, and an exclusion wins over a match.
    // With "*.html" wanted and "*old*" excluded, "a.html" passes and "old.html" does not.
    return (only.getCount() == 0 || only.findWildcardMatch(text, nullptr)) && !exclude.findWildcardMatch(text, nullptr);
}

void BatchWizardJobClass::onProcessingComplete()
{
    // The count is stored before ending is set, because stopRequested compares against it as soon
    // as it sees ending.
    stopCommandsAtEnd = stopCommands.load();
    ending = true;
    callUserFunction(u"onProcessingComplete", -1, nullptr, 0);
}

bool BatchWizardJobClass::stopRequested()
{
    if (!stopped()) return false;
    if (!ending.load()) return true;
    const int commands = stopCommands.load();
    // A stop that led to the ending must not also cut off the end function. With one command
    // before the end, 1 > 1 is false and the work goes on; a second gives 2 > 1 and stops it. Two
    // commands given before the end stop it at once.
    return commands > stopCommandsAtEnd.load() || commands >= 2;
}

bool BatchWizardJobClass::onTargetCanAdd(const char16_t* text)
{
    const StrStoreW target(text ? text : u"");
    bool add = matchesPatternLists(target, processOnlyStrings, excludeStrings);
    // Held from setting the variables to reading the answer, so that an event on another thread
    // cannot overwrite them in between.
    std::lock_guard lock(interpreterLock);
    const int index = eventIndex(EventTargetCanAdd);
    if (index < 0) return add;
    setEventText(u"otca_target", target.getText());
    setEventInt(u"otca_add", add ? 1 : 0);
    // The function sees the pattern lists' decision in otca_add and may change it; if the call
    // fails, that decision stands.
    if (callUserFunctionUnlocked(CachedEventNames[EventTargetCanAdd], index, nullptr, 0))
        add = readEventInt(u"otca_add") != 0;
    return add;
}

bool BatchWizardJobClass::checkTargetCanAdd(const BatchWizTargetClass& target)
{
    StrStoreW name;
    target.getDisplayName(name);
    return onTargetCanAdd(name.getText());
}

bool BatchWizardJobClass::onLinkCanLinkCheck(EditorLinkStore_Main& link)
{
    bool check = matchesPatternLists(link.addressOrText(), checkOnlyLinkStrings, excludeLinkStrings);
    std::lock_guard lock(interpreterLock);
    const int index = eventIndex(EventLinkCanLinkCheck);
    if (index >= 0) {
        // Clears what the function left for the previous link, which would otherwise be attached
        // to this one.
        interpreter.symbols.findOrAddSymbol(u"olclc")->setType(VariableStore::TypeUndefined);
        setEventText(u"olclc_link", link.addressOrText().getText());
        setEventInt(u"olclc_check", check ? 1 : 0);
        if (callUserFunctionUnlocked(CachedEventNames[EventLinkCanLinkCheck], index, nullptr, 0))
            check = readEventInt(u"olclc_check") != 0;
    }
    if (!check) return false;
    link.flags |= EditorLinkStore_Main::BatchAllowed;
    // A tree the function left in olclc goes with the link ("useragent" for its check).
    const VariableStore* values = index >= 0 ? interpreter.symbols.findSymbol(u"olclc") : nullptr;
    // Anything but an array counts as no variables. The lock is still held here, as the pointer
    // leads into the interpreter's symbols.
    EditorLinkStore_Main::setVariables(&link, values && values->type == VariableStore::TypeArray ? values : nullptr);
    return true;
}

void BatchWizardJobClass::onTargetProcessed(BatchWizTargetClass* target)
{
    std::lock_guard lock(interpreterLock);
    const int index = eventIndex(EventTargetProcessed);
    if (index >= 0) callUserFunctionUnlocked(CachedEventNames[EventTargetProcessed], index, target, 0);
}
