// Result intake: message records, counts, categories, getInteger.
#include "resultfixture.h"

#include "tests/app/answerrecorder.h"

#include "app/interfaceclass.h"
#include "foundation/textmatch.h"

#include <cstdlib>

namespace {

class ResultIntake : public ResultFixture {};

// Dereferences the header without a check, so a test may call it only while the store has one. As
// the tests below use it, entry 0 is the message count, 1 to 4 the listed messages by type, 5 to 8
// grouped, 9 to 12 style and 13 to 16 accessibility, with sums from 17 on.
int header(const fileinfoclass& r, int index)
{
    return (*r.messages->header)[index];
}

} // namespace

// Counts the messages a second time straight from the engine's numbered calls and holds the header
// to that count, once for each of the eight combinations of three listing options.
TEST_F(ResultIntake, CountsHeaderAgainstTheEngineOverTheOptionBits)
{
    setAccessibilityChecks(true);
    for (uint32_t options = 0; options < 8; ++options) {
        // Spreads the three low bits of the loop counter over the option word: options 5 is binary
        // 101 and gives 0x10 | 0x1000 = 0x1010, with 0x40 left off.
        const uint32_t bits = ((options & 1) ? 0x10u : 0u) | ((options & 2) ? 0x40u : 0u) | ((options & 4) ? 0x1000u : 0u);
        // The three bits are cleared before the new ones go in; otherwise a bit from an earlier
        // round would stay set and the combinations would run together.
        prg->interfaceSettings->flags2V45 = (prg->interfaceSettings->flags2V45 & ~0x1050u) | bits;
        // A new record is needed in each round, since a record reads its messages once per result
        // and would keep the listing made under the earlier options.
        fileinfoclass r(nullptr);
        load(r, "faults.html", PageWithFaults);
        EXPECT_EQ(r.messages->ownerWord1, 0) << "nothing is read before it is asked for";
        EXPECT_EQ(r.getResultsFromDLL(8), 0);
        EXPECT_EQ(r.getResultsFromDLL(8), 3) << "read once per result";
        const int32_t h = r.resultHandle;
        const int n = zorpDll.ZorpGetIntegerEZ(h, 6003);
        // An assertion that stops the test, because the loop below indexes the store up to n - 1.
        ASSERT_EQ(header(r, 0), n);
        ASSERT_EQ(static_cast<int>(r.messages->getCount()), n);
        int listed[4] = {}, grouped[4] = {}, style[4] = {}, access[4] = {};
        bool sawAccessibility = false;
        for (int i = 1; i <= n; ++i) {
            // The engine numbers messages from 1 and the store counts from 0, so engine message 1
            // is stored at index 0.
            const msginfoclass& m = *r.messages->getPointer(static_cast<unsigned>(i - 1));
            const int type = zorpDll.ZorpGetInteger2EZ(h, 15000, i);
            const unsigned flags = static_cast<unsigned>(zorpDll.ZorpGetInteger2EZ(h, 15013, i));
            const std::u16string path = zorpDll.ZorpGetString2W(h, 12004, i);
            EXPECT_EQ(m.number, i);
            EXPECT_EQ(m.type, type);
            EXPECT_EQ(m.owner, &r);
            EXPECT_EQ(std::u16string(m.typeName.view()), zorpDll.ZorpGetString6W(27000, type));
            // Slots follow severity rather than the type number: type 4 takes slot 2, and type 3
            // falls through to slot 3.
            const int t = type == 1 ? 0 : type == 2 ? 1 : type == 4 ? 2 : 3;
            // Style wins when both bits are set: flags 3 counts as style and not as accessibility,
            // so no message is counted under two kinds.
            const bool isStyle = flags & 1, isAccess = (flags & 2) && !isStyle;
            sawAccessibility |= isAccess;
            // A message with no path and neither flag is listed whatever the options. The others
            // need their own bit: with bits 0x1000, an accessibility message is listed while one
            // that merely has a path is not.
            const bool shown = path.empty() && !(flags & 3) ? true
                               : isStyle                      ? (bits & 0x40) != 0
                               : isAccess                     ? (bits & 0x1000) != 0
                                                              : (bits & 0x10) != 0;
            EXPECT_EQ(m.listed, shown ? 1 : 0) << i;
            // Listing is counted apart from the kind, so a listed style message adds one here and
            // one more in the style counts.
            if (shown) ++listed[t];
            if (isStyle) ++style[t];
            else if (isAccess) ++access[t];
            else if (!path.empty()) ++grouped[t];
        }
        EXPECT_TRUE(sawAccessibility) << "the missing alt gives an accessibility message";
        for (int t = 0; t < 4; ++t) {
            EXPECT_EQ(header(r, 1 + t), listed[t]);
            EXPECT_EQ(header(r, 5 + t), grouped[t]);
            EXPECT_EQ(header(r, 9 + t), style[t]);
            EXPECT_EQ(header(r, 13 + t), access[t]);
        }
        EXPECT_EQ(header(r, 17), listed[0] + listed[1] + listed[2] + listed[3]);
        EXPECT_EQ(header(r, 18), grouped[0] + grouped[1] + grouped[2] + grouped[3]);
        EXPECT_EQ(header(r, 20), access[0] + access[1] + access[2] + access[3]);
        EXPECT_EQ(r.getInteger(9), header(r, 17));
        // This request adds the listed messages of types 1 and 2, the first two slots; the one
        // below does the same for accessibility.
        EXPECT_EQ(r.getInteger(0x2000), listed[0] + listed[1]);
        EXPECT_EQ(r.getInteger(0x20000), access[0] + access[1]);
    }
}

