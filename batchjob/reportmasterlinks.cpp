// The master link report: every bad and warning link, one entry per link
// per document, collected while the targets' link tables are written and
// listed sorted after all sections.
#include "batchjob/batchwizardjobclass.h"

#include "batchjob/reportsections.h"
#include "batchjob/reporttext.h"
#include "batchjob/targetrun.h"
#include "batchwizard/batchwizclass.h"
#include "documents/editorlinkstore.h"
#include "foundation/char16.h"
#include "foundation/numberformat.h"
#include "foundation/pathprocessorw.h"

#include <string>

using namespace ProgressFlags;

namespace {

// writeMasterLinkEntry hands its rows to the file in groups of this size instead of building the
// whole list in memory first: 450 entries go out as 200, 200 and 50.
constexpr unsigned EntriesPerChunk = 200;

// A field of an entry: CR and LF would shift the fields.
std::u16string field(std::u16string_view text)
{
    // An entry is one string whose fields are parted by CR LF, and writeMasterLinkEntry takes the
    // first three CR LF pairs it finds as the borders. Dropping both characters here keeps that
    // split right even for a status text that spans lines.
    std::u16string out;
    for (char16_t c : text)
        if (c != u'\r' && c != u'\n') out.push_back(c);
    return out;
}

// Turns one target's tally into stored entries of four fields: status text, absolute URL, the
// place linked from, and the number of uses. writeMasterLinkEntry cuts them apart in this same
// order, so a change of the fields has to be made in both.
void addEntries(FileStoreW& entries, const std::vector<TargetReport::MLRInfoClass>& tally,
                const BatchWizTargetClass& target)
{
    for (const TargetReport::MLRInfoClass& info : tally) {
        const EditorLinkStore_Main& link = *info.link;
        StrStoreW from;
        // A local link counts as linked from its own address without the fragment; other links
        // name the target's text.
        if (link.isLocal) PathProcessorW::removeFragment(from, link.absoluteUrl.getText());
        else from = target.text;
        // A link with status "Not found" used three times in the document becomes "Not found", the
        // address, the document and "3", with CR LF between them. A missing status text leaves the
        // first field empty, but its separator stays.
        const std::u16string entry = field(link.statusText ? link.statusText->view() : u"") + u"\r\n" +
                                     field(link.absoluteUrl.view()) + u"\r\n" + field(from.view()) + u"\r\n" +
                                     formatUnsigned(static_cast<uint32_t>(info.count));
        const StrStoreW line(entry);
        // The comparison takes in the whole entry, the count too, so the same link and document
        // with a different count is a further entry.
        if (!entries.containsLine(line)) entries.lines.addPointer(new StrStoreW(line));
    }
}

} // namespace

// Runs from ProcessLinkReport while the target still has its link store; reports_Compile2 releases
// that store right after the section. It first tallies the occurrences per link in two local
// lists, then stores the texts as entries, so the master report needs no link records later.
// Without a run, link checking, the report option, master link data or a link store it does
// nothing.
void TargetReport::collectMasterLinkInfo(BatchWizTargetClass* target)
{
    BatchWizardJobClass* job = TargetRun::runOf(target);
    if (!job || !job->isLinkCheckEnabled() || !(job->flags2 & WizardFlags2::MasterLinkReport) || !job->masterLinkData ||
        !target->linkStore)
        return;
    BatchWizardJobClass::MLRDataClass& data = *job->masterLinkData;
    std::vector<MLRInfoClass> bad;
    std::vector<MLRInfoClass> warning;
    for (unsigned i = 0; i < target->linkStore->getUsedRange(); ++i) {
        const EditorLinkStore_Loc* entry = target->linkStore->getPointer(i);
        EditorLinkStore_Main* link = entry ? entry->main : nullptr;
        if (!link) continue;
        std::vector<MLRInfoClass>* tally = nullptr;
        if (link->status == EditorLinkStore_Main::Bad) {
            // The totals count occurrences, the lists count links per document: a bad link used
            // three times in a document adds 3 to badCount but gives one entry with the count 3.
            // The number in the heading can therefore be larger than the number of rows.
            ++data.badCount;
            tally = &bad;
        } else if (link->status == EditorLinkStore_Main::Warning) {
            ++data.warningCount;
            tally = &warning;
        } else {
            continue;
        }
        // Occurrences of one link share the same EditorLinkStore_Main record, so findMLRInfo can
        // tell them by the pointer without comparing addresses.
        if (MLRInfoClass* info = findMLRInfo(*tally, link)) ++info->count;
        else tally->push_back({link, 1});
    }
    addEntries(data.badEntries, bad, *target);
    addEntries(data.warningEntries, warning, *target);
}

