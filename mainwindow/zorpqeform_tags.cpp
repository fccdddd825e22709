// The window's side of the insertion engine: the target view, the document's
// facts, the read-only refusal, the Tags menu's handlers and Repeat Last.
#include "mainwindow/zorpqeform.h"

#include "app/enginebinding.h"
#include "app/enginewrappers.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "app/tipform.h"
#include "app/volatileclass.h"
#include "documents/fileinfoclass.h"
#include "editortools/insertionengine.h"
#include "foundation/datetimetext.h"
#include "mainwindow/menutree.h"
#include "mainwindow/taghandlers.h"

#include <QAction>
#include <QColorDialog>
#include <QMenu>

#include <Qsci/qsciscintilla.h>

#include <cstdio>

namespace {

constexpr uint32_t RepeatTipBit = 0x4000000;
constexpr uint32_t DateTimeTipBit = 0x8;
constexpr uint32_t UpperCaseOption = 0x400;
// The engine's date and time pictures.
constexpr int32_t EngineDatePicture = 7014;
constexpr int32_t EngineTimePicture = 7013;

std::u16string enginePicture(int32_t id)
{
    if (!prg || !prg->runState || !zorpDll.ZorpGetStringW) return {};
    const char16_t* text = zorpDll.ZorpGetStringW(prg->runState->getConfigHandle(), id);
    return text ? text : u"";
}

std::u16string dateText(const std::u16string& picture)
{
    StrStoreW out;
    return std::u16string(getDateString(out, picture.c_str(), nullptr).view());
}

std::u16string timeText(const std::u16string& picture)
{
    StrStoreW out;
    return std::u16string(getTimeString(out, picture.c_str(), nullptr).view());
}

// The date and time items: the text each inserts now and its preview's suffix.
struct DateTimeItem {
    const char* name;
    const char16_t* suffix;   // null: the text between quotes alone
};

constexpr DateTimeItem dateTimeItems[] = {
    {"TagsDateTimeDate", u"\" \t(&Date Only)"},
    {"TagsDateTimeTime", u"\" \t(&Time Only)"},
    {"TagsDateTimeDateTime", u"\" \t(D&ate then Time)"},
    {"TagsDateTimeTimeDate", u"\" \t(Ti&me then Date)"},
    {"TagsDateTimeDate2", u"\" \t(Month/Day/Year)"},
    {"TagsDateTimeDate3", u"\" \t(Date with Full Names)"},
    {"TagsDateTimeDateTime2", u"\" \t(Month/Day/Year Time)"},
    {"TagsDateTimeDateTime3", nullptr},
};

std::u16string dateTimeText(std::string_view name)
{
    constexpr const char16_t* shortDate = u"M'/'d'/'yyyy";
    constexpr const char16_t* longDate = u"dddd',' MMMM d',' yyyy";
    constexpr const char16_t* fixedTime = u"h':'mm':'ss tt";
    if (name == "TagsDateTimeDate") return dateText(enginePicture(EngineDatePicture));
    if (name == "TagsDateTimeTime") return timeText(enginePicture(EngineTimePicture));
    if (name == "TagsDateTimeDateTime")
        return dateText(enginePicture(EngineDatePicture)) + u' ' + timeText(enginePicture(EngineTimePicture));
    if (name == "TagsDateTimeTimeDate")
        return timeText(enginePicture(EngineTimePicture)) + u' ' + dateText(enginePicture(EngineDatePicture));
    if (name == "TagsDateTimeDate2") return dateText(shortDate);
    if (name == "TagsDateTimeDate3") return dateText(longDate);
    if (name == "TagsDateTimeDateTime2") return dateText(shortDate) + u' ' + timeText(fixedTime);
    if (name == "TagsDateTimeDateTime3") return dateText(longDate) + u' ' + timeText(fixedTime);
    return {};
}

} // namespace

QsciScintilla* TZorpQEForm::GetActiveEditView()
{
    return qobject_cast<QsciScintilla*>(focusWidget());
}

bool TZorpQEForm::IsCurrentDocumentXhtml(int mode)
{
    if (mode != 1) return false;
    fileinfoclass* current = getCurrentFileInfo();
    return current && (current->getInfo(1) & fileinfoclass::DeclaresXhtml) != 0;
}

void TZorpQEForm::InsertText(const char16_t* start, const char16_t* end, int flags, const ticlass* item)
{
    const bool upperCase = prg && prg->editorOptions && (prg->editorOptions->optionFlags & UpperCaseOption);
    const InsertResult result =
        insertText(GetActiveEditView(), start ? start : u"", end ? end : u"", flags, item, upperCase);
    if (result == InsertResult::ReadOnly)
        ShowMessageDialog(u"Document is read only. Cannot insert text.", u"Zorp: Read Only", MessageError,
                          u"Can't insert text.", nullptr);
}

