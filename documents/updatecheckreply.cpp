// The update check's reply: each line whose beginning is a known key is a
// command; every other line is ignored.
#include "documents/accesscontrolw.h"

#include "app/enginebinding.h"
#include "app/jktdinfo.h"
#include "app/taskmessagebox.h"
#include "foundation/char16.h"
#include "foundation/filestorew.h"
#include "foundation/textmatch.h"
#include "platform/http/httpurl.h"

#include <iterator>
#include <memory>

#ifndef ZORP_MAKER_SITE
#error "ZORP_MAKER_SITE (the maker's web site) is a setting of the build"
#endif

namespace {

// The order matters: processUpdateCheckReply() compares with DisplayFlags, and every command from
// there on has "\n" replaced in its value. A new command belongs on the side that fits its value.
enum class Command {
    InfoBox,
    ErrorBox,
    QuestionBox,
    GoToUrl,
    Reset,
    DisplayFlags,
    FooterInfo,
    FooterInfoOnce,
    FooterWarning,
    FooterWarningOnce,
    Instruction,
    InstructionOnce,
    ExpandedTextOnce,
};

struct Key {
    std::u16string_view text;
    Command command;
};

// Each key ends in '=' or "=TRUE", so no key is the beginning of another.
constexpr Key Keys[] = {
    {u"DISPLAYINFOMESSAGE=", Command::InfoBox},
    {u"DISPLAYERRORMESSAGE=", Command::ErrorBox},
    {u"DISPLAYQUESTIONMESSAGE=", Command::QuestionBox},
    {u"GOTOURL=", Command::GoToUrl},
    {u"JKTDINFORESET=TRUE", Command::Reset},
    {u"JKTDINFOSETDISPFLAGS=", Command::DisplayFlags},
    {u"JKTDINFOSETFOOTERINFO=", Command::FooterInfo},
    {u"JKTDINFOSETFOOTERINFOONCE=", Command::FooterInfoOnce},
    {u"JKTDINFOSETFOOTERWARNING=", Command::FooterWarning},
    {u"JKTDINFOSETFOOTERWARNINGONCE=", Command::FooterWarningOnce},
    {u"JKTDINFOSETINSTRUCTION=", Command::Instruction},
    {u"JKTDINFOSETINSTRUCTIONONCE=", Command::InstructionOnce},
    {u"JKTDINFOSETEXPANDEDTEXTONCE=", Command::ExpandedTextOnce},
};

// A key counts only at the very start of a line. "GOTOURL" without its '=' has 7 characters, fewer
// than the key's 8, and is ignored. The result points into the constant table; it is null when no
// key fits.
const Key* keyOf(std::u16string_view line)
{
    for (const Key& key : Keys)
        if (line.size() >= key.text.size() && TextMatch::equal(line.substr(0, key.text.size()), key.text, true))
            return &key;
    return nullptr;
}

std::unique_ptr<JkTDInfo> recordFor(QWidget* owner)
{
    auto info = std::make_unique<JkTDInfo>(owner);
    info->useParentWindow = owner ? 1 : 0;
    return info;
}

// Only absolute http and https addresses are opened.
bool isWebAddress(std::u16string_view address)
{
    // Only the success of the parse counts; the origin it fills in is dropped.
    HttpUrlOrigin origin;
    return parseHttpUrl(toUtf8(address), origin);
}

// The owner argument stays null, as the parent window is given through the info record instead.
int showBox(const StrStoreW& text, const char16_t* caption, unsigned type, const char16_t* instruction,
            JkTDInfo* info)
{
    return TaskMessageBox(nullptr, text.getText(), caption, type, instruction, info);
}

} // namespace

