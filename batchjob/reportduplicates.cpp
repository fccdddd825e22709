// The duplicate page titles and duplicate meta descriptions reports: the
// titles (descriptions) that several documents share, each with the list
// of those documents.
#include "batchjob/batchwizardjobclass.h"

#include "batchjob/reporttext.h"
#include "foundation/numberformat.h"
#include "foundation/textmatch.h"

#include <algorithm>

#ifndef ZORP_WCAG_F25_ADDRESS
#error "ZORP_WCAG_F25_ADDRESS (the description of the failure F25) is a setting of the build"
#endif

namespace {

// Finds documents that share a title (mode 1) or a meta description (mode 2) and writes them as
// nested HTML lists. reports_CompileDup_Work() first reduces the shared pageVariables to one entry
// per target, then sorts them by the chosen key so that equal keys become neighbours. It walks the
// runs of equal keys and hands each run longer than one to reports_CompileDup_Aux(). The finished
// section, headed by its number of groups, is appended to the current page's lines.
constexpr char16_t F25Address[] = u"" ZORP_WCAG_F25_ADDRESS;

const StrStoreW* keyOf(const BatchWizardJobClass::PageVariableClass& entry, int mode)
{
    return mode == 1 ? entry.documentTitle.get() : entry.metaDescription.get();
}

// Must compare as the sort in reports_CompileDup_Work() does, or equal keys would not lie side by
// side. Both pointers must be non-null.
bool sameKey(const StrStoreW* a, const StrStoreW* b)
{
    return TextMatch::compareNoCase(a->view(), b->view()) == 0;
}

} // namespace

void BatchWizardJobClass::reducePageVariables()
{
    if (!pageVariables) return;
    auto& list = *pageVariables;
    // std::unique removes only neighbours, so the entries are sorted by target first. Without this
    // step a document recorded twice would count as a duplicate of itself.
    std::sort(list.begin(), list.end(), [](const PageVariableClass& a, const PageVariableClass& b) {
        return a.target->getTargetString().view() < b.target->getTargetString().view();
    });
    list.erase(std::unique(list.begin(), list.end(),
                           [](const PageVariableClass& a, const PageVariableClass& b) {
                               return a.target->getTargetString().view() == b.target->getTargetString().view();
                           }),
               list.end());
}

