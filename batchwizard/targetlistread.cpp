// Reading a target list in any of its forms: the format by the file's first
// text or first marker line, the text form and the oldest form, the version
// notices; and emptying a list.
#include "batchwizard/targetlistfile.h"

#include "app/jktdinfo.h"
#include "app/taskmessagebox.h"
#include "batchwizard/addtarget.h"
#include "batchwizard/batchwiztargetextraclass.h"
#include "batchwizard/batchwizardservices.h"
#include "batchwizard/batchwizclass2.h"
#include "batchwizard/followlinkpools.h"
#include "batchwizard/targetlistmodel.h"
#include "documents/fileinfoextraclass.h"
#include "foundation/errorstorew.h"
#include "foundation/filestorew.h"
#include "foundation/numberformat.h"
#include "foundation/textmatch.h"

#include <memory>
#include <string>

namespace {

using namespace TargetListRead;

constexpr char16_t ListStart[] = u"<ZORPBATCHWIZARDTARGETLIST>";
constexpr char16_t ListEnd[] = u"</ZORPBATCHWIZARDTARGETLIST>";
// The XML writer stores its own version text, FormatVersion in targetlistxml.cpp, which is "8"
// too. The two must change together, or a list that was just saved would raise a version notice
// when it is read back.
constexpr int CurrentVersion = 8;

// Without the wizard's services the notices are shown with a null parent.
QWidget* wizardWindow()
{
    return batchWizardServices ? batchWizardServices->widget() : nullptr;
}

// A line that is not there reads as an empty one, so callers need no null test. The view points
// into the file's own line and must not outlive the file.
std::u16string_view lineAt(FileStoreW& file, unsigned index)
{
    const StrStoreW* line = file.getLine(index);
    return line ? line->view() : std::u16string_view();
}

// Every marker and key test of the text form goes through here, so all of them compare with the
// same setting. It is a prefix test: text behind a marker on the same line does not stop the
// match.
bool startsWith(std::u16string_view line, std::u16string_view key)
{
    return TextMatch::startsWith(line, key, false);
}

// The value of a "KEY=" line: the text after the first "=".
std::u16string valueOf(std::u16string_view line)
{
    const std::size_t equals = line.find(u'=');
    return std::u16string(equals == std::u16string_view::npos ? std::u16string_view() : line.substr(equals + 1));
}

// No end pointer is passed, so a value that is not a number goes unnoticed here. The version line
// calls parseInteger itself because it has to tell the two apart.
int32_t decimalOf(std::u16string_view line)
{
    return StrStoreW::parseInteger(valueOf(line).c_str(), nullptr);
}

// The error store is optional. The negative result code, not the stored text, is what tells a
// caller that reading failed.
void setError(ErrorStoreW* errors, int code, const std::u16string& text)
{
    if (errors) errors->setError(code, text.c_str());
}

std::u16string lineNumber(unsigned index)
{
    return formatUnsigned(index + 1);
}

// The text form, line by line from the line after its start marker.
class TextFormReader {
public:
    // The reader keeps references to everything but the view and the error store, which may both
    // be null. It must not outlive the call that makes it.
    TextFormReader(FileStoreW& file, BatchTargetList& list, TargetListModel* view, batchwizclass2& options,
                   ErrorStoreW* errors)
        : file(file), list(list), view(view), options(options), errors(errors)
    {
    }

