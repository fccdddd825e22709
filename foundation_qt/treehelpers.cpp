/*
 * Looks nodes up by walking the tree and comparing column 0; selecting and deleting both act on
 * the first match that search returns, and do nothing without one.
 */
#include "foundation_qt/treehelpers.h"

#include "foundation_qt/qtext.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

StrStoreW upperCased(std::u16string_view text)
{
    StrStoreW upper(text);
    upper.toUpperCase();
    return upper;
}

}  // namespace

QTreeWidgetItem* findTreeNodeByText(QTreeWidget* tree, const char16_t* text)
{
    if (!tree || !text) return nullptr;
    const StrStoreW wanted = upperCased(text);
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (upperCased(viewOf((*it)->text(0))) == wanted) return *it;
    }
    return nullptr;
}

void selectTreeNodeByText(QTreeWidget* tree, const char16_t* text)
{
    QTreeWidgetItem* node = findTreeNodeByText(tree, text);
    if (!node) return;
    tree->scrollToItem(node);
    tree->setCurrentItem(node, 0, QItemSelectionModel::ClearAndSelect);
}

bool deleteTreeNodeByText(QTreeWidget* tree, const char16_t* text)
{
    QTreeWidgetItem* node = findTreeNodeByText(tree, text);
    // Deleting the item also takes it out of the tree; deleting null does nothing.
    delete node;
    return node != nullptr;
}

void getTreeNodePath(StrStoreW& path, const QTreeWidgetItem* node)
{
    QStringList parts;
    // Climbing from the node meets the root last, so prepending puts it first: C under B under A
    // gives A, B, C.
    for (; node; node = node->parent()) parts.prepend(node->text(0));
    const QString text = parts.join(QLatin1String(" > "));
    path = StrStoreW(viewOf(text));
}
