/*
 * Answers task dialogs without a person. answerWithoutDialog tries the hook first, then the next
 * scripted entry, then a default that avoids repeating failed work; an empty result tells the
 * caller to show the window. The hook, the remaining script and the unattended flag are
 * function-local statics, so they last for the whole process and one request's answer can use up a
 * script entry meant for the next.
 */
#include "platform/taskdialog/taskdialoganswers.h"

#include "foundation/char16.h"

#include <QApplication>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>

namespace {

// Built on the first call, so code running during static initialisation can already install a
// hook.
TaskDialogAnswerHook& answerHook()
{
    static TaskDialogAnswerHook hook;
    return hook;
}

struct ScriptedAnswer {
    int button = 0;
    bool hasInput = false;
    std::u16string input;
};

std::deque<ScriptedAnswer> parseScriptedAnswers(std::string_view rest)
{
    std::deque<ScriptedAnswer> list;
    // Each pass cuts off one item, so an input text cannot contain a comma. An item that does not
    // start with a number, or whose number overflows int, is dropped: "6,x,1:my name" gives 6,
    // then 1 with the text "my name". Blanks are not skipped, so " 2" is dropped too.
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        ScriptedAnswer answer;
        const char* itemEnd = item.data() + item.size();
        const auto [end, error] = std::from_chars(item.data(), itemEnd, answer.button);
        if (error != std::errc()) continue;
        // "1:" returns an empty input text, while a bare "1" leaves the request's own text in
        // place.
        if (end < itemEnd && *end == ':') {
            answer.hasInput = true;
            answer.input = fromUtf8(std::string_view(end + 1, static_cast<std::size_t>(itemEnd - end - 1)));
        }
        list.push_back(answer);
    }
    return list;
}

// The answers left of the variable's value; each box takes the front entry.
// A new value of the variable starts a new script. Null when it is not set.
std::deque<ScriptedAnswer>* scriptedAnswers()
{
    static std::string source;
    static std::deque<ScriptedAnswer> answers;
    const char* value = std::getenv(TaskDialogAnswersVariable);
    if (!value) return nullptr;
    // Parsing only on a change keeps the entries already taken from coming back with the next box;
    // setting the same value again does not refill the list.
    if (source != value) {
        source = value;
        answers = parseScriptedAnswers(source);
    }
    return &answers;
}

bool& unattendedRun()
{
    static bool unattended = false;
    return unattended;
}

// Windows need the application object of a widget program and a platform
// that shows them.
bool hasDisplay()
{
    // The cast gives null both without an application object and for one that is not a widget
    // program.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

bool shows(const TaskDialogRequest& request, int button)
{
    const std::vector<int> ids = request.buttonIds();
    return std::find(ids.begin(), ids.end(), button) != ids.end();
}

// A button that does again what failed: Retry, Try Again, or a custom
// button of that caption.
bool repeats(const TaskDialogRequest& request, int button)
{
    if (button == TaskButton::Retry || button == TaskButton::TryAgain) return true;
    const int custom = button - TaskButton::FirstCustom;
    if (custom < 0 || custom >= static_cast<int>(request.customButtons.size())) return false;
    std::u16string caption;
    // Drops the mnemonic marks and lowers ASCII letters only, so "&Try Again" compares as "try
    // again".
    for (const char16_t c : request.customButtons[static_cast<std::size_t>(custom)])
        if (c != u'&') caption += c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
    return caption == u"retry" || caption == u"try again";
}

// The answer nobody gave: the default, unless that repeats what failed.
int unattendedAnswer(const TaskDialogRequest& request)
{
    const int answer = request.defaultAnswer();
    if (!repeats(request, answer)) return answer;
    if (request.escapeButton != 0) return request.escapeButton;
    // Buttons 4 and 2 with default 4 and no escape button give 2. With button 4 alone nothing
    // cancels, and 4 is returned after all.
    for (const int cancelling : {TaskButton::Cancel, TaskButton::Abort})
        if (shows(request, cancelling)) return cancelling;
    return answer;
}

void logAnswer(const TaskDialogRequest& request, const TaskDialogAnswer& answer)
{
    std::fprintf(stderr, "zorp: message \"%s\": %s%s%s -> %d\n", toUtf8(request.title).c_str(),
                 toUtf8(request.instruction).c_str(), request.instruction.empty() ? "" : " / ",
                 toUtf8(request.content).c_str(), answer.button);
}

}  // namespace

bool dialogsCanShow()
{
    // The hook does not count here: this can be true while a hook answers the requests.
    return !std::getenv(TaskDialogAnswersVariable) && !unattendedRun() && hasDisplay();
}

void setTaskDialogsUnattended(bool unattended)
{
    unattendedRun() = unattended;
}

TaskDialogAnswerHook setTaskDialogAnswerHook(TaskDialogAnswerHook hook)
{
    TaskDialogAnswerHook previous = std::move(answerHook());
    answerHook() = std::move(hook);
    return previous;
}

std::optional<TaskDialogAnswer> answerWithoutDialog(const TaskDialogRequest& request)
{
    // A hook's answer is returned as it is, unlogged and without using up a script entry.
    if (answerHook()) return answerHook()(request);

    std::deque<ScriptedAnswer>* script = scriptedAnswers();
    // A script that has run out is still not null, so its later boxes get the default rather than
    // a window.
    if (!script && !unattendedRun() && hasDisplay()) return std::nullopt;

    TaskDialogAnswer answer{unattendedAnswer(request), request.verificationChecked, request.inputText};
    if (script && !script->empty()) {
        answer.button = script->front().button;
        if (script->front().hasInput) answer.inputText = script->front().input;
        script->pop_front();
    }
    logAnswer(request, answer);
    return answer;
}