// Works through the lines in order with one info record. A JKTDINFO line changes that record and
// thereby the boxes of the lines after it, so settings have to precede the message they are meant
// for.
void AccessControlW::processUpdateCheckReply(QWidget* owner, FileStoreW& lines)
{
    constexpr int Yes = 6;
    std::unique_ptr<JkTDInfo> info = recordFor(owner);
    for (unsigned i = 0; i < lines.getLineCount(); ++i) {
        const StrStoreW* line = lines.getLine(i);
        if (!line) continue;
        const Key* key = keyOf(line->view());
        if (!key) continue;
        // The value is the rest of the line, unchanged: "DISPLAYINFOMESSAGE=Hello" gives "Hello".
        // An empty rest is passed on as an empty text.
        StrStoreW value(line->view().substr(key->text.size()));
        // In the values of the record's settings "\n" stands for a line feed.
        if (key->command >= Command::DisplayFlags) value.replaceString(u"\\n", u"\n", 1, 0);
        switch (key->command) {
        case Command::InfoBox:
            showBox(value, u"Zorp: Update Check Information Message", 0x10040, u"Information...", info.get());
            break;
        case Command::ErrorBox:
            showBox(value, u"Zorp: Update Check Error Message", 0x10010, u"Error!", info.get());
            break;
        case Command::QuestionBox:
            // Anything but Yes (No, or the box closed) skips the next line.
            if (showBox(value, u"Zorp: Update Check Question", 0x10024, u"Question...", info.get()) != Yes) ++i;
            break;
        case Command::GoToUrl:
            // The engine's function pointer may be null, in which case the command does nothing.
            if (zorpDll.ZorpDisplayHelpW && isWebAddress(value.view()))
                zorpDll.ZorpDisplayHelpW(engineOwner(owner), 35001, value.getText(), 0);
            break;
        case Command::Reset:
            // A new record replaces the old one, which drops every text and flag set so far,
            // LinksActive included. It has no owner window, so useParentWindow is 0 from here on.
            info = recordFor(nullptr);
            break;
        case Command::DisplayFlags: {
            // Links become active only in a footer made from the maker's addresses.
            int flags = 0;
            const char16_t* end = nullptr;
            StrStoreW::parseUnsigned(&flags, value.getText(), nullptr, &end);
            // The reply's number can neither set nor clear LinksActive: that bit is masked out of
            // the number and taken from the record. All other flags are replaced, also FooterOnce
            // and InstructionOnce, so this line belongs before the ONCE lines.
            info->flags =
                (static_cast<unsigned>(flags) & ~JkTDInfo::LinksActive) | (info->flags & JkTDInfo::LinksActive);
            break;
        }
        case Command::FooterInfo:
            info->setFooterInfo(value.getText());
            // A ONCE line before this one may have left its flag set, and this footer would then
            // also be used for one box only.
            info->flags &= ~JkTDInfo::FooterOnce;
            break;
        case Command::FooterInfoOnce:
            // The order of the tests matters, because linkifyUrls() rewrites the value. It runs
            // only for a line that names the maker's site and has no link markup of its own;
            // otherwise the footer keeps its text as received. The flag is set only when at least
            // one address was turned into a link.
            if (TextMatch::find(line->view(), u"" ZORP_MAKER_SITE, 0, true) >= 0 &&
                TextMatch::find(line->view(), u"<a href=", 0, true) < 0 && value.linkifyUrls(false) > 0)
                info->flags |= JkTDInfo::LinksActive;
            info->setFooterInfo(value.getText(), 1);
            break;
        case Command::FooterWarning:
            info->setFooterWarning(value.getText());
            info->flags &= ~JkTDInfo::FooterOnce;
            break;
        case Command::FooterWarningOnce:
            info->setFooterWarning(value.getText(), 1);
            break;
        case Command::Instruction:
            info->setInstruction(value.getText());
            // As with the footer, the flag of an earlier ONCE line must not shorten the life of
            // this instruction.
            info->flags &= ~JkTDInfo::InstructionOnce;
            break;
        case Command::InstructionOnce:
            info->setInstructionOnce(value.getText());
            break;
        case Command::ExpandedTextOnce:
            info->setExpandedText(value.getText(), 1);
            break;
        }
    }
}
