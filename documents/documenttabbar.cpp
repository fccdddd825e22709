/*
 * Draws and handles a row of document tabs that can wrap into several rows, and keeps a document,
 * a colour and an image with each tab. When wrapping, one calculation of rectangles serves
 * painting, hit testing, tooltips, dragging and the height asked of the layout, because the base
 * class knows only its one-line layout. Otherwise placement and mouse handling are left to
 * QTabBar. The extra values live in tabData and so move with their tab; the free functions read
 * and change them there.
 */
#include "documents/documenttabbar.h"

#include "documents/fileinfoclass.h"
#include "documents/resultimages.h"

#include <QApplication>
#include <QHelpEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QStylePainter>
#include <QToolTip>
#include <QVariant>

#include <algorithm>

namespace {

// The value kept in tabData. The document is a plain pointer that is not deleted here; the
// defaults mean no document, no colour of its own and no image.
struct TabItem {
    fileinfoclass* document = nullptr;
    uint32_t colour = fileinfoclass::ButtonFace;
    int image = ResultImage::None;
};

} // namespace

// The macro specialises a Qt template, so it stands at global scope between the two unnamed
// namespaces.
Q_DECLARE_METATYPE(TabItem)

namespace {

bool inRange(const QTabBar* tabs, int index)
{
    return tabs && index >= 0 && index < tabs->count();
}

TabItem item(const QTabBar* tabs, int index)
{
    // An index out of range, or a tab without data yet, gives the defaults.
    return inRange(tabs, index) ? tabs->tabData(index).value<TabItem>() : TabItem{};
}

// Reads the whole item, lets the caller alter it and writes it back, so the untouched fields
// survive.
template <typename Change>
void changeItem(QTabBar* tabs, int index, Change change)
{
    if (!inRange(tabs, index)) return;
    TabItem it = item(tabs, index);
    change(it);
    tabs->setTabData(index, QVariant::fromValue(it));
}

// Below the lowest of the places.
int bottomOf(const std::vector<QRect>& places)
{
    // QRect::bottom() is top + height - 1, hence the 1 added: a row at 0 with height 20 gives 20.
    // Without a visible tab the result is 0.
    int bottom = 0;
    for (const QRect& place : places)
        if (!place.isEmpty()) bottom = std::max(bottom, place.bottom() + 1);
    return bottom;
}

QColor toQColor(uint32_t colour)
{
    // Red sits in the lowest byte: 0x000000FF becomes pure red.
    return QColor(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff);
}

} // namespace

DocumentTabBar::DocumentTabBar(QWidget* parent) : QTabBar(parent) {}

void DocumentTabBar::setWrapping(bool on)
{
    if (wrap == on) return;
    wrap = on;
    // Indices found under the old layout are dropped, so no hover or drag carries over.
    hovered = pressed = -1;
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(on);
    setSizePolicy(policy);
    setUsesScrollButtons(!on);
    shownHeight = 0;
    tabLayoutChange();
    updateGeometry();
    update();
}

// Fills rows by least width, then shares out the room left. At width 100, three tabs of whole
// width 60 and least width 40 put two in the first row, as a third would make 120. Those two want
// 40 more but only 20 is spare, so each gains 20 * 20 / 40 = 10 and is 50 wide. The third, alone
// below, gets its full 60.
std::vector<QRect> DocumentTabBar::placesFor(int width) const
{
    width = std::max(width, 1);
    const auto tabs = static_cast<std::size_t>(count());
    std::vector<int> whole(tabs), least(tabs);
    int rowHeight = 0;
    for (std::size_t i = 0; i < tabs; ++i) {
        // A hidden tab takes no room.
        if (!isTabVisible(static_cast<int>(i))) continue;
        const QSize hint = tabSizeHint(static_cast<int>(i));
        whole[i] = std::min(hint.width(), width);
        // A shortened caption can come out wider than one barely over the limit, so the least
        // width is held to the whole width.
        least[i] = std::min(minimumTabSizeHint(static_cast<int>(i)).width(), whole[i]);
        rowHeight = std::max(rowHeight, hint.height());
    }
    // As few rows as the tabs need at their least widths; the room a row has
    // left widens its tabs towards their whole captions.
    std::vector<QRect> places(tabs);
    int y = 0;
    for (std::size_t first = 0; first < tabs; y += rowHeight) {
        // A row takes at least one tab, so the outer loop moves on. Hidden tabs have least width 0
        // and join without using room.
        std::size_t end = first;
        int used = 0;
        while (end < tabs && (end == first || least[end] == 0 || used + least[end] <= width)) used += least[end++];
        int growth = 0;
        for (std::size_t i = first; i < end; ++i) growth += whole[i] - least[i];
        const int spare = width - used;
        int x = 0;
        for (std::size_t i = first; i < end; ++i) {
            const int wanted = whole[i] - least[i];
            // When the division is reached, growth exceeds spare and so is above 0. The product is
            // taken in 64 bits, and rounding down keeps the row within its width.
            const int extra = growth <= spare ? wanted : static_cast<int>(static_cast<int64_t>(wanted) * spare / growth);
            if (whole[i] > 0) places[i] = QRect(x, y, least[i] + extra, rowHeight);
            x += places[i].width();
        }
        first = end;
    }
    return places;
}

