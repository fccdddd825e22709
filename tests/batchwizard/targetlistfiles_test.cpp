/*
 * Writes target lists by hand in the XML, text and oldest forms, reads them into the fixture's
 * list and compares the targets, list options, rows, boxes and saved bytes with the ones expected.
 * A save comes out as XML whatever form was read, so several tests read a file, write it and read
 * the result again to show that nothing drifts. No dialog opens on the screen: the fixture's hook
 * records what a file dialog was asked and answers from a queue, which has to be filled before the
 * call that asks. The target list, its row model, the current list options and the recorded boxes
 * are shared state, so a test clears the boxes before it counts them. Targets are looked up by
 * their place in the list's own order, which often differs from the file's.
 */
#include "batchwizardfixture.h"

#include "batchwizard/addtarget.h"
#include "batchwizard/batchwizardservices.h"
#include "batchwizard/batchwizclass.h"
#include "batchwizard/batchwiztargetextraclass.h"
#include "batchwizard/followlinkpools.h"
#include "batchwizard/targetlistfile.h"
#include "batchwizard/targetlistview.h"
#include "documents/fileinfoextraclass.h"
#include "foundation/errorstorew.h"
#include "foundation/jknodeclassw.h"
#include "foundation/numberformat.h"
#include "foundation_qt/programfiledialog.h"
#include "foundation_qt/qtext.h"
#include "mainwindow/mainwindowservices.h"
#include "platform/taskdialog/filedialoganswers.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using T = BatchWizTargetClass;
namespace Read = TargetListRead;

// What Save As passes: the dialog comes up even though the list already has a path, where
// AskWhenNoPath would write straight to that path.
constexpr int SaveAs = TargetListFile::AlwaysAsk | TargetListFile::XmlForm;
constexpr char16_t CannotOpen[] = u"Zorp: Cannot Open Target List";

