/*
 * Opens documents, web addresses and the program's help and contact pages through the desktop. The
 * page functions build an address ending in the version query and pass it to openPage, which gives
 * it to the help hook when one is set and otherwise to openDocument. openDocument makes a URL of
 * the text and reports a failure in a box unless its flags forbid it. The hook and the application
 * window are shared state, set through the two setters at the end.
 */
#include "foundation_qt/shellopen.h"

#include "foundation/char16.h"
#include "foundation/numberformat.h"
#include "foundation/strstorew.h"
#include "platform/taskdialog/taskdialog.h"

#include "foundation_qt/qtext.h"

#include <QDesktopServices>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <string>

namespace {

#ifndef ZORP_MAKER_SITE
#error "ZORP_MAKER_SITE (the maker's web site) is a setting of the build"
#endif

// The empty u"" makes the whole joined literal 16-bit, although the setting itself is a plain
// string.
constexpr char16_t ContactFormAddress[] = u"" ZORP_MAKER_SITE "/zorp/contact.php";
constexpr char16_t OnlineHelpAddress[] = u"" ZORP_MAKER_SITE "/zorp/help.php";
constexpr char16_t VersionText[] = u"14.0500";
// The leading blank parts the edition from the version number when versionQuery joins them.
constexpr char16_t EditionText[] = u" Vantor";

HelpDisplayHook& helpDisplayHook()
{
    static HelpDisplayHook hook;
    return hook;
}

// The QPointer turns null when the window is destroyed, so openPage then passes a null owner
// instead of a dangling one.
QPointer<QWidget>& applicationWindow()
{
    static QPointer<QWidget> window;
    return window;
}

std::u16string urlEncoded(const char16_t* text)
{
    StrStoreW encoded;
    encoded.setStringUrlEncoded(text);
    return std::u16string(encoded.view());
}

std::u16string versionQuery()
{
    // Only the values are encoded; "&v=" must stay as it is to part the query.
    return u"&v=" + urlEncoded(VersionText) + urlEncoded(EditionText);
}

void openPage(const std::u16string& address)
{
    if (helpDisplayHook())
        helpDisplayHook()(address.c_str());
    else
        openDocument(applicationWindow(), address.c_str(), 0);
}

QUrl urlOf(const QString& text)
{
    const QUrl url(text, QUrl::TolerantMode);
    // A scheme of one letter is taken as a drive: "C:/a.txt" parses with scheme "c" and becomes a
    // local file, as does "/tmp/a.txt", which has none.
    return url.scheme().size() > 1 ? url : QUrl::fromLocalFile(text);
}

void showOpenError(const char16_t* document)
{
    TaskDialogRequest request;
    request.plain = true;
    request.title = u"Error: Could Not Open Document";
    request.content = u"The operating system was unable to open the document \"" + std::u16string(document) +
                      u"\". The desktop's default handler (xdg-open) was asked to open it. If this document is a "
                      u"URL or HTML document, then you may need an installed web browser and/or an active Internet "
                      u"connection to view it.\n\nA default web browser is set in the desktop's default "
                      u"applications settings, or with \"xdg-settings set default-web-browser "
                      u"<browser>.desktop\"; a program for other documents with \"xdg-mime default "
                      u"<program>.desktop <type>\".";
    request.icon = TaskIcon::Error;
    request.commonButtons = {TaskButton::Ok};
    request.escapeButton = TaskButton::Ok;
    showTaskDialog(request, nullptr);
}

}  // namespace

int openDocument(QWidget* owner, const char16_t* document, unsigned flags)
{
    if (!document || !*document) return 0;
    StrStoreW text(document);
    text.trimWhitespace(0);
    if ((flags & 1) && !StrStoreW(text.view().substr(0, 7)).equalsNoCase(u"file://")) {
        StrStoreW prefixed(u"file://");
        prefixed.append(text);
        text.takeOver(prefixed);
    }
    if (QDesktopServices::openUrl(urlOf(toQString(text)))) return 1;
    // The box names the document as the caller gave it, before trimming and prefixing.
    if (!(flags & OpenWithoutErrorBox)) showOpenError(document);
    return 0;
}

void openAskQuestionPage()
{
    openPage(ContactFormAddress + (u"?s=Ask+a+Question" + versionQuery()));
}

void openFeedbackPage()
{
    openPage(ContactFormAddress + (u"?s=Give+Feedback" + versionQuery()));
}

const char16_t* contactFormAddress()
{
    return ContactFormAddress;
}

int openOnlineHelp(int topic, const char16_t* pageName)
{
    if (topic < 0 || !pageName || !*pageName) return 0;
    openPage(OnlineHelpAddress + (u"?m=" + formatInt(topic) + u"&h=" + urlEncoded(pageName) +
                                  versionQuery()));
    // Means that the address was handed on, not that the page opened, since openPage reports
    // nothing back.
    return 1;
}

void setHelpDisplayHook(HelpDisplayHook hook)
{
    // An empty hook sends the pages to openDocument again.
    helpDisplayHook() = std::move(hook);
}

void setApplicationWindow(QWidget* window)
{
    applicationWindow() = window;
}
