// The Links page: the list of a document's links, the tab image and the
// link summary.
#include "documents/fileinfoclass.h"

#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "documents/editorlinkstore.h"
#include "documents/resultimages.h"
#include "documents/resultlistview.h"
#include "documents/resultsort.h"
#include "documents/resultviews.h"
#include "documents/resultviewset.h"
#include "foundation/exception.h"
#include "foundation/numberformat.h"
#include "foundation_qt/qtext.h"
#include "foundation_qt/windowcontrol.h"
#include "mainwindow/mainwindowservices.h"

#include <QLabel>

#include <algorithm>

namespace {

constexpr uint32_t OnlyBadLinksWhenMany = 0x40000;   // Flags4
constexpr uint32_t ManyLinksTip = 0x10000;           // TipFlags
constexpr unsigned ManyLinks = 500;
constexpr int LinksHint = 2;
constexpr int CommentWidth = 600;

// The "more than 500 links" tip is shown once per program run.
bool manyLinksTipShown = false;

// Null while the program object or its settings are absent, so each caller has to test the result.
const interfaceclass* settings()
{
    return prg ? prg->interfaceSettings.get() : nullptr;
}

int statusImage(int status)
{
    switch (status) {
    case EditorLinkStore_Main::Bad: return ResultImage::Error;
    case EditorLinkStore_Main::Warning: return ResultImage::Warning;
    case EditorLinkStore_Main::Good: return ResultImage::Comment;
    default: return ResultImage::Message;
    }
}

// Only a null text is replaced; one that exists but is empty stays empty.
QString textOr(const StrStoreW* text, const QString& otherwise)
{
    return text ? toQString(*text) : otherwise;
}

void status(const std::u16string& text, int flags)
{
    if (mainWindowServices) mainWindowServices->ShowStatusText(text.c_str(), flags);
}

// The status text appears at each call that shows all links, while the tip appears once. The
// once-flag is set after all conditions have passed, so a call made with the tip turned off or
// without the window services does not use it up.
void tellManyLinks(bool badOnly, unsigned count)
{
    const interfaceclass* options = settings();
    if (!badOnly)
        status(u"Populating " + formatInt(count) + u" links... this could take awhile...",
               MainWindowServices::StatusNavy | MainWindowServices::StatusTrim);
    if (manyLinksTipShown || !options || !(options->tipFlags & ManyLinksTip) || !mainWindowServices) return;
    manyLinksTipShown = true;
    mainWindowServices->ShowTip(
        nullptr,
        badOnly ? u"Because there are more than 500 links, only the bad links will be shown. This is to improve "
                  u"performance when populating the link list.\n\nTo change this so that all links are shown, "
                  u"uncheck 'Links->Show Only Bad Links When >500' from the Results Window context menu."
                : u"There are more than 500 links that will be shown. This could create a slow-down while the list is "
                  u"populated with all the links. To change this so that only the bad links are shown, select "
                  u"'Links->Show Only Bad Links When >500' from the Results Window context menu.",
        &prg->interfaceSettings->tipFlags, 0, ManyLinksTip);
}

} // namespace

// Fills the list with this document's links. Returns 0 when filled, 1 when the hint is shown
// instead, 2 when the list already belongs to this document, -1 without a list or an editor
// document, and -3 when the links cannot be read. The list's tag names the document shown and is
// what makes a repeated call cheap.
int fileinfoclass::updateLinksResults(int flags)
{
    ResultViewSet* set = resultViewSet();
    ResultListView* list = resultListOf(linksList, &ResultViewSet::linksList);
    if (!list || !editDocument) return -1;
    // Comes before the tag test, so the buttons follow the current state even when the rows are
    // left as they are.
    if (mainWindowServices) mainWindowServices->UpdateLinkCheckButtons();
    if (flags & ResultsForce) list->tag = nullptr;
    if (list->tag == this) return 2;

    // 1. The old rows go; a long list with a notice.
    {
        WindowControl busy(WindowControl::KeepScreenCursor, list);
        const int old = list->rows()->count();
        if (old > static_cast<int>(ManyLinks)) {
            status(u"Clearing " + formatInt(old) + u" links in the 'Links' tab... this could take awhile...",
                   MainWindowServices::StatusNavy);
            busy.setBusyCursor();
        }
        list->rows()->clear();
    }
    if (set) {
        for (QLabel* label : {set->linkLabel, set->absoluteLabel})
            if (label) label->setText(QStringLiteral("NA"));
    }
    QLabel* panel = set ? set->linksPanel : nullptr;

    // 2. The links, read and counted.
    if (resultHandle < 0) {
        showResultsHint(list, panel, LinksHint);
        // The hint counts as this document's content too: once results arrive, a caller has to
        // pass ResultsForce, or the call ends with 2 and the hint stays.
        list->tag = this;
        return 1;
    }
    WindowControl busy(WindowControl::KeepScreenCursor, list);
    busy.setBusyCursor();
    // The rows are already cleared here but the tag is not yet set, so after a failure the next
    // call tries again instead of returning 2.
    if (getResultsFromDLL(0x1 | 0x10) < 0 || !links) return -3;
    updateLinkArray(links.get(), 0);

    // 3. Only the bad links of a long list, when the option says so.
    const interfaceclass* options = settings();
    const unsigned count = links->getCount();
    // The limit itself is not yet "many": 500 links are all listed, 501 are filtered when the
    // option is on.
    const bool badOnly = options && (options->flags4 & OnlyBadLinksWhenMany) && count > ManyLinks;
    if (count > ManyLinks) tellManyLinks(badOnly, count);

    // 4. A row per link.
    const unsigned shown = std::min(count, static_cast<unsigned>(std::max(linkCount, 0)));
    std::vector<ResultRow> rows;
    rows.reserve(shown);
    bool anyComment = false;
    StrStoreW comment;
    for (unsigned i = 0; i < shown; ++i) {
        const EditorLinkStore_Loc* entry = links->getPointer(i);
        // Each entry has to point to its link record; a broken one stops the whole fill rather
        // than being passed over.
        if (!entry || !entry->main) throw Exception(u"fileinfoclass::updateLinksResults(): linkptr is NULL");
        const EditorLinkStore_Main& link = *entry->main;
        // Skipped links still use up their number, because the first column shows the position in
        // the store: when the third link has no text, the rows read 1, 2, 4.
        if (!link.linkText || link.linkText->isEmpty()) continue;
        // What remains under the filter is the links with a warning as well as the bad ones.
        if (badOnly && (link.status == EditorLinkStore_Main::NotChecked || link.status == EditorLinkStore_Main::Good))
            continue;
        EditorLinkStore_Main::getCommentText(&link, comment);
        // Gathered over the listed rows alone, so a comment on a link filtered out above does not
        // open the Comment column.
        anyComment = anyComment || !comment.isEmpty();
        const QString error = QStringLiteral("[error]");
        // The row is tied to its link by the entry's address, not by its position, which sorting
        // changes. A size below 1 is shown as "-".
        rows.push_back({entry,
                        statusImage(link.status),
                        {QString::number(i + 1), toQString(*link.linkText), toQString(link.absoluteUrl),
                         textOr(link.statusText, error), textOr(link.linkType, error),
                         link.bytes >= 1 ? QString::number(link.bytes) : QStringLiteral("-"),
                         textOr(link.contentType, QString()), toQString(comment)}});
    }
    list->rows()->setRows(std::move(rows));

    // 5. The Comment column only when a link has a comment.
    list->setColumnWidth(LinksColumn::Comment, anyComment ? CommentWidth : 0);
    showResultsView(list, panel);
    // The rows were built in store order, so sorting has to follow setRows.
    sortLinks(-1, 0);
    showLinkSummary(1);
    // Set last: if an exception ends the fill earlier, the list is not taken for complete and the
    // next call builds it again.
    list->tag = this;
    return 0;
}

