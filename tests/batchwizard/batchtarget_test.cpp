/*
 * Checks a single batch wizard target on its own, without starting a run: how it is created from a
 * text, a request or a followed link, how its texts and numbers are read and set, and how it is
 * sorted, copied and deleted. Tests mostly build a target with make(), change it through its
 * setters or fields and read it back, often from a table of cases. The follow-link texts sit in
 * shared pools, so several tests compare pointers rather than strings. Sorted-list tests take a
 * target out before changing its text and insert it again afterwards. Only the last test needs the
 * engine loaded, because it counts engine handles.
 */
#include "batchwizardfixture.h"
#include "tests/app/enginefolders.h"
#include "tests/documents/validatefile.h"

#include "app/enginebinding.h"
#include "app/enginewrappers.h"
#include "app/volatileclass.h"
#include "batchwizard/batchwiztargetextraclass.h"
#include "batchwizard/followlinkpools.h"
#include "documents/documentlist.h"
#include "documents/editorlinkstore.h"
#include "documents/fileinfoclass.h"
#include "documents/fileinfoextraclass.h"
#include "foundation/errorstorew.h"
#include "foundation/filestorew.h"

#include <algorithm>
#include <functional>

namespace {

using T = BatchWizTargetClass;

// Gives a target without owner or parent that the caller owns. WithoutExtra leaves out the
// window's extra data, so the target never names the model or gets a row there; tests that need
// the extra call createTarget themselves.
std::unique_ptr<T> make(const std::u16string& text, unsigned how)
{
    return std::unique_ptr<T>(T::createTarget(nullptr, text.c_str(), nullptr, how | T::WithoutExtra));
}

// A null pointer means no text was set, which is not the same as a pooled empty text. "(none)"
// keeps the two apart when a comparison fails.
std::u16string stored(const StrStoreW* pooled)
{
    return pooled ? std::u16string(pooled->view()) : u"(none)";
}

class BatchTarget : public BatchWizardFixture {};

// A fresh target has -1 in the counts a validation fills and in its handles, so "not validated"
// differs from "0 errors". The two link counts start at 0 instead. With nothing counted, the
// Results text is empty rather than a row of zeros.
TEST_F(BatchTarget, NewTarget)
{
    T a(nullptr);
    // The second target is alive together with the first, so that their ids can be compared.
    T b(nullptr);
    EXPECT_EQ(a.flags, 0x3fc00010u);
    EXPECT_EQ(a.flags2, 0u);
    // Compared as one vector, so a failure prints all ten values and shows which field is off.
    EXPECT_EQ(std::vector<int32_t>({a.errors, a.warnings, a.misspellings, a.repeatedWords, a.resultHandle,
                                    a.jobHandle, a.reportPage, a.depthLimit, a.badLinks, a.warningLinks}),
              std::vector<int32_t>({-1, -1, -1, -1, -1, -1, -1, -1, 0, 0}));
    EXPECT_EQ(textOf(a, T::ProcText), u"Yes");
    EXPECT_EQ(textOf(a, T::FlagLetters), u"");
    EXPECT_EQ(textOf(a, T::Results), u"");
    // Ids: decimal digits, never shared.
    EXPECT_FALSE(a.id.isEmpty());
    EXPECT_TRUE(std::all_of(a.id.view().begin(), a.id.view().end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }));
    EXPECT_NE(a.id.view(), b.id.view());
}

