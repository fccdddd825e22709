/*
 * Turns the program's arguments into one command text, takes the start-up options out of it, and
 * decides before the main window exists whether this process goes on. ParseCommandLine strips the
 * options and records them in the shared run-time state, and PreStartup then works with the text
 * that remains, so the parse has to come first. PreStartup deals with a running instance, then the
 * command-line operation, then the settings, and last claims the endpoint for itself. The helpers
 * on top split the text into words and turn the outcome of a hand-over into an exit code.
 */
#include "app/startup.h"

#include "app/commandwords.h"
#include "app/interfaceclass.h"
#include "app/jktdinfo.h"
#include "app/messagewindow.h"
#include "app/prgclass.h"
#include "app/registrysettings.h"
#include "app/shellhooks.h"
#include "app/splashform.h"
#include "app/statustext.h"
#include "app/taskmessagebox.h"
#include "app/volatileclass.h"
#include "foundation/char16.h"
#include "foundation/charclass.h"
#include "platform/registry/registrylocation.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct WordSpan {
    std::size_t begin, end;   // the word, quotes included
    bool quoted;
};

// The words of a command text; a double-quoted part belongs to its word.
std::vector<WordSpan> wordsOf(std::u16string_view text)
{
    // For `-a "b c"d` the words are 0 to 2 and 3 to 9, the second one quoted: the blank inside the
    // quotes does not end it. An unclosed quote runs the word on to the end of the text.
    std::vector<WordSpan> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && CharClass::isWhitespace(text[i])) ++i;
        // Without this, white space at the end of the text would add an empty word.
        if (i == text.size()) break;
        WordSpan word{i, i, false};
        bool inQuotes = false;
        for (; i < text.size() && (inQuotes || !CharClass::isWhitespace(text[i])); ++i) {
            if (text[i] == u'"') {
                inQuotes = !inQuotes;
                word.quoted = true;
            }
        }
        word.end = i;
        words.push_back(word);
    }
    return words;
}

bool isWord(std::u16string_view text, const WordSpan& span, const char16_t* word)
{
    // A quoted word never matches, so a file named like an option can be passed in quotes.
    return !span.quoted && StrStoreW(text.substr(span.begin, span.end - span.begin)).equalsNoCase(word);
}

// Removes the first unquoted whole word equal to `word` (no case) and the
// white space behind it; true when there was one.
bool removeWord(StrStoreW& line, const char16_t* word)
{
    const std::u16string_view text = line.view();
    for (const WordSpan& span : wordsOf(text)) {
        if (!isWord(text, span, word)) continue;
        std::size_t end = span.end;
        while (end < text.size() && CharClass::isWhitespace(text[end])) ++end;
        // `text` looks into `line`, so the remainder is built in a separate string before `line`
        // is replaced. "a -minimize b" keeps "a " and "b", giving "a b".
        std::u16string kept(text.substr(0, span.begin));
        kept += text.substr(end);
        line = StrStoreW(std::u16string_view(kept));
        return true;
    }
    return false;
}

// The whole word has to match, so "-b10" or "-build" is not a batch word.
bool hasBatchWord(const StrStoreW& line)
{
    static constexpr const char16_t* batchWords[] = {u"-b",  u"-b0", u"-b1", u"-b2", u"-b3", u"-b4",
                                                     u"-b5", u"-b6", u"-b7", u"-b8", u"-b9"};
    const std::u16string_view text = line.view();
    for (const WordSpan& span : wordsOf(text))
        for (const char16_t* word : batchWords)
            if (isWord(text, span, word)) return true;
    return false;
}

// A quit request ("-Quit" and any word that begins so), as the command
// queue takes it.
bool hasQuitWord(const StrStoreW& line)
{
    // Only the first five characters are compared, so "-quitnow" counts too.
    const std::u16string_view text = line.view();
    for (const WordSpan& span : wordsOf(text))
        if (!span.quoted && span.end - span.begin >= 5 && StrStoreW(text.substr(span.begin, 5)).equalsNoCase(u"-Quit"))
            return true;
    return false;
}

// Returns the exit code it was given, so that a caller can show the box and return in one
// statement.
int errorBox(const std::u16string& text, const char16_t* caption, const char16_t* instruction, int exitCode)
{
    TaskMessageBox(nullptr, text.c_str(), caption, 0x10010, instruction);
    return exitCode;
}