// Bit 2 reads the results again and bit 1 sets the tab image. With both, the reading comes first,
// so the image is chosen after the refresh.
void fileinfoclass::updateLinksSheet(int flags)
{
    if ((flags & 2) && resultHandle >= 0) {
        getResultsFromDLL(0x1 | 0x10);
        if (links) updateLinkArray(links.get(), 3);
    }
    if (!(flags & 1) || !mainWindowServices) return;
    int image = ResultImage::Nothing;
    if (resultHandle >= 0) {
        // The first count above zero decides, so a single error outranks any number of warnings,
        // messages or comments. Without results, or with all four at zero, the tab gets the
        // Nothing image.
        if (getInteger(64) > 0) image = ResultImage::Error;
        else if (getInteger(1024) > 0) image = ResultImage::Warning;
        else if (getInteger(128) > 0) image = ResultImage::Message;
        else if (getInteger(32) > 0) image = ResultImage::Comment;
    }
    mainWindowServices->setResultsTabImage(ResultsPage::Links, image);
}

void fileinfoclass::showLinkSummary(int flags)
{
    const IntStoreW* header = links ? links->header.get() : nullptr;
    // The size is tested before any slot is read, and a zero in the Read slot means that the
    // counts have not been filled in; in both cases the status line is left alone.
    if (!header || header->getCount() < LinkHeader::Size || (*header)[LinkHeader::Read] == 0) return;
    const int bad = (*header)[LinkHeader::BadLinks];
    const int warning = (*header)[LinkHeader::WarningLinks];
    const int good = (*header)[LinkHeader::GoodLinks];
    const int notChecked = (*header)[LinkHeader::NotCheckedLinks];
    // The total comes from the store itself, not from adding up the four header counts.
    const int total = static_cast<int>(links->getCount());
    // The view is copied into a string at once, so the text does not depend on how long the result
    // of pluralize lives.
    auto link = [](int count) { return std::u16string(StrStoreW::pluralize(u"link", count).view()); };
    const std::u16string text = formatInt(bad) + u" bad " + link(bad) + u", " + formatInt(warning) + u" warning " +
                                link(warning) + u", " + formatInt(good) + u" good " + link(good) + u", " +
                                formatInt(notChecked) + u" " + link(notChecked) + u" not checked, " + formatInt(total) +
                                u" total " + link(total) + u".";
    if (flags & 1) status(text, MainWindowServices::StatusGreen);
}

// While a check is still running, only the counts and the tab image are refreshed. Rebuilding the
// rows clears the entire list, so that waits until the check has finished.
void updateLinksAfterCheck(bool finished)
{
    if (!mainWindowServices) return;
    if (fileinfoclass* document = mainWindowServices->getCurrentFileInfo()) {
        document->updateLinksSheet(3);
        // The list usually carries this document's tag already; without ResultsForce the call
        // would return 2 and keep the rows from before the check.
        if (finished) document->updateLinksResults(fileinfoclass::ResultsForce | fileinfoclass::ResultsLinksAlways |
                                                   fileinfoclass::ResultsRecountLinks);
    }
    // Needed here as well, since without a current document updateLinksResults has not run.
    if (finished) mainWindowServices->UpdateLinkCheckButtons();
}
