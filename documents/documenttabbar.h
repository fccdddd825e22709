#pragma once
// The tab row of an editor pane. Each tab holds the document it shows, the
// document's tab colour and an image of the results image list; the row
// paints every tab in its own colour. The row's Tag is the tab record that
// binds it to the document list.
//
// The free functions work on any tab row; only a DocumentTabBar paints the
// colours.

#include <QTabBar>

#include <cstdint>

class fileinfoclass;
class tabinfoclass;

class DocumentTabBar : public QTabBar {
public:
    explicit DocumentTabBar(QWidget* parent = nullptr);

    tabinfoclass* tag = nullptr;   // not owned

protected:
    void paintEvent(QPaintEvent* event) override;
};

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