    // The block readers take i by reference and leave it on the block's end line, so the loop's
    // own ++i goes on behind the block. Targets join the list as their blocks end. After a
    // negative result the earlier ones are therefore still in it, and readTargetList clears them.
    // Lines that are no known marker are passed over.
    int read(unsigned start, int& version)
    {
        bool versionSeen = false;
        for (unsigned i = start + 1, n = file.getLineCount(); i < n; ++i) {
            const std::u16string_view line = lineAt(file, i);
            if (startsWith(line, ListEnd)) return Read;
            int result = Read;
            if (startsWith(line, u"VERSION=")) {
                const std::u16string value = valueOf(line);
                const char16_t* end = nullptr;
                const int32_t number = StrStoreW::parseInteger(value.c_str(), &end);
                // The first VERSION line holding a number counts. With "VERSION=abc" the end
                // pointer stays at the start of the value, so the line is ignored and a later one
                // can still set the version. If none does, the caller's -1 remains and no version
                // notice appears.
                if (!versionSeen && end != value.c_str()) {
                    version = number;
                    versionSeen = true;
                }
            } else if (startsWith(line, u"<OPTIONS>")) {
                result = readOptions(i);
            } else if (startsWith(line, u"<TARGET>")) {
                result = readTarget(i);
            }
            if (result < 0) return result;
        }
        // The lines ran out before the end marker. The message names the start marker's line,
        // since that is where the unfinished list begins.
        setError(errors, 2026122002, u"\"" + std::u16string(ListEnd) + u"\" is missing for the list beginning on line "
                                          + lineNumber(start));
        return NoListEnd;
    }

private:
    // The lines of an options block; i moves to its end line.
    int readOptions(unsigned& i)
    {
        // Each key ends in "=", so a line can match one of them at most and the loop below needs
        // no break. A key given twice is set twice, and the later value is passed on last.
        static constexpr std::pair<const char16_t*, int> keys[] = {
            {u"HTMLREPORTFILENAME=", batchwizclass2::ReportFile},
            {u"HTMLREPORTCSSFILENAME=", batchwizclass2::CssFile},
            {u"HTMLREPORTFOOTERFILENAME=", batchwizclass2::FooterFile},
            {u"EXCLUDEBEGINSTRINGS=", batchwizclass2::ExcludeStrings},
            {u"CIBEGINSTRINGS=", batchwizclass2::CiStrings},
        };
        const unsigned start = i;
        for (++i; i < file.getLineCount(); ++i) {
            const std::u16string_view line = lineAt(file, i);
            if (startsWith(line, u"</OPTIONS>")) return Read;
            for (const auto& [key, number] : keys)
                if (startsWith(line, key)) options.setString(number, valueOf(line).c_str());
        }
        // Here i has run past the last line, which does no harm because the negative result ends
        // the reading.
        return missingBlockEnd(u"</OPTIONS>", start);
    }

    // The lines of a target block; i moves to its end line. The target joins
    // the list at its end line.
    int readTarget(unsigned& i)
    {
        const unsigned start = i;
        // The reader owns the target until its end line is found. A missing end line or a broken
        // request block frees it here, and it never reaches the list.
        auto target = std::make_unique<BatchWizTargetClass>(nullptr);
        // updateListItem makes no row for a target whose extra names no model, so the model is set
        // before the target joins the list. A null view means the list is read without rows.
        target->ensureExtra().model = view;
        for (++i; i < file.getLineCount(); ++i) {
            const std::u16string_view line = lineAt(file, i);
            if (startsWith(line, u"</TARGET>")) {
                insertTarget(list, target.release());
                return Read;
            }
            if (startsWith(line, u"<FIEC>")) {
                int next = 0;
                // The request reader starts on the line behind the marker and hands back in next
                // the line where reading goes on.
                fileinfoextraclass* request = fileinfoextraclass::readFIEC(file, static_cast<int>(i) + 1, &next);
                if (!request) {
                    setError(errors, 2026122004, u"\"</FIEC>\" is missing for the block beginning on line "
                                                     + lineNumber(i));
                    return NoRequestEnd;
                }
                // A second request block in the same target replaces the request of the first.
                target->request.reset(request);
                // The loop adds 1 again before the next line is read: with next at 12, i becomes
                // 11 here and 12 at the top of the loop.
                i = static_cast<unsigned>(next) - 1;
            } else {
                readTargetLine(*target, line);
            }
        }
        return missingBlockEnd(u"</TARGET>", start);
    }