// Hands the command line over: the exit code, or -1 when no instance
// listens after all (a stale socket) and the start goes on as the first.
int handOverCommandLine(const QString& endpoint)
{
    const HandOverResult sent = SendCommandToInstance(endpoint, prg->runState->commandLine.getText());
    switch (sent.result) {
    case HandOver::NoInstance:
        // -1 is none of the exit codes, which lets callers tell it apart with a test for zero or
        // above.
        return -1;
    case HandOver::Answered:
        if (sent.answer == InstanceMessage::Taken) return ExitCode::HandedOver;
        return errorBox(u"The running instance of Zorp is closing and did not take the command line.\n\nPlease "
                        u"start Zorp again when it has closed.",
                        u"Zorp: Command Line Not Handed Over", u"The running instance is closing.",
                        ExitCode::StartFailed);
    case HandOver::NoAnswer:
        return errorBox(u"Another instance of Zorp is running but did not answer within half a minute, so the "
                        u"command line may not have arrived.\n\nPlease try again, or close the running instance "
                        u"first.",
                        u"Zorp: Command Line Not Handed Over", u"The running instance did not answer.",
                        ExitCode::StartFailed);
    case HandOver::TooLong:
        break;
    }
    // The limit is in bytes and a UTF-16 unit takes two, hence the halving.
    return errorBox(u"The command line is too long to hand over to the running instance of Zorp (at most " +
                        fromUtf8(std::to_string(InstanceMessage::MaxTextBytes / 2)) +
                        u" characters).\n\nPlease open fewer files at a time.",
                    u"Zorp: Command Line Too Long", u"The command line is too long.", ExitCode::StartFailed);
}

// "Run another instance?": true unless the answer is No.
bool runAnotherInstance()
{
    JkTDInfo info;
    info.setFooterInfo(u"This question can be disabled in the 'Startup' page at 'Options->Editor Options'.");
    // 0x10024 is Yes and No (4) with the question icon (0x20); 7 is the answer No.
    return TaskMessageBox(nullptr,
                          u"Another instance of Zorp is already running.\n\nNote that running another instance is "
                          u"not recommended due to potential conflicts among running instances when changing "
                          u"program options and/or disabling/enabling flags.\n\nDo you still want to run another "
                          u"instance?",
                          u"Zorp: Run Another Instance?", 0x10024, u"Run another instance?", &info) != 7;
}

// The running instance has the engine's options dialog or configuration
// editor open (it brings that dialog forward when asked).
bool engineDialogOpen(const QString& endpoint)
{
    const HandOverResult asked =
        SendInstanceMessage(endpoint, InstanceMessage::EngineDialogQuery, u"", InstanceAnswerTimeoutMs);
    // No instance or no answer in time counts as no open dialog, so the start goes on.
    return asked.result == HandOver::Answered && asked.answer == InstanceMessage::Taken;
}

}  // namespace

StrStoreW JoinCommandLine(const QStringList& arguments)
{
    std::u16string line;
    for (const QString& argument : arguments)
        if (!argument.isEmpty())
            AppendCommandWord(line, std::u16string_view(reinterpret_cast<const char16_t*>(argument.utf16()),
                                                        static_cast<std::size_t>(argument.size())));
    return StrStoreW(std::u16string_view(line));
}

void ParseCommandLine()
{
    volatileclass& state = *prg->runState;
    StrStoreW& line = state.commandLine;
    if (!line.length) return;
    bool quiet = false, minimized = false;
    if (line.containsChar(u'-')) {
        // These two go first, so that an option behind them comes to the front: "-quietstart
        // -inifile a.ini" becomes "-inifile a.ini", which the loop below can take.
        quiet = removeWord(line, u"-quietstart");
        minimized = removeWord(line, u"-minimize");
    }
    static constexpr const char16_t* frontOptions[] = {u"inifile", u"msgwindow", nullptr};
    for (;;) {
        // extractOption works on a copy, and `line` takes it over only after a success, so a
        // failed try leaves the line as it was.
        StrStoreW rest(line), name, value;
        if (!rest.extractOption(name, value, frontOptions, 1)) break;
        // frontOptions holds just two names, so whatever is not "inifile" is "msgwindow"; a third
        // name would need its own branch. When an option is repeated, the later value replaces the
        // earlier one.
        if (name.equalsNoCase(u"inifile"))
            state.optionsFileName = value;
        else
            state.messageWindowCaption = std::make_unique<StrStoreW>(value);
        line = rest;
    }
    // A batch run implies a quiet start; one that ends the program after it
    // runs unattended.
    if (StrStoreW::findStringNoCase(line.getText(), u"-b") >= 0 && hasBatchWord(line)) {
        // The substring test just spares the word split; a text like "my-box" passes it and is
        // then turned down by hasBatchWord.
        quiet = true;
        if (hasQuitWord(line)) state.unattended = true;
    }
    if (quiet) state.stateFlags |= volatileclass::QuietStart;
    if (minimized) state.stateFlags |= volatileclass::StartMinimized;
    // Trimmed before the length is tested, so that left-over white space does not count as work.
    line.trimWhitespace(0);
    if (line.length) state.commandLineWork = 1;
}