// Each case creates a target, applies its own setup and then reads one text. The codes in the
// last-but-one column choose the text, so a new text or a changed format needs only another row
// here.
TEST_F(BatchTarget, StringTexts)
{
    const std::u16string longSegment(120, u'p');
    // A segment that is too long keeps 77 characters and gets three dots, 80 in all.
    const std::u16string cutSegment = std::u16string(77, u'p').append(u"...");
    struct Case {
        const char* name;
        std::u16string text;
        unsigned how;
        // Runs after the target is created and before the text is read, for state that
        // createTarget does not take.
        std::function<void(T&)> setUp;
        unsigned which;
        std::u16string expected;
    };
    const std::function<void(T&)> none = [](T&) {};
    const Case cases[] = {
        {"URL folder keeps its slash", u"http://x.org/a/b/", T::Url, none, T::TargetColumn, u"b/"},
        {"URL with a query", u"http://x.org/a/page.html?x=1", T::Url, none, T::TargetColumn, u"page.html"},
        {"URL last segment", u"http://x.org/a/page.html", T::Url, none, T::TargetColumn, u"page.html"},
        {"URL without path", u"http://x.org", T::Url, none, T::TargetColumn, u"x.org"},
        {"URL host with slash", u"http://x.org/", T::Url, none, T::TargetColumn, u"x.org/"},
        {"empty segment: whole URL", u"http://x.org/?q=1", T::Url, none, T::TargetColumn, u"http://x.org/?q=1"},
        {"120 characters: 77 and ...", u"http://x.org/" + longSegment, T::Url, none, T::TargetColumn, cutSegment},
        {"file name", u"/site/docs/index.html", T::File, none, T::TargetColumn, u"index.html"},
        {"folder name", u"/site/docs", T::Folder, none, T::TargetColumn, u"docs"},
        {"file letters", u"/a/x.htm", T::File, none, T::FlagLetters, u"F"},
        {"folder with subfolders", u"/a", T::Folder | T::WithSubfolders, none, T::FlagLetters, u"DI"},
        {"URL sending credentials", u"http://x.org/", T::Url, [](T& t) { t.setIntAux(nullptr, 1, T::SetCredentials); },
         T::FlagLetters, u"UP"},
        {"never validate, follow links", u"/a/x.htm", T::File,
         [](T& t) { t.flags |= T::NeverValidate | T::FollowLinks; }, T::FlagLetters, u"FNL"},
        {"results capped at 99", u"/a/x.htm", T::File,
         [](T& t) { t.errors = 150, t.warnings = 3, t.badLinks = 0, t.misspellings = -1; }, T::Results,
         u"99e,03w,00b,00m"},
        {"results counted", u"/a/x.htm", T::File,
         [](T& t) { t.errors = 0, t.warnings = 12, t.badLinks = 7, t.misspellings = 250; }, T::Results,
         u"00e,12w,07b,99m"},
        {"process No", u"/a/x.htm", T::File, [](T& t) { t.flags &= ~T::Process; }, T::ProcText, u"No"},
        {"folder key of a file", u"/a/b/x.htm", T::File, none, T::FolderKey, u"/a/b"},
        {"folder key of a folder", u" /a/b/ ", T::Folder, none, T::FolderKey, u"/a"},
        {"folder key at the root", u"/x.htm", T::File, none, T::FolderKey, u""},
        {"display name", u"/a/x.htm", T::File, none, T::DisplayName2, u"/a/x.htm"},
        {"log description", u"/a/x.htm", T::File, [](T& t) { t.flags2 = 0x420; }, T::LogDescription,
         u"target: \"/a/x.htm\", flags: 1069547537, flags2: 1056"},
        {"agent", u"http://x.org/", T::Url, [](T& t) { t.setStringAux(u"Zorp Test Agent", T::SetAgent); }, T::Agent,
         u"Zorp Test Agent"},
        {"user name", u"http://x.org/", T::Url, [](T& t) { t.setStringAux(u"ann", T::SetUserName); }, T::UserName,
         u"ann"},
        {"password", u"http://x.org/", T::Url, [](T& t) { t.setStringAux(u"secret", T::SetPassword); }, T::Password,
         u"secret"},
        {"accept-language", u"http://x.org/", T::Url, [](T& t) { t.setStringAux(u"de", T::SetAcceptLanguage); },
         T::AcceptLanguage, u"de"},
        {"no request data: no user name", u"/a/x.htm", T::File, [](T& t) { t.setStringAux(u"ann", T::SetUserName); },
         T::UserName, u""},
        {"limit-to", u"/a/x.htm", T::File, [](T& t) { t.setStringAux(u"/a/", T::SetLimitTo); }, T::LimitTo, u"/a/"},
        {"no limit-to", u"/a/x.htm", T::File, none, T::LimitTo, u""},
    };
    // The trace puts the case's name into each failure, since all cases share the same check.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<T> target = make(c.text, c.how);
        c.setUp(*target);
        EXPECT_EQ(textOf(*target, c.which), c.expected);
    }
}

// A target standing for an open document shows neither switches nor results.
TEST_F(BatchTarget, OpenDocumentTexts)
{
    DocumentList* documents = GetDocumentList(*prg->runState);
    auto* document = new fileinfoclass(documents);
    // The list takes the document over, which is why the test never deletes it directly but goes
    // through the run state at the end.
    documents->addPointer(document);
    std::unique_ptr<T> target = make(u"/a/x.htm", T::File);
    target->openDocument = document;
    // Results would be empty for a target without counts anyway. With 2 errors set, an empty text
    // can only come from the open document.
    target->errors = 2;
    for (unsigned which : {T::TargetColumn, T::FlagLetters, T::Results, T::FolderKey, T::ProcText})
        EXPECT_EQ(textOf(*target, which), u"") << which;
    // Without a file behind the document, the display name is a placeholder. Once path and hasFile
    // are set, the document's path is shown, not the target's own "/a/x.htm".
    EXPECT_EQ(textOf(*target, T::DisplayName), u"[Untitled]");
    document->path.setString(u"/docs/open.html");
    document->hasFile = 1;
    EXPECT_EQ(textOf(*target, T::DisplayName), u"/docs/open.html");
    prg->runState->deleteDocuments(volatileclass::DeleteOpenDocuments);
}

