#include "engine/jobrunner.h"

#include "engine/configuration.h"
#include "engine/dialogcalls.h"
#include "engine/handles.h"
#include "engine/input.h"
#include "engine/linkcheck/linkchecker.h"
#include "engine/job.h"
#include "engine/result.h"
#include "engine/tools/documenttools.h"
#include "engine/spellcheckjob.h"
#include "engine/validationlog.h"
#include "engine/validator.h"
#include "foundation/numberformat.h"

#include <memory>
#include <mutex>

namespace {

constexpr int32_t kindValidate = 6;
constexpr int32_t kindLinkCheck = 7;
constexpr int32_t kindLinksOnly = 8;
constexpr int32_t kindStyleSheet = 10;
constexpr int32_t kindScript = 14;
constexpr int32_t kindSpellCheck = 9;
constexpr int32_t kindTidyWithDialog = 12;
constexpr int32_t kindTidy = 13;
constexpr int32_t refused = -10;
// Logging: flag word 1006 bit 0x8, the log file 7008.
constexpr int32_t loggingWord = 1006;
constexpr uint32_t loggingOn = 0x8;
constexpr int32_t logFile = 7008;

template <typename T>
std::shared_ptr<T> objectOf(int32_t handle, HandleKind kind)
{
    std::shared_ptr<EngineObject> object = Handles::find(handle);
    if (!object || object->kind() != kind) return nullptr;
    return std::static_pointer_cast<T>(object);
}

// Starts the link checker (its lines, a window and a message number, are not
// needed: progress goes to the service of 30004) and answers an empty result.
// The program frees neither the job nor the result: the engine frees both
// when the run they started or joined ends, and the job at once when the
// start is refused.
int32_t startLinkCheck(int32_t jobHandle, const std::shared_ptr<Job>& job, Configuration& configuration)
{
    auto result = std::make_shared<Result>(ResultData());
    const int32_t resultHandle = Handles::add(result);
    std::shared_ptr<void> handles(nullptr, [jobHandle, job, resultHandle, result](void*) {
        Handles::remove(jobHandle, job);
        Handles::remove(resultHandle, result);
    });
    if (resultHandle < 0) {
        std::lock_guard guard(job->lock());
        job->setErrorText(u"Too many handles are open.");
        return -1;
    }
    std::u16string error;
    int32_t status;
    {
        std::lock_guard guard(configuration.lock());
        status = LinkChecker::start(configuration, error, std::move(handles));
    }
    std::lock_guard guard(job->lock());
    job->setErrorText(error);
    return status < 0 ? status : resultHandle;
}

// Gives the job's input lines back when the run ends, from wherever the run
// keeps them: still in its input (a run that read its target, or ended
// before reading), or in the document read from them.
class LentLines {
public:
    LentLines(Job& job, JobInput& input, DocumentText& document) : job_(job), input_(input), document_(document) {}
    LentLines(const LentLines&) = delete;
    LentLines& operator=(const LentLines&) = delete;
    ~LentLines()
    {
        TextLines& lines = !input_.lines.empty() || document_.readFromFile ? input_.lines : document_.text;
        std::lock_guard guard(job_.lock());
        job_.giveBackLines(std::move(lines), input_.linesVersion);
    }

private:
    Job& job_;
    JobInput& input_;
    DocumentText& document_;
};

// The log file's name when validations are logged, else empty.
std::u16string validationLogOf(Configuration& configuration)
{
    std::lock_guard guard(configuration.lock());
    if (configuration.getFlag(loggingWord, loggingOn) != 1) return {};
    const char16_t* file = configuration.getText(logFile);
    return file ? file : u"";
}

void logValidation(Configuration& configuration, const DocumentText& document, const ResultData& data)
{
    const std::u16string file = validationLogOf(configuration);
    if (file.empty()) return;
    ValidationLog::Entry entry{document.name};
    for (const Message& m : data.messages) {
        if (m.type == TypeError) ++entry.errors;
        else if (m.type == TypeWarning) ++entry.warnings;
        else if (m.type == TypeMessage) ++entry.messages;
    }
    ValidationLog::append(file, entry);   // a log that cannot be written stops no validation
}

} // namespace

int32_t runJob(ZorpWindow owner, int32_t configurationHandle, int32_t jobHandle)
{
    auto job = objectOf<Job>(jobHandle, HandleKind::Job);
    auto configuration = objectOf<Configuration>(configurationHandle, HandleKind::Configuration);
    if (!job || !configuration) return -1;

    JobInput input;
    {
        std::lock_guard guard(job->lock());
        input = job->takeInput();
    }
    DocumentText document;
    const LentLines lent(*job, input, document);
    auto fail = [&](int32_t status, std::u16string error) {
        std::lock_guard guard(job->lock());
        job->setErrorText(std::move(error));
        return status;
    };
    if (input.kind == kindTidyWithDialog) {
        // The dialog sets the profile chosen as the current one; then the
        // job runs as Tidy without a dialog.
        if (int32_t chosen = chooseTidyProfile(owner, configurationHandle); chosen < 0)
            return fail(chosen, chosen == DialogCancelled ? u"The HTML Tidy dialog was cancelled."
                                                          : u"The HTML Tidy dialog cannot be shown.");
        input.kind = kindTidy;
    }
    if (isDocumentTool(input.kind)) return runDocumentTool(*job, *configuration, input, document);
    if (input.kind == kindLinkCheck) return startLinkCheck(jobHandle, job, *configuration);
    if (input.kind != kindValidate && input.kind != kindLinksOnly && input.kind != kindStyleSheet &&
        input.kind != kindScript && input.kind != kindSpellCheck)
        return fail(refused, u"The engine does not run jobs of kind " + formatInt(input.kind) + u".");

    ValidationOptions options;
    {
        std::lock_guard guard(configuration->lock());
        options = configuration->options(input.mode);
    }
    std::u16string error;
    if (int32_t status = readInput(input, document, error); status < 0) return fail(status, std::move(error));

    ResultData data;
    if (input.kind == kindSpellCheck) {
        if (!spellCheckDocument(document, options.repeatedWords, data, error)) return fail(refused, std::move(error));
    } else {
        data = input.kind == kindValidate     ? validateDocument(document, options)
               : input.kind == kindStyleSheet ? validateStyleSheet(document, options)
               : input.kind == kindScript     ? validateScript(document, options)
                                              : extractLinksOnly(document);
        if (input.kind != kindLinksOnly) logValidation(*configuration, document, data);
    }
    {
        std::lock_guard guard(job->lock());
        job->setErrorText(u"");
        if (document.readFromFile) job->setSourceLines(std::move(document.lines));
    }
    int32_t result = Handles::add(std::make_shared<Result>(std::move(data)));
    return result < 0 ? fail(-1, u"Too many handles are open.") : result;
}