TEST_F(ResultIntake, CategoriesSortedWithoutCaseAndMerged)
{
    setAccessibilityChecks(true);
    fileinfoclass r(nullptr);
    load(r, "faults.html", PageWithFaults);
    r.getResultsFromDLL(8);
    // With fewer than two categories the comparison of neighbours below would not run at all.
    ASSERT_GE(r.categories->getCount(), 2u);
    for (unsigned i = 0; i < r.categories->getCount(); ++i) {
        const StrStoreExW& c = *r.categories->getPointer(i);
        if (i) {
            // Strictly less than, so the check proves the order and also that no two neighbours
            // differ in case alone.
            EXPECT_LT(TextMatch::compareNoCase(r.categories->getPointer(i - 1)->view(), c.view()), 0);
        }
        StrStoreW encoded;
        // Extra string 0 holds the name ready for display. It is encoded before the bold tags go
        // round it, so that markup characters in a name do not turn into tags.
        StrStoreW::htmlEncode(encoded, c.getText(), nullptr, 4);
        EXPECT_EQ(std::u16string(c.getExtraString(0)->view()), u"<b>" + std::u16string(encoded.view()) + u"</b>");
        // Entry 3 of a category must be the union of its messages' category bits: messages giving
        // 1 and 4 would leave 5 there.
        int bits = 0;
        for (unsigned k = 0; k < r.messages->getCount(); ++k)
            if (r.messages->getPointer(k)->categoryPath.view() == c.view()) bits |= r.messages->getPointer(k)->getCategory();
        EXPECT_EQ((*c.intList)[3], bits) << toUtf8(c.view());
    }

    // A style message without a path and one with an odd-cased path join the list.
    msginfoclass style;
    style.messageFlags = msginfoclass::StyleMessage;
    style.type = 1;
    int counters[16] = {};
    classifyMessage(style, 0, counters);
    // Classifying writes the substitute name into the message itself, so later code finds a path
    // there even though the engine gave none.
    EXPECT_EQ(std::u16string(style.categoryPath.view()), u"No Category");
}

// Runs classifyMessage on hand-made messages and checks rank, listing, counters and category text
// together. In the row with type 4, flags 1 and option 0x40, the message is listed in slot 2 and
// also counted at header index 11, which is 9 for style plus 2.
TEST_F(ResultIntake, ClassificationTable)
{
    struct Case {
        int type;
        unsigned flags;
        const char16_t* path;
        uint32_t options;
        int rank, listed, counter;   // counter: header index counted besides listed, 0 none
        const char16_t* categoryText;
        int category;
    } cases[] = {
        {1, 0, u"", 0, 0, 1, 0, u"t", 1},
        {2, 0, u"HTML->Elements", 0, 1, 0, 6, u"(Grouped->HTML->Elements) t", 1},
        {2, 0, u"HTML->Elements", 0x10, 1, 1, 6, u"(Grouped->HTML->Elements) t", 1},
        {4, 1, u"", 0, 2, 0, 11, u"(Styles->No Category) t", 4},
        {4, 1, u"", 0x40, 2, 1, 11, u"(Styles->No Category) t", 4},
        {3, 2, u"Accessibility", 0x1000, 3, 1, 16, u"(Accessibility->Accessibility) t", 2},
        {1, 3, u"", 0x1000, 0, 0, 9, u"(Accessibility->No Category) t", 4},   // both: style counts, accessibility text
        {5, 0, u"", 0x1050, -1, 1, 0, u"t", 1},                               // other type: counted nowhere
        {7, 2, u"", 0x1050, -1, 1, 0, u"(Accessibility->No Category) t", 2},
    };
    for (const Case& c : cases) {
        msginfoclass m;
        m.type = c.type;
        m.messageFlags = c.flags;
        m.categoryPath.setString(c.path);
        m.text.setString(u"t");
        // The sixteen counters are header entries 1 to 16 moved down by one, so header index 11 is
        // counters[10].
        int counters[16] = {};
        classifyMessage(m, c.options, counters);
        EXPECT_EQ(m.rank, c.rank) << c.type << "/" << c.flags;
        EXPECT_EQ(m.listed, c.listed) << c.type << "/" << c.flags;
        int expected[16] = {};
        // A rank of -1 marks a type outside 1 to 4. Such a message can be listed and still add to
        // no counter.
        if (c.rank >= 0 && c.listed) ++expected[(c.type == 1 ? 0 : c.type == 2 ? 1 : c.type == 4 ? 2 : 3)];
        if (c.counter) ++expected[c.counter - 1];
        // Compares the whole array, so a count that lands in a wrong slot fails as well as one
        // that is absent.
        for (int k = 0; k < 16; ++k) EXPECT_EQ(counters[k], expected[k]) << c.type << "/" << c.flags << " @" << k + 1;
        // Starts with old text to show that getCategoryText replaces what the string held instead
        // of adding to it.
        StrStoreW out(u"old");
        m.getCategoryText(out, false);
        EXPECT_EQ(std::u16string(out.view()), c.categoryText);
        EXPECT_EQ(m.getCategory(), c.category);
    }
}

