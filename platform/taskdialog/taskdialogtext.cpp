/*
 * Turns dialog text with anchor markup into HTML for a label, in one pass from left to right. Text
 * outside anchors is escaped, and each link is rebuilt from its checked address and escaped label
 * instead of being copied, so other markup in the source shows as text.
 */
#include "platform/taskdialog/taskdialogtext.h"

#include <QUrl>

namespace {

QString escapedLines(const QString& text)
{
    // Escaping comes first; the other way round the inserted breaks would be escaped too.
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

// The href value inside an opening tag such as <a href="x">; empty when absent.
QString hrefOf(const QString& tag)
{
    const qsizetype at = tag.indexOf(QLatin1String("href=\""), 0, Qt::CaseInsensitive);
    if (at < 0) return {};
    const qsizetype start = at + 6;
    const qsizetype end = tag.indexOf(QLatin1Char('"'), start);
    return end < 0 ? QString() : tag.mid(start, end - start);
}

}  // namespace

bool isOpenableLink(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString taskDialogRichText(std::u16string_view text)
{
    const QString source = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    QString html;
    qsizetype pos = 0;
    while (pos < source.size()) {
        // Only "<a" followed by a blank or ">" counts as an anchor, so "<abbr>" stays plain text.
        qsizetype open = source.indexOf(QLatin1String("<a"), pos, Qt::CaseInsensitive);
        while (open >= 0 && open + 2 < source.size() && source[open + 2] != QLatin1Char(' ') &&
               source[open + 2] != QLatin1Char('>'))
            open = source.indexOf(QLatin1String("<a"), open + 2, Qt::CaseInsensitive);
        const qsizetype tagEnd = open < 0 ? -1 : source.indexOf(QLatin1Char('>'), open);
        const qsizetype close = tagEnd < 0 ? -1 : source.indexOf(QLatin1String("</a>"), tagEnd, Qt::CaseInsensitive);
        // An anchor lacking its ">" or "</a>" is not treated as one: the rest of the text is
        // escaped and the loop ends.
        if (close < 0) {
            html += escapedLines(source.mid(pos));
            break;
        }
        html += escapedLines(source.mid(pos, open - pos));
        const QString href = hrefOf(source.mid(open, tagEnd - open + 1));
        const QString label = escapedLines(source.mid(tagEnd + 1, close - tagEnd - 1));
        if (isOpenableLink(href))
            html += QLatin1String("<a href=\"") + href.toHtmlEscaped() + QLatin1String("\">") + label + QLatin1String("</a>");
        else
            html += label;
        // Continues after the four characters of "</a>".
        pos = close + 4;
    }
    return html;
}
