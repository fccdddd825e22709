// The sections of the targets: heading, messages table with source excerpts
// and link table. Every text from the document, the engine's messages or a
// server is encoded for its place.
#include "batchjob/reportsections.h"

#include "app/enginebinding.h"
#include "batchjob/batchwizardjobclass.h"
#include "batchjob/reporttext.h"
#include "batchjob/runsupport.h"
#include "batchjob/targetrun.h"
#include "batchwizard/batchwizclass.h"
#include "batchwizard/batchwiztargetclass.h"
#include "documents/editorlinkstore.h"
#include "foundation/charclass.h"
#include "foundation/numberformat.h"
#include "foundation/pathprocessorw.h"
#include "foundation/urlhref.h"

#include <string>

using namespace ProgressFlags;

namespace {

// Engine values of a result.
constexpr int32_t NamedArray = 23000;
constexpr int32_t ArrayElement = 20000;
constexpr int32_t MessageCount = 6003;
constexpr int32_t NoteText = 9005;
// Read from the job handle by a line index that starts at 0, while the message values are read
// from the result by a message number that starts at 1.
constexpr int32_t SourceLine = 10000;
constexpr int32_t MessageText = 12001;
constexpr int32_t MessageCategory = 12004;
constexpr int32_t MessageType = 15000;
constexpr int32_t MessageLine = 15001;
constexpr int32_t MessageCharacter = 15002;
constexpr int32_t MarkedLength = 15003;
constexpr int32_t MessageFlags = 15013;
constexpr int32_t MessageId = 15015;
// This and FlagsLabel are looked up by the type or flags value itself, not by result and message
// number.
constexpr int32_t TypeName = 27000;
constexpr int32_t FlagsLabel = 27003;

// Turns a null from the engine into empty text. The view copies nothing, so the engine's string
// has to stay in place while the view is used.
std::u16string_view textOf(const char16_t* text)
{
    return text ? std::u16string_view(text) : std::u16string_view();
}

// White space runs as one space, trimmed at both ends.
std::u16string collapseWhiteSpace(std::u16string_view text)
{
    // A space is only noted when white space is met and written once another character follows.
    // Leading runs are dropped because the output is still empty, trailing ones because nothing
    // follows: "  a \n b " becomes "a b".
    std::u16string out;
    bool space = false;
    for (char16_t c : text) {
        if (CharClass::isWhitespace(c)) {
            space = !out.empty();
            continue;
        }
        if (space) out.push_back(u' ');
        space = false;
        out.push_back(c);
    }
    return out;
}

// The text of the named one-element array of the result, as the source
// writes it, with its character references decoded (the report encodes it
// again); false when absent.
bool namedText(int32_t result, const char16_t* name, std::u16string& out)
{
    // The engine gives the index of the named array, and a negative one means that the document
    // has no such text. An existing but empty text still returns true.
    const int32_t index = zorpDll.ZorpGetInteger4EZW(result, NamedArray, name);
    if (index < 0) return false;
    StrStoreW text(textOf(zorpDll.ZorpGetString4W(result, ArrayElement, index, 0)));
    // Decoding comes before the white space is collapsed, so that references standing for white
    // space are collapsed as well.
    text.decodeCharacterReferences(nullptr, nullptr, 0);
    out = collapseWhiteSpace(text.view());
    return true;
}

// Notes the title and description of a document for the duplicate reports. The option is tested
// first, so the engine is asked only for what a report needs, and a record is added only if at
// least one text was found.
void collectPageVariables(BatchWizardJobClass& job, BatchWizTargetClass& target, int32_t result)
{
    std::u16string title;
    std::u16string description;
    const bool hasTitle = (job.flags2 & WizardFlags2::IncludeDuplicatePageTitles) &&
                          namedText(result, u"documenttitletext", title);
    const bool hasDescription = (job.flags2 & WizardFlags2::IncludeDuplicateMetaDescriptions) &&
                                namedText(result, u"metadesctext", description);
    if (!hasTitle && !hasDescription) return;
    BatchWizardJobClass::PageVariableClass* record = job.addPageVariable(&target);
    if (hasTitle) record->documentTitle = std::make_unique<StrStoreW>(title);
    if (hasDescription) record->metaDescription = std::make_unique<StrStoreW>(description);
}

// A part of the source encoded for element content.
std::u16string sourcePart(std::u16string_view text)
{
    // The text is encoded first and then cleared of disallowed characters, so the replacement
    // works on what really goes into the page.
    StrStoreW part(ReportText::encode(text, ReportText::EncodeContent));
    part.replaceDisallowedChars(nullptr);
    return std::u16string(part.view());
}

// Types other than 1, 2 and 4 get no source excerpt, whatever the options say; this includes
// comments, type 3.
bool excerptWanted(int type, uint32_t wizardFlags40)
{
    if (type == 1) return wizardFlags40 & WizardFlags40::IncludeErrors;
    if (type == 2) return wizardFlags40 & WizardFlags40::IncludeWarnings;
    if (type == 4) return wizardFlags40 & WizardFlags40::IncludeMessages;
    return false;
}

// The source excerpt around character c (1-based) of the line, m marked.
std::u16string sourceExcerpt(std::u16string_view line, int c, int m, int spread)
{
    // Cuts the line into the text before, the marked part and the text after. For "abcdefghij"
    // with c = 4, m = 2 and spread = 2 this gives "...bc", then "de" marked, then "fg...". The
    // cuts are made before encoding, so the lengths count source characters and no character
    // reference is split.
    const int n = static_cast<int>(line.size());
    const std::size_t s = static_cast<std::size_t>(spread);
    std::u16string out = u"<p class=\"docsource htmlsource\">";
    // A position of 0 or behind the line's end cannot be marked; the excerpt then shows the end of
    // the line without a highlight.
    if (c >= 1 && c <= n) {
        // A negative length marks one character. Zero stays zero and leaves the highlight empty.
        if (m < 0) m = 1;
        // From c to the end there are n - c + 1 characters: with n = 10 and c = 9 a length of 5 is
        // cut to 2.
        if (m > n - c + 1) m = n - c + 1;   // cut at the line's end (compared so that no length overflows)
        const std::size_t at = static_cast<std::size_t>(c - 1);
        const std::u16string before = at > s ? u"..." + std::u16string(line.substr(at - s, s))
                                             : std::u16string(line.substr(0, at));
        const std::size_t behind = at + static_cast<std::size_t>(m);
        const std::u16string after = line.size() - behind >= s ? std::u16string(line.substr(behind, s)) + u"..."
                                                                : std::u16string(line.substr(behind));
        out += sourcePart(before) + u"<span class=\"docsourcehighlight htmlsourcehighlight\">" +
               sourcePart(line.substr(at, static_cast<std::size_t>(m))) + u"</span>" + sourcePart(after);
    } else {
        // Keeps the last s characters, with dots in front if the line is longer than that.
        const std::u16string before = line.size() > s ? u"..." + std::u16string(line.substr(line.size() - s))
                                                       : std::u16string(line);
        out += sourcePart(before);
    }
    return out + u"<br>&nbsp;</p>";
}

// Returns the opening tag only; messageRow closes the span after the type name. An unknown type
// gets the plain class.
const char16_t* typeBadge(int type)
{
    switch (type) {
    case 1: return u"<span class=\"msgtype errormsgtype\">";
    case 2: return u"<span class=\"msgtype warningmsgtype\">";
    case 4: return u"<span class=\"msgtype messagemsgtype\">";
    case 3: return u"<span class=\"msgtype commentmsgtype\">";
    default: return u"<span class=\"msgtype\">";
    }
}

// Gathers what the engine knows about message i, counted from 1, so that messageRow can build the
// row without calling the engine.
TargetReport::MessageValues readMessage(int32_t result, int32_t jobHandle, int i)
{
    TargetReport::MessageValues v;
    v.type = zorpDll.ZorpGetInteger2EZ(result, MessageType, i);
    v.flags = zorpDll.ZorpGetInteger2EZ(result, MessageFlags, i);
    v.line = zorpDll.ZorpGetInteger2EZ(result, MessageLine, i);
    v.character = zorpDll.ZorpGetInteger2EZ(result, MessageCharacter, i);
    v.marked = zorpDll.ZorpGetInteger2EZ(result, MarkedLength, i);
    v.id = zorpDll.ZorpGetInteger2EZ(result, MessageId, i);
    v.label = textOf(zorpDll.ZorpGetString6W(FlagsLabel, v.flags));
    v.typeName = textOf(zorpDll.ZorpGetString6W(TypeName, v.type));
    v.category = textOf(zorpDll.ZorpGetString2W(result, MessageCategory, i));
    v.text = textOf(zorpDll.ZorpGetString2W(result, MessageText, i));
    if (const char16_t* source = v.line > 0 ? zorpDll.ZorpGetString2W(jobHandle, SourceLine, v.line - 1) : nullptr)
        v.source = source;
    return v;
}

// Writes into target.reportLines, which report_Prepare has to create first; there is no null test
// here.
void writeMessagesTable(BatchWizardJobClass& job, BatchWizTargetClass& target, int count)
{
    const batchwizclass& options = wizardOptions();
    // Options, note text and spread are read once and shared by the rows of this table.
    TargetReport::RowOptions context{options.currentFlags40(), (options.flags2 & WizardFlags2::AppendMessageIds) != 0,
                                     std::u16string(textOf(zorpDll.ZorpGetStringW(target.resultHandle, NoteText))),
                                     job.reportSourceSpread};
    FileStoreW& lines = *target.reportLines;
    ReportText::addText(lines, u"  <table class=\"validatormsgs\">\n   <thead>\n    <tr><th scope=\"col\" "
                               u"class=\"locationcell\">Line:Char</th><th scope=\"col\" class=\"msgtypecell\">Type</th>"
                               u"<th scope=\"col\" class=\"msgdesccell\">Message Description</th></tr>\n   </thead>\n"
                               u"   <tbody>\n");
    // Runs up to and including count, since the engine numbers the messages from 1.
    for (int i = 1; i <= count; ++i)
        ReportText::addText(lines, TargetReport::messageRow(readMessage(target.resultHandle, target.jobHandle, i), context));
    ReportText::addText(lines, u"   </tbody>\n  </table>\n");
}

// Builds the progress line: one error and no warnings give "1 error, 0 warnings. ", followed by
// whether a report is generated.
std::u16string countsLine(int errors, int warnings, bool wanted)
{
    return formatInt(errors) + u" error" + (errors == 1 ? u"" : u"s") + u", " + formatInt(warnings) + u" warning" +
           (warnings == 1 ? u"" : u"s") + u". " +
           (wanted ? u"Generating validation report..."
                   : u"Not generating validation report because there are no errors or warnings.");
}

} // namespace

