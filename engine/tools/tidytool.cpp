/*
 * Runs the work's text through HTML Tidy as UTF-8 and takes the result back only when Tidy could
 * save one. Settings go in three layers: the engine's defaults, then the profile file, then the
 * fixed settings that no profile may change. Tidy's messages arrive through a callback that finds
 * its list in the document's application data, and they join the work's messages after the run. On
 * each failure the text is left alone and work.fail gives the reason.
 */
#include "engine/tools/tidytool.h"

#include "engine/limits.h"
#include "engine/tidydocument.h"
#include "engine/tools/tidyprofiles.h"
#include "foundation/char16.h"

#include <tidy/tidybuffio.h>

namespace {

struct TidyErrors {
    std::vector<Message> messages;
};

// Tidy calls this from C code, which an exception must not pass through, so everything is caught
// and a message that cannot be stored is lost. Returning `no` keeps Tidy from printing the message
// itself.
Bool TIDY_CALL collectError(TidyMessage tm)
{
    LibraryStop::Hold hold;
    try {
        TidyReportLevel level = tidyGetMessageLevel(tm);
        // Plain warnings and notes are dropped; complaints about the configuration are kept, but
        // as warnings.
        if (level == TidyError || level == TidyBadDocument || level == TidyFatal || level == TidyConfig) {
            auto* errors = static_cast<TidyErrors*>(tidyGetAppData(tidyGetMessageDoc(tm)));
            // Caps the list, as a badly broken document can give a very large number of errors.
            if (errors->messages.size() < EngineLimits::maxMessages) {
                Message m;
                m.type = level == TidyConfig ? TypeWarning : TypeError;
                // A negative position becomes 0.
                m.line = std::max(0, tidyGetMessageLine(tm));
                m.character = std::max(0, tidyGetMessageColumn(tm));
                const char* text = tidyGetMessage(tm);
                m.text = u"HTML Tidy: " + fromUtf8(text ? text : "");
                errors->messages.push_back(std::move(m));
            }
        }
    } catch (...) {
    }
    return no;
}

// What one run of Tidy reads and makes.
struct TidyRun {
    // Points into the caller's string, which must outlive the run.
    const char* input;
    TidyBuffer output;
    int saved;   // tidySaveBuffer's status, negative when nothing was saved
};

// The settings the engine's tool always uses: UTF-8 text in and out, line
// feeds, and nothing that Tidy would write to a file of its own.
void fixSettings(TidyDoc d)
{
    tidyOptSetValue(d, TidyCharEncoding, "utf8");
    tidyOptSetInt(d, TidyNewline, TidyLF);
    tidyOptSetBool(d, TidyWriteBack, no);
    tidyOptSetValue(d, TidyOutFile, "");
    tidyOptSetValue(d, TidyErrFile, "");
    tidyOptSetBool(d, TidyForceOutput, no);
    tidyOptSetBool(d, TidyQuiet, yes);
}

} // namespace

void tidyDocument(ToolWork& work, const std::u16string& profile, bool xml)
{
    TidyErrors errors;
    std::string input = toUtf8(work.text);
    TidyDocument document(input.size());
    TidyDoc d = document.doc;
    // The list must be in place before the callback can be called, and loading the profile below
    // can already report messages.
    tidySetAppData(d, &errors);
    tidySetMessageCallback(d, collectError);
    // The engine's own pretty printing, which a profile file may change.
    tidyOptSetBool(d, TidyMark, no);
    tidyOptSetInt(d, TidyIndentContent, TidyAutoState);
    tidyOptSetInt(d, TidyWrapLen, 0);
    if (xml) tidyOptSetBool(d, TidyXmlTags, yes);
    std::u16string file = TidyProfiles::fileOf(profile);
    if (!file.empty()) {
        if (tidyLoadConfig(d, toUtf8(file).c_str()) < 0) {
            work.fail(u"The HTML Tidy profile \"" + profile + u"\" cannot be read; the document was not changed.");
            return;
        }
    } else if (profile != u"Default") {
        Message m;
        m.type = TypeWarning;
        m.text = u"The HTML Tidy profile \"" + profile + u"\" does not exist; the default settings were used.";
        work.messages.push_back(std::move(m));
    }
    // Comes after the profile so that it overrides it: a profile that sets another encoding or an
    // output file has no effect on those.
    fixSettings(d);
    TidyRun run{input.c_str(), {}, -1};
    tidyBufInit(&run.output);
    // The function captures nothing, so input, output and status travel through the `data`
    // pointer.
    bool finished = document.run(
        [](TidyDoc d, void* data) {
            auto& run = *static_cast<TidyRun*>(data);
            int status = tidyParseString(d, run.input);
            if (status >= 0) status = tidyCleanAndRepair(d);
            // Tidy's status is 0 for no remarks, 1 for warnings and 2 for errors. Only 0 and 1 are
            // saved; otherwise `saved` stays negative and the document is reported as beyond
            // repair.
            run.saved = status >= 0 && status < 2 ? tidySaveBuffer(d, &run.output) : -1;
        },
        &run);
    // Copied before the buffer is freed; `bp` is null when nothing was written.
    std::string tidied =
        finished && run.output.bp ? std::string(reinterpret_cast<const char*>(run.output.bp), run.output.size) : std::string();
    tidyBufFree(&run.output);
    // Added before the checks, so that a failed run still shows the errors that led to it.
    work.messages.insert(work.messages.end(), errors.messages.begin(), errors.messages.end());
    if (!finished) {
        work.fail(u"HTML Tidy needed more work on this document than the engine allows; it was not changed.");
        return;
    }
    if (run.saved < 0 || tidied.empty()) {
        work.fail(u"HTML Tidy cannot repair the document; it was not changed.");
        return;
    }
    work.text = fromUtf8(tidied);
}