    // Each key includes its "=", so no key is the beginning of another and the order of the tests
    // does not matter. Lines with an unknown key are ignored. FLAGS is parsed as a signed number
    // and then cast, so a parsed -1 becomes 0xFFFFFFFF.
    static void readTargetLine(BatchWizTargetClass& target, std::u16string_view line)
    {
        using Pool = FollowLinkPool::Kind;
        // The text "(default)" stands for a null pointer in the target. Any other value is looked
        // up in the pool of its kind, and the target stores the pointer the pool returns.
        auto pooled = [&line](Pool kind) -> const StrStoreW* {
            const std::u16string value = valueOf(line);
            return value == u"(default)" ? nullptr : FollowLinkPool::find(kind, value);
        };
        if (startsWith(line, u"ERRORS=")) target.errors = decimalOf(line);
        else if (startsWith(line, u"FLAGS=")) target.flags = static_cast<uint32_t>(decimalOf(line));
        else if (startsWith(line, u"WARNINGS=")) target.warnings = decimalOf(line);
        else if (startsWith(line, u"TARGET=")) target.text.setString(valueOf(line).c_str());
        else if (startsWith(line, u"FLLIMITTO=")) target.setStringAux(valueOf(line).c_str(), BatchWizTargetClass::SetLimitTo);
        else if (startsWith(line, u"FLEXTENSIONS=")) target.extensions = pooled(FollowLinkPool::Extensions);
        else if (startsWith(line, u"FLEXTNOFOLLOW=")) target.noFollowExtensions = pooled(FollowLinkPool::NoFollowExtensions);
        else if (startsWith(line, u"FLMIMETYPES=")) target.mimeTypes = pooled(FollowLinkPool::MimeTypes);
        else if (startsWith(line, u"FLDEPTHLIMIT="))
            target.setIntAux(nullptr, decimalOf(line), BatchWizTargetClass::SetDepthLimit);
    }

    // Both block readers end here when the lines run out. The start is the index of the block's
    // opening line, not of the last line read.
    int missingBlockEnd(const char16_t* endLine, unsigned start)
    {
        setError(errors, 2026122003, u"\"" + std::u16string(endLine) + u"\" is missing for the block beginning on line "
                                          + lineNumber(start));
        return NoBlockEnd;
    }