namespace TargetReport {

// Builds one table row from the given values and options alone. The optional parts are added in a
// fixed order inside the description cell: message text with id, note, source excerpt.
std::u16string messageRow(const MessageValues& v, const RowOptions& options)
{
    std::u16string row = u"    <tr><td class=\"locationcell\">";
    // A message without a line gets a non-breaking space so that the cell is not empty. The
    // character is added if above 0: "12:5", or just "12".
    if (v.line < 1) row += u"&nbsp;";
    else row += formatInt(v.line) + (v.character > 0 ? u":" + formatInt(v.character) : u"");
    row += u"</td>";
    std::u16string label;
    // A label of up to six characters is tied to the type name by a non-breaking space; a longer
    // one may wrap. The length is taken before encoding, which could make the text longer.
    if (!v.label.empty())
        label = ReportText::encode(v.label, ReportText::EncodeContent) + (v.label.size() <= 6 ? u"&nbsp;" : u" ");
    row += u"<td class=\"msgtypecell\">" + std::u16string(typeBadge(v.type)) + label +
           ReportText::encode(v.typeName, ReportText::EncodeContent) + u"</span>";
    if (!v.category.empty()) row += u" (" + ReportText::encode(v.category, ReportText::EncodeContent) + u")";
    row += u"</td>";
    StrStoreW text;
    // The result goes into the row as it is; encoding it once more would show its markup as text.
    ReportText::appendLinkified(text, v.text);
    if (options.appendId) text.append(v.id < 0 ? u" [MSGID:NONE]" : (u" [MSGID:" + formatInt(v.id) + u"]").c_str());
    text.replaceDisallowedChars(nullptr);
    row += u"<td class=\"msgdesccell\"><span class=\"msgdescription\">" + std::u16string(text.view()) + u"</span>";
    // The note is the same text for the whole table and is added to messages with this flag,
    // provided the engine gave one.
    if ((v.flags & 0x40) && !options.note.empty())
        row += u"\n" + ReportText::encode(options.note, ReportText::EncodeContent);
    if (v.line > 0 && v.source && excerptWanted(v.type, options.wizardFlags40))
        row += sourceExcerpt(*v.source, v.character, v.marked, options.spread);
    return row + u"</td></tr>\n";
}

// Writes the heading and messages table of one target. For the validation tool a target without
// errors and warnings is left out if only flagged results are wanted; other tools still get at
// least the heading.
void writeValidatorSection(BatchWizardJobClass& job, BatchWizTargetClass& target)
{
    const int32_t result = target.resultHandle;
    const bool validate = job.tool == batchwizclass::ToolValidate;
    // Comes before the early return, so a document without errors still takes part in the search
    // for duplicate titles and descriptions.
    if (validate) collectPageVariables(job, target, result);
    const bool quiet = target.errors < 1 && target.warnings < 1;
    const bool wanted = !(validate && (job.flags40 & WizardFlags40::OnlyErrorOrWarningResults) && quiet);
    if (validate && job.isMessageLevelEnabled(3)) job.addProgressMessage(3, countsLine(target.errors, target.warnings, wanted).c_str(), Ordinary);
    if (!wanted) return;
    // Creates the lines that writeMessagesTable writes to, so it must come first.
    report_Prepare(&target);
    const int count = zorpDll.ZorpGetIntegerEZ(result, MessageCount);
    bool table = count > 0;
    // With only flagged results wanted, the messages of a quiet target are left out as well. The
    // exception is a spell check with misspellings or repeated words, whose findings are not part
    // of the two counters tested.
    if (table && quiet && (wizardOptions().currentFlags40() & WizardFlags40::OnlyErrorOrWarningResults))
        table = job.tool == batchwizclass::ToolSpellCheck && (target.misspellings > 0 || target.repeatedWords > 0);
    if (table) writeMessagesTable(job, target, count);
}

// Starts the target's section with its heading. Both writeValidatorSection and ProcessLinkReport
// call it, and whichever comes first does the work; the HeadingWritten bit makes the later call
// return at once, so lines already written are kept.
void report_Prepare(BatchWizTargetClass* target)
{
    if (target->flags2 & BatchWizTargetClass::HeadingWritten) return;
    BatchWizardJobClass* job = TargetRun::runOf(target);
    try {
        // Replaces a store the target may already have, so lines added before the heading are
        // lost.
        target->reportLines = std::make_unique<FileStoreW>();
        StrStoreW name;
        target->getDisplayName(name);
        const bool local = !(target->flags & BatchWizTargetClass::KindUrl);
        std::u16string heading = u"  <h3 class=\"target\"><a class=\"target\" id=\"" +
                                 ReportText::encode(target->id.view(), ReportText::EncodeAll) + u"\"";
        if (ReportText::isClickable(name.view(), local)) {
            StrStoreW href(name);
            // Only the copy for the href becomes a file URL; the visible text keeps the path as it
            // is.
            if (PathProcessorW::isDrivePath(name.getText(), 2)) href.convertPathToFileUrl();
            heading += u" href=\"" + ReportText::encode(hrefAddress(href.view()), ReportText::EncodeAll) + u"\"";
        }
        heading += u">" + ReportText::encode(name.view(), ReportText::EncodeContent) + u"</a></h3>\n";
        ReportText::addText(*target->reportLines, heading);
        if (job) job->assignReportPage(target);
        // Set as the last step: if something above throws, the bit stays clear and a later call
        // starts the section afresh.
        targetBits(target->flags2).fetch_or(BatchWizTargetClass::HeadingWritten);
    } catch (const Exception& e) {
        if (job) {
            StrStoreW line(u"*** An exception occurred (2011032403) in report_Prepare(): ");
            line.appendExceptionText(e);
            line.append(pleaseReportText());
            line.append(u". ***");
            job->addProgressMessage(1, line.getText(), ErrorNow);
        }
        // Passed on after logging, because the callers go on to write to lines that may be missing
        // or half done. Within reports_Compile2 it ends the page with false.
        throw;
    }
}

namespace {

// Decides by status whether a link gets a row; a status outside these four is not listed.
bool classListed(uint32_t flags40, int status)
{
    switch (status) {
    case EditorLinkStore_Main::Bad: return flags40 & WizardFlags40::IncludeFailedLinks;
    case EditorLinkStore_Main::Warning: return flags40 & WizardFlags40::IncludeWarningLinks;
    case EditorLinkStore_Main::Good: return flags40 & WizardFlags40::IncludePassedLinks;
    case EditorLinkStore_Main::NotChecked: return flags40 & WizardFlags40::IncludeNotCheckedLinks;
    default: return false;
    }
}

// Returns just the opening tag; ProcessLinkReport closes it after the status text.
const char16_t* statusSpan(int status)
{
    switch (status) {
    case EditorLinkStore_Main::Bad: return u"<span class=\"linkstatus badlinkstatus\">";
    case EditorLinkStore_Main::Warning: return u"<span class=\"linkstatus warninglinkstatus\">";
    case EditorLinkStore_Main::Good: return u"<span class=\"linkstatus oklinkstatus\">";
    case EditorLinkStore_Main::NotChecked: return u"<span class=\"linkstatus notcheckedlinkstatus\">";
    default: return u"<span class=\"linkstatus\">";
    }
}

// A missing text gives an empty cell instead of a null access.
std::u16string encodedContent(const StrStoreW* text)
{
    return text ? ReportText::encode(text->view(), ReportText::EncodeContent) : std::u16string();
}

} // namespace

// Adds the link table to the target's section and feeds the master link report on the way. The
// table is built in a local string and added at the very end, so leaving early or an exception
// puts no half table into the lines.
void ProcessLinkReport(BatchWizTargetClass* target)
{
    BatchWizardJobClass* job = TargetRun::runOf(target);
    if (!job) throw Exception(u"BatchWizTargetClass::ProcessLinkReport: jobconfig is NULL");
    const bool always = job->flags40 & WizardFlags40::AlwaysGenerateLinkReport;
    if (!job->isLinkCheckEnabled() || !target->linkStore || (target->badLinks <= 0 && !always)) return;
    report_Prepare(target);
    // The columns follow the wizard's options, while the choice of rows follows the flags of the
    // job.
    const uint32_t columns = wizardOptions().flags2;
    const bool order = columns & WizardFlags2::IncludeOrderColumn;
    const bool location = columns & WizardFlags2::IncludeLineCharColumn;
    const bool bytes = columns & WizardFlags2::IncludeBytesColumn;
    const bool contentType = columns & WizardFlags2::IncludeContentTypeColumn;
    std::u16string table = u"\n  <table class=\"linkcheck\">\n   <thead>\n    <tr>";
    if (order) table += u"<th scope=\"col\" style=\"min-width:3em\">Order</th>";
    if (location) table += u"<th scope=\"col\" style=\"min-width:5em\">Line:Char</th>";
    table += u"<th scope=\"col\">Absolute URL</th><th scope=\"col\" style=\"min-width:9em\">Status</th><th scope=\"col\" "
             u"style=\"min-width:6em\">Type</th>";
    if (bytes) table += u"<th scope=\"col\" style=\"min-width:4em\">Bytes</th>";
    if (contentType) table += u"<th scope=\"col\">Content-Type</th>";
    table += u"<th scope=\"col\">Comment</th></tr>\n   </thead>\n   <tbody>\n";
    // Stands before the row filter and before the early return below, so the master report gets
    // bad and warning links even if this table does not show them.
    collectMasterLinkInfo(target);
    const bool actuallyLink = job->flags40 & WizardFlags40::ActuallyLink;
    const bool local = !(target->flags & BatchWizTargetClass::KindUrl);
    const auto& store = *target->linkStore;
    const unsigned entries = store.getUsedRange();
    int listed = 0;
    int excluded = 0;
    // Counts from 1 because k is shown in the Order column. It is the place in the link store, so
    // rows left out leave gaps: with the second of three links unlisted the column reads 1, 3.
    for (unsigned k = 1; k <= entries; ++k) {
        const EditorLinkStore_Loc* entry = store.getPointer(k - 1);
        const EditorLinkStore_Main* link = entry ? entry->main : nullptr;
        if (!link || !classListed(job->flags40, link->status)) continue;
        // Excluded counts links whose status would have been listed but which lack this flag;
        // links dropped by status are not part of that number.
        if (!(link->flags & EditorLinkStore_Main::BatchAllowed)) {
            ++excluded;
            continue;
        }
        ++listed;
        std::u16string row = u"    <tr>";
        if (order) row += u"<td class=\"linkordercell\">" + formatInt(k) + u"</td>";
        if (location)
            row += u"<td class=\"linkloc\">" +
                   (entry->line == 0 ? std::u16string(u"&nbsp;")
                                     : formatUnsigned(static_cast<uint32_t>(entry->line)) + u":" +
                                           formatUnsigned(static_cast<uint32_t>(entry->character))) +
                   u"</td>";
        StrStoreW address;
        // An entry that names no address is shown as plain encoded text even when links are
        // wanted, since there is nothing to point to.
        if (actuallyLink && !link->namesNoAddress()) ReportText::appendAddress(address, link->absoluteUrl, local);
        else ReportText::appendEncoded(address, link->addressOrText().view(), ReportText::EncodeAll);
        row += u"<td>" + std::u16string(address.view()) + u"</td><td>" + statusSpan(link->status) +
               encodedContent(link->statusText) + u"</span></td><td>" + encodedContent(link->linkType) + u"</td>";
        // A size of zero or less is shown as a dash.
        if (bytes) row += u"<td>" + (link->bytes > 0 ? formatInt(link->bytes) : std::u16string(u"-")) + u"</td>";
        if (contentType) row += u"<td>" + encodedContent(link->contentType) + u"</td>";
        StrStoreW comment;
        EditorLinkStore_Main::getCommentText(link, comment);
        row += u"<td>" + encodedContent(&comment) + u"</td></tr>\n";
        table += row;
    }
    // Without rows the table is dropped and just the heading stays, unless link reports are wanted
    // in every case; then the table has its totals row alone.
    if (listed == 0 && !always) return;
    // URL, status, type and comment are fixed; with the order and bytes columns the totals row
    // spans 6. A new column has to be added here as well as in the head and the rows.
    const int columnCount = 4 + (order ? 1 : 0) + (location ? 1 : 0) + (bytes ? 1 : 0) + (contentType ? 1 : 0);
    const IntStoreW* header = store.header.get();
    // A missing or too short header gives -1, which then appears in the totals instead of a count.
    auto headerValue = [&](unsigned index) { return header && header->getCount() > index ? (*header)[index] : -1; };
    // The number extracted is the used range of the store, so it takes in links that got no row.
    table += u"    <tr><td colspan=\"" + formatInt(columnCount) + u"\"><strong>" + formatUnsigned(entries) + u" link" +
             (entries == 1 ? u"" : u"s") + u" extracted; " + formatInt(target->badLinks) + u" bad, " +
             formatInt(target->warningLinks) + u" warning, " + formatInt(headerValue(LinkHeader::GoodLinks)) +
             u" good, " + formatInt(headerValue(LinkHeader::NotCheckedLinks)) + u" not checked, " +
             formatInt(excluded) + u" excluded, " + formatInt(listed) + u" in this link report</strong></td></tr>\n"
             u"   </tbody>\n  </table>\n";
    ReportText::addText(*target->reportLines, table);
}

// Searches from the front and compares pointers, not addresses. The result points into the vector
// and is good until the next push_back, so collectMasterLinkInfo uses it at once.
MLRInfoClass* findMLRInfo(std::vector<MLRInfoClass>& list, const EditorLinkStore_Main* link)
{
    for (MLRInfoClass& info : list)
        if (info.link == link) return &info;
    return nullptr;
}

} // namespace TargetReport
