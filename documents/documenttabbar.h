#pragma once
// The tab row of an editor pane. Each tab holds the document it shows, the
// document's tab colour and an image of the results image list; the row
// paints every tab in its own colour. The row's Tag is the tab record that
// binds it to the document list.
//
// The row either wraps its tabs into as few rows as they need, each tab as
// wide as its caption where the row has room (never wider than the row), or
// keeps them on one line that scrolls. Either way a tab keeps a readable part
// of its caption: a shortened caption keeps its start and its end.
//
// The free functions work on any tab row; only a DocumentTabBar paints the
// colours.

#include <QStyleOptionTab>
#include <QTabBar>

#include <cstdint>
#include <vector>

class fileinfoclass;
class tabinfoclass;

class DocumentTabBar : public QTabBar {
public:
    // The characters of a caption a shortened tab still shows.
    static constexpr int ReadableCharacters = 16;

    explicit DocumentTabBar(QWidget* parent = nullptr);

    tabinfoclass* tag = nullptr;   // not owned

    void setWrapping(bool on);
    bool wrapping() const { return wrap; }
    // Where the tab is drawn, and the tab at a point (-1 none).
    QRect tabPlace(int index) const;
    int tabIndexAt(const QPoint& point) const;
    // The caption as the tab shows it.
    QString shownText(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    QSize minimumTabSizeHint(int index) const override;
    void tabLayoutChange() override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The places of the tabs wrapped into rows of that width.
    std::vector<QRect> placesFor(int width) const;
    // The places in the row as it is, moved up when it has no room for
    // every row.
    std::vector<QRect> shownPlaces() const;
    QStyleOptionTab tabOption(int index, const std::vector<QRect>& places) const;
    void setHovered(int index);

    bool wrap = false;
    int hovered = -1;
    int pressed = -1;
    QPoint pressedAt;
    int shownHeight = 0;
};

// The tab at a point of any tab row, -1 none.
int tabIndexAtPoint(const QTabBar* tabs, const QPoint& point);

// The index of the tab whose document it is, -1 when none; a null document
// gives the current tab's index.
int findTabIndex(const QTabBar* tabs, const fileinfoclass* document);
// The document of a tab (-1 = the current tab); null when out of range or the
// row has no tabs.
fileinfoclass* getTabDocument(const QTabBar* tabs, int index);

// What a tab keeps beside its caption and hint. A colour is 0x00BBGGRR;
// fileinfoclass::ButtonFace leaves the tab in the style's own colours.
void setTabDocument(QTabBar* tabs, int index, fileinfoclass* document);
uint32_t getTabColour(const QTabBar* tabs, int index);
void setTabColour(QTabBar* tabs, int index, uint32_t colour);
// The tab's image index, -1 for none.
int getTabImage(const QTabBar* tabs, int index);
void setTabImage(QTabBar* tabs, int index, int image);