// The whole file as raw bytes. A file that cannot be opened gives an empty string rather than an
// error, so a comparison with expected text still fails.
std::string bytesOf(const std::u16string& path)
{
    // Binary, so that the CR LF line ends of a saved list reach the comparison as they are on
    // every platform.
    std::ifstream in(toUtf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// True also when the two texts are equal.
bool startsWith(const std::u16string& text, std::u16string_view prefix)
{
    // compare() cuts the length to what the text has, so a shorter text is unequal instead of out
    // of range: "ab" against the prefix "abc" compares "ab" with "abc" and gives false.
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Keeps apart the two states the follow-link texts of a target can be in: a null pointer, where
// the wizard's default applies, shows as "(none)", and a text that is there but empty shows as "".
// A plain view() could not be taken of the null one.
std::u16string stored(const StrStoreW* pooled)
{
    return pooled ? std::u16string(pooled->view()) : u"(none)";
}

// Adds a scripted file dialog to the wizard fixture. The hook it installs holds a pointer to this
// object, so the destructor has to take it out again before the queues go.
class TargetListFiles : public BatchWizardFixture {
protected:
    TargetListFiles()
    {
        // Setting a hook hands back the one before it, which is kept for the destructor.
        previousFileHook = setFileDialogAnswerHook([this](const FileDialogRequest& request) {
            // Recorded before the answer is chosen, so a dialog that ends up cancelled counts in
            // fileRequests too.
            fileRequests.push_back(request);
            // With nothing queued the default answer goes back, which the callers take as a
            // cancelled dialog (result 1). A test that wants a cancel therefore queues nothing.
            if (fileAnswers.empty()) return FileDialogAnswer{};
            FileDialogAnswer answer = fileAnswers.front();
            fileAnswers.pop_front();
            return answer;
        });
    }
    // Without this the next dialog asked for by a later test would call a lambda whose object is
    // gone.
    ~TargetListFiles() override { setFileDialogAnswerHook(std::move(previousFileHook)); }

    // Reads by path, past the open command: no dialog and no box for a failure, whose text goes to
    // the error store if one is given. The notices about old and new formats still come up as
    // boxes.
    int read(const std::u16string& path, ErrorStoreW* errors = nullptr)
    {
        return readTargetList(list, path.c_str(), &model, errors);
    }
    // Writes by path without a dialog or an overwrite question. 0 means written.
    int write(const std::u16string& path)
    {
        return writeTargetListNodes(list, path.c_str());
    }
    // The dialog answers with the file.
    void choose(const std::u16string& path) { fileAnswers.push_back({true, {path}, 0}); }

    // The index is the place in the list's order, not in the file. A read replaces the targets, so
    // take the pointer anew after one.
    BatchWizTargetClass* target(unsigned index) { return list.getPointer(index); }
    // The target texts in list order, which makes one comparison check the count, the order and
    // the texts together.
    std::vector<std::u16string> texts()
    {
        std::vector<std::u16string> out;
        for (unsigned i = 0; i < list.getCount(); ++i) out.emplace_back(list.getPointer(i)->text.view());
        return out;
    }

    // Answers still to be given, the oldest first; one is used up by each dialog.
    std::deque<FileDialogAnswer> fileAnswers;
    // What the dialogs were asked, in order: title, folder, filters and proposed name are checked
    // from here.
    std::vector<FileDialogRequest> fileRequests;
    // The hook that was in place before this fixture, put back at the end.
    FileDialogAnswerHook previousFileHook;
};

// Every negative result of a read through the open command: the error box
// names the file and carries the reader's error; the list stays empty and the
// list options as they were.
TEST_F(TargetListFiles, ReadResultsAndTheirErrorBox)
{
    // One unreadable or malformed list, the result its read must give and a piece of the error
    // text expected for it.
    struct Case {
        const char* name;
        const char* text;   // null: a folder of that name
        int result;
        std::u16string error;   // in the box after " Error(s): "
        std::u16string place = {};   // the place number of the error, when it is not in front of the text
    };
    const Case cases[] = {
        {"unreadable", nullptr, Read::CannotRead, u"in loadWholeFile()"},
        {"no format", "just some\ntext\n", Read::NoFormat, u"2026122001: neither an XML target list"},
        {"text form without end", "<ZORPBATCHWIZARDTARGETLIST>\nVERSION=8\n<TARGET>\nTARGET=/a.html\n</TARGET>\n",
         Read::NoListEnd, u"2026122002: \"</ZORPBATCHWIZARDTARGETLIST>\" is missing for the list beginning on line 1"},
        {"options without end", "x\n<ZORPBATCHWIZARDTARGETLIST>\n<OPTIONS>\nCIBEGINSTRINGS=a\n", Read::NoBlockEnd,
         u"2026122003: \"</OPTIONS>\" is missing for the block beginning on line 3"},
        {"target without end", "<ZORPBATCHWIZARDTARGETLIST>\n<TARGET>\nTARGET=/a.html\n", Read::NoBlockEnd,
         u"2026122003: \"</TARGET>\" is missing for the block beginning on line 2"},
        {"request without end", "<ZORPBATCHWIZARDTARGETLIST>\n<TARGET>\n<FIEC>\nURL=http://a.example/\n</TARGET>\n",
         Read::NoRequestEnd, u"2026122004: \"</FIEC>\" is missing for the block beginning on line 3"},
        {"oldest: File: without its space", "File: /site/a.html\n\nFile:/site/b.html\n", Read::OldestLineWithoutColon,
         u"2026122005: line 3 has no \": \""},
        {"xml without root", "<?xml version=\"1.0\"?>\n<targets version=\"8\"></targets>\n", Read::BadXml,
         u"2004120706: can't find \"zorpbatchwizardtargetlist\" tag"},
        {"xml not well formed",
         "  <?xml version=\"1.0\"?>\n<zorpbatchwizardtargetlist version=\"8\">\n <target flags=\"17\">\n"
         " </options>\n</zorpbatchwizardtargetlist>\n",
         Read::BadXml, u"JkNodeClassW::loadNodeTree(): found misplaced end tag for \"options\" near/on line 4",
         u"2002071602: "},
        // What a save could not give back as it was read.
        {"xml attribute given twice",
         "<?xml version=\"1.0\"?>\n<zorpbatchwizardtargetlist version=\"8\">\n"
         " <target flags=\"17\" target=\"/a.html\" dayslimit=\"0\" dayslimit=\"5\" />\n</zorpbatchwizardtargetlist>\n",
         Read::BadXml, u"2026121702: the target list cannot be kept as it is: the attribute \"dayslimit\" is given twice"},
        {"xml name outside ASCII",
         "<?xml version=\"1.0\"?>\n<zorpbatchwizardtargetlist version=\"8\">\n"
         " <target flags=\"17\" target=\"/a.html\" \xcf\x84=\"x\" />\n</zorpbatchwizardtargetlist>\n",
         Read::BadXml, u"2026121702: the target list cannot be kept as it is: the name \"\u03c4\" is not ASCII"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder at the list's path is there but cannot be read as a file, which gives
        // CannotRead instead of the "may not exist" box of a missing file.
        const std::u16string path = c.text ? file("bad.lst", c.text) : subfolder("folder.lst");
        // Fresh options with a known report file for each case, so that a failed read that
        // replaced or cleared them would show.
        currentListOptions = std::make_unique<batchwizclass2>();
        currentListOptions->setString(batchwizclass2::ReportFile, u"kept.html");
        // The list starts with a target and a row; otherwise the checks below that both are gone
        // would hold without the read doing anything. The row is asked for separately, as add()
        // does not make one.
        add(u"/old/one.html", T::File)->updateListItem(T::RowCreate);
        ASSERT_EQ(model.rowCount(), 1);
        StrStoreW listPath(path);
        boxes.shown.clear();

        // The path is not empty, so AskWhenNoPath opens it directly and no file dialog gets
        // involved.
        EXPECT_EQ(openTargetListDialog(list, listPath, &model, TargetListFile::AskWhenNoPath), c.result);

        // Only the error box: the oldest form's notice comes first.
        ASSERT_FALSE(boxes.shown.empty());
        const TaskDialogRequest& box = boxes.last();
        EXPECT_EQ(box.title, CannotOpen);
        EXPECT_EQ(box.instruction, u"Can't open the target list.");
        EXPECT_EQ(box.icon, TaskIcon::Error);
        // The fixed part of the box, up to where the reader's error begins. Its length is also
        // where the searches below start, so a match inside the path or the standing text does not
        // count.
        const std::u16string expected = u"An error occurred trying to open the target list \"" + path
                                        + u"\".\n\nThe file may no longer exist, may not be a target list, or may be "
                                          u"in a format for a newer version. Error(s): ";
        EXPECT_TRUE(startsWith(box.content, expected)) << toUtf8(box.content);
        EXPECT_NE(box.content.find(c.error, expected.size()), std::u16string::npos) << toUtf8(box.content);
        // For a case without a place number this looks for an empty text, which is found at the
        // start position as long as the content reaches that far; the check then passes by itself.
        EXPECT_NE(box.content.find(c.place, expected.size()), std::u16string::npos);
        EXPECT_EQ(boxes.shown.size(), c.result == Read::OldestLineWithoutColon ? 2u : 1u);

        // A list that could not be read leaves nothing of the one before it: targets and rows are
        // gone, the path is emptied and the list counts as unchanged. With the path empty, a save
        // that asks when there is none would ask for a new one.
        EXPECT_EQ(list.getCount(), 0u);
        EXPECT_EQ(model.rowCount(), 0);
        EXPECT_EQ(listPath.view(), u"");
        EXPECT_TRUE(isListUnchanged(list));
        EXPECT_EQ(currentListOptions->getString(batchwizclass2::ReportFile).view(), u"kept.html");
        // remove_all because the path is a folder in the first case and a plain file in the
        // others.
        std::filesystem::remove_all(toUtf8(path));
    }
}

// A list holding U+0000 (here in UTF-16, where the character is read as it
// stands), which no save could write, is refused with the error of its form.
TEST_F(TargetListFiles, ListsHoldingNulAreRefused)
{
    // The texts are put together from pieces because a string built from a plain literal ends at
    // its first U+0000, and the rest of the list would be lost before it reached the file.
    const struct {
        std::u16string text;
        int result;
        const char16_t* error;
    } cases[] = {
        {std::u16string(u"<ZORPBATCHWIZARDTARGETLIST>\nVERSION=8\n<TARGET>\nTARGET=/a") + u'\0' +
             u"b.html\n</TARGET>\n</ZORPBATCHWIZARDTARGETLIST>\n",
         Read::NoBlockEnd, u"2026121703: line 4 holds the character U+0000"},
        {std::u16string(u"File: /a.html\nFile: /a") + u'\0' + u"b.html\n", Read::OldestLineWithoutColon,
         u"2026121703: line 2 holds the character U+0000"},
        {std::u16string(u"<?xml version=\"1.0\"?>\n<zorpbatchwizardtargetlist>\n<target target=\"/a") + u'\0' +
             u"\" />\n</zorpbatchwizardtargetlist>\n",
         Read::BadXml, u"2026121703: line 3 holds the character U+0000"},
    };
    for (const auto& c : cases) {
        // FF FE marks the file as UTF-16 with the low byte first. The loop writes each unit in
        // that order: "<", U+003C, becomes the bytes 3C 00.
        std::string bytes = "\xff\xfe";
        for (char16_t unit : c.text) {
            bytes += static_cast<char>(unit & 0xff);
            bytes += static_cast<char>(unit >> 8);
        }
        const std::u16string path = file("nul.lst");
        // Written with its length given and in binary, since half of the bytes are zero and would
        // end a C string.
        std::ofstream(toUtf8(path), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ErrorStoreW errors;
        // The same character gives a different result by form: NoBlockEnd in the text form,
        // OldestLineWithoutColon in the oldest, BadXml in XML. Only the error text tells the real
        // cause, so it is checked as well.
        EXPECT_EQ(read(path, &errors), c.result) << toUtf8(c.text);
        StrStoreW text;
        errors.appendErrorText(text);
        EXPECT_NE(text.view().find(c.error), std::u16string::npos)
            << toUtf8(text.view());
        EXPECT_EQ(list.getCount(), 0u);
    }
}

// A list read, saved and read again gives the same targets: characters
// outside ASCII (also those whose bytes would read as UTF-8) are written as
// references, flags with bit 31 keep it, equal targets keep their order, an
// empty no-follow text or agent stays empty rather than the default, one
// address with and without credentials is in one order whatever the file's,
// and a days limit too large to hold is kept as the largest that is.
TEST_F(TargetListFiles, SavedListsReadBackAsTheyWere)
{
    // The first target's two references are U+00C3 and U+00A9. As single bytes they would be C3
    // A9, which is UTF-8 for one other letter, so a save that wrote raw bytes could come back
    // changed. Flags of -1 and 3217031188 both have bit 31 set, and 1e999 is beyond what a double
    // can hold.
    const std::u16string path = file(
        "kept.lst",
        "<?xml version=\"1.0\"?>\n<zorpbatchwizardtargetlist version=\"8\">\n"
        " <target flags=\"-1\" target=\"/s/&#195;&#169;.html\" />\n"
        " <target flags=\"1069547537\" target=\"/a.html\" dayslimit=\"2\" />\n"
        " <target flags=\"1069547537\" target=\"/a.html\" fldepthlimit=\"4\" />\n"
        " <target flags=\"3217031188\" target=\"http://a.example/\" flextnofollow=\"\">\n"
        "  <fiec flags=\"1\" url=\"http://a.example/\" agent=\"\" />\n"
        " </target>\n"
        " <target flags=\"1069547668\" target=\"http://c.example/\"><fiec flags=\"1\" agent=\"A\" username=\"bob\" /></target>\n"
        " <target flags=\"1069547668\" target=\"http://c.example/\"><fiec flags=\"0\" agent=\"A\" username=\"cy\" /></target>\n"
        " <target flags=\"1069547668\" target=\"http://c.example/\"><fiec flags=\"1\" agent=\"A\" username=\"ann\" /></target>\n"
        " <target flags=\"1069547666\" target=\"/far/\" dayslimit=\"1e999\" />\n"
        "</zorpbatchwizardtargetlist>\n");
    // One line per target with the fields that have to survive. The user name is shown only if it
    // would be sent, so "cy", whose request has flags 0, appears without a name. The lambda reads
    // the list afresh at each call.
    auto targets = [&] {
        std::vector<std::string> out;
        for (unsigned i = 0; i < list.getCount(); ++i) {
            const T& t = *target(i);
            out.push_back(toUtf8(t.text.view()) + " " + std::to_string(t.flags) + " " + toUtf8(formatGeneral(t.daysLimit, 15)) +
                          " " + std::to_string(t.depthLimit) + " " + toUtf8(stored(t.noFollowExtensions)) + " " +
                          (t.request ? "[" + toUtf8(stored(t.request->agent)) + "]" : "") +
                          (t.sendsCredentials() ? toUtf8(t.request->userName.view()) : ""));
        }
        return out;
    };
    ASSERT_EQ(read(path), Read::Read);
    const std::vector<std::string> first = targets();
    // The list's order: the address without credentials first, then ann, then bob, though the file
    // had bob, cy, ann. The two spaces in the second line stand around an empty no-follow text and
    // "[]" is an empty agent, where "(none)" would mean the default. 1e999 has become 1e+308.
    EXPECT_EQ(first, (std::vector<std::string>{
                         "/s/\u00c3\u00a9.html 4294967295 0 -1 (none) ",
                         "http://a.example/ 3217031188 0 -1  []",
                         "http://c.example/ 1069547668 0 -1 (none) [A]",
                         "http://c.example/ 1069547668 0 -1 (none) [A]ann",
                         "http://c.example/ 1069547668 0 -1 (none) [A]bob",
                         "/far/ 1069547666 1e+308 -1 (none) ",
                         "/a.html 1069547537 2 -1 (none) ",
                         "/a.html 1069547537 0 4 (none) ",
                     }));
    // A password is kept as it was typed, also with a surrogate alone.
    const std::u16string password = u"pw\xD800";
    // Target 3 is the one with user name ann. U+D800 alone is half of a surrogate pair and has no
    // valid UTF-8 form, so a password converted that way would not come back the same.
    target(3)->setStringAux(password.c_str(), T::SetPassword);
    // The second round saves what was read from the first round's file, so a change that only
    // builds up from one save to the next is seen too.
    for (const char* name : {"once.lst", "twice.lst"}) {
        const std::u16string saved = file(name);
        ASSERT_EQ(write(saved), 0);
        const std::string bytes = bytesOf(saved);
        // The cast matters where char is signed: a byte such as C3 would be negative there and
        // pass as less than 0x80.
        EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
        EXPECT_NE(bytes.find("target=\"/s/&#195;&#169;.html\""), std::string::npos) << bytes;
        ASSERT_EQ(read(saved), Read::Read);
        EXPECT_EQ(targets(), first) << bytes;
        EXPECT_EQ(target(3)->request->password.view(), password);
    }
}

// Both ways of not getting a file give 1, not one of the negative results of a failed read, and
// both leave the loaded list alone.
TEST_F(TargetListFiles, MissingFileAndCancelledDialog)
{
    // One target and an unsaved change, so that a list emptied or marked unchanged by mistake
    // would show.
    add(u"/old/one.html", T::File);
    setListUnchanged(list, false);
    StrStoreW listPath(file("absent.lst"));
    EXPECT_EQ(openTargetListDialog(list, listPath, &model, TargetListFile::AskWhenNoPath), 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().title, CannotOpen);
    EXPECT_EQ(boxes.last().instruction, u"Can't open file.");
    EXPECT_EQ(boxes.last().content, u"Cannot open the file \"" + file("absent.lst") + u"\".\n\nThe file may not exist.");

    // A cancelled dialog reads nothing.
    EXPECT_EQ(openTargetListDialog(list, listPath, &model, TargetListFile::AlwaysAsk), 1);
    // One request from two calls: the first had a path and asked nothing. The second asks despite
    // the path, finds no queued answer and counts as cancelled.
    EXPECT_EQ(fileRequests.size(), 1u);
    // Unlike a list that is there but malformed, which empties the list, no file at all leaves its
    // targets in place.
    EXPECT_EQ(list.getCount(), 1u) << "nothing was read";
    EXPECT_FALSE(isListUnchanged(list));
}

// The notices of old and newer lists; the XML, text and oldest forms.
TEST_F(TargetListFiles, VersionNotices)
{
    const char16_t* const OldList = u"Zorp: Old Format Target List";
    const char16_t* const Important = u"Zorp: Important Option Change";
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::u16string> captions;
    };
    // Version 8 and a list without a version, or with an empty one, bring no notice; lower and
    // higher numbers do. The notice about exclude strings and the one about case insensitive
    // strings come on top for version 6, while version 7 with such strings gets the old format
    // notice alone. Where VERSION stands twice the first counts: 6 then 9 gives the old format
    // notice, not the new one.
    const Case cases[] = {
        {"xml without version", "<?xml version=\"1.0\"?>\n<zorpbatchwizardtargetlist />\n", {}},
        {"xml 8", "<?xml version=\"1.0\"?>\n<zorpbatchwizardtargetlist version=\"8\" />\n", {}},
        {"xml 7", "<?xml version=\"1.0\"?>\n<zorpbatchwizardtargetlist version=\"7\" />\n", {OldList}},
        {"xml 9", "<?xml version=\"1.0\"?>\n<zorpbatchwizardtargetlist version=\"9\" />\n",
         {u"Zorp: New Format Target List"}},
        {"xml 6 with exclude strings",
         "<?xml version=\"1.0\"?>\n<zorpbatchwizardtargetlist version=\"6\"><options excludestrings=\"/tmp\" />"
         "</zorpbatchwizardtargetlist>\n",
         {OldList, Important}},
        {"text 6 with exclude and CI strings",
         "<ZORPBATCHWIZARDTARGETLIST>\nVERSION=6\nVERSION=9\n<OPTIONS>\nEXCLUDEBEGINSTRINGS=/tmp\n"
         "CIBEGINSTRINGS=http://a.example/\n</OPTIONS>\n</ZORPBATCHWIZARDTARGETLIST>\n",
         {OldList, Important, Important}},
        {"text 7 with CI strings",
         "<ZORPBATCHWIZARDTARGETLIST>\nVERSION=7\n<OPTIONS>\nCIBEGINSTRINGS=x\n</OPTIONS>\n"
         "</ZORPBATCHWIZARDTARGETLIST>\n",
         {OldList}},
        {"text without version", "<ZORPBATCHWIZARDTARGETLIST>\nVERSION=\n</ZORPBATCHWIZARDTARGETLIST>\n", {}},
        {"oldest", "URL : http://a.example/\n", {u"Zorp: Old Format"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The boxes pile up over the whole test, so the ones of the case before have to go first.
        boxes.shown.clear();
        EXPECT_EQ(read(file("notice.lst", c.text)), Read::Read);
        std::vector<std::u16string> captions;
        // The titles are collected in the order shown, so the comparison also fixes which notice
        // comes first and that there is no further box.
        for (const TaskDialogRequest& box : boxes.shown) {
            captions.push_back(box.title);
            EXPECT_EQ(box.icon, TaskIcon::Information);
        }
        EXPECT_EQ(captions, c.captions);
    }

    // The texts as shown.
    boxes.shown.clear();
    // cases[5] is the version 6 text list, the one case with three notices. The index goes by
    // position: a case put in before it would need this changed.
    read(file("notice.lst", cases[5].text));
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[0].instruction, u"Read this before you save this target list!");
    EXPECT_TRUE(startsWith(boxes.shown[0].content, u"An old format Batch Wizard target list was loaded.\n\nIf"));
    EXPECT_EQ(boxes.shown[1].instruction, u"An important change has been made.");
    EXPECT_NE(boxes.shown[1].content.find(u"\"do not process targets matching these strings\""), std::u16string::npos);
    EXPECT_NE(boxes.shown[2].content.find(u"\"targets matching these strings are case insensitive\""),
              std::u16string::npos);
    boxes.shown.clear();
    // The oldest form has a notice of its own and no version notice beside it.
    read(file("notice.lst", "File: /a.html\n"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().instruction, u"Old file format detected.");
    EXPECT_EQ(boxes.last().content, u"This target list appears to be in an old Batch Wizard target list format. Zorp "
                                    u"will attempt to load the target list using the old format.");
    EXPECT_EQ(boxes.last().footerIcon, TaskIcon::Warning);
    EXPECT_TRUE(startsWith(boxes.last().footer, u"If the target list is saved, then it will"));
}

// A list read and saved keeps what the program does not know; saving what
// was read gives the same bytes again.
TEST_F(TargetListFiles, XmlRoundTripKeepsUnknownParts)
{
    // Unknown parts are the attributes "future" and "note" and the element "remark". The file also
    // holds what a save drops: an empty excludestrings, a dayslimit of 0 and the "stray" element,
    // which is no target.
    const std::u16string original = file(
        "hand.lst",
        "<?xml version=\"1.0\"?>\n"
        "<zorpbatchwizardtargetlist version=\"8\">\n"
        " <options htmlreportfilename=\"/r/report.html\" future=\"yes\" excludestrings=\"\" />\n"
        " <target flags=\"1069547537\" target=\"/site/b.html\" errors=\"3\" warnings=\"4\" note=\"by hand\">\n"
        "  <remark>kept &amp; written</remark>\n"
        " </target>\n"
        " <target flags=\"1069547540\" target=\"https://a.example/x/\" fldepthlimit=\"2\" dayslimit=\"0\">\n"
        "  <fiec flags=\"0\" url=\"https://a.example/x/\" acceptlanguage=\"de\" />\n"
        " </target>\n"
        " <stray>ignored</stray>\n"
        "</zorpbatchwizardtargetlist>\n");
    ASSERT_EQ(read(original), Read::Read);
    // The address comes before the page although the file has them the other way round, and the
    // save below follows this order.
    ASSERT_EQ(texts(), (std::vector<std::u16string>{u"https://a.example/x/", u"/site/b.html"}));
    // References into the list, good up to the next read, which replaces the targets.
    T& url = *target(0);
    T& page = *target(1);
    EXPECT_EQ(page.errors, 3);
    EXPECT_EQ(page.warnings, 4);
    EXPECT_EQ(page.flags, 1069547537u);
    EXPECT_EQ(url.depthLimit, 2);
    ASSERT_TRUE(url.request);
    EXPECT_EQ(url.request->acceptLanguage.view(), u"de");
    ASSERT_TRUE(currentListOptions);
    EXPECT_EQ(currentListOptions->getString(batchwizclass2::ReportFile).view(), u"/r/report.html");
    EXPECT_TRUE(isListUnchanged(list));

    // A run's counts are never written: the loaded ones stay.
    page.errors = 10;
    // Counts as a run would leave them. The expected file still says errors 3 and warnings 4, the
    // numbers it was loaded with.
    page.warnings = 0;
    const std::u16string first = file("first.lst");
    ASSERT_EQ(write(first), 0);
    const std::string saved = bytesOf(first);
    // Compared byte for byte, so the attribute order, the one-space indent per level and the CR LF
    // line ends are part of the check, although the file read had bare LF.
    EXPECT_EQ(saved,
              "<?xml version=\"1.0\"?>\r\n"
              "<zorpbatchwizardtargetlist version=\"8\">\r\n"
              " <options htmlreportfilename=\"/r/report.html\" future=\"yes\" />\r\n"
              " <target flags=\"1069547540\" target=\"https://a.example/x/\" fldepthlimit=\"2\">\r\n"
              "  <fiec flags=\"0\" url=\"https://a.example/x/\" acceptlanguage=\"de\" />\r\n"
              " </target>\r\n"
              " <target flags=\"1069547537\" target=\"/site/b.html\" errors=\"3\" warnings=\"4\" note=\"by hand\">\r\n"
              "  <remark>kept &amp; written</remark>\r\n"
              " </target>\r\n"
              "</zorpbatchwizardtargetlist>\r\n");

    // The first save already dropped the parts not kept and settled the order, so from here on a
    // read and a save must reproduce the file exactly.
    ASSERT_EQ(read(first), Read::Read);
    const std::u16string second = file("second.lst");
    ASSERT_EQ(write(second), 0);
    EXPECT_EQ(bytesOf(second), saved);
}

// How each target attribute is taken at a read and when a save leaves it out.
TEST_F(TargetListFiles, TargetAttributes)
{
    // "(default)" is given for two attributes on purpose: flextensions takes it as a request for
    // the wizard's default, fllimitto as an ordinary text.
    const std::u16string path = file(
        "attributes.lst",
        "<?xml version=\"1.0\"?>\n<zorpbatchwizardtargetlist version=\"8\">\n"
        " <target flags=\"1069547666\" target=\"/site/\" dayslimit=\"0.5\" fldepthlimit=\"-7\" fllimitto=\"(default)\""
        " flextensions=\"(default)\" flextnofollow=\"zip\" flmimetypes=\"\" />\n"
        "</zorpbatchwizardtargetlist>\n");
    ASSERT_EQ(read(path), Read::Read);
    T& folder = *target(0);
    EXPECT_EQ(folder.daysLimit, 0.5);
    // -7 is out of range and ends as -1, the value that stands for no limit of its own and is not
    // written back.
    EXPECT_EQ(folder.depthLimit, -1) << "below -1 stored as -1";
    EXPECT_EQ(stored(folder.limitTo), u"(default)") << "taken as it is";
    EXPECT_EQ(stored(folder.extensions), u"(none)") << "the wizard's default";
    EXPECT_EQ(stored(folder.noFollowExtensions), u"zip");
    EXPECT_EQ(stored(folder.mimeTypes), u"");

    ASSERT_EQ(write(path), 0);
    const std::string saved = bytesOf(path);
    // Two attributes are gone from the line: fldepthlimit, now -1, and flextensions, now the
    // default. The empty flmimetypes stays, since an empty text is a setting and leaving it out
    // would turn it into the default at the next read.
    EXPECT_NE(saved.find("<target flags=\"1069547666\" target=\"/site/\" dayslimit=\"0.5\" fllimitto=\"(default)\" "
                         "flextnofollow=\"zip\" flmimetypes=\"\" />"),
              std::string::npos)
        << saved;

    // Days limit 0 and depth limit -1 write nothing; a new target's attributes in their order.
    list.clearArray();
    // A target made here has no loaded node whose attribute order a save could follow.
    T* page = add(u"/site/a.html", T::File);
    page->depthLimit = 3;
    // The field is a pointer to a pooled text, so the text is looked up in the pool for extensions
    // and not assigned as a string.
    page->extensions = FollowLinkPool::find(FollowLinkPool::Extensions, u"htm");
    ASSERT_EQ(write(path), 0);
    // flextensions comes before fldepthlimit although the depth was set first: the writer has its
    // own order, whatever the order of the settings.
    EXPECT_NE(bytesOf(path).find(" <target flags=\"1069547537\" target=\"/site/a.html\" flextensions=\"htm\" "
                                 "fldepthlimit=\"3\" />\r\n"),
              std::string::npos);
}

// The list options: the attribute order, an empty text removing its
// attribute, the functions file set without marking the list changed.
TEST_F(TargetListFiles, ListOptionsNode)
{
    // A node built by hand. Its first attribute is the tag name itself, which is why "options"
    // heads the list of names further down.
    JkNodeClassW source;
    source.addAttribute(u"options", JkNodeClassW::NameIsText, nullptr, JkNodeClassW::NoValue);
    // In an order other than the writer's own, and with one name the options do not know, to tell
    // later which attributes kept their loaded places.
    source.setAttribute(u"processonlystrings", u"p", JkNodeClassW::AddMissing);
    source.setAttribute(u"cistrings", u"c", JkNodeClassW::AddMissing);
    source.setAttribute(u"unknown", u"u", JkNodeClassW::AddMissing);
    source.setAttribute(u"htmlreportcssfilename", u"old.css", JkNodeClassW::AddMissing);

    batchwizclass2 options;
    // Set before the load, so that a load which marked the list changed would be caught.
    setListUnchanged(list, true);
    JkNodeClassW functionsOnly;
    functionsOnly.addAttribute(u"options", JkNodeClassW::NameIsText, nullptr, JkNodeClassW::NoValue);
    functionsOnly.setAttribute(u"functionsfilename", u"/f/user.txt", JkNodeClassW::AddMissing);
    options.loadFromNode(functionsOnly);
    EXPECT_EQ(options.functionsFile.view(), u"/f/user.txt");
    EXPECT_TRUE(isListUnchanged(list));

    // This node names no functions file, and the one from the first load stays: it is written out
    // at the end.
    options.loadFromNode(source);
    EXPECT_EQ(options.getString(batchwizclass2::CiStrings).view(), u"c");
    EXPECT_EQ(options.getString(batchwizclass2::ProcessOnlyStrings).view(), u"p");
    // The css attribute was loaded with a value. An empty text has to take it out of the node, not
    // leave it with an empty value.
    options.setString(batchwizclass2::CssFile, u"");
    // Gives the five texts not handled above a value of their own, "t" and the number, so that
    // their attributes get written too.
    for (int number = 1; number <= 8; ++number)
        if (number != batchwizclass2::CssFile && number != batchwizclass2::CiStrings
            && number != batchwizclass2::ProcessOnlyStrings)
            options.setString(number, (u"t" + fromUtf8(std::to_string(number))).c_str());

    // saveToNode() adds the options as a child, so it needs a parent to put them under; a null one
    // gives -1.
    JkNodeClassW parent;
    parent.addAttribute(u"list", JkNodeClassW::NameIsText, nullptr, JkNodeClassW::NoValue);
    ASSERT_EQ(options.saveToNode(&parent), 0);
    EXPECT_EQ(options.saveToNode(nullptr), -1);
    std::vector<std::u16string> names;
    const JkNodeClassW& written = *parent.getChild(0);
    for (unsigned i = 0; i < written.getTagStuff()->attributes.getCount(); ++i)
        names.emplace_back(written.getTagStuff()->attributes.getPointer(i)->view());
    // The loaded attributes come first in their loaded order, the unknown one among them and css
    // gone. The new ones follow in the writer's order, with the functions file between the report
    // file and the footer.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"options", u"processonlystrings", u"cistrings", u"unknown",
                                                  u"htmlreportfilename", u"functionsfilename",
                                                  u"htmlreportfooterfilename", u"excludestrings",
                                                  u"excludelinkstrings", u"checkonlylinkstrings"}));
    EXPECT_EQ(std::u16string(written.getAttributeValue(u"functionsfilename", JkNodeClassW::SkipTagName)),
              u"/f/user.txt");
}

// The form with one NAME=value per line, read into the same targets and options as XML, and then
// saved as XML.
TEST_F(TargetListFiles, TextForm)
{
    // The line in front of the list and the target behind its end tag must both be passed over.
    // The values include a count too large for an int, "(default)", an empty text and a request
    // block with credentials.
    const std::u16string path = file("text.lst",
                                     "Saved by an older version\n"
                                     "<ZORPBATCHWIZARDTARGETLIST>\n"
                                     "VERSION=8\n"
                                     "<OPTIONS>\n"
                                     "HTMLREPORTFILENAME=/r/report.html\n"
                                     "HTMLREPORTCSSFILENAME=/r/report.css\n"
                                     "HTMLREPORTFOOTERFILENAME=/r/footer.html\n"
                                     "EXCLUDEBEGINSTRINGS=/site/private*\n"
                                     "CIBEGINSTRINGS=http://A.example/*\n"
                                     "FUNCTIONSFILENAME=/f/ignored.txt\n"
                                     "</OPTIONS>\n"
                                     "<TARGET>\n"
                                     "TARGET=https://a.example/secret/\n"
                                     "FLAGS=1069547668\n"
                                     "ERRORS=2\n"
                                     "WARNINGS=99999999999\n"
                                     "FLEXTENSIONS=(default)\n"
                                     "FLEXTNOFOLLOW=\n"
                                     "FLMIMETYPES=text/html\n"
                                     "FLLIMITTO=https://a.example/\n"
                                     "FLDEPTHLIMIT=4\n"
                                     "<FIEC>\n"
                                     "VERSION=1\n"
                                     "FLAGS=1\n"
                                     "URL=https://a.example/secret/\n"
                                     "USERNAME=ann\n"
                                     "PASSWORD=plain\n"
                                     "</FIEC>\n"
                                     "</TARGET>\n"
                                     "<TARGET>\n"
                                     "TARGET=/site/a.html\n"
                                     "FLAGS=1069547537\n"
                                     "</TARGET>\n"
                                     "</ZORPBATCHWIZARDTARGETLIST>\n"
                                     "<TARGET>\nTARGET=/after/end.html\n</TARGET>\n");
    ASSERT_EQ(read(path), Read::Read);
    ASSERT_EQ(texts(), (std::vector<std::u16string>{u"https://a.example/secret/", u"/site/a.html"}));
    T& url = *target(0);
    EXPECT_EQ(url.flags, 1069547668u);
    EXPECT_EQ(url.errors, 2);
    // 99999999999 is above 2147483647, the largest 32-bit int, and stops there instead of wrapping
    // round to some other number.
    EXPECT_EQ(url.warnings, 2147483647) << "saturated";
    EXPECT_EQ(stored(url.extensions), u"(none)");
    EXPECT_EQ(stored(url.noFollowExtensions), u"") << "an empty text, not the default";
    EXPECT_EQ(stored(url.mimeTypes), u"text/html");
    EXPECT_EQ(stored(url.limitTo), u"https://a.example/");
    EXPECT_EQ(url.depthLimit, 4);
    ASSERT_TRUE(url.request);
    EXPECT_EQ(url.request->userName.view(), u"ann");
    EXPECT_EQ(url.request->password.view(), u"plain");
    // The request's FLAGS=1 makes the credentials count; a user name alone would not, as the
    // address with flags 0 in the XML lists shows.
    EXPECT_TRUE(url.sendsCredentials());
    // The target knows its model from the read even though no row exists yet, so the window can
    // make the row later.
    EXPECT_EQ(target(1)->extra->model.data(), &model);
    EXPECT_EQ(model.rowCount(), 0) << "the rows are the window's to make";
    const batchwizclass2& options = *currentListOptions;
    EXPECT_EQ(options.getString(batchwizclass2::ReportFile).view(), u"/r/report.html");
    EXPECT_EQ(options.getString(batchwizclass2::CssFile).view(), u"/r/report.css");
    EXPECT_EQ(options.getString(batchwizclass2::FooterFile).view(), u"/r/footer.html");
    EXPECT_EQ(options.getString(batchwizclass2::ExcludeStrings).view(), u"/site/private*");
    EXPECT_EQ(options.getString(batchwizclass2::CiStrings).view(), u"http://A.example/*");
    // Empty although the file has a FUNCTIONSFILENAME line: the text form does not take it over,
    // while the XML form reads its functionsfilename.
    EXPECT_EQ(options.functionsFile.view(), u"");

    // Saved in the XML form, the password only protected.
    ASSERT_EQ(write(path), 0);
    const std::string saved = bytesOf(path);
    // The user's password is the one place the word "plain" occurs in this list, so finding it
    // anywhere in the file would mean it was written readably.
    EXPECT_EQ(saved.find("plain"), std::string::npos) << saved;
    EXPECT_NE(saved.find("password=\"zp1:"), std::string::npos) << saved;
    // Read from the same path, which now holds XML, so the protected password has to be turned
    // back into the typed one.
    ASSERT_EQ(read(path), Read::Read);
    EXPECT_EQ(target(0)->request->password.view(), u"plain");
    EXPECT_EQ(stored(target(0)->noFollowExtensions), u"") << "an empty text stays empty, not the default";
}

// The form with one "Kind: text" line per target. Its targets are made as if newly added, so the
// wizard's options apply to them.
TEST_F(TargetListFiles, OldestForm)
{
    // Makes added targets follow links, which is checked on the page below; the file itself has no
    // way to say so.
    prg->batchWizardOptions->flags40 |= WizardFlags40::AutoFollowLinks;
    // The kinds are written in mixed case and still count. Of the nine lines with text or a kind,
    // four give a target: the repeated address, the "File: " with nothing behind it and the "Note"
    // line add none.
    const std::u16string path = file("oldest.lst",
                                     "URL : http://a.example/one.html\n"
                                     "\n"
                                     "url : http://a.example/two/\n"
                                     "\n\n"
                                     "URL : http://a.example/one.html\n"
                                     "Dir : /site/sub\n"
                                     "FILE: /site/index.html\n"
                                     "File: \n"
                                     "Note: passed over\n");
    ASSERT_EQ(read(path), Read::Read);
    EXPECT_EQ(texts(), (std::vector<std::u16string>{u"http://a.example/one.html", u"http://a.example/two/",
                                                    u"/site/sub", u"/site/index.html"}));
    // Differs from the XML and text forms, where a read leaves the row count at 0.
    EXPECT_EQ(model.rowCount(), 4) << "rows made as the targets are added";
    EXPECT_EQ(target(3)->flags & 0xff, T::KindFile | T::Process | T::FollowLinks);
    // Following links on a page is limited to the folder it is in: "/site/index.html" gives
    // "/site/".
    EXPECT_EQ(stored(target(3)->limitTo), u"/site/");
    EXPECT_TRUE(target(0)->request);
    // The form carries no list options, yet the read leaves an empty set of them and not a null
    // pointer.
    ASSERT_TRUE(currentListOptions);
    EXPECT_EQ(currentListOptions->getString(batchwizclass2::ReportFile).view(), u"");
    EXPECT_TRUE(isListUnchanged(list));
}

// Characters outside the ANSI code page are written as references and come back.
TEST_F(TargetListFiles, GreekAndCjkTextsSurvive)
{
    const std::u16string greek = u"/τόπος/σελίδα.html";
    const std::u16string cjk = u"https://例え.example/ページ/文書.html";
    add(greek, T::File);
    add(cjk, T::Url);
    currentListOptions = std::make_unique<batchwizclass2>();
    currentListOptions->setString(batchwizclass2::ReportFile, u"/報告/report.html");
    const std::u16string path = file("unicode.lst");
    ASSERT_EQ(write(path), 0);
    const std::string saved = bytesOf(path);
    EXPECT_TRUE(std::all_of(saved.begin(), saved.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
    // The letter tau, U+03C4, is 964 in decimal.
    EXPECT_NE(saved.find("&#964;"), std::string::npos);
    // Thrown away so that the report file found after the read can only have come from the saved
    // list.
    currentListOptions.reset();
    ASSERT_EQ(read(path), Read::Read);
    // The address is first, though it was added second.
    EXPECT_EQ(texts(), (std::vector<std::u16string>{cjk, greek}));
    EXPECT_EQ(target(0)->request->url.view(), cjk);
    EXPECT_EQ(currentListOptions->getString(batchwizclass2::ReportFile).view(), u"/報告/report.html");
    const std::u16string again = file("again.lst");
    ASSERT_EQ(write(again), 0);
    EXPECT_EQ(bytesOf(again), saved) << "saved again as it was read";

    // A name the code page cannot hold cannot be written: the write fails.
    target(0)->extra->loadedNode->setAttribute(u"σημείωση", u"x", JkNodeClassW::AddMissing);
    // Cleared so that the check below shows the failed write did not mark the list as saved.
    setListUnchanged(list, false);
    ErrorStoreW errors;
    // A value can hold a reference for a character outside the code page, a name cannot, so the
    // write gives up with -2 instead of writing something that could not be read back.
    EXPECT_EQ(writeTargetListNodes(list, path.c_str(), &errors), -2);
    EXPECT_FALSE(isListUnchanged(list));
    StrStoreW text;
    errors.appendErrorText(text);
    EXPECT_NE(text.view().find(u"the name \"σημείωση\" cannot be written in the ANSI code page"), std::u16string::npos);
    // The target file still has the earlier bytes, so a failed save costs no data.
    EXPECT_EQ(bytesOf(path), saved) << "the file is left as it was";
}

// Opening through the dialog, Save As onto the list's own path and onto
// another file.
TEST_F(TargetListFiles, OpenAndSaveDialogs)
{
    // The open dialog starts in this folder; the open below then moves it on to the folder of the
    // chosen file.
    prg->batchWizardOptions->lastOpenFolder.setString(fromUtf8(folder).c_str());
    const std::u16string listFile = file("sub/list.lst", "File: /site/a.html\n");
    StrStoreW listPath;
    // Chosen without its extension. The list's path gets ".lst" added, and that completed name is
    // the file read.
    choose(file("sub/list"));
    // The path is still empty, so AskWhenNoPath brings up the dialog here.
    EXPECT_EQ(openTargetListDialog(list, listPath, &model, TargetListFile::AskWhenNoPath), Read::Read);
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_FALSE(fileRequests[0].save);
    EXPECT_EQ(fileRequests[0].title, u"Select Target List to Open");
    EXPECT_EQ(fileRequests[0].folder, fromUtf8(folder));
    EXPECT_EQ(fileRequests[0].filters,
              (std::vector<std::u16string>{u"Zorp Batch Wizard Target List (*.lst)", u"All Files (*)"}));
    EXPECT_EQ(listPath.view(), listFile) << "\"lst\" added";
    EXPECT_EQ(prg->batchWizardOptions->lastOpenFolder.view(), fromUtf8(folder + "/sub"));
    EXPECT_EQ(list.getCount(), 1u);

    // Save As onto the list's own path asks nothing.
    boxes.shown.clear();
    // Otherwise the list would already count as unchanged after the read, and the check after the
    // save would prove nothing.
    setListUnchanged(list, false);
    choose(listFile);
    EXPECT_EQ(writeTargetList(list, listPath, SaveAs), 0);
    EXPECT_TRUE(fileRequests.back().save);
    EXPECT_EQ(fileRequests.back().fileName, listFile) << "the dialog proposes the list's file";
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(isListUnchanged(list));
    // The first 21 characters are the XML declaration: the file was in the oldest form and is now
    // in the new one.
    EXPECT_EQ(bytesOf(listFile).substr(0, 21), "<?xml version=\"1.0\"?>");

    // Another existing file, also one differing only by case, is asked about.
    const std::u16string other = file("sub/LIST.lst", "keep");
    boxes.answers.push_back({TaskButton::No, false, {}});
    choose(other);
    // A refused overwrite ends like a cancel, with 1. The file keeps its text and the list keeps
    // its old path, so a later save does not go to the file that was refused.
    EXPECT_EQ(writeTargetList(list, listPath, SaveAs), 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().title, u"Zorp: File Already Exists");
    EXPECT_EQ(boxes.last().instruction, u"File already exists.");
    EXPECT_EQ(boxes.last().content, u"File \"" + other + u"\" already exists. Overwrite?");
    EXPECT_EQ(bytesOf(other), "keep");
    EXPECT_EQ(listPath.view(), listFile);
    boxes.answers.push_back({TaskButton::Yes, false, {}});
    // Again without the extension. The question and the write both concern the completed name, and
    // after the write that becomes the list's path.
    choose(file("sub/LIST"));
    EXPECT_EQ(writeTargetList(list, listPath, SaveAs), 0);
    EXPECT_EQ(listPath.view(), other);

    // Save asks only without a path; a failed write is reported.
    StrStoreW noFolder(file("missing/folder/list.lst"));
    // The count before the save, to show that a list with a path gets no dialog even when the
    // write fails.
    const std::size_t asked = fileRequests.size();
    boxes.shown.clear();
    EXPECT_EQ(writeTargetList(list, noFolder, TargetListFile::AskWhenNoPath | TargetListFile::XmlForm), -2);
    EXPECT_EQ(fileRequests.size(), asked);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().title, u"Zorp: Cannot Save Target List");
    StrStoreW none;
    // With no path and no flag that allows asking there is nowhere to write: -1, apart from the 1
    // of a dialog that was cancelled.
    EXPECT_EQ(writeTargetList(list, none, TargetListFile::XmlForm), -1);
    EXPECT_EQ(writeTargetList(list, none, TargetListFile::AskWhenNoPath | TargetListFile::XmlForm), 1) << "cancelled";
}

// The main window lends its dialog and gets it back as it was.
TEST_F(TargetListFiles, SharedDialogPutBack)
{
    // A main window reduced to its two file dialogs. The other services do nothing, which is
    // enough as long as the list commands only borrow a dialog.
    struct Window : MainWindowServices {
        int ShowMessageDialog(const char16_t*, const char16_t*, int, const char16_t*, JkTDInfo*) override { return 0; }
        int ShowStatusText(const char16_t*, int) override { return 0; }
        QWidget* widget() override { return nullptr; }
        int32_t& engineDialogCount() override { return count; }
        QsciScintilla* editView(int) override { return nullptr; }
        QsciScintilla* activeEditView() override { return nullptr; }
        void WebDocumentLoaded(fileinfoextraclass*) override {}
        void ShowNoMessagesNotice(int) override {}
        ProgramFileDialog* sharedFileDialog(bool save) override { return save ? &saveDialog : &openDialog; }
        int32_t count = 0;
        ProgramFileDialog openDialog{nullptr, ProgramFileDialog::Open};
        ProgramFileDialog saveDialog{nullptr, ProgramFileDialog::Save};
    } window;
    // Every setting differs from what opening a list needs, so one that is not put back shows up
    // afterwards.
    window.openDialog.setFilterText(u"Web Files (*.html)|*.html|Style Sheets (*.css)|*.css");
    window.openDialog.setFilterIndex(2);
    window.openDialog.setWindowTitle(QStringLiteral("Open"));
    window.openDialog.setDirectory(QString::fromStdString(folder));
    window.openDialog.setMultiSelect(true);
    // A global pointer to a local object, so it has to be cleared before the test returns.
    mainWindowServices = &window;

    const std::u16string listFile = file("shared.lst", "File: /site/a.html\n");
    StrStoreW listPath;
    choose(listFile);
    EXPECT_EQ(openTargetListDialog(list, listPath, &model, TargetListFile::AlwaysAsk), Read::Read);
    // Done ahead of the first ASSERT, which leaves the test at once when it fails and would
    // otherwise let the pointer outlive the window.
    mainWindowServices = nullptr;
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].title, u"Select Target List to Open");
    // The list dialog takes one file, although the borrowed dialog was set to several; the last
    // check below finds that setting back in place.
    EXPECT_FALSE(fileRequests[0].multiple);
    EXPECT_EQ(window.openDialog.windowTitle(), QStringLiteral("Open"));
    EXPECT_EQ(window.openDialog.nameFilters(), (QStringList{QStringLiteral("Web Files (*.html)"),
                                                            QStringLiteral("Style Sheets (*.css)")}));
    EXPECT_EQ(window.openDialog.filterIndex(), 2);
    EXPECT_EQ(window.openDialog.directory().absolutePath(), QString::fromStdString(folder));
    EXPECT_TRUE(window.openDialog.multiSelect());
}

// Clearing takes the targets, their rows and the loaded header together.
TEST_F(TargetListFiles, ClearTargetList)
{
    add(u"/site/a.html", T::File)->updateListItem(T::RowCreate);
    add(u"/site/b.html", T::File)->updateListItem(T::RowCreate);
    // A header put in by hand, since a list that was not read has none and the check for its
    // removal would be empty.
    list.header = std::make_unique<IntStoreW>();
    clearTargetList(list, &model);
    EXPECT_EQ(list.getCount(), 0u);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(list.header);
}

// The results, the row and the out parameter of addTarget() over its flags. The counts build on
// one another, so the order of the steps matters.
TEST_F(TargetListFiles, AddTarget)
{
    namespace F = AddTargetFlags;
    namespace R = AddTargetResult;
    const std::u16string sub = subfolder("sub");
    EXPECT_EQ(addTarget(nullptr, u"/a.html", F::File), R::NoList);
    EXPECT_EQ(addTarget(&list, nullptr, F::File), R::NoText);
    // An empty text is refused whatever the kind, also where the kind would be found out from the
    // disk.
    for (unsigned kind : {F::ProbeFolder, F::File, F::Folder, F::Url})
        EXPECT_EQ(addTarget(&list, u"", kind), R::NoText) << kind;
    EXPECT_EQ(list.getCount(), 0u);

    BatchWizTargetClass* added = nullptr;
    setListUnchanged(list, true);
    EXPECT_EQ(addTarget(&list, u"/site/z.html", F::File, nullptr, &added), R::Added);
    ASSERT_TRUE(added);
    EXPECT_FALSE(isListUnchanged(list));
    EXPECT_EQ(model.rowCount(), 1);
    // Sorted in, "a.html" would stand in front of "z.html" at row 0; unsorted, it goes to the end,
    // row 1.
    EXPECT_EQ(addTarget(&list, u"/site/a.html", F::File | F::RowUnsorted), R::Added);
    EXPECT_EQ(model.targetAt(1)->text.view(), u"/site/a.html") << "the row not sorted in";

    // An equal target: nothing added; the notice when asked for; or added anyway.
    boxes.shown.clear();
    // The out parameter is set back to null, so a caller does not go on with the target of an
    // earlier call.
    EXPECT_EQ(addTarget(&list, u"/site/z.html", F::File, nullptr, &added), R::Exists);
    EXPECT_FALSE(added);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(addTarget(&list, u"/site/z.html", F::File | F::ExistsNotice), R::Exists);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().title, u"Zorp: Target Already Exists");
    EXPECT_EQ(boxes.last().instruction, u"Target already exists.");
    EXPECT_EQ(boxes.last().content, u"Can't add the target \"/site/z.html\" because it already exists.");
    EXPECT_EQ(boxes.last().icon, TaskIcon::Error);
    // The third target, equal to the first.
    EXPECT_EQ(addTarget(&list, u"/site/z.html", F::File | F::EvenWhenEqual), R::Added);
    EXPECT_EQ(list.getCount(), 3u);

    // Folders: by what exists, and "I" by the wizard's option.
    prg->batchWizardOptions->flags40 |= WizardFlags40::AutoSetIncludeSubfolders;
    // The folder exists, so the probe makes it a folder target. Subfolders are included because
    // both the flag here and the wizard's option just set ask for it.
    EXPECT_EQ(addTarget(&list, sub.c_str(), F::ProbeFolder | F::AutoIncludeSubfolders, nullptr, &added), R::Added);
    EXPECT_EQ(added->flags & 0xf, T::KindFolder | T::IncludeSubfolders);
    // With a probed kind the search for an equal target is not skipped: EvenWhenEqual has no
    // effect here, though it did for F::File above.
    EXPECT_EQ(addTarget(&list, sub.c_str(), F::ProbeFolder | F::EvenWhenEqual), R::Exists) << "always searched";
    // Nothing exists at this path, and the probe then settles on a file.
    EXPECT_EQ(addTarget(&list, u"/site/none", F::ProbeFolder, nullptr, &added), R::Added);
    EXPECT_EQ(added->flags & 0xf, T::KindFile);

    // A run's target: no row, its owner.
    RecordingOwner owner;
    EXPECT_EQ(addTarget(&list, u"/site/run.html", F::File | F::NoRow, &owner, &added), R::Added);
    EXPECT_EQ(added->owner, &owner);
    EXPECT_FALSE(added->extra);
    // Five rows for six targets: z, a, z again, the folder and "none" have one, the run's target
    // does not.
    EXPECT_EQ(model.rowCount(), 5);
}

} // namespace
