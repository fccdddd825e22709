/*
 * Runs the document views against real widgets while the main window's part is played by simple
 * overrides. These answer from public members that a test sets beforehand, such as current, page
 * and mainPage, or store what they were given for later checks. The document list and tab records
 * are reached through prg->runState, which must exist before construction; the constructor
 * registers one record per tab row and the destructor empties both lists. setTabSelectionEnabled
 * gates both selection methods.
 */
#pragma once
// A small offscreen main window around the real document views: two tab rows
// bound to one document list through their tab records, the Opened list and
// the results window's views. It selects tabs as the main window does, shows
// the results page it is told, and records selections, tab images, status
// texts, tips and the other calls.

#include "documentfixture.h"

#include "documents/documentlist.h"
#include "documents/documenttabbar.h"
#include "documents/openedlist.h"
#include "documents/tabinfoclass.h"
#include "documents/resultlistview.h"
#include "documents/resulttreeview.h"
#include "documents/resultviewset.h"
#include "documents/viewrecords.h"

#include <QLabel>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>

#include <algorithm>
#include <utility>
#include <vector>

class ViewWindow : public DocumentWindow {
public:
    struct Selection {
        QTabBar* tabs;
        int index;       // -1 for selectTab
        fileinfoclass* document;
        int flags;
    };

    ViewWindow()
    {
        opened.setColumnCount(4);
        // Adding a view to this layout makes results its parent. The views are members too, so
        // they must be destroyed before results, which would otherwise delete them a second time;
        // declaring results ahead of them ensures that.
        auto* layout = new QVBoxLayout(&results);
        for (QWidget* view : std::initializer_list<QWidget*>{&messageList, &lineList, &linksList, &grouped, &accessibility,
                                                             &styles, &messageView, &splitter})
            layout->addWidget(view);
        for (QLabel* panel : panels) layout->addWidget(panel);
        splitter.addWidget(&tagCountList);
        splitter.addWidget(&structureView);
        layout->addWidget(&structureView2);
        layout->addWidget(&linkLabel);
        layout->addWidget(&absoluteLabel);
        messageDocument.attachView(&messageView);
        emptyStructure.setText(u"Validate the document (F6) to see the structure.");
        // The addresses go in by position. Several entries share a type, for example the four list
        // views, so two swapped ones would still compile and output would land in the wrong view.
        set = {&messageList,   &lineList,      &linksList,          &tagCountList,  &grouped,
               &accessibility, &styles,        panels[0],           panels[1],      panels[2],
               panels[3],      panels[4],      panels[5],           panels[6],      &messageView,
               &structureView, &structureView2, &splitter,          &emptyStructure, &linkLabel,
               &absoluteLabel};
        for (DocumentTabBar& row : rows) {
            auto* record = new tabinfoclass;
            record->bind(&documents, &row);
            GetTabRecords(*prg->runState)->addPointer(record);
        }
    }
    // The body runs before any member is destroyed. Both lists are reached through the run state
    // rather than owned here, so entries left in them would keep pointers to tab rows that are
    // about to go.
    ~ViewWindow() override
    {
        documents.clearArray();   // while the views that show them live
        GetTabRecords(*prg->runState)->clearArray();
    }

    // Only records the request: the current tab stays as it is and the int pointer is left
    // unwritten. With selection disabled it answers 6 and records nothing.
    int selectTab(QTabBar* tabs, fileinfoclass* document, int*, int flags) override
    {
        if (!selectionEnabled) return 6;
        selections.push_back({tabs, -1, document, flags});
        return 0;
    }
    int selectTabWithIndex(QTabBar* tabs, int index, int flags) override
    {
        if (!selectionEnabled) return 6;
        if (tabs->count() == 0) return 4;
        // An index past the end becomes the last tab and a negative one the current tab, or 0 when
        // there is none. With three tabs, 7 becomes 2, and -1 with tab 1 current becomes 1. The
        // empty row was answered with 4 above, so the index is valid from here on.
        if (index >= tabs->count()) index = tabs->count() - 1;
        if (index < 0) index = std::max(tabs->currentIndex(), 0);
        tabs->setCurrentIndex(index);
        selections.push_back({tabs, index, getTabDocument(tabs, index), flags});
        return 0;
    }
    // Logs each requested value, even an unchanged one, and returns the previous state so that a
    // caller can restore it.
    bool setTabChangeHandling(bool on) override
    {
        switches.push_back(on);
        return std::exchange(changeHandling, on);
    }
    bool setTabSelectionEnabled(bool on) override { return std::exchange(selectionEnabled, on); }
    fileinfoclass* getCurrentFileInfo() override { return current; }
    QTreeWidget* openedList() override { return &opened; }
    bool isOpenedListVisible() override { return openedVisible; }

    ResultViewSet* resultViews() override { return &set; }
    int activeResultsPage() override { return page; }
    bool isResultsPageVisible(int) override { return true; }
    void setResultsTabImage(int tab, int image) override { tabImages[tab] = image; }
    bool isStructurePanelVisible() override { return structurePanelVisible; }
    int activeMainPage() override { return mainPage; }
    void showRememberedEditorPage() override { mainPage = MainPage::Editor; }
    int SelectMessage(int flags) override
    {
        selectedMessages.push_back(flags);
        return 0;
    }
    int ShowResultsSummary(int flags) override
    {
        ++summaries;
        return 0;
    }
    void UpdateLinkCheckButtons() override { ++linkButtonUpdates; }
    // The text is copied into a string, so it must be non-null and zero-terminated but need not
    // outlive the call.
    void ShowTip(QWidget*, const char16_t* text, uint32_t*, int, uint32_t bit) override { tips.emplace_back(text, bit); }
    int GoToNextMessage(int flags) override
    {
        nextMessages.push_back(flags);
        return 0;
    }

    // The message view's lines.
    std::vector<std::u16string> messageViewLines() const
    {
        std::vector<std::u16string> lines;
        for (int i = 0; i < messageDocument.lineCount(); ++i) lines.push_back(messageDocument.line(i));
        return lines;
    }

    TabRecords* records() { return GetTabRecords(*prg->runState); }

    DocumentTabBar rows[2];
    QTreeWidget opened;
    QWidget results;
    QSplitter splitter;   // before the views it holds: they go first
    ResultListView messageList{messageColumns()};
    ResultListView lineList{messageColumns()};
    ResultListView linksList{linksColumns()};
    ResultListView tagCountList{tagCountColumns()};
    ResultTreeView grouped, accessibility, styles;
    // Owned by results through their parent pointer, so results has to be constructed first.
    QLabel* panels[7] = {new QLabel(&results), new QLabel(&results), new QLabel(&results), new QLabel(&results),
                         new QLabel(&results), new QLabel(&results), new QLabel(&results)};
    QsciScintilla messageView, structureView, structureView2;
    EditDocument messageDocument, emptyStructure;
    QLabel linkLabel, absoluteLabel;
    ResultViewSet set;
    fileinfoclass* current = nullptr;
    int page = -1;
    int mainPage = MainPage::Editor;
    bool structurePanelVisible = false;
    std::map<int, int> tabImages;
    std::vector<int> selectedMessages;
    int summaries = 0;
    int linkButtonUpdates = 0;
    std::vector<std::pair<std::u16string, uint32_t>> tips;
    std::vector<int> nextMessages;
    DocumentList& documents = *GetDocumentList(*prg->runState);
    bool openedVisible = true;
    bool changeHandling = true;
    bool selectionEnabled = true;
    std::vector<bool> switches;
    std::vector<Selection> selections;
};