// Has to run after the targets' sections, because the entries come from collectMasterLinkInfo.
// Exceptions end here, so reports_Compile2 can still add the footer and write what is pending.
void BatchWizardJobClass::reports_CompileMasterLinkReport()
{
    // Page -1 is the single page, where this report is one section among others and needs its own
    // title and footer link.
    const bool one = currentPage == -1;
    const unsigned footerLinks = one ? FooterLinkMasterLinks : 0;
    FileStoreW& lines = report.pageLines;
    try {
        // Without collected data an empty record stands in, and both lists then say that there is
        // nothing to report.
        if (!masterLinkData) masterLinkData = std::make_unique<MLRDataClass>();
        const MLRDataClass& data = *masterLinkData;
        if (one) ReportText::addText(lines, u"\n<h1 class=\"title\"><a id=\"masterlinkreport\">Master Link Report</a></h1>\n");
        ReportText::addText(lines, u"\n<p>NOTE: One line listed per link per document.</p>\n");
        ReportText::addText(lines, u"\n<h2 class=\"mlr_header\"><a id=\"mlr_bad\">Bad Links (" +
                                       formatUnsigned(static_cast<uint32_t>(data.badCount)) + u")</a></h2>\n");
        // One list of entries (1 bad, 2 warning), written straight to the file.
        auto list = [&](int which, const FileStoreW& entries, const char16_t* opening, const char16_t* none) {
            if (entries.getLineCount() == 0) {
                ReportText::addText(lines, none);
                return;
            }
            ReportText::addText(lines, opening);
            // The pending lines, with the opening list tag last, must reach the file first:
            // writeMasterLinkEntry writes its rows directly and not through these lines. Without
            // this call the rows would come before their own list tag.
            writeReportFile(&lines, 1);
            writeMasterLinkEntry(which);
            ReportText::addText(lines, u"</ul>\n");
            writePageFooterLinks(&lines, footerLinks);
        };
        list(1, data.badEntries, u"\n<ul class=\"mlr_errors\">\n", u"\n<ul><li>No bad links to report.</li></ul>\n");
        ReportText::addText(lines, u"\n<h2><a class=\"mlr_header\" id=\"mlr_warning\">Warning Links (" +
                                       formatUnsigned(static_cast<uint32_t>(data.warningCount)) + u")</a></h2>\n");
        list(2, data.warningEntries, u"\n<ul class=\"mlr_warnings\">\n",
             u"\n<ul><li>No warning links to report.</li></ul>\n\n");
    } catch (const Exception& e) {
        addProgressMessage(1, ReportText::exceptionLine(u" in reports_CompileMasterLinkReport() (2011120614)", e).c_str(),
                           ErrorNow);
        if (masterLinkData) {
            masterLinkData->badEntries.clear();
            masterLinkData->warningEntries.clear();
        }
    }
}