int RunCommandLineOperation(QWidget* owner, const char16_t* text)
{
    volatileclass& state = *prg->runState;
    state.commandLineWork = 1;
    const std::u16string_view line(text ? text : u"");
    // "-x": the desktop integration is removed quietly and the program ends.
    if (line.size() >= 2 && line[0] == u'-' && (line[1] == u'x' || line[1] == u'X')) {
        // The answer is 0 even when no hook is set, and PreStartup ends the program then too.
        if (shellIntegrationHooks.removeQuietly) shellIntegrationHooks.removeQuietly(owner);
        return 0;
    }
    state.postCommand(text, volatileclass::QueueAtFront);
    return 1;
}

int PreStartup(bool& stop)
{
    // Set at once, so that every early return below stops the start.
    stop = true;
    volatileclass& state = *prg->runState;
    interfaceclass& ui = *prg->interfaceSettings;

    // 1-3. The running instance takes the command line, unless this start
    // is to run beside it.
    QString refusal;
    // An empty endpoint does not end the start; it skips the instance check and the listening
    // further down.
    const QString endpoint = MessageWindowEndpoint(&refusal);
    if (endpoint.isEmpty()) {
        TaskMessageBox(nullptr,
                       (refusal.toStdU16String() + u"\n\nThis start of Zorp runs on its own: it cannot hand its "
                                                   u"command line to a running instance, and later starts cannot "
                                                   u"reach it.")
                           .c_str(),
                       u"Zorp: Instance Folder Refused", 0x10030, u"The instance folder cannot be used.");
    }
    bool besideRunningInstance = false;
    if (!endpoint.isEmpty() && InstanceRunning(endpoint)) {
        // The question comes only with an empty command line and the bit set. In all other cases,
        // and after No, the command line goes to the running instance, even when it is empty.
        if (!state.commandLine.length && (ui.flags2V45 & 0x10000000) && runAnotherInstance()) {
            besideRunningInstance = true;
            ShowSplashScreen();
            // 4. Not while the running instance has an engine dialog open.
            if (engineDialogOpen(endpoint)) {
                TaskMessageBox(nullptr,
                               u"Before running Zorp Vantor, both the options dialog box and Configuration Editor "
                               u"must be closed.",
                               u"Zorp: Close Window First", 0x10040, u"Please close window.");
                return ExitCode::EngineDialogOpen;
            }
        } else if (const int code = handOverCommandLine(endpoint); code >= 0) {
            return code;
        }
    }

    // 5. The command-line operation.
    if (state.commandLineWork && RunCommandLineOperation(nullptr, state.commandLine.getText()) != 1)
        return ExitCode::OperationDone;

    // 6. The settings.
    SetStatusText(u"Reading registry...", 0);
    // This comes after the command-line operation, so "-x" is done before the settings are read
    // here.
    if (!LoadSettings()) {
        return errorBox(u"Zorp cannot read or write its settings, so it cannot start.\n\nSettings store: " +
                            fromUtf8(registry::userHivePath()) +
                            u"\n\nCheck that this file is a settings store of Zorp and that you may read and "
                            u"write it.",
                        u"Zorp: Settings Error", u"Cannot read the settings.", ExitCode::SettingsNotRead);
    }

    // 7.
    ++state.programRuns;
    ui.flags40 &= ~0x800u;

    // From here on later starts hand their command lines to this one; one
    // that became first meanwhile takes this command line instead.
    if (!besideRunningInstance && !endpoint.isEmpty()) {
        // A listening window outlives this function; it is deleted here only when the claim fails.
        auto* window = new TZorpEditorMessageWindow();
        if (window->listen(endpoint) != InstanceServer::Claim::Listening) {
            delete window;
            if (const int code = handOverCommandLine(endpoint); code >= 0) return code;
        }
    }

    // 8.
    if (SplashForm) SplashForm->repaint();
    // The single place where `stop` becomes false: the checks have been passed.
    stop = false;
    return ExitCode::Normal;
}
