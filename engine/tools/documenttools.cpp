/*
 * Takes a tool job from its input to a result handle. The document's lines are joined into one
 * text, runTool changes it inside a ToolWork, and the text is split again and compared with the
 * input. A job on a file writes the file before the result is stored, and only if the text or the
 * format changed; for other input the new text is just handed back. Unreadable input or a failed
 * write ends the job with a negative status and an error text, while a failure inside a tool still
 * gives a result.
 */
#include "engine/tools/documenttools.h"

#include "engine/handles.h"
#include "engine/input.h"
#include "engine/job.h"
#include "engine/result.h"
#include "engine/tools/filerewrite.h"
#include "engine/tools/markuptools.h"
#include "engine/tools/pathmapping.h"
#include "engine/tools/templatetool.h"
#include "engine/tools/tidytool.h"
#include "engine/tools/tooloptions.h"
#include "foundation/codepage.h"
#include "foundation/numberformat.h"

#include <memory>
#include <mutex>

namespace {

enum ToolKind : int32_t {
    LowerCase = 1, UpperCase = 2, StripTags = 3, Template = 4, ConvertFormat = 5,
    QuoteValues = 11, TidyWithDialog = 12, Tidy = 13, PathMapping = 16,
};

// Any code other than 1 and 3 gives "\n".
std::u16string lineEndOf(int32_t code)
{
    switch (code) {
    case 1: return u"\r";
    case 3: return u"\r\n";
    default: return u"\n";
    }
}

bool isUnicode(int32_t codePage)
{
    return codePage == CodePage::Utf16LE || codePage == CodePage::Utf16BE || codePage == CodePage::Utf8;
}

// The format the converted file gets: the options' line break, code page and
// byte-order mark, each kept from the file where the options say so.
FileFormat convertedFormat(const FileFormat& now, const ToolOptions& options)
{
    FileFormat to = now;
    to.lineEnd = lineEndOf(options.lineBreak);
    // Zero or a negative number keeps the file's own code page.
    if (options.codePage > 0) to.codePage = options.codePage;
    // 1 adds the mark and 2 removes it; other values keep what the file has.
    if (options.byteOrderMark == 1) to.byteOrderMark = true;
    else if (options.byteOrderMark == 2) to.byteOrderMark = false;
    // Must come last, as it overrides the option: code page 1252 with byteOrderMark 1 still gets
    // no mark.
    if (!isUnicode(to.codePage)) to.byteOrderMark = false;
    return to;
}

// Changes the text inside `work` and returns nothing: the caller looks at work.failed afterwards.
void runTool(int32_t kind, ToolWork& work, const DocumentText& document, const ToolOptions& options)
{
    switch (kind) {
    case LowerCase:
    case UpperCase: changeTagCase(work, kind == UpperCase); break;
    case QuoteValues: quoteAttributeValues(work); break;
    case StripTags: stripTags(work, options.decodeReferences); break;
    case Template: fillTemplate(work, options, document.name, localNow()); break;
    case Tidy: tidyDocument(work, options.tidyProfile, document.kind == DocumentKind::Xml); break;
    case PathMapping: {
        PathMappings mappings;
        if (!readPathMappings(options.pathMappingFile, mappings))
            work.fail(u"The path-mapping options in \"" + options.pathMappingFile + u"\" cannot be read.");
        else mapPaths(work, mappings);
        break;
    }
    default: break;   // ConvertFormat changes the format only
    }
}

} // namespace

// A new kind needs a place here as well as in runTool, whose default case leaves the text as it
// is.
bool isDocumentTool(int32_t kind)
{
    switch (kind) {
    case LowerCase: case UpperCase: case StripTags: case Template: case ConvertFormat:
    case QuoteValues: case TidyWithDialog: case Tidy: case PathMapping: return true;
    default: return false;
    }
}

int32_t runDocumentTool(Job& job, Configuration& configuration, JobInput& input, DocumentText& document)
{
    // Takes the job's lock itself, so it must not be called while this function holds it.
    auto fail = [&](int32_t status, std::u16string error) {
        std::lock_guard guard(job.lock());
        job.setErrorText(std::move(error));
        return status;
    };
    ToolOptions options = ToolOptions::of(configuration);
    std::u16string error;
    if (int32_t status = readInput(input, document, error); status < 0) return fail(status, std::move(error));

    ToolWork work;
    work.text = joinLines(document.lines);
    if (document.readFromFile && work.text.find(u'\uFFFD') != std::u16string::npos)
        // Bytes the code page cannot decode would be lost by writing the file again.
        work.fail(u"The file \"" + document.name + u"\" holds bytes that are not text in its code page; it was not changed.");
    else runTool(input.kind, work, document, options);

    ResultData data;
    data.messages = std::move(work.messages);
    data.output.present = true;
    data.output.changedCount = work.changedCount;
    // After a failure the output is the document's own lines, so the comparison below finds no
    // changed text.
    data.output.lines = work.failed ? document.lines : splitLines(work.text);
    bool changed = data.output.lines != document.lines;
    if (document.readFromFile) {
        FileFormat format{document.codePage, document.byteOrderMark,
                          document.lineEnd.empty() ? u"\n" : document.lineEnd, document.endsWithLineEnd};
        FileFormat to = input.kind == ConvertFormat ? convertedFormat(format, options) : format;
        // A new line end counts only where one is written: a single line without a line end after
        // it has the same bytes with "\n" as with "\r\n".
        changed = changed || to.codePage != format.codePage || to.byteOrderMark != format.byteOrderMark ||
                  (to.lineEnd != format.lineEnd && (document.lines.size() > 1 || document.endsWithLineEnd));
        if (changed && !rewriteFile(document.name, data.output.lines, to, error)) return fail(-1, std::move(error));
        // Code page 0 stands for the ANSI code page; the result names the actual one.
        data.output.codePage = to.codePage == 0 ? CodePage::ansi() : to.codePage;
        data.output.byteOrderMark = to.byteOrderMark;
    } else if (input.kind == ConvertFormat && options.codePage > 0) {
        // rewriteFile makes this test itself for files; here nothing is written, so it is made
        // directly.
        if (!codePageHolds(options.codePage, document.lines))
            return fail(-1, u"The text cannot be written in code page " + formatInt(options.codePage) +
                                u"; it was not converted.");
        // Lines have no line breaks of their own: the code page is the conversion.
        data.output.codePage = options.codePage;
        data.output.byteOrderMark = convertedFormat(FileFormat{}, options).byteOrderMark;
        changed = changed || options.codePage != input.codePage;
    }
    // A file job that changed nothing gives 0x11: 0x1 for the file and 0x10 for no change.
    data.flags3000 = (document.readFromFile ? 0x1u : 0u) | (changed ? 0u : 0x10u);
    data.flags3001 = work.failed ? 0x2u : 0u;
    {
        std::lock_guard guard(job.lock());
        job.setErrorText(u"");
        // Gives the lines away, so each use of document.lines has to come before this.
        if (document.readFromFile) job.setSourceLines(std::move(document.lines));
    }
    int32_t result = Handles::add(std::make_shared<Result>(std::move(data)));
    // The lock above is released by now, so fail can take it again and replace the cleared error
    // text.
    return result < 0 ? fail(-1, u"Too many handles are open.") : result;
}
