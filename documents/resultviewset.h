#pragma once
// The views of the results window that the documents fill: the lists and
// trees of the pages, the hint panel shown in place of each page's view while
// a document has no result, the message view, the structure views and the
// labels of the link information panel. The main window makes and places
// them and answers them through MainWindowServices::resultViews; a view it
// does not have is null.

#include <QStringList>

class EditDocument;
class QLabel;
class QSplitter;
class QWidget;
class QsciScintilla;
class ResultListView;
class ResultTreeView;

struct ResultViewSet {
    ResultListView* messageList = nullptr;    // "Type", "Line", "Message"
    ResultListView* lineList = nullptr;       // "Type", "Line", "Message"
    ResultListView* linksList = nullptr;      // LinksColumns
    ResultListView* tagCountList = nullptr;   // TagCountColumns
    ResultTreeView* groupedTree = nullptr;
    ResultTreeView* accessibilityTree = nullptr;
    ResultTreeView* stylesTree = nullptr;
    // Hint panels.
    QLabel* messagesPanel = nullptr;
    QLabel* linePanel = nullptr;
    QLabel* treeViewPanel = nullptr;
    QLabel* accessibilityPanel = nullptr;
    QLabel* stylesPanel = nullptr;
    QLabel* linksPanel = nullptr;
    QLabel* structurePanel = nullptr;
    QsciScintilla* messageView = nullptr;     // shows an edit document of its own
    QsciScintilla* structureView = nullptr;
    QsciScintilla* structureView2 = nullptr;
    QSplitter* structureSplitter = nullptr;
    EditDocument* emptyStructureDocument = nullptr;
    QLabel* linkLabel = nullptr;
    QLabel* absoluteLabel = nullptr;
};

// The columns of the lists.
QStringList messageColumns();
QStringList linksColumns();
QStringList tagCountColumns();