// Expects masterLinkData to exist, which the caller sees to; 1 picks the bad entries and other
// values the warnings. Sorting happens in the store itself. As the status text is the first field,
// rows are grouped by status and then ordered by address.
void BatchWizardJobClass::writeMasterLinkEntry(int which)
{
    FileStoreW& store = which == 1 ? masterLinkData->badEntries : masterLinkData->warningEntries;
    store.sortLinesNoCase();
    const bool actual = flags40 & WizardFlags40::ActuallyLink;
    const unsigned count = store.getLineCount();
    for (unsigned first = 0; first < count; first += EntriesPerChunk) {
        FileStoreW chunk;
        for (unsigned i = first; i < std::min(count, first + EntriesPerChunk); ++i) {
            const StrStoreW* entry = store.getLine(i);
            if (!entry) continue;
            const std::u16string_view text = entry->view();
            // Holds the positions of the three separators. For "Bad", "A", "P" and "2" joined by
            // CR LF they are 3, 6 and 9: the link starts at 5 with length 6 - 3 - 2 = 1, the
            // document at 8, and the count at 11.
            std::size_t cut[3];
            std::size_t from = 0;
            bool complete = true;
            for (std::size_t& at : cut) {
                at = text.find(u"\r\n", from);
                if (at == std::u16string_view::npos) {
                    complete = false;
                    break;
                }
                from = at + 2;
            }
            // An entry with fewer than three separators gives no row.
            if (!complete) continue;
            const StrStoreW status(text.substr(0, cut[0]));
            const StrStoreW link(text.substr(cut[0] + 2, cut[1] - cut[0] - 2));
            const StrStoreW linkedFrom(text.substr(cut[1] + 2, cut[2] - cut[1] - 2));
            const int uses = std::atoi(toUtf8(text.substr(cut[2] + 2)).c_str());
            StrStoreW line(u"<li><span class=\"mlr_status\">");
            ReportText::appendEncoded(line, status.view(), ReportText::EncodeAll);
            line.append(u"</span>, ");
            if (actual) ReportText::appendAddress(line, link, true);
            else ReportText::appendEncoded(line, link.view(), ReportText::EncodeAll);
            line.append(u"<span class=\"mlr_linkedfrom\"> (linked from ");
            if (actual) ReportText::appendAddress(line, linkedFrom, true);
            else ReportText::appendEncoded(line, linkedFrom.view(), ReportText::EncodeAll);
            line.append(u")");
            // One use is the normal case and stays unmentioned; from two on the number follows in
            // brackets.
            if (uses > 1) line.append((u" (" + formatInt(uses) + u")").c_str());
            line.append(u"</span></li>");
            ReportText::addText(chunk, line);
        }
        writeReportFile(&chunk, 1);
    }
}

void BatchWizardJobClass::reports_CompileImportantMessages()
{
    const bool one = currentPage == -1;
    FileStoreW& lines = report.pageLines;
    try {
        if (one)
            ReportText::addText(lines, u"\n  <h1 class=\"title\"><a id=\"importantmsgs\">Important Messages/Errors From "
                                       u"Job Run</a></h1>\n");
        // The flush has to come before the copy, since a message that enters the list afterwards
        // does not get onto this page.
        flushProgressMessages(true);
        // A copy taken under the list's lock: the window keeps adding to it.
        int errors = 0;
        const std::vector<StrStoreW> texts = importantMessages.copy(errors);
        ReportText::addText(lines, u"\n  <h2 class=\"impmsgs_header\">Important Messages/Errors From Job Run (" +
                                       formatUnsigned(texts.size()) + u")</h2>\n");
        // The early return leaves out the list tags and the footer links, so nothing is left open.
        if (texts.empty()) {
            ReportText::addText(lines, u"\n  <p>No important messages/errors to report.</p>\n");
            return;
        }
        ReportText::addText(lines, u"  <ol class=\"importantmessages\">");
        for (const StrStoreW& text : texts) {
            if (text.isEmpty()) continue;
            StrStoreW item;
            ReportText::appendLinkified(item, text.view());
            ReportText::addText(lines, u"   <li>" + std::u16string(item.view()) + u"</li>");
            // Long lists are written in parts to keep the pending lines few. The order holds
            // because the items go through the same lines as the opening tag.
            if (lines.getLineCount() > 1000) writeReportFile(&lines, 1);
        }
        ReportText::addText(lines, u"  </ol>\n");
        writePageFooterLinks(&lines, one ? FooterLinkImportant : 0);
    } catch (const Exception& e) {
        addProgressMessage(1, ReportText::exceptionLine(u" in reports_CompileImportantMessages() (2011120613)", e).c_str(),
                           ErrorNow);
    }
}
