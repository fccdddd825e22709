#pragma once
// What the result views share beside the document's own fills
// (fileinfoclass::updateResults and the others): the results window's views,
// the hint panels, the message view and the jump to a message.

class QLabel;
class QWidget;
class fileinfoclass;
class msginfoclass;
struct ResultViewSet;

class ResultListView;

// The main window's result views, null without a main window or results window.
ResultViewSet* resultViewSet();
// The document's own list when it has one, else the results window's.
ResultListView* resultListOf(ResultListView* own, ResultListView* ResultViewSet::*windowList);
// The page's view hidden and its panel showing the hint of the kind
// (GetEmptyResultsHint), or the other way round.
void showResultsHint(QWidget* view, QLabel* panel, int hintKind);
void showResultsView(QWidget* view, QLabel* panel);

// The indicator that highlights a message's span in an editor view.
constexpr int MessageHighlightIndicator = 30;

// Empties the message view and writes the text (when not empty) and a line
// "---"; without flag 1 in one update of the view.
void clearMessageView(const char16_t* text, int flags);
// Shows the message in the message view and makes it the document's current
// message; unless flag 0x1 the current editor view goes to its place and
// selects or highlights its span.
void showMessageDetails(fileinfoclass* document, msginfoclass* message, int flags);

// After link-check progress: the current document's Links tab image with its
// links recounted; when the check finished also its Links list and the
// link-check commands.
void updateLinksAfterCheck(bool finished);