std::vector<QRect> DocumentTabBar::shownPlaces() const
{
    std::vector<QRect> places = placesFor(width());
    // Rows the pane has no room for: the current tab's row stays in sight.
    const int current = currentIndex();
    if (current < 0 || bottomOf(places) <= height()) return places;
    // With rows 20 high and a height of 45, two rows fit. A current tab in row 3, counted from 0,
    // gives a shift of (3 - 2 + 1) * 20 = 40, which puts its row second from the top. A hidden
    // current tab has height 0 and shifts nothing.
    const int rowHeight = places[static_cast<std::size_t>(current)].height();
    const int rowsShown = std::max(height() / std::max(rowHeight, 1), 1);
    const int currentRow = places[static_cast<std::size_t>(current)].top() / std::max(rowHeight, 1);
    const int shift = std::max(currentRow - rowsShown + 1, 0) * rowHeight;
    for (QRect& place : places) place.translate(0, -shift);
    return places;
}

QRect DocumentTabBar::tabPlace(int index) const
{
    if (!wrap) return tabRect(index);
    const std::vector<QRect> places = shownPlaces();
    return index >= 0 && index < count() ? places[static_cast<std::size_t>(index)] : QRect();
}

int DocumentTabBar::tabIndexAt(const QPoint& point) const
{
    if (!wrap) return tabAt(point);
    // The empty rectangle of a hidden tab contains no point, so such a tab is not found.
    const std::vector<QRect> places = shownPlaces();
    for (std::size_t i = 0; i < places.size(); ++i)
        if (places[i].contains(point)) return static_cast<int>(i);
    return -1;
}

QString DocumentTabBar::shownText(int index) const
{
    return tabOption(index, wrap ? shownPlaces() : std::vector<QRect>()).text;
}

QStyleOptionTab DocumentTabBar::tabOption(int index, const std::vector<QRect>& places) const
{
    QStyleOptionTab option;
    initStyleOption(&option, index);
    if (!wrap || index < 0 || index >= static_cast<int>(places.size())) return option;
    const QRect place = places[static_cast<std::size_t>(index)];
    option.rect = place;
    // The base class judges hover by its one-line layout, so its flag is replaced by the index
    // tracked here.
    option.state.setFlag(QStyle::State_MouseOver, index == hovered);
    // Rows start at x 0 and are shifted only vertically, so the left edge tells whether a tab
    // begins one.
    const bool first = place.left() == 0;
    // The next tab shown begins a row, or there is none.
    std::size_t next = static_cast<std::size_t>(index) + 1;
    while (next < places.size() && places[next].isEmpty()) ++next;
    const bool last = next == places.size() || places[next].left() == 0;
    option.position = first && last ? QStyleOptionTab::OnlyOneTab
                      : first       ? QStyleOptionTab::Beginning
                      : last        ? QStyleOptionTab::End
                                    : QStyleOptionTab::Middle;
    // The style derives the text area from the option, so the rectangle and position must be set
    // first.
    const QRect textArea = style()->subElementRect(QStyle::SE_TabBarTabText, &option, this);
    option.text = fontMetrics().elidedText(tabText(index), Qt::ElideMiddle, textArea.width(), Qt::TextShowMnemonic);
    return option;
}

QSize DocumentTabBar::minimumTabSizeHint(int index) const
{
    // Shortened no further than to a readable start and end.
    QSize size = tabSizeHint(index);
    const QString text = tabText(index);
    if (text.size() <= ReadableCharacters) return size;
    const QString kept = text.left(ReadableCharacters / 2) + QChar(0x2026) + text.right(ReadableCharacters / 2);
    const QFontMetrics metrics = fontMetrics();
    // Only the caption's share of the width is exchanged, from the full text to 8 + 1 + 8
    // characters; the rest of the hint, such as icon and padding, stays.
    size.rwidth() -= metrics.size(Qt::TextShowMnemonic, text).width() - metrics.size(Qt::TextShowMnemonic, kept).width();
    return size;
}

QSize DocumentTabBar::sizeHint() const
{
    if (!wrap) return QTabBar::sizeHint();
    return {QTabBar::minimumSizeHint().width(), heightForWidth(width())};
}

QSize DocumentTabBar::minimumSizeHint() const
{
    if (!wrap) return QTabBar::minimumSizeHint();
    return {count() > 0 ? std::min(tabSizeHint(0).width(), minimumTabSizeHint(0).width()) : 0, heightForWidth(width())};
}

bool DocumentTabBar::hasHeightForWidth() const
{
    return wrap;
}