// The yes/no questions are answered from the stored counts. Uncounted values of -1 are treated
// like 0, so an unvalidated target has no errors and is clean. Bad links matter only to some
// questions: with 4 of them and nothing else, the target still has no errors or warnings, yet it
// is not clean.
TEST_F(BatchTarget, IntegerQuestions)
{
    struct Case {
        int32_t errors, warnings, badLinks;
        int hasErrors, hasWarnings, noErrorsOrWarnings, hasBadLinks, clean;
    };
    const Case cases[] = {
        {-1, -1, 0, 0, 0, 1, 0, 1},
        {0, 0, 0, 0, 0, 1, 0, 1},
        {2, 0, 0, 1, 0, 0, 0, 0},
        {0, 3, 0, 0, 1, 0, 0, 0},
        {0, 0, 4, 0, 0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.errors << "e " << c.warnings << "w " << c.badLinks << "b");
        T target(nullptr);
        target.errors = c.errors, target.warnings = c.warnings, target.badLinks = c.badLinks;
        EXPECT_EQ(target.getIntAux(T::IntHasErrors), c.hasErrors);
        EXPECT_EQ(target.getIntAux(T::IntHasWarnings), c.hasWarnings);
        EXPECT_EQ(target.getIntAux(T::IntNoErrorsOrWarnings), c.noErrorsOrWarnings);
        EXPECT_EQ(target.getIntAux(T::IntHasBadLinks), c.hasBadLinks);
        EXPECT_EQ(target.getIntAux(T::IntClean), c.clean);
    }
    std::unique_ptr<T> url = make(u"http://x.org/", T::Url);
    EXPECT_EQ(url->getIntAux(T::IntSendsCredentials), 0);
    url->setIntAux(nullptr, 1, T::SetCredentials);
    EXPECT_EQ(url->getIntAux(T::IntSendsCredentials), 1);
    // Both the reserved code and the code 0 answer -1. Since -1 is also the depth limit of a new
    // target, the limit is set to 4 before it is read.
    EXPECT_EQ(url->getIntAux(T::IntReserved), -1);
    EXPECT_EQ(url->getIntAux(0), -1);
    url->depthLimit = 4;
    EXPECT_EQ(url->getIntAux(T::IntDepthLimit), 4);
}

// An exception passing through getStringAux reaches the owning run's progress
// before it goes on; a target of the window's list only passes it on.
TEST_F(BatchTarget, GetStringAuxExceptionIsReportedToTheOwner)
{
    // The target is given an owner that records progress lines, so the report made while the
    // exception passes through can be read afterwards.
    RecordingOwner run;
    T owned(&run);
    StrStoreW out;
    // FAIL() returns from the test rather than throwing, so the handler below sees only an
    // exception from getStringAux.
    try {
        owned.getStringAux(out, T::ReservedText);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"2012091000");
    }
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(run.lines[0].level, 1);
    EXPECT_EQ(run.lines[0].flags, 131);
    const std::u16string& line = run.lines[0].text;
    // Searching backwards from position 0 finds the text only at the very start of the line. The
    // part after "ptr:" is left out of the comparison, and the next check looks for the original
    // exception's message further on.
    EXPECT_EQ(line.rfind(u"2011032407 in getStringAux(): jobconfig: ptr:", 0), 0u) << toUtf8(line);
    EXPECT_NE(line.find(u". Exception: 2012091000. Please report this to "), std::u16string::npos) << toUtf8(line);

    // Without an owner there is nobody to report to, but the caller still gets the exception.
    T free(nullptr);
    EXPECT_THROW(free.getStringAux(out, T::ReservedText), Exception);
}

// A setter's return value tells whether it did something: a null text gives -1 and leaves the old
// one in place. For a URL the text and the request's address must change together, or the download
// would go to the old address.
TEST_F(BatchTarget, Setters)
{
    std::unique_ptr<T> url = make(u"http://x.org/a.html", T::Url);
    EXPECT_EQ(url->setStringAux(nullptr, T::SetText), -1);
    EXPECT_EQ(url->text.view(), u"http://x.org/a.html");
    EXPECT_EQ(url->setStringAux(u"http://x.org/b.html", T::SetText), 0);
    EXPECT_EQ(url->request->url.view(), u"http://x.org/b.html") << "the request follows the text";
    EXPECT_THROW(url->setStringAux(nullptr, T::SetReserved), Exception);

    EXPECT_EQ(url->setStringAux(u"", T::AddError), 0);
    EXPECT_FALSE(url->errorsStore) << "an empty message records nothing";
    // The store for messages is created with the first real one. Later messages join it after ";
    // ", so one target can carry several.
    url->setStringAux(u"first", T::AddError);
    url->setStringAux(u"second", T::AddError);
    ASSERT_TRUE(url->errorsStore);
    EXPECT_EQ(url->errorsStore->code, T::ErrorMessageCode);
    StrStoreW errors;
    url->errorsStore->getErrorText(errors);
    EXPECT_NE(errors.view().find(u"first"), std::u16string_view::npos);
    EXPECT_NE(errors.view().find(u"; second"), std::u16string_view::npos);

    // The list's unchanged flag goes only with a real change.
    BatchTargetList& l = list;
    setListUnchanged(l, true);
    // -5 is first raised to -1 and only then compared with the current limit. As that is -1
    // already, nothing changed and the list keeps its flag.
    url->setIntAux(&l, -5, T::SetDepthLimit);
    EXPECT_EQ(url->depthLimit, -1) << "below -1 is stored as -1";
    EXPECT_TRUE(isListUnchanged(l)) << "-1 was the depth limit already";
    url->setIntAux(&l, 3, T::SetDepthLimit);
    EXPECT_EQ(url->depthLimit, 3);
    EXPECT_FALSE(isListUnchanged(l));
    // The change of the depth limit cleared the flag, so it has to be set again before the next
    // check means anything.
    setListUnchanged(l, true);
    // Writing back the same flags is no change. The next call adds one bit, and that one clears
    // the list's flag.
    url->setIntAux(&l, static_cast<int32_t>(url->flags), T::SetFlags);
    EXPECT_TRUE(isListUnchanged(l));
    url->setIntAux(&l, static_cast<int32_t>(url->flags | T::FollowLinks), T::SetFlags);
    EXPECT_FALSE(isListUnchanged(l));
}

