#pragma once
// The result trees (Grouped, Styles, Accessibility): a QTreeView over a tree
// model whose items each hold a small markup text and a record. The markup
// is an optional image of the results image list, `<img src="idx:N"> `,
// followed by rich text whose "&", "<" and ">" in plain words are character
// references; a delegate paints the image and then the text. The view's Tag
// is the document it shows.

#include <QAbstractItemModel>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <memory>
#include <vector>

class fileinfoclass;

struct ResultTreeNode {
    QString markup;
    const void* record = nullptr;   // not owned
    ResultTreeNode* parent = nullptr;
    std::vector<std::unique_ptr<ResultTreeNode>> children;

    ResultTreeNode* addChild(QString markup, const void* record);
};

// The markup of an image followed by text: `<img src="idx:N"> ` + text.
QString imageMarkup(int image, const QString& text);
// The image index a markup begins with, -1 when it begins with none; rest
// receives the text after it.
int parseImageMarkup(const QString& markup, QString* rest);

class ResultTreeModel : public QAbstractItemModel {
public:
    // The item's record (a const void* as quintptr) under this role.
    static constexpr int RecordRole = Qt::UserRole + 2;

    explicit ResultTreeModel(QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // DisplayRole is the markup.
    QVariant data(const QModelIndex& index, int role) const override;

    // Replaces every node at once: the nodes are the top nodes' children of
    // the root given.
    void setRoot(std::unique_ptr<ResultTreeNode> root);
    void clear() { setRoot(std::make_unique<ResultTreeNode>()); }
    const ResultTreeNode& root() const { return *root_; }
    const ResultTreeNode* node(const QModelIndex& index) const;

private:
    std::unique_ptr<ResultTreeNode> root_;
};

class ResultMarkupDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class ResultTreeView : public QTreeView {
public:
    explicit ResultTreeView(QWidget* parent = nullptr);

    ResultTreeModel* nodes() const { return model_; }
    void empty() { model_->clear(); }
    // The record of the current item, null when none.
    const void* currentRecord() const;

    fileinfoclass* tag = nullptr;   // the document shown; not owned

private:
    ResultTreeModel* model_;
};