void BatchWizardJobClass::reports_CompileDup_Work(int mode)
{
    if (mode != 1 && mode != 2) throw Exception(u"BatchWizardJobClass::reports_CompileDup_Work(): bad mode");
    // The reduction is done once and serves both modes; the flag is set by whichever report comes
    // first.
    if (!(reportFlags.fetch_or(PageVariablesReduced) & PageVariablesReduced)) reducePageVariables();
    if (!pageVariables) pageVariables = std::make_unique<std::deque<PageVariableClass>>();
    auto& list = *pageVariables;
    std::sort(list.begin(), list.end(), [mode](const PageVariableClass& a, const PageVariableClass& b) {
        const StrStoreW* x = keyOf(a, mode);
        const StrStoreW* y = keyOf(b, mode);
        // Entries without a key sort behind those with one, which lets the loop below stop at the
        // first null key.
        if (!x || !y) return x && !y;
        return TextMatch::compareNoCase(x->view(), y->view()) < 0;
    });
    FileStoreW lines;
    ReportText::addText(lines, u"  <ul class=\"dpt_titles\">");
    unsigned extracted = 0;
    unsigned groups = 0;
    unsigned first = 0;
    // Runs one step past the end so that the last group is closed as well. For the keys "Home",
    // "home", "News" and null, i = 1 continues the group, i = 2 reports entries 0 and 1, and i = 3
    // finds a single "News", reports nothing and leaves the loop. That gives 3 extracted and 1
    // group.
    for (unsigned i = 0; i <= list.size(); ++i) {
        const StrStoreW* key = i < list.size() ? keyOf(list[i], mode) : nullptr;
        if (key) ++extracted;
        // The test i > first keeps the first entry from being compared with itself.
        if (key && i > first && sameKey(key, keyOf(list[first], mode))) continue;
        if (i - first > 1) {
            reports_CompileDup_Aux(mode, &lines, first, static_cast<int>(i - first));
            ++groups;
        }
        if (!key) break;
        first = i;
    }
    if (groups == 0)
        ReportText::addText(lines, (mode == 1 ? u"   <li>No duplicate page titles to report (out of "
                                              : u"   <li>No duplicate meta descriptions to report (out of ") +
                                       formatUnsigned(extracted) +
                                       (mode == 1 ? u" titles extracted)</li>" : u" descriptions extracted)</li>"));
    ReportText::addText(lines, u"  </ul>\n\n");
    if (mode == 1 && groups > 0)
        ReportText::addText(lines, u"  <div class=\"note\"><p><strong>NOTE:</strong> If page titles are the same, then "
                                   u"they cannot be used to distinguish pages. Consider changing the page titles so "
                                   u"that every page has a unique title.</p><p>This is also a WCAG 2.0 Level A "
                                   u"accessibility issue (see <a href=\"" +
                                       ReportText::encode(F25Address, ReportText::EncodeAll) +
                                       u"\">F25</a>) [A, 2.4.2; F25].</p></div>");
    writePageFooterLinks(&lines, 0);
    // The heading shows the number of groups, so it can be added only now; that is why the list
    // was gathered in lines of its own.
    if (mode == 1) {
        duplicateTitleCount = static_cast<int32_t>(groups);
        ReportText::addText(report.pageLines, u"\n  <h2 class=\"dpt_header\">Duplicate Page Titles (" +
                                                  formatUnsigned(groups) + u")</h2>\n");
    } else {
        duplicateDescriptionCount = static_cast<int32_t>(groups);
        ReportText::addText(report.pageLines, u"\n  <h2 class=\"dmd_header\">Duplicate Meta Descriptions (" +
                                                  formatUnsigned(groups) + u")</h2>\n");
    }
    report.pageLines.appendLines(lines);
}

// Expects pageVariables still sorted by the same mode, with first and count marking one run of
// equal keys. The heading shows the key as the first entry spells it, though others may differ in
// case.
void BatchWizardJobClass::reports_CompileDup_Aux(int mode, FileStoreW* lines, unsigned first, int count)
{
    if (mode != 1 && mode != 2) throw Exception(u"BatchWizardJobClass::reports_CompileDup_Aux(): bad mode");
    const auto& list = *pageVariables;
    const std::u16string key = ReportText::encode(keyOf(list[first], mode)->view(), ReportText::EncodeContent);
    std::u16string heading = std::u16string(u"   <li><span class=\"") + (mode == 1 ? u"dpt_title" : u"dmd_desc") +
                             u"\">" + (mode == 1 ? u"Title: " : u"Description: ") + u"\"" + key + u"\"";
    // An empty title is still a key, unlike a null one, so documents with empty titles form a
    // group of their own.
    if (key.empty()) heading += u" (empty/missing)";
    ReportText::addText(*lines, heading + u"</span>");
    ReportText::addText(*lines, std::u16string(u"    <ul class=\"") + (mode == 1 ? u"dpt_targets" : u"dmd_targets") +
                                    u"\">");
    // Gathered apart from the heading so that sorting moves only the document lines. The earlier
    // sort by key leaves the order inside a group open.
    FileStoreW members;
    for (unsigned i = first; i < first + static_cast<unsigned>(count) && i < list.size(); ++i) {
        const BatchWizTargetClass& target = *list[i].target;
        StrStoreW name;
        target.getDisplayName(name);
        StrStoreW line(u"     <li>");
        ReportText::appendAddress(line, name, !(target.flags & BatchWizTargetClass::KindUrl));
        line.append(u"</li>");
        ReportText::addText(members, line);
    }
    members.sortLines();
    lines->appendLines(members);
    ReportText::addText(*lines, u"    </ul>");
    ReportText::addText(*lines, u"   </li>");
}
