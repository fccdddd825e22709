/*
 * Shows a tree of rich-text items, each with an optional leading image. Callers build a tree of
 * nodes and hand its root to the model, which owns it and serves the markup as display text. The
 * delegate splits that markup into image number and text, then measures and draws both with a text
 * document. Model indexes carry raw node pointers, so the nodes must live as long as the indexes
 * do; replacing the root therefore resets the model.
 */
#include "documents/resulttreeview.h"

#include "documents/resultimages.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QTextDocument>

namespace {

constexpr int ImageSize = 16;
constexpr int ImageGap = 4;
// Building and parsing share these two strings, so they must match to the character, including the
// space that ends the suffix.
const QString ImagePrefix = QStringLiteral("<img src=\"idx:");
const QString ImageSuffix = QStringLiteral("\"> ");

// Painting and measuring both lay out text through here; different settings would make the size
// hint disagree with what is drawn.
void layoutText(QTextDocument& document, const QString& html, const QFont& font)
{
    document.setDefaultFont(font);
    document.setDocumentMargin(1);
    document.setHtml(html);
}

} // namespace

// The returned pointer is not owning. It stays valid while more children are added, because the
// vector moves the unique_ptrs and not the nodes.
ResultTreeNode* ResultTreeNode::addChild(QString text, const void* data)
{
    auto node = std::make_unique<ResultTreeNode>();
    node->markup = std::move(text);
    node->record = data;
    node->parent = this;
    children.push_back(std::move(node));
    return children.back().get();
}

QString imageMarkup(int image, const QString& text)
{
    return ImagePrefix + QString::number(image) + ImageSuffix + text;
}

int parseImageMarkup(const QString& markup, QString* rest)
{
    if (markup.startsWith(ImagePrefix)) {
        const qsizetype end = markup.indexOf(ImageSuffix, ImagePrefix.size());
        bool ok = false;
        const int image = end > 0 ? markup.mid(ImagePrefix.size(), end - ImagePrefix.size()).toInt(&ok) : -1;
        // A missing suffix or a number that does not parse falls through, and the markup is
        // returned whole as text. A written index of -1 does parse: the prefix is stripped and no
        // image is painted.
        if (ok) {
            if (rest) *rest = markup.mid(end + ImageSuffix.size());
            return image;
        }
    }
    if (rest) *rest = markup;
    return -1;
}

ResultTreeModel::ResultTreeModel(QObject* parent) : QAbstractItemModel(parent), root_(std::make_unique<ResultTreeNode>())
{
}

// An invalid index stands for the hidden root, so top-level items need no special case in index()
// and rowCount().
const ResultTreeNode* ResultTreeModel::node(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<const ResultTreeNode*>(index.internalPointer()) : root_.get();
}

QModelIndex ResultTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    const ResultTreeNode* owner = node(parent);
    if (column != 0 || row < 0 || row >= static_cast<int>(owner->children.size())) return {};
    return createIndex(row, 0, owner->children[static_cast<std::size_t>(row)].get());
}

QModelIndex ResultTreeModel::parent(const QModelIndex& child) const
{
    const ResultTreeNode* item = child.isValid() ? node(child) : nullptr;
    const ResultTreeNode* owner = item ? item->parent : nullptr;
    // Children of the root are top-level items and must report an invalid parent. Past this check
    // the owner is below the root, so its own parent is set.
    if (!owner || owner == root_.get()) return {};
    const auto& siblings = owner->parent->children;
    // Nodes do not store their row, so it is found by searching the siblings, at a cost that grows
    // with their number.
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == owner) return createIndex(static_cast<int>(i), 0, const_cast<ResultTreeNode*>(owner));
    return {};
}

int ResultTreeModel::rowCount(const QModelIndex& parent) const
{
    return parent.column() > 0 ? 0 : static_cast<int>(node(parent)->children.size());
}

int ResultTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant ResultTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const ResultTreeNode* item = node(index);
    if (role == Qt::DisplayRole) return item->markup;
    if (role == RecordRole) return QVariant::fromValue(reinterpret_cast<quintptr>(item->record));
    return {};
}

// The root must not be null, as it is dereferenced at once. The old nodes are destroyed between
// the two reset calls, so node pointers kept from before are dead afterwards.
void ResultTreeModel::setRoot(std::unique_ptr<ResultTreeNode> root)
{
    beginResetModel();
    root_ = std::move(root);
    root_->parent = nullptr;
    endResetModel();
}

void ResultMarkupDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    QString text;
    const int image = parseImageMarkup(item.text, &text);
    // With the text cleared, the style does not draw the raw markup beneath the formatted text.
    item.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);   // background and selection

    QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    painter->save();
    if (image >= 0) {
        // Centres the image vertically: in an area 20 high it starts (20 - 16) / 2 = 2 below the
        // top.
        const QRect imageRect(area.left(), area.top() + (area.height() - ImageSize) / 2, ImageSize, ImageSize);
        resultImage(image).paint(painter, imageRect);
        area.setLeft(area.left() + ImageSize + ImageGap);
    }
    QTextDocument document;
    layoutText(document, text, item.font);
    QAbstractTextDocumentLayout::PaintContext context;
    const bool selected = item.state & QStyle::State_Selected;
    context.palette = item.palette;
    // The document draws with the palette it is given and knows nothing of selection, so the
    // highlighted text colour is put in as the normal one.
    context.palette.setColor(QPalette::Text, item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // The origin moves to the text's corner first, so the clip rectangle below is relative to it.
    // The restore undoes both before the next item is painted.
    painter->translate(area.left(), area.top() + (area.height() - document.size().height()) / 2);
    painter->setClipRect(QRect(0, 0, area.width(), area.height()));
    document.documentLayout()->draw(painter, context);
    painter->restore();
}

QSize ResultMarkupDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    QString text;
    const int image = parseImageMarkup(item.text, &text);
    QTextDocument document;
    layoutText(document, text, item.font);
    const QSize textSize = document.size().toSize();
    const int imageWidth = image >= 0 ? ImageSize + ImageGap : 0;
    // A text of 100 by 14 with an image gives 100 + 20 + 4 = 124 wide and 18 high, since the
    // height never falls below the image plus 2.
    return {textSize.width() + imageWidth + 4, std::max(textSize.height(), ImageSize + 2)};
}

ResultTreeView::ResultTreeView(QWidget* parent) : QTreeView(parent), model_(new ResultTreeModel(this))
{
    setModel(model_);
    // A view does not take ownership of its delegate, so the parent given here is what deletes it.
    setItemDelegate(new ResultMarkupDelegate(this));
    setHeaderHidden(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(false);
}

const void* ResultTreeView::currentRecord() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? model_->node(current)->record : nullptr;
}