bool TZorpQEForm::IsRepeatableSender(const QObject* sender) const
{
    return sender && sender != LMDEdit1 && sender != LMDEdit2;
}

void TZorpQEForm::rememberForRepeat(QObject* sender, int32_t kind)
{
    if (!IsRepeatableSender(sender)) return;
    if (sender == repeatLastSender) ShowRepeatTip();
    repeatLastKind = kind;
    repeatLastSender = sender;
}

void TZorpQEForm::InsertTagPair(QObject* sender, const char16_t* start, int flags, const char16_t* end)
{
    InsertText(start, end, flags, nullptr);
    rememberForRepeat(sender, RepeatMenuItem);
}

void TZorpQEForm::forgetInserterItemForRepeat()
{
    if (repeatLastKind != RepeatInserterItem) return;
    repeatLastKind = -1;
    repeatLastSender = nullptr;
}

void TZorpQEForm::ShowRepeatTip()
{
    if (!prg || !prg->runState || prg->runState->repeatTipShown || !prg->interfaceSettings) return;
    prg->runState->repeatTipShown = 1;
    ShowTip(nullptr,
            u"Did you know? You can press F4 to repeat the last text insertion or text selection/sort command.",
            &prg->interfaceSettings->tipFlags, 0, RepeatTipBit);
}

void TZorpQEForm::TagHandlerClick(QAction* item)
{
    if (item) runTagHandler((item->objectName().toStdString() + "Click").c_str(), item);
}

void TZorpQEForm::runTagHandler(const char* handlerName, QObject* sender)
{
    const TagHandler* handler = findTagHandler(handlerName);
    if (!handler) return;
    const bool xhtml = IsCurrentDocumentXhtml(1);
    for (int i = 0; i < handler->count; ++i) {
        const TagInsertion& insertion = handler->insertions[i];
        const char16_t* start = xhtml || !insertion.htmlStart ? insertion.xhtmlStart : insertion.htmlStart;
        const char16_t* end = xhtml || !insertion.htmlEnd ? insertion.xhtmlEnd : insertion.htmlEnd;
        InsertTagPair(sender, start, xhtml ? insertion.xhtmlFlags : insertion.htmlFlags, end);
    }
}

void TZorpQEForm::TagsRepeatLastClick()
{
    if (repeatLastKind < 0 || !repeatLastSender) {
        ShowStatusText(u"The repeat last text insertion command is not currently available.", StatusNavy | StatusBeep);
        return;
    }
    if (prg && prg->interfaceSettings) prg->interfaceSettings->tipFlags &= ~RepeatTipBit;
    if (repeatLastKind == RepeatInserterItem)
        InserterItemClick(qobject_cast<QAction*>(repeatLastSender.data()));
    else if (repeatLastKind == RepeatMenuItem)
        if (auto* item = qobject_cast<QAction*>(repeatLastSender.data())) item->trigger();
}

void TZorpQEForm::TagsColorClick(QAction* item)
{
    if (!colorDialog) {
        colorDialog = new QColorDialog(this);
        colorDialog->setObjectName(QStringLiteral("ColorDialog"));
    }
    if (colorDialog->exec() != QDialog::Accepted) return;
    const QColor colour = colorDialog->currentColor();
    char16_t text[8];
    char bytes[8];
    std::snprintf(bytes, sizeof bytes, "#%.2x%.2x%.2x", colour.red(), colour.green(), colour.blue());
    for (int i = 0; i < 8; ++i) text[i] = static_cast<char16_t>(bytes[i]);
    InsertTagPair(item, text, 0, nullptr);
}

void TZorpQEForm::TagsInsertTimeDateSubmenuPopup()
{
    for (const DateTimeItem& entry : dateTimeItems) {
        QAction* item = menuTree->action(entry.name);
        if (!item) continue;
        const std::u16string text = dateTimeText(entry.name);
        std::u16string caption = u"\"" + text + (entry.suffix ? entry.suffix : u"\"");
        item->setText(QString::fromStdU16String(caption));
    }
}

void TZorpQEForm::TagsDateTimeClick(QAction* item)
{
    if (!item) return;
    const std::u16string text = dateTimeText(item->objectName().toStdString());
    InsertTagPair(item, text.c_str(), 2, nullptr);
}

void TZorpQEForm::TagsDateTimeSetFormatClick()
{
    if (!prg || !prg->runState || !prg->runState->startupFinished || !prg->interfaceSettings) return;
    ShowTip(this,
            u"Some of the time and date formats can be changed by changing the default time and date format "
            u"strings for the template tool. The appropriate options page will open after this tip is closed. See "
            u"the help for more information about how to change these format picture strings.\n\nSome time and "
            u"date formats are fixed and cannot be changed, like the formats below the \"Customize\" option.",
            &prg->interfaceSettings->tipFlags, TipFlags::Modal, DateTimeTipBit);
    ShowValidatorEngineOptions(this, 8);
}