    FileStoreW& file;
    BatchTargetList& list;
    TargetListModel* view;
    batchwizclass2& options;
    ErrorStoreW* errors;
};

// The positions of the first three entries are also the positions in kinds of readOldestForm: "URL
// : " is entry 2 and gives AddTargetFlags::Url. Both arrays must keep the same order.
constexpr const char16_t* OldestPrefixes[] = {u"File: ", u"Dir : ", u"URL : ", u""};

// The oldest form: its notice, then one target per "File: ", "Dir : " or
// "URL : " line; other lines with ": " are passed over.
int readOldestForm(FileStoreW& file, BatchTargetList& list, ErrorStoreW* errors)
{
    // This form carries no version, so showVersionNotices stays silent for it. The warning about
    // saving in the current format is therefore given here, before any line is read.
    JkTDInfo info;
    info.setFooterWarning(u"If the target list is saved, then it will automatically be saved in the current format "
                          u"and may not be readable by older versions of the Batch Wizard.");
    TaskMessageBox(wizardWindow(),
                   u"This target list appears to be in an old Batch Wizard target list format. Zorp will attempt "
                   u"to load the target list using the old format.",
                   u"Zorp: Old Format", 0x10040, u"Old file format detected.", &info);
    static constexpr unsigned kinds[] = {AddTargetFlags::File, AddTargetFlags::Folder, AddTargetFlags::Url};
    for (unsigned i = 0, n = file.getLineCount(); i < n; ++i) {
        const std::u16string_view line = lineAt(file, i);
        if (line.empty()) continue;
        const std::size_t colon = line.find(u": ");
        // Blank lines are skipped above, but any other line without ": " refuses the whole list.
        // Targets added up to then are cleared by readTargetList.
        if (colon == std::u16string_view::npos) {
            setError(errors, 2026122005, u"line " + lineNumber(i) + u" has no \": \"");
            return OldestLineWithoutColon;
        }
        const int prefix = TextMatch::findInList(line, OldestPrefixes, true);
        if (prefix < 0) continue;
        // The first ": " is at position 4 in all three prefixes, so the text starts at position 6:
        // "File: C:\a.txt" gives "C:\a.txt". The colon of the drive stays in the text because only
        // the first ": " is searched for.
        const std::u16string text(line.substr(colon + 2));
        addTarget(&list, text.c_str(), kinds[prefix] | AddTargetFlags::RowUnsorted);
    }
    return Read;
}

// The first line holding U+0000, which no list can write; -1 when none does.
int lineHoldingNul(FileStoreW& file)
{
    // The index returned counts from 0, as refuseNul expects it.
    for (unsigned i = 0, n = file.getLineCount(); i < n; ++i)
        if (lineAt(file, i).find(u'\0') != std::u16string_view::npos) return static_cast<int>(i);
    return -1;
}

// A list holding U+0000 is refused with the error of its form.
int refuseNul(ErrorStoreW* errors, int line, int result)
{
    // The result is passed through, so a caller can store the error and pick the code in one
    // expression. The code depends on the form: BadXml, NoBlockEnd or OldestLineWithoutColon.
    setError(errors, 2026121703, u"line " + lineNumber(static_cast<unsigned>(line)) + u" holds the character U+0000");
    return result;
}

enum class Form { Text, Oldest, None };

// The form of a file that is not XML, and the line of the text form's start marker.
Form formOf(FileStoreW& file, unsigned& start)
{
    // The first line that fits either form decides. A "File: " line ahead of the text form's start
    // marker makes the whole file the oldest form, while other lines ahead of the marker are
    // skipped. The start is set for the text form only.
    for (unsigned i = 0, n = file.getLineCount(); i < n; ++i) {
        const std::u16string_view line = lineAt(file, i);
        if (startsWith(line, ListStart)) {
            start = i;
            return Form::Text;
        }
        if (TextMatch::findInList(line, OldestPrefixes, true) >= 0) return Form::Oldest;
    }
    return Form::None;
}

void showNotice(const char16_t* text, const char16_t* caption, const char16_t* instruction)
{
    TaskMessageBox(wizardWindow(), text, caption, 0x10040, instruction);
}

void showVersionNotices(int version, const batchwizclass2& options)
{
    constexpr char16_t ReadThis[] = u"Read this before you save this target list!";
    constexpr char16_t ImportantChange[] = u"An important change has been made.";
    // A negative version means that none was found, as in the oldest form or a text list without a
    // usable VERSION line.
    if (version < 0) return;
    if (version < CurrentVersion)
        showNotice(u"An old format Batch Wizard target list was loaded.\n\nIf you save the target list, then the old "
                   u"format will be automatically updated to a new format. If this is done, then you may have "
                   u"problems loading the target list into an older version of the Batch Wizard, so you may want to "
                   u"make a backup of the target list in the old format before saving it.",
                   u"Zorp: Old Format Target List", ReadThis);
    // The notices for changed options add to the one above: a version 6 list with both kinds of
    // strings shows three, one without them shows one. The options tested are those just read,
    // because currentListOptions still holds the previous list's at this point.
    if (version < 7 && !options.getString(batchwizclass2::ExcludeStrings).isEmpty())
        showNotice(u"This Batch Wizard target list uses the option to exclude certain targets based on starting "
                   u"strings. The way this option works has changed. It now supports wildcards. Please see the \"do "
                   u"not process targets matching these strings\" option in the Target List Options tab and change "
                   u"the strings accordingly (usually by adding an asterisk to the end of each string).\n\nSee the "
                   u"documentation for the Target List Options tab for more information about how this option works.",
                   u"Zorp: Important Option Change", ImportantChange);
    if (version < 7 && !options.getString(batchwizclass2::CiStrings).isEmpty())
        showNotice(u"This Batch Wizard target list uses the option to use case insensitive compares on certain "
                   u"targets based on starting strings. The way this option works has changed. It now supports "
                   u"wildcards. Please visit the \"targets matching these strings are case insensitive\" option in the "
                   u"Target List Options tab and change the strings accordingly (usually by adding an asterisk to the "
                   u"end of each string).\n\nSee the documentation for the Target List Options tab for more "
                   u"information about how this option works.",
                   u"Zorp: Important Option Change", ImportantChange);
    if (version > CurrentVersion)
        showNotice(u"A newer format Batch Wizard target list was loaded.\n\nIf you save the target list, then the "
                   u"format will be automatically downgraded to an old format. If this is done, then you may have "
                   u"problems loading the target list into a newer version of the Batch Wizard and/or you may lose "
                   u"information. You may also have problems using this target list in this older version. "
                   u"Therefore you may want to make a backup of the target list in the newer format before saving it.",
                   u"Zorp: New Format Target List", ReadThis);
}

} // namespace

