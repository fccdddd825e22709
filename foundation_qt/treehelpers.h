#pragma once
// Finding tree nodes by their text. Texts compare after both are upper-cased.

#include "foundation/strstorew.h"

class QTreeWidget;
class QTreeWidgetItem;

// The first node in tree order (each node before its children) with the text;
// null when there is none.
QTreeWidgetItem* findTreeNodeByText(QTreeWidget* tree, const char16_t* text);
// Finds the node, makes it visible and selects it as the only selected node.
void selectTreeNodeByText(QTreeWidget* tree, const char16_t* text);
// True when a node was found and deleted (with its children).
bool deleteTreeNodeByText(QTreeWidget* tree, const char16_t* text);
// "Root > Parent > Node"; empty for a null node.
void getTreeNodePath(StrStoreW& path, const QTreeWidgetItem* node);