TEST_F(ResultIntake, GetIntegerTable)
{
    // Must exist before the bad request below, as it catches the error dialog. One entry at the
    // end also shows that the earlier requests raised no dialog.
    AnswerRecorder answers;
    fileinfoclass none(nullptr);
    for (int getwhat : {1, 2, 8, 9, 10, 11, 12, 256, 2048, 4096, 0x2000, 0x10000})
        EXPECT_EQ(none.getInteger(getwhat), -1) << getwhat;
    EXPECT_EQ(none.getInteger(4), 0);
    EXPECT_EQ(none.getInteger(32), -1) << "no link store";
    EXPECT_EQ(none.getInteger(512), 1);
    EXPECT_EQ(none.getResultsFromDLL(8), 3) << "a new store counts as read";
    EXPECT_EQ(none.getResultsFromDLL(2), 1);
    // Taking the mark away by hand makes the record try to read again. Without a result the answer
    // is 4, and the mark is set once more, so the attempt is not repeated.
    none.messages->ownerWord1 = 0;
    EXPECT_EQ(none.getResultsFromDLL(8), 4);
    EXPECT_EQ(none.messages->ownerWord1, 1);
    // Unlike the plain requests above, 24 also sends the window a notice when there is no message
    // to show.
    EXPECT_EQ(none.getInteger(24), -1);
    EXPECT_EQ(window.noMessagesNotices, std::vector<int>{1});
    EXPECT_EQ(none.getInteger(3), -1);
    ASSERT_EQ(answers.shown.size(), 1u);
    EXPECT_EQ(answers.last().title, u"Zorp: Error");
    EXPECT_EQ(answers.last().instruction, u"Error!");
    EXPECT_EQ(answers.last().content, u"Error in call to fileinfoclass::getInteger(); bad getwhat value 3.");

    fileinfoclass r(nullptr);
    load(r, "faults.html", PageWithFaults);
    const int32_t h = r.resultHandle;
    EXPECT_EQ(r.getInteger(1), zorpDll.ZorpGetIntegerEZ(h, 6000));
    EXPECT_EQ(r.getInteger(2), zorpDll.ZorpGetIntegerEZ(h, 6001));
    // 4096 is the sum of requests 1 and 2, the two numbers checked just above.
    EXPECT_EQ(r.getInteger(4096), r.getInteger(1) + r.getInteger(2));
    EXPECT_EQ(r.getInteger(256), zorpDll.ZorpGetIntegerEZ(h, 6008));
    EXPECT_EQ(r.getInteger(2048), zorpDll.ZorpGetIntegerEZ(h, 6007));
    EXPECT_GT(r.getInteger(4), 0);
    EXPECT_EQ(r.linkCount, r.getInteger(4)) << "setHandle reads the link count";
    EXPECT_EQ(r.getInteger(512), 0);
    prg->interfaceSettings->flags2V45 |= 0x20;
    EXPECT_EQ(r.getInteger(0x8000), 7);
    prg->interfaceSettings->flags2V45 &= ~0x20u;
    EXPECT_EQ(r.getInteger(0x8000), 0);
    // The expected text is built from single digits, so it holds while both counts are below ten:
    // 2 and 5 give "02e,05w".
    EXPECT_EQ(std::u16string(r.getResultSummary(1)), u"0" + std::u16string(1, u'0' + r.getInteger(1)) + u"e,0" +
                                                         std::u16string(1, u'0' + r.getInteger(2)) + u"w");
    // A result whose header went missing: a sum of two missing entries.
    r.getResultsFromDLL(8);
    r.messages->header.reset();
    // Each missing entry reads as -1 and this request adds two of them, hence -2, where the
    // request for one entry below gives -1.
    EXPECT_EQ(r.getInteger(0x2000), -2);
    EXPECT_EQ(r.getInteger(9), -1);
    // getInteger(24) with messages: no notice.
    EXPECT_EQ(r.getInteger(24), zorpDll.ZorpGetIntegerEZ(h, 6003));
    // Still the one notice from the record without a result, so the call just above added none.
    EXPECT_EQ(window.noMessagesNotices.size(), 1u);
}

