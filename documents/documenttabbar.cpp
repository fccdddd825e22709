#include "documents/documenttabbar.h"

#include "documents/fileinfoclass.h"
#include "documents/resultimages.h"

#include <QStyleOptionTab>
#include <QStylePainter>
#include <QVariant>

namespace {

struct TabItem {
    fileinfoclass* document = nullptr;
    uint32_t colour = fileinfoclass::ButtonFace;
    int image = ResultImage::None;
};

} // namespace

Q_DECLARE_METATYPE(TabItem)

namespace {

bool inRange(const QTabBar* tabs, int index)
{
    return tabs && index >= 0 && index < tabs->count();
}

TabItem item(const QTabBar* tabs, int index)
{
    return inRange(tabs, index) ? tabs->tabData(index).value<TabItem>() : TabItem{};
}

template <typename Change>
void changeItem(QTabBar* tabs, int index, Change change)
{
    if (!inRange(tabs, index)) return;
    TabItem it = item(tabs, index);
    change(it);
    tabs->setTabData(index, QVariant::fromValue(it));
}

QColor toQColor(uint32_t colour)
{
    return QColor(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff);
}

} // namespace

DocumentTabBar::DocumentTabBar(QWidget* parent) : QTabBar(parent) {}

void DocumentTabBar::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    const int current = currentIndex();
    // The current tab is drawn last: styles let it overlap its neighbours.
    auto paintTab = [&](int index) {
        QStyleOptionTab option;
        initStyleOption(&option, index);
        painter.drawControl(QStyle::CE_TabBarTabShape, option);
        const uint32_t colour = getTabColour(this, index);
        if (colour != fileinfoclass::ButtonFace) painter.fillRect(option.rect.adjusted(2, 2, -2, -2), toQColor(colour));
        painter.drawControl(QStyle::CE_TabBarTabLabel, option);
    };
    for (int i = 0; i < count(); ++i)
        if (i != current) paintTab(i);
    if (current >= 0) paintTab(current);
}

int findTabIndex(const QTabBar* tabs, const fileinfoclass* document)
{
    if (!tabs) return -1;
    if (!document) return tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i)
        if (item(tabs, i).document == document) return i;
    return -1;
}

fileinfoclass* getTabDocument(const QTabBar* tabs, int index)
{
    if (!tabs || tabs->count() == 0) return nullptr;
    if (index == -1) index = tabs->currentIndex();
    return item(tabs, index).document;
}

void setTabDocument(QTabBar* tabs, int index, fileinfoclass* document)
{
    changeItem(tabs, index, [&](TabItem& it) { it.document = document; });
}

uint32_t getTabColour(const QTabBar* tabs, int index)
{
    return item(tabs, index).colour;
}

void setTabColour(QTabBar* tabs, int index, uint32_t colour)
{
    changeItem(tabs, index, [&](TabItem& it) { it.colour = colour; });
    if (inRange(tabs, index)) tabs->update(tabs->tabRect(index));
}

int getTabImage(const QTabBar* tabs, int index)
{
    return item(tabs, index).image;
}

void setTabImage(QTabBar* tabs, int index, int image)
{
    if (!inRange(tabs, index)) return;
    changeItem(tabs, index, [&](TabItem& it) { it.image = image; });
    tabs->setTabIcon(index, resultImage(image));
}