// Switching on link following alone gives the target a limit-to text if it has none, so that links
// stay within its own folder by default. setFlag returns whether the bits were set before: 0 on
// the first call here, 1 on the second.
TEST_F(BatchTarget, SetFlagGivesTheDefaultLimitTo)
{
    struct Case {
        std::u16string text;
        unsigned how;
        std::u16string limitTo;
    };
    const Case cases[] = {
        {u"/site/index.html", T::File, u"/site/"},
        {u"/site/docs", T::Folder, u"/site/docs/"},
        {u"http://x.org/a/b.html?q=1/2", T::Url, u"http://x.org/a/"},
        {u"http://x.org/a/", T::Url, u"http://x.org/a/"},
        {u"http://x.org", T::Url, u"http://x.org/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.text));
        std::unique_ptr<T> target = make(c.text, c.how);
        EXPECT_EQ(target->setFlag(T::FollowLinks, 1, T::DefaultLimitTo), 0);
        EXPECT_EQ(stored(target->limitTo), c.limitTo);
        EXPECT_EQ(target->setFlag(T::FollowLinks, 1, T::DefaultLimitTo), 1);
    }
    std::unique_ptr<T> limited = make(u"/site/index.html", T::File);
    limited->setStringAux(u"/elsewhere/", T::SetLimitTo);
    limited->setFlag(T::FollowLinks, 1, T::DefaultLimitTo);
    EXPECT_EQ(stored(limited->limitTo), u"/elsewhere/") << "a limit-to text stays";
    std::unique_ptr<T> other = make(u"/site/index.html", T::File);
    // Two bits set in one call do not bring the default, even though one of them is follow links.
    other->setFlag(T::FollowLinks | T::NeverValidate, 1, T::DefaultLimitTo);
    EXPECT_EQ(stored(other->limitTo), u"(none)") << "only follow links alone";
    // The bit was set by the call above, so clearing it returns 1.
    EXPECT_EQ(other->setFlag(T::NeverValidate, 0, 0), 1);
    EXPECT_EQ(other->flags & T::NeverValidate, 0u);
    T noKind(nullptr);
    noKind.setFlag(T::FollowLinks, 1, T::DefaultLimitTo);
    EXPECT_EQ(stored(noKind.limitTo), u"(none)") << "a target without kind has no default";
}

// Targets hold pointers into the pools, so equal texts can be compared by address. Setting another
// text must therefore point the target at another entry and leave the shared one alone, or every
// target using it would change too.
TEST_F(BatchTarget, FollowLinkTextsArePooled)
{
    std::unique_ptr<T> a = make(u"/a/x.htm", T::File);
    std::unique_ptr<T> b = make(u"/b/y.htm", T::File);
    a->setStringAux(u"/shared/", T::SetLimitTo);
    b->setStringAux(u"/shared/", T::SetLimitTo);
    EXPECT_EQ(a->limitTo, b->limitTo) << "equal texts share one entry";
    b->setStringAux(u"/Shared/", T::SetLimitTo);
    EXPECT_NE(a->limitTo, b->limitTo) << "entries match with case";
    EXPECT_EQ(FollowLinkPool::find(FollowLinkPool::LimitTo, u"/shared/"), a->limitTo);
    EXPECT_NE(FollowLinkPool::find(FollowLinkPool::Extensions, u"/shared/"), a->limitTo) << "one pool per field";
    // An empty text has an entry of its own, the same one at each lookup. It differs from a null
    // pointer, which means the field is not set.
    const StrStoreW* empty = FollowLinkPool::find(FollowLinkPool::MimeTypes, u"");
    EXPECT_TRUE(empty && empty->isEmpty());
    EXPECT_EQ(FollowLinkPool::find(FollowLinkPool::MimeTypes, u""), empty);
    b->setStringAux(nullptr, T::SetLimitTo);
    EXPECT_EQ(b->limitTo, nullptr);
    std::unique_ptr<T> copy(a->clone(0));
    EXPECT_EQ(copy->limitTo, a->limitTo) << "a clone copies the pointer";
}

// Paths compare with case: URLs first, then folders, then files grouped by
// their folder, and two files whose names differ by case are two targets.
TEST_F(BatchTarget, SortOrder)
{
    // Added out of order on purpose, so the order read below can only come from the list's own
    // comparison.
    add(u"/a/z.htm", T::File);
    add(u"http://b.org/", T::Url);
    add(u"/A/x.htm", T::File);
    add(u"/b", T::Folder);
    add(u"/a/x.htm", T::File);
    add(u"http://a.org/", T::Url);
    add(u"/A/b.htm", T::File);
    add(u"/a/b/c.htm", T::File);
    std::vector<std::u16string> order;
    for (unsigned i = 0; i < list.getCount(); ++i) order.emplace_back(list.getPointer(i)->text.view());
    // Capitals come before small letters, so folder "/A" precedes "/a". Files compare by folder
    // first and name second: "/a/z.htm" stands before "/a/b/c.htm", although a plain comparison of
    // the texts would put it after.
    EXPECT_EQ(order, (std::vector<std::u16string>{u"http://a.org/", u"http://b.org/", u"/b", u"/A/b.htm", u"/A/x.htm",
                                                  u"/a/x.htm", u"/a/z.htm", u"/a/b/c.htm"}));
    // The probe is never added to the list: a lookup compares contents, not addresses.
    std::unique_ptr<T> probe = make(u"/A/x.htm", T::File);
    const int at = findTarget(list, probe.get());
    ASSERT_GE(at, 0);
    EXPECT_EQ(list.getPointer(static_cast<unsigned>(at))->text.view(), u"/A/x.htm");

    // URLs: equal texts with different agents are two targets; one that
    // sends credentials comes after one that does not, and between two that
    // send them the user names decide.
    std::unique_ptr<T> plain = make(u"http://x.org/", T::Url);
    std::unique_ptr<T> agent = make(u"http://x.org/", T::Url);
    agent->setStringAux(u"Other Agent", T::SetAgent);
    EXPECT_NE(T::compareTargets(plain.get(), agent.get()), 0);
    std::unique_ptr<T> withUser = make(u"http://x.org/", T::Url);
    withUser->setStringAux(u"ann", T::SetUserName);
    withUser->setIntAux(nullptr, 1, T::SetCredentials);
    // Checked in both directions, since a sort needs the opposite sign when the arguments are
    // swapped.
    EXPECT_LT(T::compareTargets(plain.get(), withUser.get()), 0);
    EXPECT_GT(T::compareTargets(withUser.get(), plain.get()), 0);
    std::unique_ptr<T> otherUser = make(u"http://x.org/", T::Url);
    otherUser->setStringAux(u"bob", T::SetUserName);
    otherUser->setIntAux(nullptr, 1, T::SetCredentials);
    EXPECT_LT(T::compareTargets(withUser.get(), otherUser.get()), 0);

    std::unique_ptr<T> upper = make(u"HTTP://X.org/", T::Url);
    EXPECT_NE(T::compare(upper.get(), plain.get(), 0), 0);
    EXPECT_EQ(T::compare(upper.get(), plain.get(), T::UrlsWithoutCase), 0);
}

// A target whose text changes is sorted by its new folder: its key goes with
// the old text.
TEST_F(BatchTarget, ChangedTextRenewsTheSortKey)
{
    // The key is read once before the change, so that a kept old key would show. The target leaves
    // the list before its text changes, because a sorted list must not hold an entry whose
    // position no longer fits. removePointer does not delete it, so it can be changed and inserted
    // again.
    BatchWizTargetClass* moved = add(u"/a/x.htm", T::File);
    add(u"/b/x.htm", T::File);
    add(u"/d/x.htm", T::File);
    EXPECT_EQ(textOf(*moved, T::FolderKey), u"/a");
    list.removePointer(moved);
    moved->setStringAux(u"/c/x.htm", T::SetText);
    EXPECT_EQ(textOf(*moved, T::FolderKey), u"/c");
    insertTarget(list, moved);
    // The folders are now /b, /c and /d, which puts the target at index 1. With its old key "/a"
    // it would have gone to the front.
    EXPECT_EQ(list.getPointer(1)->text.view(), u"/c/x.htm");
    std::unique_ptr<T> probe = make(u"/c/x.htm", T::File);
    EXPECT_EQ(findTarget(list, probe.get()), 1);
    std::unique_ptr<T> dup = make(u"/b/x.htm", T::File);
    EXPECT_EQ(findTarget(list, dup.get()), 0) << "the neighbours are still found";
}

// File, Folder and Url fix the kind without looking at the disk, so "/any/thing" need not exist.
// ProbeFolder does look, and takes whatever is not an existing folder for a file, even a missing
// path.
TEST_F(BatchTarget, CreateKinds)
{
    const std::u16string existingFolder = subfolder("real");
    const std::u16string existingFile = file("real/page.html", "<p>");
    struct Case {
        const char* name;
        std::u16string text;
        unsigned how;
        uint32_t kind;
    };
    const Case cases[] = {
        {"probed folder", existingFolder, T::ProbeFolder, T::KindFolder},
        {"probed file", existingFile, T::ProbeFolder, T::KindFile},
        {"probed missing path", existingFolder + u"/missing", T::ProbeFolder, T::KindFile},
        {"file", u"/any/thing", T::File, T::KindFile},
        {"folder", u"/any", T::Folder, T::KindFolder},
        {"folder with subfolders", u"/any", T::Folder | T::WithSubfolders, T::KindFolder | T::IncludeSubfolders},
        {"URL", u"http://x.org/a.html", T::Url, T::KindUrl},
        {"no kind asked", u"/any", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<T> target = make(c.text, c.how);
        EXPECT_EQ(target->text.view(), c.text);
        EXPECT_EQ(target->flags & (T::KindFile | T::KindFolder | T::KindUrl | T::IncludeSubfolders), c.kind);
        // Request data exists for URL targets and no others. Code that reads it must check the
        // kind or the pointer first.
        EXPECT_EQ(target->request != nullptr, c.kind == T::KindUrl);
    }
    EXPECT_EQ(T::createTarget(nullptr, static_cast<const char16_t*>(nullptr), nullptr, T::File), nullptr);
    std::unique_ptr<T> url = make(u"http://x.org/a.html", T::Url);
    EXPECT_EQ(url->request->url.view(), u"http://x.org/a.html");

    // Shown targets get an extra naming the window's model, without a row.
    std::unique_ptr<T> shown(T::createTarget(nullptr, u"/a/x.htm", nullptr, T::File));
    ASSERT_TRUE(shown->extra);
    EXPECT_EQ(shown->extra->model, &model);
    EXPECT_EQ(shown->extra->row, nullptr);
    EXPECT_FALSE(make(u"/a/x.htm", T::File)->extra);

    auto request = std::make_unique<fileinfoextraclass>();
    request->url.setString(u"https://x.org/from-dialog");
    // Kept from before the move, to show that the target takes over this very object and does not
    // copy it.
    fileinfoextraclass* given = request.get();
    std::unique_ptr<T> fromRequest(T::createTarget(nullptr, std::move(request), T::FromRequest));
    EXPECT_EQ(fromRequest->text.view(), u"https://x.org/from-dialog");
    EXPECT_EQ(fromRequest->request.get(), given);
    EXPECT_EQ(fromRequest->flags & T::KindUrl, T::KindUrl);
    EXPECT_EQ(T::createTarget(nullptr, std::unique_ptr<fileinfoextraclass>(), T::FromRequest), nullptr);
}

// A followed link takes its settings from the page it was found on. The parent gets a value in
// each field that is handed down, so that one not carried over shows up.
TEST_F(BatchTarget, FollowedLinks)
{
    std::unique_ptr<T> page = make(u"http://x.org/a/index.html", T::Url);
    page->setStringAux(u"Parent Agent", T::SetAgent);
    page->setStringAux(u"de", T::SetAcceptLanguage);
    page->setStringAux(u"ann", T::SetUserName);
    page->setStringAux(u"secret", T::SetPassword);
    page->setIntAux(nullptr, 1, T::SetCredentials);
    page->setStringAux(u"http://x.org/", T::SetLimitTo);
    page->depthLimit = 3;
    page->daysLimit = 2.5;
    page->flags |= T::FollowLinks;
    auto follow = [](T* parent, const std::u16string& link) {
        return std::unique_ptr<T>(T::createTarget(nullptr, link.c_str(), parent, T::FollowedLink | T::WithoutExtra));
    };
    // A followed link needs its parent; without one there is no target at all.
    EXPECT_EQ(T::createTarget(nullptr, u"http://x.org/b.html", nullptr, T::FollowedLink), nullptr);

    // The part after "#" is dropped, so links to different places on one page lead to the same
    // address.
    std::unique_ptr<T> below = follow(page.get(), u"http://x.org/a/b/c.html#part");
    EXPECT_EQ(below->text.view(), u"http://x.org/a/b/c.html");
    EXPECT_EQ(below->flags & T::KindUrl, T::KindUrl);
    EXPECT_EQ(below->parent, page.get());
    const fileinfoextraclass& request = *below->request;
    EXPECT_EQ(request.url.view(), u"http://x.org/a/b/c.html");
    EXPECT_EQ(request.referrer.view(), u"http://x.org/a/index.html");
    EXPECT_EQ(request.agent, page->request->agent);
    EXPECT_EQ(request.acceptLanguage.view(), u"de");
    EXPECT_TRUE(below->sendsCredentials()) << "below the folder of the parent's address";
    EXPECT_EQ(request.userName.view(), u"ann");
    EXPECT_EQ(request.password.view(), u"secret");
    EXPECT_EQ(below->limitTo, page->limitTo);
    EXPECT_EQ(below->depthLimit, 3);
    EXPECT_EQ(below->daysLimit, 2.5);
    EXPECT_EQ(below->flags & T::FollowLinks, T::FollowLinks);

    std::unique_ptr<T> outside = follow(page.get(), u"https://x.org/other/c.html");
    EXPECT_FALSE(outside->sendsCredentials()) << "credentials stay below the parent's folder";
    EXPECT_TRUE(outside->request->userName.isEmpty());
    EXPECT_TRUE(outside->request->password.isEmpty());

    // After a redirect the page's real address is the new location, so that is the referrer its
    // links send. The scheme is recognised in capitals too.
    page->request->flags |= fileinfoextraclass::Redirected;
    page->request->redirectLocation.setString(u"http://y.org/new/index.html");
    std::unique_ptr<T> redirected = follow(page.get(), u"HTTP://y.org/new/d.html");
    EXPECT_EQ(redirected->flags & T::KindUrl, T::KindUrl);
    EXPECT_EQ(redirected->request->referrer.view(), u"http://y.org/new/index.html");

    page->setIntAux(nullptr, 0, T::SetCredentials);
    EXPECT_FALSE(follow(page.get(), u"http://x.org/a/e.html")->sendsCredentials());

    // Local links of a local page; a local path on a web page gets no kind.
    const std::u16string folderLink = subfolder("site/sub");
    std::unique_ptr<T> local = make(file("site/index.html", "<p>"), T::File);
    struct Case {
        T* parent;
        std::u16string link;
        uint32_t kind;
    };
    // On a local page a closing slash means a folder, even if none exists; without the slash, the
    // disk decides. Other schemes, "file:" included, give no kind. On a web page a local path gets
    // no kind either, with or without the slash.
    const Case cases[] = {
        {local.get(), u"/nowhere/folder/", T::KindFolder},
        {local.get(), folderLink, T::KindFolder},
        {local.get(), u"/nowhere/page.htm", T::KindFile},
        {local.get(), u"mailto:ann@x.org", 0},
        {local.get(), u"file:///etc/passwd", 0},
        {page.get(), u"/etc/passwd", 0},
        {page.get(), u"/srv/www/", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.link));
        std::unique_ptr<T> link = follow(c.parent, c.link);
        // A link without kind still gives a target, so callers must look at its kind and not just
        // test for null.
        ASSERT_TRUE(link);
        EXPECT_EQ(link->flags & (T::KindFile | T::KindFolder | T::KindUrl), c.kind);
        EXPECT_FALSE(link->request);
    }
    std::unique_ptr<T> web = follow(local.get(), u"http://x.org/page.html");
    EXPECT_EQ(web->request->agent, fileinfoextraclass::defaultAgent()) << "a parent without request data";
    EXPECT_TRUE(web->request->referrer.isEmpty());
}

// The counts all differ, so two fields swapped in the copy would be noticed.
TEST_F(BatchTarget, CloneCopiesResultsAndSettingsButNoRunState)
{
    RecordingOwner run;
    std::unique_ptr<T> source(T::createTarget(&run, u"http://x.org/a.html", nullptr, T::Url));
    source->badLinks = 2, source->daysLimit = 1.5, source->errors = 3, source->warnings = 4;
    source->warningLinks = 5, source->misspellings = 6, source->repeatedWords = 7, source->depthLimit = 2;
    source->flags |= T::FollowLinks;
    source->flags2 = 0x30;
    source->setStringAux(u"http://x.org/", T::SetLimitTo);
    source->extensions = FollowLinkPool::find(FollowLinkPool::Extensions, u"html");
    source->noFollowExtensions = FollowLinkPool::find(FollowLinkPool::NoFollowExtensions, u"zip");
    source->mimeTypes = FollowLinkPool::find(FollowLinkPool::MimeTypes, u"text/html");
    source->setStringAux(u"Clone Agent", T::SetAgent);
    source->extra->imageKnown = 1;
    source->extra->imageIndex = 4;
    // State of a run that a clone starts without.
    source->reportPage = 2;
    source->tries = 3;
    source->reportLines = std::make_unique<FileStoreW>();
    source->linkStore = std::make_unique<DocumentLinkStore>();
    source->setStringAux(u"failed", T::AddError);
    // Reading the key makes the source store it. Otherwise the check that the copy has none would
    // prove nothing.
    textOf(*source, T::FolderKey);

    std::unique_ptr<T> copy(source->clone(0));
    EXPECT_EQ(copy->owner, &run);
    // The copy's parent is the source itself, not the source's own parent, which is null here.
    EXPECT_EQ(copy->parent, source.get());
    EXPECT_NE(copy->id.view(), source->id.view());
    EXPECT_EQ(copy->text.view(), source->text.view());
    EXPECT_EQ(std::vector<int32_t>({copy->badLinks, copy->errors, copy->warnings, copy->warningLinks,
                                    copy->misspellings, copy->repeatedWords, copy->depthLimit}),
              std::vector<int32_t>({2, 3, 4, 5, 6, 7, 2}));
    EXPECT_EQ(copy->daysLimit, 1.5);
    EXPECT_EQ(copy->flags, source->flags);
    EXPECT_EQ(copy->flags2, 0x30u);
    EXPECT_EQ(copy->limitTo, source->limitTo);
    EXPECT_EQ(copy->extensions, source->extensions);
    EXPECT_EQ(copy->noFollowExtensions, source->noFollowExtensions);
    EXPECT_EQ(copy->mimeTypes, source->mimeTypes);
    ASSERT_TRUE(copy->request);
    // The request is copied in full, so each target can change or free its own. The pooled texts
    // above are shared instead.
    EXPECT_NE(copy->request.get(), source->request.get());
    EXPECT_EQ(copy->request->url.view(), u"http://x.org/a.html");
    EXPECT_EQ(copy->request->agent, source->request->agent);
    ASSERT_TRUE(copy->extra);
    EXPECT_EQ(copy->extra->imageIndex, 4);
    EXPECT_EQ(copy->extra->imageKnown, 1);
    // The image carries over but the row and model do not: the row belongs to the source, and the
    // copy is not shown until it gets one.
    EXPECT_EQ(copy->extra->row, nullptr);
    EXPECT_EQ(copy->extra->model, nullptr);
    EXPECT_EQ(std::vector<int32_t>({copy->resultHandle, copy->jobHandle, copy->reportPage, copy->tries}),
              std::vector<int32_t>({-1, -1, -1, 0}));
    EXPECT_FALSE(copy->reportLines);
    EXPECT_FALSE(copy->linkStore);
    EXPECT_FALSE(copy->errorsStore);
    EXPECT_FALSE(copy->folderKey);

    EXPECT_FALSE(std::unique_ptr<T>(source->clone(T::CloneWithoutExtra))->extra);
    // Without the CloneForRun bit the call gives no copy, so callers must expect null.
    EXPECT_EQ(source->cloneForRun(0), nullptr);
    std::unique_ptr<T> forRun(source->cloneForRun(T::CloneForRun | T::CloneFollowSettings | T::CloneFollowLinksBit));
    EXPECT_EQ(forRun->limitTo, source->limitTo);
    EXPECT_EQ(forRun->parent, source.get());

    // copySettings 4 sets the two switches, never clears them.
    T receiver(nullptr);
    receiver.flags |= T::IncludeSubfolders;
    T plainSource(nullptr);
    plainSource.flags |= T::FollowLinks;
    receiver.copySettings(&plainSource, T::CopySwitches);
    EXPECT_EQ(receiver.flags & (T::FollowLinks | T::IncludeSubfolders), T::FollowLinks | T::IncludeSubfolders);
}

// Deleting a target frees what it holds: its row, its engine handles (the
// engine's count drops) and the downloaded body its request names.
TEST_F(BatchTarget, DeletingFreesHandlesRowAndBodyFile)
{
    // The engine has to be loaded and its configuration handle opened before handles are counted.
    // Opened later, that handle would be counted too and upset the comparison.
    setProgramFolder(builtEngineFolder());
    ASSERT_EQ(prg->runState->loadDLL(nullptr, 0), 0);
    ASSERT_GE(prg->runState->getConfigHandle(), 0);
    const std::u16string page = file("page.html", "<!DOCTYPE html><title>t</title><p>text");
    const std::u16string body = file("~zorp_body.tmp", "downloaded");

    // Held by a plain pointer, as the deletion itself is what is tested and must come before the
    // final checks.
    auto* target = T::createTarget(nullptr, u"http://x.org/page.html", nullptr, T::Url);
    target->request->bodyFile.setString(body.c_str());
    target->reportLines = std::make_unique<FileStoreW>();
    target->linkStore = std::make_unique<DocumentLinkStore>();
    auto* link = new EditorLinkStore_Loc;
    link->main = new EditorLinkStore_Main;
    target->linkStore->addPointer(link);
    target->updateListItem(T::RowCreate | T::RowNoPage);
    ASSERT_EQ(model.rowCount(), 1);

    // The starting count, taken with the configuration already open. The result and the job handle
    // add two, and deleting the target must bring the count back to exactly this number.
    const int32_t handles = zorpDll.ZorpGetNumberOfHandles();
    target->resultHandle = validateFile(toUtf8(page));
    target->jobHandle = GetNewHandle(NewJobHandle);
    ASSERT_GE(target->resultHandle, 0);
    ASSERT_GE(target->jobHandle, 0);
    ASSERT_EQ(zorpDll.ZorpGetNumberOfHandles(), handles + 2);

    delete target;
    EXPECT_EQ(zorpDll.ZorpGetNumberOfHandles(), handles);
    EXPECT_FALSE(std::filesystem::exists(toUtf8(body)));
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