TEST_F(ResultIntake, CleanDocumentAndClearedResults)
{
    fileinfoclass r(nullptr);
    load(r, "clean.html", "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body><p>x</p></body></html>\n");
    // The engine decides whether the page is free of messages; the checks for an empty list apply
    // only when it reports none.
    if (zorpDll.ZorpGetIntegerEZ(r.resultHandle, 6003) == 0) {
        EXPECT_EQ(r.getInteger(24), 0);
        // A result with zero messages sends the same notice as no result, though getInteger
        // answers 0 here and -1 there.
        EXPECT_EQ(window.noMessagesNotices, std::vector<int>{1});
        EXPECT_EQ(r.getInteger(9), 0);
        EXPECT_EQ(r.messageMarkers->count(), 0u);
    }
    r.getResultsFromDLL(8);
    EXPECT_EQ(r.messages->ownerWord1, 1);
    r.clearResults(1);
    EXPECT_EQ(r.messages->ownerWord1, 0) << "cleared: to be read again";
    // clearResults takes the result away as well as the mark, so the new attempt ends in 4 with an
    // empty store and is marked as done.
    EXPECT_EQ(r.getResultsFromDLL(8), 4);
    EXPECT_EQ(r.messages->getCount(), 0u);
    EXPECT_EQ(r.messages->ownerWord1, 1);
}

TEST_F(ResultIntake, XhtmlMarkAndStructurePositions)
{
    fileinfoclass r(nullptr);
    load(r, "x.html", "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"x\">\n<html><head><title>t</title></head>"
                      "<body><p>x</p></body></html>\n");
    EXPECT_EQ(r.getInfo(1) & fileinfoclass::DeclaresXhtml, fileinfoclass::DeclaresXhtml);
    r.editDocument->setText(u"<!DOCTYPE html>\n<html></html>\n");
    // The XHTML bit follows the text the document holds now, so replacing the doctype drops it
    // without a new validation.
    EXPECT_EQ(r.getInfo(1) & fileinfoclass::DeclaresXhtml, 0u);
    EXPECT_EQ(r.getStructureSourcePosition(0, 0), -1);
    fileinfoclass none(nullptr);
    EXPECT_EQ(none.getStructureSourcePosition(0, 1), -1);
}

TEST_F(ResultIntake, PhpTipQueuedOncePerProcess)
{
    // Looks the command up without regard to case and counts it, so a second entry would show as
    // 2.
    const auto queued = [] {
        return prg->runState->commandQueue.countNoCase(u"-IFACETIPFLAGPHPSYNTAXCHECK");
    };
    const std::string php = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>"
                            "<?php echo 1; ?><p>x</p></body></html>\n";
    // Two records with the same fault are needed: the first queues the tip, the second shows that
    // a further result does not queue it again.
    fileinfoclass first(nullptr), second(nullptr);
    {
        // The engine sets the tip when it finds no PHP interpreter to check with.
        const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
        // The old value was copied into a string first, because setenv may invalidate the pointer
        // that getenv returned. Both files have to be loaded before PATH is put back.
        setenv("PATH", "", 1);
        load(first, "a.php", php);
        load(second, "b.php", php);
        setenv("PATH", path.c_str(), 1);
    }
    // Checks the precondition with the engine itself; without this flag the counts below would say
    // nothing about the tip.
    ASSERT_TRUE(zorpDll.ZorpGetFlag(first.resultHandle, 3002, 0x20));
    first.getResultsFromDLL(8);
    EXPECT_EQ(first.resultFlagWord & 0x20, 0x20u);
    EXPECT_EQ(queued(), 1);
    second.getResultsFromDLL(8);
    EXPECT_EQ(queued(), 1) << "once per process";
}