int DocumentTabBar::heightForWidth(int width) const
{
    if (!wrap) return QTabBar::heightForWidth(width);
    const std::vector<QRect> places = placesFor(width);
    const int bottom = bottomOf(places);
    // Without a visible tab the base height stands in, so the row does not collapse.
    return bottom > 0 ? bottom : QTabBar::sizeHint().height();
}

void DocumentTabBar::tabLayoutChange()
{
    QTabBar::tabLayoutChange();
    if (!wrap) return;
    // Another number of rows: the pane gives the row another height.
    const int height = heightForWidth(width());
    // updateGeometry() makes the surrounding layout ask for the height again, so it is called only
    // when the height differs from the last one.
    if (height != shownHeight) {
        shownHeight = height;
        updateGeometry();
    }
    update();
}

void DocumentTabBar::setHovered(int index)
{
    if (index == hovered) return;
    hovered = index;
    update();
}

bool DocumentTabBar::event(QEvent* event)
{
    // Hover events still go on to the base class afterwards. A tooltip ends here, or the base
    // class would look up its tab in the one-line layout.
    if (wrap) {
        switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::HoverMove: setHovered(tabIndexAt(static_cast<QHoverEvent*>(event)->position().toPoint())); break;
        case QEvent::HoverLeave: setHovered(-1); break;
        case QEvent::ToolTip: {
            auto* help = static_cast<QHelpEvent*>(event);
            const int index = tabIndexAt(help->pos());
            if (index >= 0 && !tabToolTip(index).isEmpty()) QToolTip::showText(help->globalPos(), tabToolTip(index), this);
            else QToolTip::hideText();
            return true;
        }
        default: break;
        }
    }
    return QTabBar::event(event);
}

void DocumentTabBar::mousePressEvent(QMouseEvent* event)
{
    if (!wrap) return QTabBar::mousePressEvent(event);
    const int index = tabIndexAt(event->position().toPoint());
    // An ignored press goes on to the parent widget.
    if (event->button() != Qt::LeftButton || index < 0) {
        event->ignore();
        return;
    }
    pressed = index;
    pressedAt = event->position().toPoint();
    // The base handler is not called when wrapping, so the selection and the signal it would give
    // are made here.
    setCurrentIndex(index);
    emit tabBarClicked(index);
}

void DocumentTabBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!wrap) return QTabBar::mouseMoveEvent(event);
    // A dragged tab takes the place of the tab under the mouse.
    if (pressed < 0 || !isMovable() || !(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - pressedAt).manhattanLength() < QApplication::startDragDistance())
        return;
    const int target = tabIndexAt(event->position().toPoint());
    if (target < 0 || target == pressed) return;
    // The dragged tab now sits at target, so pressed must follow it, or the next move would drag a
    // neighbour. pressedAt stays, so the drag distance counts from the first press.
    moveTab(pressed, target);
    pressed = target;
}

void DocumentTabBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (!wrap) return QTabBar::mouseReleaseEvent(event);
    pressed = -1;
}

void DocumentTabBar::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    const int current = currentIndex();
    // Worked out once for the whole paint, since each call lays out every tab anew.
    const std::vector<QRect> places = wrap ? shownPlaces() : std::vector<QRect>();
    // The current tab is drawn last: styles let it overlap its neighbours.
    auto paintTab = [&](int index) {
        const QStyleOptionTab option = tabOption(index, places);
        painter.drawControl(QStyle::CE_TabBarTabShape, option);
        const uint32_t colour = getTabColour(this, index);
        // Filled after the shape and before the label, so the caption stays on top; the inset of 2
        // pixels leaves the tab's edge visible.
        if (colour != fileinfoclass::ButtonFace) painter.fillRect(option.rect.adjusted(2, 2, -2, -2), toQColor(colour));
        painter.drawControl(QStyle::CE_TabBarTabLabel, option);
    };
    for (int i = 0; i < count(); ++i)
        if (i != current && isTabVisible(i)) paintTab(i);
    if (current >= 0 && isTabVisible(current)) paintTab(current);
}

int tabIndexAtPoint(const QTabBar* tabs, const QPoint& point)
{
    // tabAt() does not know the wrapped rows, so a DocumentTabBar is asked through its own method.
    // A null row fails the cast and gives -1.
    if (const auto* row = dynamic_cast<const DocumentTabBar*>(tabs)) return row->tabIndexAt(point);
    return tabs ? tabs->tabAt(point) : -1;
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
    if (!inRange(tabs, index)) return;
    const auto* row = dynamic_cast<const DocumentTabBar*>(tabs);
    // Changing tabData does not repaint by itself, so the tab's place is updated here.
    tabs->update(row ? row->tabPlace(index) : tabs->tabRect(index));
}

int getTabImage(const QTabBar* tabs, int index)
{
    return item(tabs, index).image;
}

void setTabImage(QTabBar* tabs, int index, int image)
{
    if (!inRange(tabs, index)) return;
    // The index is stored beside the icon because getTabImage() answers from the item.
    changeItem(tabs, index, [&](TabItem& it) { it.image = image; });
    tabs->setTabIcon(index, resultImage(image));
}
