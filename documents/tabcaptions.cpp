/*
 * Works out the captions of a whole tab row at once, because the text of one tab depends on the
 * names in the others. CaptionTabs collects a Caption for each tab, counts equal names and equal
 * pairs of name and origin, and only then puts the texts together.
 */
#include "documents/tabcaptions.h"

#include "documents/documenttabbar.h"
#include "documents/fileinfoclass.h"
#include "foundation_qt/qtext.h"
#include "platform/editdoc/editdocument.h"

#include <QFileInfo>
#include <QTabBar>
#include <QUrl>

#include <map>
#include <vector>

namespace {

struct Caption {
    QString name;
    QString near;   // the folder's or host's name
    QString far;    // the whole folder, or the address without its last part
    bool modified = false;
};

// A browser source gets no origin, and neither does an address without a host, so their names
// never gain parentheses.
Caption captionOf(const fileinfoclass* document)
{
    Caption caption;
    StrStoreW name;
    document->getName(name, 0x110);
    caption.name = toQString(name.view());
    caption.modified = document->editDocument && document->editDocument->isModified();
    if (document->flags & fileinfoclass::BrowserSource) return caption;
    if (document->hasFile) {
        const QFileInfo file(toQString(document->path.view()));
        caption.near = QFileInfo(file.absolutePath()).fileName();
        caption.far = file.absolutePath();
    } else if (const char16_t* location = document->getLocation()) {
        const QUrl address(QString::fromUtf16(location));
        caption.near = address.host();
        if (!caption.near.isEmpty())
            caption.far = address.adjusted(QUrl::RemoveFilename | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
    }
    return caption;
}

// How many of the captions have the same key as each.
template <typename Key>
std::vector<int> sameCounts(const std::vector<Caption>& captions, Key key)
{
    // Counts first and looks up second, so the result has one entry per tab, in tab order.
    std::map<QString, int> counts;
    for (const Caption& caption : captions) ++counts[key(caption)];
    std::vector<int> same;
    for (const Caption& caption : captions) same.push_back(counts[key(caption)]);
    return same;
}

} // namespace

void CaptionTabs(QTabBar* tabs)
{
    if (!tabs) return;
    std::vector<Caption> captions;
    for (int i = 0; i < tabs->count(); ++i) {
        const fileinfoclass* document = getTabDocument(tabs, i);
        captions.push_back(document ? captionOf(document) : Caption{tabs->tabText(i), {}, {}, false});
    }
    const std::vector<int> sameName = sameCounts(captions, [](const Caption& c) { return c.name; });
    // The zero character keeps the two parts apart: without it "ab" with "c" and "a" with "bc"
    // would count as the same.
    const std::vector<int> sameNear =
        sameCounts(captions, [](const Caption& c) { return c.name + QChar(0) + c.near; });
    for (int i = 0; i < tabs->count(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        const Caption& caption = captions[at];
        QString text = caption.name;
        // Two files index.html in /a/one and /b/two get (one) and (two); in /a/site and /b/site
        // the near names agree too, so they get (/a/site) and (/b/site).
        const QString& origin = sameNear[at] > 1 ? caption.far : caption.near;
        if (sameName[at] > 1 && !origin.isEmpty()) text += QStringLiteral(" (") + origin + QLatin1Char(')');
        if (caption.modified) text += QStringLiteral("**");
        if (tabs->tabText(i) != text) tabs->setTabText(i, text);
    }
}