// The whole file is loaded first, then one of three readers fills the list: nodes for XML,
// TextFormReader or readOldestForm. The version and the options are collected in locals and take
// effect only when the reader succeeds. Every failure returns a negative code.
int readTargetList(BatchTargetList& list, const char16_t* path, TargetListModel* view, ErrorStoreW* errors)
{
    if (errors) errors->clear();
    FileStoreW file;
    // A file that cannot be loaded returns before anything is cleared, so the present list stays.
    if (file.loadFileEx(path, "rb", FileStoreW::DetectCodePage, 0) < 0) {
        if (errors && file.errorSlot) errors->addErrorFrom(*file.errorSlot);
        return CannotRead;
    }
    // From here on the old targets are gone. A file that loads but cannot be understood leaves an
    // empty list, while currentListOptions keeps its previous value.
    clearTargetList(list, view);
    batchwizclass2 options;
    int version = -1;
    int result = Read;
    unsigned start = 0;
    // The search runs before the form is known, since U+0000 refuses the list in each form and
    // only the result code differs.
    const int nul = lineHoldingNul(file);
    if (file.looksLikeXml()) {
        if (nul >= 0) result = refuseNul(errors, nul, BadXml);
        else if (readTargetListNodes(list, file, view, version, options, errors) < 0) result = BadXml;
    } else {
        switch (formOf(file, start)) {
        case Form::Text:
            result = nul >= 0 ? refuseNul(errors, nul, NoBlockEnd)
                              : TextFormReader(file, list, view, options, errors).read(start, version);
            break;
        case Form::Oldest:
            result = nul >= 0 ? refuseNul(errors, nul, OldestLineWithoutColon) : readOldestForm(file, list, errors);
            break;
        default:
            setError(errors, 2026122001,
                     u"neither an XML target list nor a line of the text or the old list format was found");
            result = NoFormat;
        }
    }
    if (result < 0) {
        // No half-read list stays behind.
        clearTargetList(list, view);
        return result;
    }
    showVersionNotices(version, options);
    // Inserting the targets was no edit by the user, so the list is marked as unchanged once
    // reading is complete.
    setListUnchanged(list, true);
    // The options that were read live in a local, so they are copied into an object of their own,
    // which then replaces the previous list's options.
    auto read = std::make_unique<batchwizclass2>();
    read->assign(options);
    currentListOptions = std::move(read);
    return Read;
}

// The update bracket makes the model reset once, however many rows go. The view may be null, and
// then only the list and its header are emptied.
void clearTargetList(BatchTargetList& list, TargetListModel* view)
{
    if (view) view->beginUpdate();
    list.clearArray();
    list.header.reset();
    if (view) view->endUpdate();
}
